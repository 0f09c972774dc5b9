// Reads a PNG file a row at a time, straight from the file through zlib, into the caller's hands:
// no copy of the whole picture is made on the way (stb_image inflates all of it, then unfilters it
// into a second buffer). Takes the pictures the asset build writes (8 bits a channel, RGB or RGBA,
// not interlaced); any other kind is left to stb_image (NotMine).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class PngRows {
public:
    enum class Result { Done, NotMine, Damaged };
    // size: called once with the picture's size before any row; false stops the read (Damaged).
    // row: each row from the top, width x 4 bytes RGBA, valid only during the call.
    // error: why it was Damaged.
    static Result Read(const std::filesystem::path& file, const std::function<bool(int width, int height)>& size,
                       const std::function<void(const std::uint8_t* rgba)>& row, std::string& error);
};

}  // namespace engine
