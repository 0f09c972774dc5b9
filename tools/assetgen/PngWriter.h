// PngWriter: PNG encoding of straight RGBA pixels with zlib.
// Cairo's own writer uses zlib's default level, about five times slower on our 2048 px panels;
// the asset build must stay within its time budget, so pictures are encoded here at a fast level.
#pragma once

#include <cstdint>
#include <vector>

namespace inward::assetgen {

class PngWriter {
public:
    // rgba: width * height * 4 bytes, rows top to bottom. Output bytes are deterministic.
    static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, int level = 1);
};

}  // namespace inward::assetgen
