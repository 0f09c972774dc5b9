// Image: a cairo ARGB32 drawing surface with pixel access and PNG output.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace inward::assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Scale(const Rgb& c, double k);
Rgb Hex(uint32_t rgb);

class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    Image Clone();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The drawing context; flush with Pixels() before touching pixels directly.
    cairo_t* Cr() { return cr_; }
    cairo_surface_t* Surface() { return surface_; }

    // Premultiplied ARGB words, row stride in words; call MarkDirty() after writing.
    uint32_t* Pixels();
    int Stride() const;
    void MarkDirty();

    // Straight alpha of pixel (x, y), 0..255.
    int AlphaAt(int x, int y);
    // Straight-alpha RGBA bytes, top to bottom.
    std::vector<uint8_t> ToRgba();
    std::vector<uint8_t> EncodePng();

    // Sets pixel (x, y) from straight colour channels 0..1.
    static uint32_t Pack(double r, double g, double b, double a);

private:
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

void SetColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);

}  // namespace inward::assetgen
