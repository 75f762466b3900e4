// The folder output: one PNG per frame, named by its absolute number, and the sound as one WAV.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "capture_output.h"
#include "output_file.h"
#include "png_image.h"
#include "wav_file.h"

namespace {
// Each write makes one complete PNG and appends that frame's sound to a single WAV, which stays
// open across the frames until finish ends it.
class FrameFolder final : public CaptureOutput {
public:
    explicit FrameFolder(const CaptureOptions& options)
        : folder_(options.output), width_(options.width), height_(options.height) {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error || !std::filesystem::is_directory(folder_))
            throw std::runtime_error("cannot make the folder " + options.output + ": " +
                                     (error ? error.message() : "a file has that name"));
        // Opened only once the folder exists, which is why the member is optional and not built in
        // the initialiser list.
        wav_.emplace((folder_ / "audio.wav").string(), kCaptureSampleRate, 2);
    }

    void write(const CapturedFrame& frame) override {
        char name[32];
        // Frame 42 becomes frame-000042.png; a longer number widens the name, and the longest
        // 64-bit one still fits, at 31 bytes with the terminator.
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame.number));
        const std::string png = EncodePng(width_, height_, frame.rgb.data(), RowOrder::BottomUp);
        OutputFile file((folder_ / name).string());
        file.write(png.data(), png.size());
        file.commit();
        // Two channels share the buffer, so 2000 values are passed as 1000 sample pairs.
        wav_->write(frame.audio.data(), static_cast<int64_t>(frame.audio.size() / 2));
    }

    void finish() override { wav_->finish(); }

private:
    std::filesystem::path folder_;
    int width_, height_;
    std::optional<WavWriter> wav_;
};
}  // namespace

std::unique_ptr<CaptureOutput> OpenFrameFolder(const CaptureOptions& options) {
    return std::make_unique<FrameFolder>(options);
}
