// vantor2-capture through its real binary, with no display: the time plug-ins are sent on the
// stepped clock, the pixels and sound of each written frame, the same bytes on every run, --from
// and --to, and the errors that stop a capture without leaving a file half-written.
//
// The demo paints the viewport in a colour made from the time (time_colour.so), and records what
// it is sent (recorder.so); frames are read back from the PNG files with libspng.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "lib/png/png_image.h"
#include "tests/support/processes/spawn_program.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct CaptureRun {
    int status = -1;  // the exit code, or 128 + the signal
    std::string error;
};

// Runs the capture in the working directory with no X or Wayland display. A size limit in
// 512-byte blocks runs it under `ulimit -f`.
CaptureRun capture(const std::vector<std::string>& arguments, std::optional<int> sizeLimitBlocks = std::nullopt) {
    std::vector<std::string> command = {CAPTURE_PATH};
    if (sizeLimitBlocks)
        command = {"/bin/sh", "-c", "ulimit -f " + std::to_string(*sizeLimitBlocks) + " && exec \"$0\" \"$@\"",
                   CAPTURE_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = SpawnProgram(command, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                                   "capture_stdout.txt", "capture_stderr.txt");
    CaptureRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.error = readFile("capture_stderr.txt");
    return run;
}

// Scene 0 paints every frame (`paint`: "fill" or "fbo") and records; scene 1, when `endsAt` is
// given (hundredths), ends the demo from then on.
DemoText colourDemo(const std::string& paint, std::optional<int> endsAt, const std::string& music = "",
                    const std::string& loadingMusic = "") {
    installTestPlugin("time_colour.so", "colour.so");
    installTestPlugin("recorder.so", "rec.so");
    DemoText demo;
    demo.music = music;
    demo.loadingMusic = loadingMusic;
    demo.scenes = {{.name = "Colour",
                    .blocks = {{0, 1000000}},
                    .layers = {{.script = {"colour " + paint, "rec frame"}, .plugins = {"colour", "rec"}}}}};
    if (endsAt) demo.scenes.push_back({.name = "End", .blocks = {{*endsAt, *endsAt + 100}}, .layers = {{.script = {"exit "}}}});
    return demo;
}

std::string frameFile(const std::string& folder, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", n);
    return folder + "/" + name;
}

// The frame numbers in a folder, in order.
std::vector<int> framesIn(const std::string& folder) {
    std::vector<int> numbers;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("frame-")) numbers.push_back(std::atoi(name.c_str() + 6));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p) { return out << '(' << p.r << ',' << p.g << ',' << p.b << ')'; }

Pixel pixelAt(const RgbImage& image, int x, int y) {
    const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// The colour time_colour.so paints at a demo time.
Pixel paintedAt(int ms, int green) { return {(ms / 10) % 256, green, 50}; }

// The 16-bit stereo samples of a WAV file written by the capture (44-byte header).
std::vector<int16_t> wavSamples(const std::string& path) {
    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_GE(bytes.size(), 44u);
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// The first stereo frame whose left sample is loud: where the clip's tone starts.
long toneStart(const std::vector<int16_t>& samples) {
    for (size_t i = 0; i < samples.size(); i += 2)
        if (std::abs(samples[i]) > 4000) return static_cast<long>(i / 2);
    return -1;
}

// A clip of 2 s of silence and then 1 s of a 440 Hz tone at half scale, as demo or loading music.
void installToneClip() { writeFile("data/tone.ogg", readFile(std::string(AUDIO_CLIP_DIR) + "/clip_44100_2.ogg")); }

TEST(Capture, PlugInsSeeTheSteppedTimeAndFramesShowIt) {
    TempWorkDir dir;
    // The exit scene is active from 495 ms on (hundredths rounded ties to even), which frame 15
    // (500 ms) is the first to reach at 30 frames per second.
    writeFile("data/demo.file", colourDemo("fill", 50).text());
    const CaptureRun run = capture({"--fps", "30", "--size", "160x120", "out"});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(readFile("capture_stdout.txt"), "") << "no progress bar when standard output is no terminal";

    std::vector<PluginCall> expected;
    for (int n = 0; n <= 15; ++n)
        for (int scene = 0; scene < 2; ++scene) expected.push_back({"rec.so", "setTimeDLL", std::to_string(n * 1000 / 30)});
    std::vector<PluginCall> times;
    for (const PluginCall& call : readPluginCalls())
        if (call.entry == "setTimeDLL") times.push_back(call);
    EXPECT_EQ(times, expected);

    EXPECT_EQ(framesIn("out"), range(0, 15)) << "the frame on which the demo ends is written";
    for (int n : {0, 1, 7, 15}) {
        const RgbImage frame = DecodePng(readFile(frameFile("out", n)));
        ASSERT_EQ(frame.width, 160);
        ASSERT_EQ(frame.height, 120);
        for (auto [x, y] : {std::pair{0, 0}, {80, 60}, {159, 119}})
            EXPECT_EQ(pixelAt(frame, x, y), paintedAt(n * 1000 / 30, 100)) << "frame " << n << " at " << x << ',' << y;
    }
    // Frames 0 to 15 at 1470 samples each.
    EXPECT_EQ(wavSamples("out/audio.wav").size(), 16u * 1470 * 2);
}

// A shader line that reads the controller track "glow" in place of a number: each frame's pixel
// shows the track's value at that frame's time (255 * t / 2550 ms is 10 levels a tenth of a
// second), mixed with the number after it.
TEST(Capture, AShaderLineReadsAControllerTrackAtEachFrame) {
    TempWorkDir dir;
    fs::create_directories("plugins");
    fs::copy_file(SHADER_PLUGIN, "plugins/shader.so");
    writeFile("data/glow.frag",
              "void mainImage(out vec4 c, in vec2 p) { c = vec4(iParam[0], iParam[1], iParam[2], 1.0); }\n");
    writeFile("data/controllers.txt", "track glow\n  0s 0\n  2.55s 1 step\n  3s 0.5\n");
    DemoText demo;
    demo.scenes = {{.name = "Glow",
                    .blocks = {{0, 1000000}},
                    .layers = {{.script = {"plugins/shader.so data/glow.frag @glow 0.2 @glow"},
                                .plugins = {"plugins/shader.so"}}}}};
    writeFile("data/demo.file", demo.text());
    const CaptureRun run = capture({"--fps", "10", "--to", "2.9", "--size", "64x48", "out"});
    ASSERT_EQ(run.status, 0) << run.error;
    for (const auto& [n, red] : std::vector<std::pair<int, int>>{{0, 0}, {5, 50}, {12, 120}, {20, 200}, {26, 255}}) {
        const RgbImage frame = DecodePng(readFile(frameFile("out", n)));
        const Pixel p = pixelAt(frame, 32, 24);
        EXPECT_NEAR(p.r, red, 1) << "frame " << n;
        EXPECT_NEAR(p.g, 51, 1) << "frame " << n;
        EXPECT_EQ(p.b, p.r) << "frame " << n << ": the same track twice";
    }
}

// Shaders written for browsers: a local left uninitialised starts at 0 (the capture sets Mesa's
// option for it), and the first frame's iTimeDelta is a nominal frame's length (1/60 s), not 0.
TEST(Capture, AShadersFirstFrameHasZeroedLocalsAndANominalTimeDelta) {
    TempWorkDir dir;
    fs::create_directories("plugins");
    fs::copy_file(SHADER_PLUGIN, "plugins/shader.so");
    writeFile("data/browser.frag", "void mainImage(out vec4 c, in vec2 p) {\n"
                                   "    vec3 sum;  // left as it is, as sizecoded shaders do\n"
                                   "    for (int i = 0; i < 4; i++) sum.x += 0.25;\n"
                                   "    c = vec4(sum.x, iTimeDelta * 30.0, sum.z, 1.0);\n"
                                   "}\n");
    DemoText demo;
    demo.scenes = {{.name = "Browser", .blocks = {{0, 1000000}},
                    .layers = {{.script = {"plugins/shader.so data/browser.frag"}, .plugins = {"plugins/shader.so"}}}}};
    writeFile("data/demo.file", demo.text());
    const CaptureRun run = capture({"--fps", "10", "--to", "0.15", "--size", "64x48", "out"});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(pixelAt(DecodePng(readFile(frameFile("out", 0))), 32, 24), (Pixel{255, 128, 0}));
    EXPECT_EQ(pixelAt(DecodePng(readFile(frameFile("out", 1))), 32, 24), (Pixel{255, 255, 0})) << "a frame of 0.1 s";
}

// A pass that adds 1/255 to its own previous frame, shown by two layers of one scene: frame n
// (from 0) shows n + 1 steps, as the pass runs once a frame however often it is read, and a
// second capture gives the same bytes.
TEST(Capture, APassRunsOnceAFrameAndTwoCapturesAgree) {
    TempWorkDir dir;
    fs::create_directories("plugins");
    fs::copy_file(SHADER_PLUGIN, "plugins/shader.so");
    writeFile("data/acc.frag", "// iChannel0: buffer data/acc.frag nearest\n"
                               "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p / iResolution.xy) + vec4(1.0 / 255.0); }\n");
    writeFile("data/show.frag", "// iChannel0: buffer data/acc.frag\n"
                                "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p / iResolution.xy); }\n");
    DemoText demo;
    demo.scenes = {{.name = "Passes", .blocks = {{0, 1000000}},
                    .layers = {{.script = {"plugins/shader.so data/show.frag"}, .plugins = {"plugins/shader.so"}},
                               {.script = {"plugins/shader.so data/show.frag"}, .plugins = {"plugins/shader.so"}}}}};
    writeFile("data/demo.file", demo.text());
    for (const char* output : {"a", "b"}) {
        const CaptureRun run = capture({"--fps", "10", "--to", "1.95", "--size", "64x48", output});
        ASSERT_EQ(run.status, 0) << run.error;
    }
    ASSERT_EQ(framesIn("a"), range(0, 19));
    for (int n : framesIn("a")) {
        EXPECT_EQ(pixelAt(DecodePng(readFile(frameFile("a", n))), 32, 24), (Pixel{n + 1, n + 1, n + 1})) << "frame " << n;
        EXPECT_EQ(readFile(frameFile("a", n)), readFile(frameFile("b", n))) << "frame " << n;
    }
}

// A shader that paints the music's texture as it is: at 512x2 each pixel is one texel, the
// picture's top row the waveform (texture row 1), its bottom row the spectrum (row 0).
void installMusicShader() {
    fs::create_directories("plugins");
    fs::copy_file(SHADER_PLUGIN, "plugins/shader.so");
    writeFile("data/music.frag", "// iChannel0: music\n"
                                 "void mainImage(out vec4 c, in vec2 p) { c = vec4(texture(iChannel0, p / iResolution.xy).rrr, 1.0); }\n");
}

DemoText musicDemo(const std::string& music) {
    DemoText demo;
    demo.music = music;
    demo.scenes = {{.name = "Music", .blocks = {{0, 1000000}},
                    .layers = {{.script = {"plugins/shader.so data/music.frag"}, .plugins = {"plugins/shader.so"}}}}};
    return demo;
}

struct MusicRows {
    std::vector<int> waveform, spectrum;
};
MusicRows musicRows(const std::string& png) {
    const RgbImage image = DecodePng(readFile(png));
    EXPECT_EQ(image.width, 512);
    EXPECT_EQ(image.height, 2);
    MusicRows rows;
    for (int x = 0; x < 512; ++x) {
        rows.waveform.push_back(pixelAt(image, x, 0).r);
        rows.spectrum.push_back(pixelAt(image, x, 1).r);
    }
    return rows;
}

// The tone starts at 2 s, sample 88200. At 30 frames per second frame 59's samples end right
// there, so its texture is silence, and frame 60's waveform is the tone; frame 61's newest 2048
// samples are all tone, whose 440 Hz lie in bin 20 of the spectrum (21.5 Hz a bin). A second
// capture gives the same bytes, and without music the texture is silence.
TEST(Capture, TheMusicChannelShowsEachFramesOwnSamples) {
    TempWorkDir dir;
    installToneClip();
    installMusicShader();
    writeFile("data/demo.file", musicDemo("data/tone.ogg").text());
    for (const char* output : {"a", "b"}) {
        const CaptureRun run = capture({"--fps", "30", "--from", "1.9", "--to", "2.1", "--size", "512x2", output});
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.error, "");
    }
    ASSERT_EQ(framesIn("a"), range(57, 62));
    for (int n : framesIn("a")) EXPECT_EQ(readFile(frameFile("a", n)), readFile(frameFile("b", n))) << "frame " << n;

    auto spectrumIsZero = [](const MusicRows& rows) {
        return std::all_of(rows.spectrum.begin(), rows.spectrum.end(), [](int v) { return v == 0; });
    };
    // The clip's silence, as Vorbis decodes it, is not all exact zeros: within a step of 128.
    const MusicRows before = musicRows(frameFile("a", 59));
    EXPECT_TRUE(spectrumIsZero(before)) << "frame 59 ends where the tone starts";
    EXPECT_TRUE(std::all_of(before.waveform.begin(), before.waveform.end(), [](int v) { return std::abs(v - 128) <= 2; }));
    const MusicRows onset = musicRows(frameFile("a", 60));
    EXPECT_LE(*std::min_element(onset.waveform.begin(), onset.waveform.end()), 66) << "frame 60's newest samples are the tone's";

    const MusicRows tone = musicRows(frameFile("a", 61));
    EXPECT_EQ(tone.spectrum[20], 255);
    for (int k = 0; k < 512; ++k) {
        if (std::abs(k - 20) <= 15) continue;
        EXPECT_LT(tone.spectrum[k], 40) << "bin " << k << ", far from 440 Hz";
    }
    // Half scale: 128 -/+ 64, rising through the middle every 100.2 samples.
    EXPECT_NEAR(*std::min_element(tone.waveform.begin(), tone.waveform.end()), 64, 3);
    EXPECT_NEAR(*std::max_element(tone.waveform.begin(), tone.waveform.end()), 192, 3);
    std::vector<int> rising;
    for (int i = 1; i < 512; ++i)
        if (tone.waveform[i - 1] < 128 && tone.waveform[i] >= 128) rising.push_back(i);
    ASSERT_GE(rising.size(), 5u);
    EXPECT_NEAR(static_cast<double>(rising.back() - rising.front()) / static_cast<double>(rising.size() - 1), 100.2, 1.0);

    writeFile("data/demo.file", musicDemo("").text());
    ASSERT_EQ(capture({"--fps", "30", "--to", "0.1", "--size", "512x2", "silent"}).status, 0);
    const MusicRows silent = musicRows(frameFile("silent", 2));
    EXPECT_TRUE(spectrumIsZero(silent));
    EXPECT_TRUE(std::all_of(silent.waveform.begin(), silent.waveform.end(), [](int v) { return v == 128; }));
}

TEST(Capture, APlugInThatDrawsThroughItsOwnFramebufferLandsInTheFrame) {
    TempWorkDir dir;
    writeFile("data/demo.file", colourDemo("fbo", std::nullopt).text());
    const CaptureRun run = capture({"--to", "0.05", "out/"});
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(framesIn("out"), range(0, 2));
    const RgbImage frame = DecodePng(readFile(frameFile("out", 2)));
    ASSERT_EQ(frame.width, 800);
    for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
        EXPECT_EQ(pixelAt(frame, x, y), paintedAt(33, 200)) << x << ',' << y;
}

TEST(Capture, AnEarlierCapturesStalePartsGoAndAStaleDemoFileIsSaidOnce) {
    TempWorkDir dir;
    writeFile("data/demo.file", colourDemo("fill", std::nullopt).text());
    // What a capture that died left, beside a file of the author's; and a source edited since
    // the demo file was built.
    for (const char* left : {"out/audio.wav.part", "out/frame-000007.png.part", "out/notes.part", "out.mp4.part"})
        writeFile(left, "left");
    writeFile("demo.toml", "");
    const timespec older[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "data/demo.file", older, 0), 0);

    CaptureRun run = capture({"--to", "0.05", "--size", "32x24", "out"});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "vantor2-capture: data/demo.file is older than demo.toml: run vantor2-demo build demo.toml\n");
    EXPECT_FALSE(std::filesystem::exists("out/audio.wav.part"));
    EXPECT_FALSE(std::filesystem::exists("out/frame-000007.png.part"));
    EXPECT_TRUE(std::filesystem::exists("out/notes.part")) << "not the capture's";
    EXPECT_TRUE(std::filesystem::exists("out.mp4.part")) << "another output's";

    writeFile("data/demo.file", colourDemo("fill", std::nullopt).text());  // built again: newer
    run = capture({"--to", "0.05", "--size", "32x24", "out"});
    EXPECT_EQ(run.error, "");
}

TEST(Capture, TwoCapturesGiveTheSameBytes) {
    TempWorkDir dir;
    installToneClip();
    writeFile("data/demo.file", colourDemo("fill", std::nullopt, "data/tone.ogg").text());
    for (const char* output : {"a/", "b/", "a.mp4", "b.mp4", "a.webm", "b.webm"}) {
        const CaptureRun run = capture({"--from", "1.9", "--to", "2.3", "--size", "160x120", output});
        ASSERT_EQ(run.status, 0) << output << ": " << run.error;
    }
    const std::vector<int> frames = framesIn("a");
    ASSERT_EQ(frames, range(114, 137));
    EXPECT_EQ(framesIn("b"), frames);
    for (int n : frames) EXPECT_EQ(readFile(frameFile("a", n)), readFile(frameFile("b", n))) << n;
    EXPECT_EQ(readFile("a/audio.wav"), readFile("b/audio.wav"));
    EXPECT_EQ(readFile("a.mp4"), readFile("b.mp4"));
    EXPECT_EQ(readFile("a.webm"), readFile("b.webm"));
}

// The tone starts 2 s into the music. Demo music starts with the demo; loading music was already
// playing while the demo loaded, but the capture starts it at demo time 0 as well, so the tone is
// at sample 88200 either way, less the samples --from leaves out. A demo that never ends stops at
// the end of a stream that is its music (3 s), or at --to.
TEST(Capture, TheMusicLiesAtItsSamplesWithAndWithoutFrom) {
    const struct {
        bool loadingMusic;
        const char* from;
        int firstFrame;
    } rows[] = {{false, "0", 0}, {false, "1", 30}, {true, "0", 0}, {true, "1.5", 45}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.loadingMusic ? "loading music" : "demo music") + ", --from " + row.from);
        TempWorkDir dir;
        installToneClip();
        writeFile("data/demo.file", row.loadingMusic ? colourDemo("fill", std::nullopt, "", "data/tone.ogg").text()
                                                     : colourDemo("fill", std::nullopt, "data/tone.ogg").text());
        std::vector<std::string> arguments = {"--fps", "30", "--size", "32x24", "--from", row.from, "out"};
        if (row.loadingMusic) arguments.insert(arguments.begin(), {"--to", "3"});
        const CaptureRun run = capture(arguments);
        ASSERT_EQ(run.status, 0) << run.error;

        EXPECT_EQ(framesIn("out"), range(row.firstFrame, 89));
        const std::vector<int16_t> samples = wavSamples("out/audio.wav");
        const long skipped = row.firstFrame * 1470L;
        EXPECT_EQ(samples.size(), static_cast<size_t>(3 * 44100 - skipped) * 2);
        const long start = toneStart(samples);
        EXPECT_GE(start, 88200 - skipped - 8);
        EXPECT_LE(start, 88200 - skipped + 8);
        // Plug-ins see every frame, the ones before --from too.
        EXPECT_EQ(callsOf("rec.so", "setTimeDLL"), 90);
    }
}

TEST(Capture, FramesAfterFromAreThoseOfAFullCapture) {
    TempWorkDir dir;
    installToneClip();
    writeFile("data/demo.file", colourDemo("fill", std::nullopt, "data/tone.ogg").text());
    ASSERT_EQ(capture({"--to", "2.1", "--size", "64x48", "full"}).status, 0);
    ASSERT_EQ(capture({"--from", "1.95", "--to", "2.1", "--size", "64x48", "part"}).status, 0);
    // 1.95 s is frame 117 at 60 frames per second; 2.1 s is frame 126, the first not written.
    ASSERT_EQ(framesIn("part"), range(117, 125));
    for (int n : framesIn("part")) EXPECT_EQ(readFile(frameFile("part", n)), readFile(frameFile("full", n))) << n;
    const std::vector<int16_t> full = wavSamples("full/audio.wav"), part = wavSamples("part/audio.wav");
    // Frame 117 starts at sample round(117 * 44100 / 60) = 85995.
    ASSERT_EQ(full.size(), 92610u * 2);
    ASSERT_EQ(part.size(), (92610u - 85995u) * 2);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), full.begin() + 85995 * 2));
}

TEST(Capture, ErrorsStopWithAMessageAndLeaveNoPartialFile) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<int> sizeLimitBlocks;
        const char* message;            // a part of the one line on standard error
        std::vector<std::string> absent;  // files that must not be there afterwards
    } rows[] = {
        {"a folder where a file is", {"--to", "1", "blocker/frames/"}, {}, "cannot make the folder blocker/frames/", {}},
        {"a video in a missing folder", {"--to", "1", "missing/out.mp4"}, {}, "cannot write missing/out.mp4: No such file or directory", {}},
        {"a demo that never ends", {"out/"}, {}, "the demo never ends by itself and its music is no stream that ends: give --to SECONDS", {"out/audio.wav", "out/audio.wav.part"}},
        {"no demo file", {"--to", "1", "out/"}, {}, "data/demo.file: No such file or directory", {"out/audio.wav"}},
        {"a full disk, frames", {"--to", "2", "--size", "32x24", "out/"}, 100, "cannot write out/audio.wav: File too large",
         {"out/audio.wav", "out/audio.wav.part"}},
        {"a full disk, video", {"--to", "2", "out.mp4"}, 4, "cannot write out.mp4: File too large", {"out.mp4", "out.mp4.part"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir dir;
        writeFile("blocker", "a file");
        if (std::string(row.name) != "no demo file") writeFile("data/demo.file", colourDemo("fill", std::nullopt).text());
        const CaptureRun run = capture(row.arguments, row.sizeLimitBlocks);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.error.find(std::string("vantor2-capture: ") + row.message), std::string::npos) << run.error;
        EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
        for (const std::string& path : row.absent) EXPECT_FALSE(fs::exists(path)) << path;
    }
}

}  // namespace

namespace {
// Music that does not open still gives every frame, but the capture says that what it wrote is
// silent and ends with the warnings' status, not as a complete capture.
TEST(Capture, MusicThatDoesNotOpenIsSaidAndEndsWithTheWarningsStatus) {
    TempWorkDir dir;
    writeFile("data/demo.file", colourDemo("fill", 50, "data/missing.ogg").text());
    const CaptureRun run = capture({"--fps", "10", "out/"});
    EXPECT_EQ(run.status, 1) << run.error;
    EXPECT_NE(run.error.find("vantor2-capture: the demo music 'data/missing.ogg' did not open: the capture is silent"),
              std::string::npos)
        << run.error;
    EXPECT_EQ(framesIn("out"), range(0, 5));  // to the frame at 500 ms, where the demo ends
    const std::vector<int16_t> samples = wavSamples("out/audio.wav");
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; }));
}
}  // namespace

namespace {
// A plug-in call that never returns ends the capture after the watchdog's time, with the report
// of that call, instead of keeping it waiting for ever.
TEST(Capture, APlugInCallThatNeverReturnsEndsItWithTheCallNamed) {
    TempWorkDir dir;
    installTestPlugin("crasher.so", "crasher");
    writeFile("data/demo.file", DemoText().scene("Run", 0, 100000, {"crasher hang 3"}, {"crasher"}).text());
    const CaptureRun run = capture({"--watchdog", "2", "--to", "10", "out/"});
    EXPECT_EQ(run.status, 2) << run.error;
    size_t from = 0;
    for (const std::string part :
         {"vantor2-capture: plug-in 'crasher' did not return from ExecuteDLL\n", "vantor2-capture:   scene 0, layer 0, demo time ",
          "vantor2-capture:   text 'hang 3,0,0'\n", "vantor2-capture:   nothing came back for 2 s\n"}) {
        const size_t found = run.error.find(part, from);
        EXPECT_NE(found, std::string::npos) << "no '" << part << "' in its place in:\n" << run.error;
        if (found != std::string::npos) from = found + part.size();
    }
}
}  // namespace
