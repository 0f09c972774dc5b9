// Pictures decoded from their files a row at a time, with their mip levels made on the way: the same
// pixels as stb_image's whole decode for every row filter and every kind of file, the same levels as
// a 2x2 box over the level before, only the levels asked for kept, and damaged files logged and empty.
#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/MipPyramid.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// stb sits on a system include path, so its warnings stay out of -Werror.
#include <stb_image.h>

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG file written by hand, so that each row filter and each kind of pixel can be chosen.
struct PngSpec {
    int width = 1, height = 1;
    int depth = 8, colour = 6;  // 2 RGB, 6 RGBA, 0 grey, 3 palette
    int filter = 0;             // 0..4 for every row, 5: each row the next filter in turn
    bool colourKey = false;     // a tRNS chunk
    bool interlaced = false;    // only the header says so: such files are left to stb_image
};

int Channels(int colour) { return colour == 6 ? 4 : colour == 2 ? 3 : 1; }

// Pixel bytes of the picture: noise, so that every filter's predictor meets all its cases.
Bytes RawPixels(const PngSpec& s) {
    const std::size_t bpp = std::size_t(Channels(s.colour) * s.depth / 8);
    Bytes raw(std::size_t(s.width) * std::size_t(s.height) * bpp);
    std::uint32_t seed = 12345;
    for (auto& b : raw) {
        seed = seed * 1103515245u + 12345u;
        b = std::uint8_t(seed >> 16);
    }
    if (s.colour == 3)
        for (auto& b : raw) b %= 4;  // four palette entries
    return raw;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

void Chunk(std::string& out, const char* type, const Bytes& data) {
    const auto be = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
    };
    be(std::uint32_t(data.size()));
    std::string body(type, 4);
    body.append(data.begin(), data.end());
    out += body;
    be(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string WritePng(const PngSpec& s) {
    const std::size_t bpp = std::size_t(std::max(1, Channels(s.colour) * s.depth / 8));
    const std::size_t rowBytes = std::size_t(s.width) * bpp;
    const Bytes raw = RawPixels(s);
    Bytes filtered;
    for (int y = 0; y < s.height; ++y) {
        const int f = s.filter == 5 ? y % 5 : s.filter;
        filtered.push_back(std::uint8_t(f));
        const std::uint8_t* row = raw.data() + std::size_t(y) * rowBytes;
        const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
            const int predictor = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? Paeth(a, b, c) : 0;
            filtered.push_back(std::uint8_t(row[i] - predictor));
        }
    }
    uLongf size = compressBound(uLong(filtered.size()));
    Bytes compressed(size);
    compress(compressed.data(), &size, filtered.data(), uLong(filtered.size()));
    compressed.resize(size);

    std::string out = "\x89PNG\r\n\x1a\n";
    Bytes header = {0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(s.depth), std::uint8_t(s.colour), 0, 0, std::uint8_t(s.interlaced)};
    for (int i = 0; i < 4; ++i) {
        header[std::size_t(i)] = std::uint8_t(std::uint32_t(s.width) >> (24 - 8 * i));
        header[std::size_t(4 + i)] = std::uint8_t(std::uint32_t(s.height) >> (24 - 8 * i));
    }
    Chunk(out, "IHDR", header);
    if (s.colour == 3) Chunk(out, "PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 99, 199});
    if (s.colourKey) Chunk(out, "tRNS", s.colour == 3 ? Bytes{255, 0, 128} : Bytes{0, raw[0], 0, raw[1], 0, raw[2]});
    // Two picture chunks, split mid-row, as encoders do.
    Chunk(out, "IDAT", Bytes(compressed.begin(), compressed.begin() + std::ptrdiff_t(compressed.size() / 2)));
    Chunk(out, "tEXt", {'a', 0, 'b'});
    Chunk(out, "IDAT", Bytes(compressed.begin() + std::ptrdiff_t(compressed.size() / 2), compressed.end()));
    Chunk(out, "IEND", {});
    return out;
}

// stb_image's whole decode, RGBA.
Bytes StbPixels(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) return {};
    Bytes pixels(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return pixels;
}

// Level l + 1 from level l: each pixel the rounded mean of a 2x2 box, the edges clamped.
Bytes HalfOf(const Bytes& pixels, int w, int h) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    Bytes out(std::size_t(nw) * std::size_t(nh) * 4);
    const auto at = [&](int x, int y, int c) {
        return int(pixels[(std::size_t(std::min(y, h - 1)) * std::size_t(w) + std::size_t(std::min(x, w - 1))) * 4 + std::size_t(c)]);
    };
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (int c = 0; c < 4; ++c)
                out[(std::size_t(y) * std::size_t(nw) + std::size_t(x)) * 4 + std::size_t(c)] = std::uint8_t(
                    (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) / 4);
    return out;
}

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("inward_imagefile_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    std::filesystem::path dir;
};

TEST_F(ImageFileTest, EveryKindOfFileDecodesToStbImagesPixels) {
    const struct {
        const char* what;
        PngSpec spec;
    } cases[] = {
        {"RGBA, no filter", {7, 5, 8, 6, 0}},
        {"RGBA, sub", {7, 5, 8, 6, 1}},
        {"RGBA, up", {7, 5, 8, 6, 2}},
        {"RGBA, average", {7, 5, 8, 6, 3}},
        {"RGBA, Paeth", {7, 5, 8, 6, 4}},
        {"RGBA, Paeth, large enough for its ties", {64, 64, 8, 6, 4}},
        {"RGBA, each filter in turn", {33, 12, 8, 6, 5}},
        {"RGB, each filter in turn", {9, 11, 8, 2, 5}},
        {"one row", {9, 1, 8, 6, 5}},
        {"one column", {1, 9, 8, 2, 5}},
        // Left to stb_image: the same pixels by its own decode.
        {"RGB with a colour key", {6, 4, 8, 2, 5, true}},
        {"grey", {6, 4, 8, 0, 5}},
        {"16 bits a channel", {6, 4, 16, 6, 5}},
        {"a palette", {6, 4, 8, 3, 0}},
        {"a palette with alpha", {6, 4, 8, 3, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Write("picture.png", WritePng(c.spec));
        const Bytes expected = StbPixels(file);
        ASSERT_EQ(expected.size(), std::size_t(c.spec.width) * std::size_t(c.spec.height) * 4) << "stb read it";
        int w = 0, h = 0;
        EXPECT_EQ(ImageFile::DecodePixels(file, w, h), expected);
        EXPECT_EQ(w, c.spec.width);
        EXPECT_EQ(h, c.spec.height);
    }
    // A colour key makes those pixels transparent: the case above only shows something if it did.
    PngSpec keyed{6, 4, 8, 2, 0, true};
    EXPECT_EQ(StbPixels(Write("keyed.png", WritePng(keyed)))[3], 0);
}

TEST_F(ImageFileTest, LevelsAreBoxesOfTheLevelAboveAndOnlyThoseAskedForAreKept) {
    for (const auto& [width, height] : {std::pair{16, 16}, {7, 5}, {9, 1}, {1, 9}, {33, 2}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const auto file = Write("picture.png", WritePng({width, height, 8, 6, 5}));
        // Every level by the 2x2 box, from the file's pixels down to 1x1.
        std::vector<Bytes> expected = {StbPixels(file)};
        for (int w = width, h = height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
            expected.push_back(HalfOf(expected.back(), w, h));
        ASSERT_EQ(int(expected.size()), MipPyramid::LevelCount(width, height));
        const int last = int(expected.size()) - 1;
        for (const auto& [from, upTo] : {std::pair{0, -1}, {1, -1}, {2, -1}, {last, -1}, {0, 0}, {1, 2}}) {
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(upTo));
            int w = 0, h = 0;
            const auto levels = ImageFile::DecodeLevels(file, from, upTo, w, h);
            const int first = std::min(from, last), end = upTo < 0 ? last : std::min(upTo, last);
            ASSERT_EQ(int(levels.size()), end + 1);
            for (int l = 0; l <= end; ++l) {
                if (l < first) EXPECT_TRUE(levels[std::size_t(l)].empty()) << "level " << l << " was not asked for";
                else EXPECT_EQ(levels[std::size_t(l)], expected[std::size_t(l)]) << "level " << l;
            }
        }
    }
}

TEST_F(ImageFileTest, DamagedFilesGiveNothingAndALogLine) {
    const std::string good = WritePng({8, 8, 8, 6, 5});
    // The signature and header of a good file, then rows whose first has a filter number no file has.
    std::string badFilter = good.substr(0, 8 + 25);
    {
        Bytes rows;
        for (int y = 0; y < 8; ++y) {
            rows.push_back(y == 0 ? 9 : 0);
            rows.insert(rows.end(), 32, 7);
        }
        uLongf size = compressBound(uLong(rows.size()));
        Bytes z(size);
        compress(z.data(), &size, rows.data(), uLong(rows.size()));
        z.resize(size);
        Chunk(badFilter, "IDAT", z);
        Chunk(badFilter, "IEND", {});
    }
    std::string corrupt = good;
    for (std::size_t i = 8 + 25 + 8 + 2; i < corrupt.size() - 12; ++i) corrupt[i] = char(corrupt[i] ^ 0x5a);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut off inside its picture data", good.substr(0, good.size() / 2)},
        {"cut off after its header", good.substr(0, 8 + 25)},
        {"an unknown row filter", badFilter},
        {"scrambled picture data", corrupt},
        {"not a picture", "not a picture at all"},
        {"empty", ""},
    };
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Write("damaged.png", c.bytes);
        int w = -1, h = -1;
        EXPECT_TRUE(ImageFile::DecodeLevels(file, 0, -1, w, h).empty());
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(ImageFile::DecodePixels(file, w, h).empty());
        const auto lines = sink->last_formatted(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Picture " + file.string() + " cannot be read"), std::string::npos) << lines[0];
    }
    spdlog::set_default_logger(previous);
    int w = 0, h = 0;
    EXPECT_TRUE(ImageFile::DecodePixels(dir / "missing.png", w, h).empty());
}

}  // namespace
