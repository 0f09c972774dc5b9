/*
 * Decodes the video stream of a file into RGBA textures, one picture per call. Open sets up the
 * demuxer and codec, then Next feeds packets to the codec until Receive gets a picture, converts
 * it and works out its time. At the end of the file draining_ switches Next to emptying the codec,
 * and Close releases everything so that the object can open another file.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

VideoDecoder::~VideoDecoder() { Close(); }

// May be called repeatedly or after a half-finished Open: each handle is tested, and the FFmpeg
// calls that take its address also null it. sws_freeContext takes the pointer by value, so scaler_
// is cleared by hand.
void VideoDecoder::Close() {
    if (scaler_) sws_freeContext(scaler_);
    if (frame_) av_frame_free(&frame_);
    if (packet_) av_packet_free(&packet_);
    if (codec_) avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_);
    scaler_ = nullptr;
    stream_ = -1;
    draining_ = false;
    lastTime_ = -1.0;
}

bool VideoDecoder::Open(const std::filesystem::path& file) {
    Close();
    av_log_set_level(AV_LOG_QUIET);
    // With format_ null this call allocates the context, and it frees it again on failure, so the
    // error path below needs no Close.
    int rc = avformat_open_input(&format_, file.string().c_str(), nullptr, nullptr);
    if (rc < 0) {
        error_ = AvError(rc);
        return false;
    }
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) {
        error_ = AvError(rc);
        Close();
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        error_ = "no video stream";
        Close();
        return false;
    }
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0 || (rc = avcodec_open2(codec_, decoder, nullptr)) < 0) {
        error_ = "the video's codec cannot be opened";
        Close();
        return false;
    }
    width_ = codec_->width;
    height_ = codec_->height;
    if (width_ <= 0 || height_ <= 0) {
        error_ = "the video has no picture size";
        Close();
        return false;
    }
    timeBase_ = av_q2d(stream->time_base);
    // The average rate is preferred, with r_frame_rate as the fallback. Inverting the rate gives
    // the duration: 25/1 becomes 1/25, or 0.04 s.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameDuration_ = av_q2d(av_inv_q(rate));
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    return true;
}

bool VideoDecoder::Receive(Texture& into, double& time) {
    if (avcodec_receive_frame(codec_, frame_) != 0) return false;
    // Timestamps count in units of the stream's time base: 180000 at 1/90000 is 2.0 s. A picture
    // without one is placed one frame duration after the last, so 2.0 s is followed by 2.04 s at
    // 25 frames a second.
    const std::int64_t pts = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
    time = pts != AV_NOPTS_VALUE ? double(pts) * timeBase_ : lastTime_ + frameDuration_;
    lastTime_ = time;
    // The cached context is reused while sizes and format stay the same and is replaced if the
    // stream changes them in the middle.
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, AVPixelFormat(frame_->format), width_, height_,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    // The texture must have the output size before its pixel pointer is taken, since sws_scale
    // writes height_ rows of width_ * 4 bytes there.
    if (into.width() != width_ || into.height() != height_) into = Texture(width_, height_);
    std::uint8_t* planes[4] = {into.pixels().data(), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 4, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    av_frame_unref(frame_);
    return true;
}

std::optional<double> VideoDecoder::Next(Texture& into) {
    if (!codec_) return std::nullopt;
    double time = 0.0;
    // Receiving comes before reading because one packet may yield several pictures or none. Once
    // draining_ is set no more packets are read, so further calls after the last picture keep
    // returning nothing.
    for (;;) {
        if (Receive(into, time)) return time;
        if (draining_) return std::nullopt;
        const int rc = av_read_frame(format_, packet_);
        if (rc < 0) {
            // End of file (or a read error, which ends the video too): flush what the decoder holds.
            avcodec_send_packet(codec_, nullptr);
            draining_ = true;
            continue;
        }
        // Packets of other streams, such as sound, are dropped; each packet is unreferenced before
        // packet_ is used again.
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
}

}  // namespace engine
