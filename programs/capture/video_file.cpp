// The video output, through FFmpeg's libraries: H.264 (libx264, CRF 18) with AAC for .mp4 and
// .mkv, VP9 (libvpx) with Opus for .webm; pictures in 4:2:0 at the frame rate, the sound at
// 44.1 kHz (48 kHz for Opus, which takes no other rate). Both audio encoders take float, so the
// mix reaches them as it was mixed, never by way of 16-bit samples.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "programs/capture/capture_output.h"
#include "programs/capture/output_file.h"

namespace {
// The x264 preset: on two cores Mesa's renderer already keeps both busy, so encoding time adds
// to rendering time; "ultrafast" costs the least (the example: about 27 MB for 46 s at CRF 18,
// against 11 MB at "veryfast", whose whole capture took 40% longer here; bench/capture_bench.cpp).
constexpr const char* kX264Preset = "ultrafast";

// Threads for the picture conversion: enough for it to take a fraction of a frame's drawing time.
constexpr int kScaleThreads = 4;

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct Encoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&codec); }
};

class VideoFile final : public CaptureOutput {
public:
    explicit VideoFile(const CaptureOptions& options)
        : file_(options.output), path_(options.output), width_(options.width), height_(options.height) {
        const bool webm = path_.ends_with(".webm");
        if (avformat_alloc_output_context2(&format_, nullptr, nullptr, path_.c_str()) < 0 || !format_)
            throw std::runtime_error("cannot make a video file of " + path_);
        // Bit-exact: no encoder versions, dates or random identifiers, so the same capture gives the same file.
        format_->flags |= AVFMT_FLAG_BITEXACT;
        openVideo(webm ? "libvpx-vp9" : "libx264", options.fps, options.videoBitrate);
        openAudio(webm ? "libopus" : "aac", options.audioBitrate);

        io_ = avio_alloc_context(static_cast<unsigned char*>(av_malloc(kIoBuffer)), kIoBuffer, 1, this, nullptr,
                                 &VideoFile::writePacket, &VideoFile::seekPacket);
        if (!io_) throw std::runtime_error("out of memory");
        format_->pb = io_;
        check(avformat_write_header(format_, nullptr), "cannot write");
        openScale();
        picture_ = av_frame_alloc();
        sound_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!scale_ || !picture_ || !sound_ || !packet_) throw std::runtime_error("out of memory");
        picture_->format = AV_PIX_FMT_YUV420P;
        picture_->width = width_;
        picture_->height = height_;
        check(av_frame_get_buffer(picture_, 0), "cannot encode");
    }

    ~VideoFile() override {
        av_packet_free(&packet_);
        av_frame_free(&picture_);
        av_frame_free(&sound_);
        av_frame_free(&source_);
        sws_freeContext(scale_);
        swr_free(&resample_);
        if (fifo_) av_audio_fifo_free(fifo_);
        if (format_) format_->pb = nullptr;
        avformat_free_context(format_);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    void write(CapturedFrame frame) override {
        check(av_frame_make_writable(picture_), "cannot encode");
        // OpenGL's rows run from the bottom: start at the last row and step backwards.
        const int stride = width_ * 4;
        source_->data[0] = frame.bgra.data() + static_cast<size_t>(height_ - 1) * stride;
        source_->linesize[0] = -stride;
        check(sws_scale_frame(scale_, picture_, source_), "cannot encode");
        picture_->pts = pictures_++;
        encode(video_, picture_);

        const uint8_t* samples[1] = {reinterpret_cast<const uint8_t*>(frame.audio.data())};
        addSound(samples, static_cast<int>(frame.audio.size() / 2));
        drainSound(false);
    }

    void finish() override {
        addSound(nullptr, 0);  // what the resampler still holds
        drainSound(true);
        encode(video_, nullptr);
        encode(audio_, nullptr);
        check(av_write_trailer(format_), "cannot write");
        avio_flush(io_);
        if (io_->error < 0) check(io_->error, "cannot write");
        file_.commit();
    }

private:
    static constexpr int kIoBuffer = 1 << 16;

    [[noreturn]] void fail(const char* what, int code) {
        throw std::runtime_error(std::string(what) + " " + path_ + ": " + avError(code));
    }
    void check(int code, const char* what) {
        if (pending_) {
            auto pending = pending_;
            pending_ = nullptr;
            std::rethrow_exception(pending);
        }
        if (code < 0) fail(what, code);
    }

    void openVideo(const char* name, int fps, int64_t bitrate) {
        const AVCodec* codec = avcodec_find_encoder_by_name(name);
        if (!codec) throw std::runtime_error(std::string("this FFmpeg has no ") + name + " encoder");
        video_.stream = avformat_new_stream(format_, nullptr);
        video_.codec = avcodec_alloc_context3(codec);
        if (!video_.stream || !video_.codec) throw std::runtime_error("out of memory");
        AVCodecContext* c = video_.codec;
        c->width = width_;
        c->height = height_;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->time_base = AVRational{1, fps};
        c->framerate = AVRational{fps, 1};
        c->gop_size = fps * 2;
        // What swscale's RGB to YUV conversion gives, said in the stream for players.
        c->color_range = AVCOL_RANGE_MPEG;
        c->colorspace = AVCOL_SPC_SMPTE170M;
        c->flags |= AV_CODEC_FLAG_BITEXACT;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* settings = nullptr;
        if (bitrate > 0) {
            // A constant rate, as party rules ask for one at least: filler where the picture
            // needs fewer bits, the rate's worth of bits in the decoder's buffer.
            c->bit_rate = c->rc_min_rate = c->rc_max_rate = bitrate;
            c->rc_buffer_size = static_cast<int>(std::min<int64_t>(bitrate / 4, INT32_MAX));
            if (std::string(name) == "libx264") {
                av_dict_set(&settings, "preset", kX264Preset, 0);
                av_dict_set(&settings, "x264-params", "nal-hrd=cbr:force-cfr=1", 0);
            } else {
                av_dict_set(&settings, "deadline", "realtime", 0);
                av_dict_set(&settings, "cpu-used", "8", 0);
                av_dict_set(&settings, "row-mt", "1", 0);
            }
        } else if (std::string(name) == "libx264") {
            av_dict_set(&settings, "preset", kX264Preset, 0);
            av_dict_set(&settings, "crf", "18", 0);
        } else {
            // VP9 at constant quality, with the speed settings meant for live encoding.
            av_dict_set(&settings, "crf", "24", 0);
            av_dict_set(&settings, "b", "0", 0);
            av_dict_set(&settings, "deadline", "realtime", 0);
            av_dict_set(&settings, "cpu-used", "8", 0);
            av_dict_set(&settings, "row-mt", "1", 0);
        }
        const int opened = avcodec_open2(c, codec, &settings);
        av_dict_free(&settings);
        if (opened < 0) fail("cannot start the video encoder for", opened);
        check(avcodec_parameters_from_context(video_.stream->codecpar, c), "cannot encode");
        video_.stream->time_base = c->time_base;
        video_.stream->avg_frame_rate = c->framerate;
    }

    // BGRA to 4:2:0 costs more than drawing a frame here, and this thread must keep up with the
    // renderer: swscale cuts each picture into bands of rows done on threads of its own, each
    // band computed as the whole picture would compute it, so the pixels are the same.
    void openScale() {
        scale_ = sws_alloc_context();
        source_ = av_frame_alloc();
        if (!scale_ || !source_) throw std::runtime_error("out of memory");
        av_opt_set_int(scale_, "srcw", width_, 0);
        av_opt_set_int(scale_, "srch", height_, 0);
        av_opt_set_int(scale_, "src_format", AV_PIX_FMT_BGRA, 0);
        av_opt_set_int(scale_, "dstw", width_, 0);
        av_opt_set_int(scale_, "dsth", height_, 0);
        av_opt_set_int(scale_, "dst_format", AV_PIX_FMT_YUV420P, 0);
        av_opt_set_int(scale_, "sws_flags", SWS_BICUBIC, 0);
        av_opt_set_int(scale_, "threads", kScaleThreads, 0);
        if (sws_init_context(scale_, nullptr, nullptr) < 0)
            throw std::runtime_error("cannot convert the pictures for the video encoder");
        source_->format = AV_PIX_FMT_BGRA;
        source_->width = width_;
        source_->height = height_;
    }

    void openAudio(const char* name, int64_t bitrate) {
        const AVCodec* codec = avcodec_find_encoder_by_name(name);
        if (!codec) throw std::runtime_error(std::string("this FFmpeg has no ") + name + " encoder");
        audio_.stream = avformat_new_stream(format_, nullptr);
        audio_.codec = avcodec_alloc_context3(codec);
        if (!audio_.stream || !audio_.codec) throw std::runtime_error("out of memory");
        AVCodecContext* c = audio_.codec;
        const bool opus = std::string(name) == "libopus";
        c->sample_rate = opus ? 48000 : kCaptureSampleRate;
        c->sample_fmt = opus ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP;
        c->bit_rate = bitrate > 0 ? bitrate : opus ? 128000 : 192000;
        av_channel_layout_default(&c->ch_layout, 2);
        c->time_base = AVRational{1, c->sample_rate};
        c->flags |= AV_CODEC_FLAG_BITEXACT;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int opened = avcodec_open2(c, codec, nullptr);
        if (opened < 0) fail("cannot start the audio encoder for", opened);
        check(avcodec_parameters_from_context(audio_.stream->codecpar, c), "cannot encode");
        audio_.stream->time_base = c->time_base;

        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        if (swr_alloc_set_opts2(&resample_, &c->ch_layout, c->sample_fmt, c->sample_rate, &stereo, AV_SAMPLE_FMT_FLT,
                                kCaptureSampleRate, 0, nullptr) < 0 ||
            swr_init(resample_) < 0)
            throw std::runtime_error("cannot convert the sound for the audio encoder");
        fifo_ = av_audio_fifo_alloc(c->sample_fmt, 2, c->frame_size > 0 ? c->frame_size * 4 : 4096);
        if (!fifo_) throw std::runtime_error("out of memory");
    }

    // Converts the frame's samples (null: flush the resampler) into the queue of encoder frames.
    void addSound(const uint8_t** samples, int count) {
        const int room = swr_get_out_samples(resample_, count);
        if (room <= 0) return;
        uint8_t** converted = nullptr;
        check(av_samples_alloc_array_and_samples(&converted, nullptr, 2, room, audio_.codec->sample_fmt, 0),
              "cannot encode");
        const int made = swr_convert(resample_, converted, room, samples, count);
        if (made > 0) av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted), made);
        av_freep(&converted[0]);
        av_freep(&converted);
        check(made, "cannot encode");
    }

    // Encodes whole encoder frames of sound; at the end also the last, shorter one.
    void drainSound(bool all) {
        const int frameSize = audio_.codec->frame_size > 0 ? audio_.codec->frame_size : 1024;
        while (av_audio_fifo_size(fifo_) >= frameSize || (all && av_audio_fifo_size(fifo_) > 0)) {
            const int count = std::min(frameSize, av_audio_fifo_size(fifo_));
            av_frame_unref(sound_);
            sound_->nb_samples = count;
            sound_->format = audio_.codec->sample_fmt;
            sound_->sample_rate = audio_.codec->sample_rate;
            check(av_channel_layout_copy(&sound_->ch_layout, &audio_.codec->ch_layout), "cannot encode");
            check(av_frame_get_buffer(sound_, 0), "cannot encode");
            av_audio_fifo_read(fifo_, reinterpret_cast<void**>(sound_->data), count);
            sound_->pts = soundSamples_;
            soundSamples_ += count;
            encode(audio_, sound_);
        }
    }

    void encode(Encoder& encoder, AVFrame* frame) {
        check(avcodec_send_frame(encoder.codec, frame), "cannot encode");
        for (;;) {
            const int got = avcodec_receive_packet(encoder.codec, packet_);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            check(got, "cannot encode");
            av_packet_rescale_ts(packet_, encoder.codec->time_base, encoder.stream->time_base);
            packet_->stream_index = encoder.stream->index;
            check(av_interleaved_write_frame(format_, packet_), "cannot write");
        }
    }

    // FFmpeg writes through these, into the part file; a failed write is kept and thrown later,
    // since it must not cross FFmpeg's C frames.
    static int writePacket(void* self, uint8_t* data, int size) {
        auto* v = static_cast<VideoFile*>(self);
        try {
            v->file_.write(data, static_cast<size_t>(size));
            return size;
        } catch (...) {
            if (!v->pending_) v->pending_ = std::current_exception();
            return AVERROR(EIO);
        }
    }
    static int64_t seekPacket(void* self, int64_t offset, int whence) {
        auto* v = static_cast<VideoFile*>(self);
        if (whence & AVSEEK_SIZE) return v->file_.size();
        return v->file_.seek(offset, whence & ~AVSEEK_FORCE);
    }

    OutputFile file_;
    std::string path_;
    int width_, height_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    Encoder video_, audio_;
    SwsContext* scale_ = nullptr;
    SwrContext* resample_ = nullptr;
    AVAudioFifo* fifo_ = nullptr;
    AVFrame* source_ = nullptr;  // points into the frame being written, owns nothing
    AVFrame* picture_ = nullptr;
    AVFrame* sound_ = nullptr;
    AVPacket* packet_ = nullptr;
    int64_t pictures_ = 0;
    int64_t soundSamples_ = 0;
    std::exception_ptr pending_;
};
}  // namespace

std::unique_ptr<CaptureOutput> OpenVideoFile(const CaptureOptions& options) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not for our users
    return std::make_unique<VideoFile>(options);
}
