/*
 * Draws into an in-memory cairo surface and converts its pixels into what the PNG encoder takes.
 * Drawing goes through the cairo context, while direct access goes through Pixels(), which flushes
 * first, and must end with MarkDirty() so that cairo sees the change. Words in the surface are
 * premultiplied: Pack makes such a word and ToRgba divides the alpha out again. An image owns its
 * surface and context together, so a move transfers both.
 */
#include "Image.h"

#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace inward::assetgen {

// Blends linearly from a at t = 0 to b at t = 1; t is not clamped, so values outside that range
// extrapolate.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// Takes 0xRRGGBB, so 0xff8000 gives about (1, 0.502, 0).
Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

void SetColor(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Image::Image(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

// Both pointers are null after a move construction, hence the checks.
Image::~Image() {
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

// Equal widths give equal strides, so one flat copy of stride times height words is enough. The
// context's transform, clip and source are not carried over.
Image Image::Clone() {
    Image copy(width_, height_);
    const uint32_t* src = Pixels();
    uint32_t* dst = copy.Pixels();
    std::copy(src, src + static_cast<size_t>(Stride()) * static_cast<size_t>(height_), dst);
    copy.MarkDirty();
    return copy;
}

Image::Image(Image&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

// Swapping leaves the old surface and context in other, whose destructor frees them.
Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        std::swap(surface_, other.surface_);
        std::swap(cr_, other.cr_);
    }
    return *this;
}

uint32_t* Image::Pixels() {
    cairo_surface_flush(surface_);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

// cairo reports bytes; four bytes make one pixel word.
int Image::Stride() const { return cairo_image_surface_get_stride(surface_) / 4; }

void Image::MarkDirty() { cairo_surface_mark_dirty(surface_); }

int Image::AlphaAt(int x, int y) {
    const uint32_t p = Pixels()[static_cast<size_t>(y) * static_cast<size_t>(Stride()) + static_cast<size_t>(x)];
    return static_cast<int>(p >> 24);
}

// Alpha is rounded first and the colours are scaled by the rounded value, so no channel can exceed
// alpha. Pack(1, 0.5, 0, 0.5) gives alpha 128, red 128, green 64: 0x80804000.
uint32_t Image::Pack(double r, double g, double b, double a) {
    const auto q = [](double v) { return static_cast<uint32_t>((v <= 0 ? 0.0 : (v >= 1 ? 1.0 : v)) * 255.0 + 0.5); };
    const uint32_t A = q(a);
    const double k = A / 255.0;
    return (A << 24) | (q(r * k) << 16) | (q(g * k) << 8) | q(b * k);
}

std::vector<uint8_t> Image::ToRgba() {
    const uint32_t* px = Pixels();
    const int stride = Stride();
    std::vector<uint8_t> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
            const uint32_t a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            // Fully transparent pixels have no colour to recover, and dividing by their alpha
            // would fail.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Undoes the premultiplication with rounding: c = 64 at a = 128 gives (16320 + 64) /
            // 128 = 128.
            const auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

std::vector<uint8_t> Image::EncodePng() {
    const auto rgba = ToRgba();
    return PngWriter::Encode(rgba.data(), width_, height_);
}

}  // namespace inward::assetgen
