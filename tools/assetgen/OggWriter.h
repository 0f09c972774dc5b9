// OggWriter: encodes a buffer as OGG Vorbis with libsndfile, in memory, and gives every Ogg
// page one fixed stream serial number (libsndfile draws a time-seeded one), so that the same
// sound always gives the same bytes.
#pragma once

#include "Synth.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace inward::assetgen {

class OggWriter {
public:
    static constexpr uint32_t kSerial = 0x1A2B3C4D;

    // Empty on failure (logged).
    static std::vector<uint8_t> Encode(const Audio& audio, double quality = 0.45);
    // Rewrites the serial number of every page and fixes the page checksums; false if the bytes
    // are not a well-formed Ogg stream.
    static bool FixSerial(std::vector<uint8_t>& ogg, uint32_t serial);
    // Decodes OGG (or any format libsndfile reads) back to floats, for tests and checks.
    static std::optional<Audio> Decode(const std::vector<uint8_t>& bytes);
};

}  // namespace inward::assetgen
