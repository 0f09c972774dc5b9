// Reads the picture stream of a video file with libavformat/libavcodec, frame by frame, into RGBA.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Texture.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

class VideoDecoder {
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False, with error() set, when the file is missing, unreadable or has no decodable pictures.
    bool Open(const std::filesystem::path& file);
    void Close();
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds one frame is shown (from the stream's rate; 1/25 when it does not say).
    double frameDuration() const { return frameDuration_; }

    // Decodes the next picture into the texture (resized to the video) and returns its time in
    // seconds; nothing at the end of the stream or on a damaged packet that ends it.
    std::optional<double> Next(Texture& into);

private:
    bool Receive(Texture& into, double& time);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0.0;
    double frameDuration_ = 0.04;
    double lastTime_ = -1.0;
    int width_ = 0;
    int height_ = 0;
    bool draining_ = false;
    std::string error_;
};

}  // namespace engine
