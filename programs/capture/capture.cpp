#include "programs/capture/capture.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "programs/capture/background_priority.h"
#include "programs/capture/capture_output.h"
#include "programs/capture/capture_timing.h"
#include "programs/capture/frame_queue.h"
#include "lib/headless_gl/headless_gl.h"
#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"
#include "platform/signals/stall_watch.h"
#include "plugins/plugin_call.h"
#include "playback/demo.h"
#include "model/demo_length.h"
#include "programs/capture/progress_bar.h"
#include "playback/window/play_demo.h"
#include "programs/capture/stale_parts.h"
#include "programs/capture/stepped_clock.h"

namespace {
// Frames waiting for the writer: enough to ride over a slow PNG or encoder frame, few enough
// that memory stays flat (800x600 is 1.4 MB a frame).
constexpr size_t kQueuedFrames = 4;

void say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kCaptureProgram, text.c_str()); }

// How many frames to play: up to --to, the frame on which the demo ends itself, or the end of a
// stream that is its music. Nullopt, with a message said, when nothing bounds the demo.
std::optional<int64_t> frameLimit(const CaptureOptions& options, TDemo& demo) {
    std::optional<int64_t> limit;
    if (options.to) limit = FirstFrameAt(*options.to, options.fps);
    // The music counts only as the player opened it, and only when nothing else bounds the
    // capture; its length is the open stream's.
    auto music = [&](const std::string&) {
        if (limit || demo.music().MusicKind() != TSound::kStream || demo.music().StreamHandle() == 0) return MusicLength{};
        return MusicLength{MusicLength::Kind::Stream, demo.music().streamLength()};
    };
    const std::optional<DemoPlayLength> length = DemoLength(demo.model(), music);
    if (length && !length->musicEnds) {
        const int64_t ending = EndingFrame(length->milliseconds, options.fps) + 1;
        limit = limit ? std::min(*limit, ending) : ending;
    }
    if (limit) return limit;
    if (length) return FramesBefore(length->milliseconds, options.fps);
    say("the demo never ends by itself and its music is no stream that ends: give --to SECONDS");
    return std::nullopt;
}

// Takes frames on its own thread, at lower priority, and hands them to the output; closed and
// joined when it goes, whatever ended the capture.
class FrameWriter {
public:
    explicit FrameWriter(CaptureOutput* output) : queue_(kQueuedFrames) {
        thread_ = std::thread([this, output] {
            LowerThisThreadsPriority();
            try {
                while (auto frame = queue_.pop()) output->write(std::move(*frame));  // none come without an output
            } catch (const std::exception& error) {
                error_ = error.what();
                queue_.close();
            }
        });
    }
    ~FrameWriter() { join(); }

    bool push(CapturedFrame frame) { return queue_.push(std::move(frame)); }  // false: the writer failed
    // Every frame written, or the error that stopped the writer ("" when none).
    const std::string& join() {
        queue_.close();
        if (thread_.joinable()) thread_.join();
        return error_;
    }

private:
    FrameQueue<CapturedFrame> queue_;
    std::string error_;
    std::thread thread_;
};

}  // namespace

int RunCapture(const CaptureOptions& options) {
    // A file-size limit then makes write fail with EFBIG, which is reported, instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);

    std::unique_ptr<CaptureOutput> output;
    HeadlessGL gl;  // the surface the demo is played on
    SdlSoundLibrary sound(SdlSoundLibrary::Output::Pull);
    // Static, as it outlives the demo, which it drives.
    static SteppedClock clock;

    std::optional<int64_t> limit;
    int64_t first = 0, n = 0;
    std::unique_ptr<FrameWriter> writer;
    std::unique_ptr<ProgressBar> progress;
    bool musicMissing = false;
    std::optional<StallWatch> watchdog;  // over the frames, from the first one on
    const size_t frameBytes = static_cast<size_t>(options.width) * options.height * 4;

    PlayDesc desc;
    desc.hidden.open = [&gl](int32_t width, int32_t height) { return gl.open(width, height); };
    desc.hidden.deviceContext = [&gl] { return gl.deviceContext(); };
    desc.width = options.width;
    desc.height = options.height;
    desc.tick = clock.tick();
    desc.sound = &sound;
    desc.report.program = kCaptureProgram;
    desc.prepare = [&](PlayDesc&) {
        RemoveStaleParts(options);
        // Opened on a thread of lower priority, so that the encoders' and compressors' own
        // threads inherit it; the writer lowers its own.
        std::optional<std::string> openError;
        std::thread([&] {
            LowerThisThreadsPriority();
            try {
                output = OpenCaptureOutput(options);
            } catch (const std::exception& error) {
                openError = error.what();
            }
        }).join();
        if (openError) throw std::runtime_error(*openError);
    };
    desc.hooks.started = [&](TDemo& demo) {
        limit = frameLimit(options, demo);
        if (!limit) return false;
        first = FirstFrameAt(options.from, options.fps);
        if (first >= *limit) {
            say("--from lies after the capture's end (frame " + std::to_string(*limit - 1) + ")");
            return false;
        }
        // Nothing of the music has been pulled while loading, so music that plays on from the
        // loading screen starts at its beginning at demo time 0, however long loading took.
        // A plug-in call that never returns would keep the capture waiting for ever: it ends with
        // the report of that call instead (exit 2).
        watchdog.emplace(StallWatchDesc{.seconds = options.watchdog, .describe = DescribeHungPluginCall, .exitCode = 2});
        writer = std::make_unique<FrameWriter>(output.get());
        progress = std::make_unique<ProgressBar>(*limit - first, isatty(STDOUT_FILENO) == 1);
        // The player has said why the music did not open; a capture also says what that makes of
        // its result, and ends with the warnings' status rather than as a complete capture.
        if (!demo.model().MusicFile.empty() && demo.music().StreamHandle() == 0 && demo.music().SongHandle() == 0) {
            musicMissing = true;
            say("the demo music '" + demo.model().MusicFile + "' did not open: the capture is silent");
            progress->note("silent: the music did not open");
        }
        return true;
    };
    // Frame n's samples, pulled before it is drawn: plug-ins that show the music read the mix up
    // to the end of the frame's time span (sdk/vantor2_music.h), which depends on n alone.
    std::vector<float> audio;
    desc.hooks.beforeFrame = [&](TDemo& demo) {
        clock.set(static_cast<uint32_t>(FrameTimeMs(n, options.fps)));
        demo.StartMusicIfStopped();  // as the frame would, before its sound is mixed
        const int64_t samples = AudioSampleOf(n + 1, kCaptureSampleRate, options.fps) -
                                AudioSampleOf(n, kCaptureSampleRate, options.fps);
        // Pulled for every frame, also those before --from, so the music keeps to the frames.
        audio.assign(static_cast<size_t>(samples) * 2, 0.0f);
        PullOutput(sound).render(audio.data(), static_cast<int>(samples));
    };
    desc.hooks.frameDrawn = [&](TDemo&) {
        if (n >= first && output) {
            CapturedFrame frame;
            frame.number = n;
            frame.bgra.resize(frameBytes);
            gl.readFrame(frame.bgra.data());
            frame.audio = std::move(audio);
            if (!writer->push(std::move(frame))) return false;
            progress->update(n - first + 1);
        }
        watchdog->progress();
        return ++n < *limit;
    };
    desc.hooks.finished = [&] {
        watchdog.reset();  // no plug-in is called from here on
        const std::string writeError = writer->join();
        progress->finish();  // ends the bar's line before any message
        if (!writeError.empty()) {
            say(writeError);
            return 1;
        }
        try {
            if (output) output->finish();
        } catch (const std::exception& error) {
            say(error.what());
            return 1;
        }
        return musicMissing ? 1 : 0;
    };
    return playDemo(desc);
}
