// VideoEncoder: the intro video, rendered frame by frame with cairo and encoded with libavcodec
// (MPEG-4 part 2 in an MP4 file, bit-exact flags so the same frames give the same bytes).
#pragma once

#include "Image.h"

#include <filesystem>
#include <functional>

namespace inward::assetgen {

struct VideoSpec {
    int width = 1280;
    int height = 720;
    int fps = 24;
    int frames = 24 * 14;
};

class VideoEncoder {
public:
    // draw(frameIndex, image) paints each frame. Returns false (logged) on any encoder failure.
    static bool Encode(const std::filesystem::path& out, const VideoSpec& design,
                       const std::function<void(int, Image&)>& draw);
    // Frames and duration of a video file, for checks; false when it cannot be decoded.
    static bool Probe(const std::filesystem::path& file, int& frames, double& seconds, int& width, int& height);
};

}  // namespace inward::assetgen
