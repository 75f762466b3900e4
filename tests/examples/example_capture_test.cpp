// The example demo captured to .mp4 by the real capture tool: one H.264 and one AAC stream, the
// demo's length to the frame, and frame 1860 (31 s) close to the README's screenshot, which is
// that frame as the tool writes it (scripts/screenshot.sh). Decoded with FFmpeg's libraries.
#include <gtest/gtest.h>
#include <sys/wait.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "model/demo_end.h"
#include "lib/png/png_image.h"
#include "tests/support/processes/spawn_program.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// The luma plane of an RGB picture in BT.601's studio range, as the video holds it.
std::vector<uint8_t> lumaOf(const RgbImage& image) {
    std::vector<uint8_t> luma;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        luma.push_back(static_cast<uint8_t>(
            std::lround(16 + (65.481 * image.rgb[i] + 128.553 * image.rgb[i + 1] + 24.966 * image.rgb[i + 2]) / 255)));
    return luma;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * double(a[i] - b[i]);
    const double mse = squares / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Video {
    int videoStreams = 0, audioStreams = 0;
    std::string videoCodec, audioCodec;
    int width = 0, height = 0, sampleRate = 0;
    int64_t frames = 0;
    std::vector<uint8_t> lumaOfFrame;  // of the frame asked for
};

// Decodes every picture of the file, keeping the luma of picture `wanted`.
Video readVideo(const std::string& path, int64_t wanted) {
    Video v;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return v;
    avformat_find_stream_info(format, nullptr);
    int videoIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++v.videoStreams;
            videoIndex = static_cast<int>(i);
            v.videoCodec = avcodec_get_name(p->codec_id);
            v.width = p->width;
            v.height = p->height;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++v.audioStreams;
            v.audioCodec = avcodec_get_name(p->codec_id);
            v.sampleRate = p->sample_rate;
        }
    }
    if (videoIndex >= 0) {
        const AVCodecParameters* p = format->streams[videoIndex]->codecpar;
        AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(p->codec_id));
        avcodec_parameters_to_context(decoder, p);
        avcodec_open2(decoder, decoder->codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                if (v.frames++ == wanted)
                    for (int y = 0; y < frame->height; ++y)
                        v.lumaOfFrame.insert(v.lumaOfFrame.end(), frame->data[0] + y * frame->linesize[0],
                                             frame->data[0] + y * frame->linesize[0] + frame->width);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == videoIndex && avcodec_send_packet(decoder, packet) == 0) drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
    }
    avformat_close_input(&format);
    return v;
}

TEST(ExampleCapture, TheVideoHoldsTheWholeDemoAndFrame1860IsTheScreenshot) {
    TempWorkDir dir;
    const std::string video = dir.path() + "/example.mp4";
    std::filesystem::current_path(EXAMPLE_DEMO_BUILT);  // the tool runs in the demo's folder
    const pid_t pid = SpawnProgram({CAPTURE_PATH, video}, {{"DISPLAY", std::nullopt}}, dir.path() + "/out.txt",
                                   dir.path() + "/err.txt");
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile("err.txt");

    DemoModel model;
    const std::string demoFile = std::string(EXAMPLE_DEMO_BUILT) + "/data/demo.file";
    ReadDemoFile(demoFile, model);
    CompileDemo(model, demoFile);
    const std::optional<int32_t> endMs = DemoEndMs(model);
    ASSERT_TRUE(endMs);

    const Video v = readVideo(video, 1860);
    EXPECT_EQ(v.videoStreams, 1);
    EXPECT_EQ(v.audioStreams, 1);
    EXPECT_EQ(v.videoCodec, "h264");
    EXPECT_EQ(v.audioCodec, "aac");
    EXPECT_EQ(v.width, 800);
    EXPECT_EQ(v.height, 600);
    EXPECT_EQ(v.sampleRate, 44100);
    // Frames 0 to the one on which the demo ends: the last lies less than a frame after the end.
    const double lastFrameMs = (v.frames - 1) * 1000.0 / 60;
    EXPECT_GE(lastFrameMs, *endMs);
    EXPECT_LT(lastFrameMs, *endMs + 1000.0 / 60);

    const RgbImage screenshot = DecodePng(readFile(SCREENSHOT));
    ASSERT_EQ(v.lumaOfFrame.size(), size_t{800} * 600);
    EXPECT_GE(psnr(v.lumaOfFrame, lumaOf(screenshot)), 35.0);
}

// The cube follows its controller track "cube.size" frame by frame: 1.4 on the kick at 12 s,
// eased back to 1.1 by 12.35 s, so its lit faces cover about (1.4 / 1.1)^2 as much then.
TEST(ExampleCapture, TheCubeSwellsOnTheKickThroughItsTrack) {
    TempWorkDir dir;
    std::filesystem::current_path(EXAMPLE_DEMO_BUILT);
    const pid_t pid = SpawnProgram({CAPTURE_PATH, "--from", "12", "--to", "12.36", dir.path() + "/frames"},
                                   {{"DISPLAY", std::nullopt}}, dir.path() + "/out.txt", dir.path() + "/err.txt");
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile("err.txt");
    auto goldPixels = [](const std::string& file) {
        const RgbImage frame = DecodePng(readFile(file));
        int count = 0;
        for (int y = 60; y < 480; ++y)
            for (int x = 150; x < 650; ++x) {
                const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
                count += p[0] > 150 && p[2] < 120 && p[1] > 80 && p[1] < 230;
            }
        return count;
    };
    const int onTheKick = goldPixels("frames/frame-000720.png");  // 12 s
    const int eased = goldPixels("frames/frame-000741.png");      // 12.35 s
    EXPECT_GT(eased, 10000) << "the cube is there";
    EXPECT_NEAR(static_cast<double>(onTheKick) / eased, 1.4 * 1.4 / (1.1 * 1.1), 0.25);
}

}  // namespace
