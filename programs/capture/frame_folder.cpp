// The folder output: one PNG per frame, named by its absolute number, and the sound as one WAV.
// PNG compression costs several times what drawing a frame does, so frames are compressed on
// as many threads as there are cores; each file is complete once its own thread has written it,
// and the sound is written in frame order as it comes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "programs/capture/capture_output.h"
#include "programs/capture/frame_queue.h"
#include "programs/capture/output_file.h"
#include "lib/png/png_image.h"
#include "programs/capture/wav_file.h"

namespace {
class FrameFolder final : public CaptureOutput {
public:
    explicit FrameFolder(const CaptureOptions& options)
        : folder_(options.output), width_(options.width), height_(options.height) {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error || !std::filesystem::is_directory(folder_))
            throw std::runtime_error("cannot make the folder " + options.output + ": " +
                                     (error ? error.message() : "a file has that name"));
        wav_.emplace((folder_ / "audio.wav").string(), kCaptureSampleRate, 2);
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i) encoders_.emplace_back([this] { encode(); });
    }

    ~FrameFolder() override { stop(); }

    void write(CapturedFrame frame) override {
        throwFailure();
        wav_->write(frame.audio.data(), static_cast<int64_t>(frame.audio.size() / 2));
        frame.audio.clear();
        pictures_.push(std::move(frame));
    }

    void finish() override {
        stop();
        throwFailure();
        wav_->finish();
    }

private:
    void encode() {
        std::vector<uint8_t> rgb;
        while (auto frame = pictures_.pop()) {
            try {
                char name[32];
                std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame->number));
                const size_t pixels = frame->bgra.size() / 4;
                rgb.resize(pixels * 3);
                for (size_t i = 0; i < pixels; ++i) {
                    rgb[3 * i] = frame->bgra[4 * i + 2];
                    rgb[3 * i + 1] = frame->bgra[4 * i + 1];
                    rgb[3 * i + 2] = frame->bgra[4 * i];
                }
                const std::string png = EncodePng(width_, height_, rgb.data(), RowOrder::BottomUp);
                OutputFile file((folder_ / name).string());
                file.write(png.data(), png.size());
                file.commit();
            } catch (const std::exception& error) {
                std::lock_guard lock(failureMutex_);
                if (failure_.empty()) failure_ = error.what();
                pictures_.close();
            }
        }
    }

    void stop() {
        pictures_.close();
        for (std::thread& t : encoders_)
            if (t.joinable()) t.join();
    }

    void throwFailure() {
        std::lock_guard lock(failureMutex_);
        if (!failure_.empty()) throw std::runtime_error(failure_);
    }

    std::filesystem::path folder_;
    int width_, height_;
    std::optional<WavWriter> wav_;
    // One frame waiting per thread keeps every thread busy without holding more in memory.
    FrameQueue<CapturedFrame> pictures_{std::max(1u, std::thread::hardware_concurrency())};
    std::vector<std::thread> encoders_;
    std::mutex failureMutex_;
    std::string failure_;
};
}  // namespace

std::unique_ptr<CaptureOutput> OpenFrameFolder(const CaptureOptions& options) {
    return std::make_unique<FrameFolder>(options);
}
