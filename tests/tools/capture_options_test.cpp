// The capture tool's command line, and which demo time and samples each frame stands for.
#include <gtest/gtest.h>

#include <vector>

#include "programs/capture/capture_options.h"
#include "programs/capture/capture_timing.h"
#include "programs/capture/progress_bar.h"

namespace {

// Hands over the arguments without a program name in front, so the parser has to read from index
// 0. `error` is overwritten on each call, and an empty text means the line was accepted.
CaptureOptions parse(std::vector<const char*> arguments, std::string& error) {
    CaptureOptions options;
    error = ParseCaptureOptions(static_cast<int>(arguments.size()), arguments.data(), options);
    return options;
}

// Each row gives a command line and the full result, so the values it does not set show the
// defaults: 60 fps, 800x600, from 0 and no end. The ending of OUTPUT chooses a video, but a
// trailing slash wins, so "odd.mp4/" is a folder of frames. An odd size such as 33x17 is fine for
// frames, though a video refuses it. Options may also come after OUTPUT.
TEST(CaptureOptions, ReadsWhatIsGivenAndTellsTheOutputsApart) {
    const struct {
        std::vector<const char*> arguments;
        CaptureOptions::Kind kind;
        int fps, width, height;
        double from;
        std::optional<double> to;
    } rows[] = {
        {{"out.mp4"}, CaptureOptions::Kind::Video, 60, 800, 600, 0, {}},
        {{"--fps", "25", "--from", "1.5", "--to", "31", "--size", "640x480", "clip.webm"}, CaptureOptions::Kind::Video, 25, 640, 480, 1.5, 31},
        {{"a.mkv", "--to", "2"}, CaptureOptions::Kind::Video, 60, 800, 600, 0, 2},
        {{"frames"}, CaptureOptions::Kind::Frames, 60, 800, 600, 0, {}},
        {{"odd.mp4/"}, CaptureOptions::Kind::Frames, 60, 800, 600, 0, {}},
        {{"--size", "33x17", "frames/"}, CaptureOptions::Kind::Frames, 60, 33, 17, 0, {}},
        {{"--to", "9", "--render-only"}, CaptureOptions::Kind::Nothing, 60, 800, 600, 0, 9},
    };
    for (const auto& row : rows) {
        std::string error;
        const CaptureOptions o = parse(row.arguments, error);
        EXPECT_EQ(error, "") << row.arguments.back();
        EXPECT_EQ(o.kind, row.kind) << row.arguments.back();
        EXPECT_EQ(o.fps, row.fps);
        EXPECT_EQ(o.width, row.width);
        EXPECT_EQ(o.height, row.height);
        EXPECT_EQ(o.from, row.from);
        EXPECT_EQ(o.to, row.to);
    }
    std::string said;
    // The suffixes are decimal: 6M is 6 * 1000000 and 160k is 160 * 1000. A bare number, as in
    // 128000 below, is bits per second.
    const CaptureOptions rated = parse({"--video-bitrate", "6M", "--audio-bitrate", "160k", "party.mp4"}, said);
    EXPECT_EQ(said, "");
    EXPECT_EQ(rated.videoBitrate, 6000000);
    EXPECT_EQ(rated.audioBitrate, 160000);
    const CaptureOptions plain = parse({"plain.mp4"}, said);
    EXPECT_EQ(plain.videoBitrate, 0) << "the encoders' own settings unless a rate is asked for";
    EXPECT_EQ(plain.audioBitrate, 0);
    EXPECT_EQ(parse({"--audio-bitrate", "128000", "a.webm"}, said).audioBitrate, 128000);
}

// The last row holds a value that --fps would refuse and none of its arguments is an OUTPUT, yet
// help wins over both complaints wherever it stands on the line.
TEST(CaptureOptions, AskedForItsUsageItTakesNothingElse) {
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--help"}, {"-h", "frames"}, {"--fps", "nought", "--help"}}) {
        std::string error;
        const CaptureOptions o = parse(arguments, error);
        EXPECT_EQ(error, "") << arguments.front();
        EXPECT_TRUE(o.help) << arguments.front();
    }
}

// The messages are compared whole, so a change of wording in the parser has to be made here too.
// Several rows sit just past a limit: 0 for --fps, 1001M for a bit rate, and a --to equal to
// --from, which would leave nothing to capture.
TEST(CaptureOptions, RefusesWhatItCannotDo) {
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } rows[] = {
        {{}, "OUTPUT is missing"},
        {{"a/", "b/"}, "one OUTPUT only, but 'b/' follows 'a/'"},
        {{"--fps", "0", "a/"}, "--fps takes a whole number from 1 to 1000, not '0'"},
        {{"--fps", "29.97", "a/"}, "--fps takes a whole number from 1 to 1000, not '29.97'"},
        {{"--from", "-1", "a/"}, "--from takes seconds, not '-1'"},
        {{"--to", "2", "--from", "2", "a/"}, "--to must come after --from"},
        {{"--size", "800", "a/"}, "--size takes WIDTHxHEIGHT (1 to 8192 each), not '800'"},
        {{"--size", "801x600", "a.mp4"}, "a video's --size must be even in both directions"},
        {{"a/", "--to"}, "--to needs a value"},
        {{"--loop", "a/"}, "unknown option '--loop'"},
        {{"--watchdog", "soon", "a/"}, "--watchdog takes seconds (0 for none), not 'soon'"},
        {{"--watchdog", "-1", "a/"}, "--watchdog takes seconds (0 for none), not '-1'"},
        {{"--render-only", "a/"}, "--render-only writes nothing, so it takes no OUTPUT"},
        {{"--video-bitrate", "6G", "a.mp4"}, "--video-bitrate takes bits per second from 8k to 1000M (such as 6M or 160k), not '6G'"},
        {{"--audio-bitrate", "1k", "a.mp4"}, "--audio-bitrate takes bits per second from 8k to 1000M (such as 6M or 160k), not '1k'"},
        {{"--video-bitrate", "1001M", "a.mp4"}, "--video-bitrate takes bits per second from 8k to 1000M (such as 6M or 160k), not '1001M'"},
        {{"--video-bitrate", "6M", "frames/"}, "--video-bitrate and --audio-bitrate are for a video (.mp4, .mkv or .webm)"},
    };
    // The rows are not labelled by an argument as in the tests above, since the first one has no
    // arguments and front() or back() on it would be undefined.
    for (const auto& row : rows) {
        std::string error;
        parse(row.arguments, error);
        EXPECT_EQ(error, row.error);
    }
}

// Musical --from and --to wait for the tempo of the folder's source; without one they are refused.
TEST(CaptureOptions, MusicalTimesAreCountedByTheSourcesTempo) {
    // At 120 beats a minute a beat lasts 0.5 s, and the expected times take four beats to a bar,
    // so a bar lasts 2 s. Bars and beats count from 1: "bar 2" is (2 - 1) * 2 = 2 s, and "bar 4
    // beat 3" is 3 * 2 + 2 * 0.5 = 7 s.
    MusicalTempo tempo;
    tempo.bpm = 120;
    const struct {
        std::vector<const char*> arguments;
        bool source;
        const char* error;
        double from;
        std::optional<double> to;
    } rows[] = {
        {{"--from", "bar 2", "--to", "bar 4 beat 3", "a/"}, true, "", 2, 7},
        {{"--from", "1", "--to", "bar 2", "a/"}, true, "", 1, 2},
        {{"--from", "bar 3", "--to", "5", "a/"}, true, "", 4, 5},
        {{"--from", "bar 3", "--to", "3", "a/"}, true, "--to must come after --from", 0, {}},
        {{"--to", "bar 0", "a/"}, true, "--to 'bar 0': expected a bar counted from 1, as in \"bar 12\" or \"bar 12 beat 3\", found \"bar 0\"", 0, {}},
        {{"--from", "bar 2", "a/"}, false,
         "--from 'bar 2': a time in bars and beats or in orders and rows is counted by the tempo of the demo's source "
         "(demo.toml), and the demo is a demo file without one: give seconds", 0, {}},
    };
    for (const auto& row : rows) {
        std::string error;
        CaptureOptions options = parse(row.arguments, error);
        // Parsing must accept every row, even "bar 0" and "bar 3" to 3 s. Whether --to comes after
        // --from can only be told once PlaceMusicalTimes has turned bar 3 into 4 s.
        ASSERT_EQ(error, "") << row.arguments[1];
        error = PlaceMusicalTimes(options, row.source ? std::optional<MusicalTempo>(tempo) : std::nullopt);
        EXPECT_EQ(error, row.error) << row.arguments[1];
        // The times of a refused row are only fillers in the table, so they are not compared.
        if (!error.empty()) continue;
        EXPECT_EQ(options.from, row.from) << row.arguments[1];
        EXPECT_EQ(options.to, row.to) << row.arguments[1];
    }
}

// Times round down while samples round to the nearest. Frame 1 at 7 fps lies at 142.86 ms, which
// gives 142, and at sample 44100 / 7 = 6300 exactly. Frame 3 at 24 fps lies at sample 5512.5,
// which gives 5513.
TEST(CaptureTiming, FramesStandForTheirTimeAndSamples) {
    const struct {
        int64_t frame;
        int fps;
        int32_t ms;        // floor(frame * 1000 / fps)
        int64_t sample;    // round(frame * 44100 / fps)
    } rows[] = {
        {0, 60, 0, 0},         {1, 60, 16, 735},     {2, 60, 33, 1470},       {1860, 60, 31000, 1367100},
        {1, 24, 41, 1838},     {2, 24, 83, 3675},    {3, 24, 125, 5513},       // 1837.5 rounds up
        {1, 7, 142, 6300},     {1, 1000, 1, 44},     {3, 1000, 3, 132},        // 132.3
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FrameTimeMs(row.frame, row.fps), row.ms) << row.frame << " at " << row.fps;
        EXPECT_EQ(AudioSampleOf(row.frame, 44100, row.fps), row.sample) << row.frame << " at " << row.fps;
    }
}

// A start time chooses the first frame that does not lie before it: 0.01 s at 60 fps is 0.6 of a
// frame, so frame 1.
TEST(CaptureTiming, FromToAndTheDemoEndChooseFrames) {
    EXPECT_EQ(FirstFrameAt(0, 60), 0);
    EXPECT_EQ(FirstFrameAt(31, 60), 1860);
    EXPECT_EQ(FirstFrameAt(0.1, 30), 3);   // not 4 from 0.1 * 30 = 3.0000000000000004
    EXPECT_EQ(FirstFrameAt(0.01, 60), 1);  // frame 0 lies before 10 ms
    // The first frame whose time reaches the end: 495 ms is reached by frame 15 (500 ms) at 30 fps.
    EXPECT_EQ(EndingFrame(495, 30), 15);
    EXPECT_EQ(EndingFrame(500, 30), 15);
    // Frame 15 shows 500 ms, one short of the end, so the end moves on to frame 16 at 533 ms. An
    // end of exactly 500 ms, as above, is already reached by frame 15.
    EXPECT_EQ(EndingFrame(501, 30), 16);
    EXPECT_EQ(EndingFrame(46000, 60), 2760);
    // Frames that show a time before 3000 ms: 0 to 89 at 30 fps.
    EXPECT_EQ(FramesBefore(3000, 30), 90);
}

TEST(CaptureProgress, ShowsFramesSpeedAndTimeLeft) {
    // With no time passed there is no speed to divide by, so the line shows 0.0 fps and leaves out
    // the time left.
    EXPECT_EQ(ProgressBar::line(0, 2761, 0), "[..............................] 0/2761 frames  0.0 fps");
    EXPECT_EQ(ProgressBar::line(280, 2761, 4), "[###...........................] 280/2761 frames  70.0 fps  0:35 left");
    EXPECT_EQ(ProgressBar::line(2761, 2761, 40), "[##############################] 2761/2761 frames  69.0 fps  0:00 left");
    // A note is added after the time left, set off by two spaces.
    EXPECT_EQ(ProgressBar::line(2761, 2761, 40, "silent: the music did not open"),
              "[##############################] 2761/2761 frames  69.0 fps  0:00 left  silent: the music did not open");
    // 100 of 50000 frames fill 0.06 of a cell, so the bar stays empty. The 49900 frames left at 10
    // fps take 4990 s, shown as 83:10: minutes run past 59 without turning into hours.
    EXPECT_EQ(ProgressBar::line(100, 50000, 10), "[..............................] 100/50000 frames  10.0 fps  83:10 left");
}

}  // namespace
