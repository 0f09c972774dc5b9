/*
 * Turns drawn pictures into an MP4 and measures a finished video by decoding it. In Encode, a
 * callback paints each frame as BGRA, swscale converts it to YUV 4:2:0, the codec compresses it
 * and Drain passes the packets to the muxer. The order is fixed: open the codec, copy its
 * parameters to the stream, write the header, send the frames, flush, write the trailer. Probe
 * shares no state with Encode and runs the opposite way, from demuxer to decoder. The deleters at
 * the top free the libav objects on every return path.
 */
#include "VideoEncoder.h"

#include <spdlog/spdlog.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace inward::assetgen {
namespace {

// For an output context. avformat_free_context does not close the file, so pb is closed first; it
// is still null if Encode returns before avio_open. Formats flagged AVFMT_NOFILE handle their own
// I/O, so their pb is left alone.
struct FormatDeleter {
    void operator()(AVFormatContext* f) const {
        if (f != nullptr) {
            if (f->pb != nullptr && (f->oformat->flags & AVFMT_NOFILE) == 0) {
                avio_closep(&f->pb);
            }
            avformat_free_context(f);
        }
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
// For an input context: avformat_close_input both closes the file and frees the context, so
// FormatDeleter does not fit here.
struct InputDeleter {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

// Moves every packet the encoder has ready into the file. EAGAIN means it wants another frame and
// EOF that it is fully flushed, so both count as success. One packet serves the whole loop because
// av_interleaved_write_frame takes over its data and leaves it blank.
bool Drain(AVCodecContext* codec, AVFormatContext* fmt, AVStream* stream, AVPacket* pkt) {
    while (true) {
        const int rc = avcodec_receive_packet(codec, pkt);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return true;
        }
        if (rc < 0) {
            return false;
        }
        // The muxer may replace the stream's time base when the header is written, so timestamps
        // are converted from codec units. At 24 fps, pts 24 is one second; in a stream base of
        // 1/12288 it becomes 12288.
        av_packet_rescale_ts(pkt, codec->time_base, stream->time_base);
        pkt->stream_index = stream->index;
        if (av_interleaved_write_frame(fmt, pkt) < 0) {
            return false;
        }
    }
}

}  // namespace

bool VideoEncoder::Encode(const std::filesystem::path& out, const VideoSpec& design,
                          const std::function<void(int, Image&)>& draw) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (encoder == nullptr) {
        spdlog::error("assetgen: this libavcodec has no MPEG-4 encoder");
        return false;
    }
    AVFormatContext* rawFmt = nullptr;
    if (avformat_alloc_output_context2(&rawFmt, nullptr, "mp4", out.string().c_str()) < 0 || rawFmt == nullptr) {
        spdlog::error("assetgen: cannot create the MP4 muxer");
        return false;
    }
    std::unique_ptr<AVFormatContext, FormatDeleter> fmt(rawFmt);
    fmt->flags |= AVFMT_FLAG_BITEXACT;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(encoder));
    codec->width = design.width;
    codec->height = design.height;
    // One tick is one frame, which lets the loop index serve directly as pts.
    codec->time_base = AVRational{1, design.fps};
    codec->framerate = AVRational{design.fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->bit_rate = 6'000'000;
    // A key frame at least once per second of video, which keeps seeking quick.
    codec->gop_size = design.fps;
    // Without B-frames, packets leave the encoder in display order.
    codec->max_b_frames = 0;
    codec->thread_count = 1;
    codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps the codec headers once in the file header, not in the packets. The flag must be
    // set before avcodec_open2, which produces those headers.
    if ((fmt->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) {
        spdlog::error("assetgen: cannot open the MPEG-4 encoder");
        return false;
    }
    AVStream* stream = avformat_new_stream(fmt.get(), nullptr);
    stream->time_base = codec->time_base;
    // Done after opening the codec so that the stream also receives the extradata created there.
    avcodec_parameters_from_context(stream->codecpar, codec.get());
    if (avio_open(&fmt->pb, out.string().c_str(), AVIO_FLAG_WRITE) < 0) {
        spdlog::error("assetgen: cannot open {}", out.string());
        return false;
    }
    if (avformat_write_header(fmt.get(), nullptr) < 0) {
        spdlog::error("assetgen: cannot write the MP4 header");
        return false;
    }
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    frame->format = codec->pix_fmt;
    frame->width = design.width;
    frame->height = design.height;
    av_frame_get_buffer(frame.get(), 0);
    std::unique_ptr<SwsContext, SwsDeleter> sws(sws_getContext(design.width, design.height, AV_PIX_FMT_BGRA, design.width,
                                                               design.height, AV_PIX_FMT_YUV420P,
                                                               SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr,
                                                               nullptr, nullptr));
    std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
    for (int i = 0; i < design.frames; ++i) {
        // A new image per frame, so nothing drawn for one frame carries over to the next.
        Image image(design.width, design.height);
        draw(i, image);
        // The encoder may still hold a reference to the previous picture; this gives the frame its
        // own buffer before sws_scale overwrites it.
        av_frame_make_writable(frame.get());
        const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(image.Pixels())};
        // swscale wants the row length in bytes, and a BGRA pixel takes four.
        const int stride[1] = {image.Stride() * 4};
        sws_scale(sws.get(), src, stride, 0, design.height, frame->data, frame->linesize);
        frame->pts = i;
        if (avcodec_send_frame(codec.get(), frame.get()) < 0 || !Drain(codec.get(), fmt.get(), stream, pkt.get())) {
            spdlog::error("assetgen: encoding frame {} failed", i);
            return false;
        }
    }
    // A null frame tells the encoder that input has ended, so the next Drain runs until EOF. The
    // trailer must follow the last packet, as it completes the MP4 index.
    avcodec_send_frame(codec.get(), nullptr);
    if (!Drain(codec.get(), fmt.get(), stream, pkt.get()) || av_write_trailer(fmt.get()) < 0) {
        spdlog::error("assetgen: finishing the video failed");
        return false;
    }
    return true;
}

// Counts frames by decoding the whole video stream, not by trusting the container's figures. The
// output arguments are left untouched when it fails before the decoder is open.
bool VideoEncoder::Probe(const std::filesystem::path& file, int& frames, double& seconds, int& width, int& height) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr) < 0) {
        return false;
    }
    std::unique_ptr<AVFormatContext, InputDeleter> in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) {
        return false;
    }
    const int index = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        return false;
    }
    AVStream* stream = in->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (decoder == nullptr) {
        return false;
    }
    std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(decoder));
    avcodec_parameters_to_context(codec.get(), stream->codecpar);
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        return false;
    }
    std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    frames = 0;
    int64_t lastPts = 0;
    // Takes every frame the decoder has ready; width, height and lastPts end up describing the
    // last one.
    const auto receive = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            ++frames;
            lastPts = frame->best_effort_timestamp;
            width = frame->width;
            height = frame->height;
        }
    };
    while (av_read_frame(in.get(), pkt.get()) >= 0) {
        if (pkt->stream_index == index) {
            avcodec_send_packet(codec.get(), pkt.get());
            receive();
        }
        av_packet_unref(pkt.get());
    }
    // Enters draining mode, so frames the decoder still holds back are counted too.
    avcodec_send_packet(codec.get(), nullptr);
    receive();
    // The last timestamp marks the start of the last frame, so one frame length is added: 336
    // frames at 24 fps give 335/24 + 1/24 = 14 seconds. An unknown rate of 0/0 becomes NaN, fails
    // the comparison and adds nothing.
    const double frameTime = av_q2d(stream->avg_frame_rate) > 0 ? 1.0 / av_q2d(stream->avg_frame_rate) : 0;
    seconds = static_cast<double>(lastPts) * av_q2d(stream->time_base) + frameTime;
    return frames > 0;
}

}  // namespace inward::assetgen
