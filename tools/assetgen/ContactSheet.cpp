#include "ContactSheet.h"

#include "Image.h"

#include <spdlog/spdlog.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <fstream>

namespace inward::assetgen {
namespace {

constexpr int kCols = 10, kRows = 7, kThumb = 180, kCellW = 192, kCellH = 214;

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j < static_cast<int>(h / 12) + 1; ++j) {
        for (int i = 0; i < static_cast<int>(w / 12) + 1; ++i) {
            cairo_rectangle(cr, x + i * 12, y + j * 12, std::min(12.0, w - i * 12), std::min(12.0, h - j * 12));
            const double g = (i + j) % 2 ? 0.55 : 0.42;
            cairo_set_source_rgb(cr, g, g, g + 0.03);
            cairo_fill(cr);
        }
    }
}

}  // namespace

std::vector<std::filesystem::path> ContactSheet::Write(
    const std::vector<std::pair<std::string, std::filesystem::path>>& pictures, const std::filesystem::path& outDir) {
    std::vector<std::filesystem::path> pages;
    const size_t perPage = kCols * kRows;
    for (size_t start = 0; start < pictures.size(); start += perPage) {
        const size_t count = std::min(perPage, pictures.size() - start);
        const int rows = static_cast<int>((count + kCols - 1) / kCols);
        Image page(kCols * kCellW, rows * kCellH);
        cairo_t* cr = page.Cr();
        cairo_set_source_rgb(cr, 0.13, 0.14, 0.16);
        cairo_paint(cr);
        for (size_t i = 0; i < count; ++i) {
            const auto& [name, path] = pictures[start + i];
            const double cx = static_cast<double>(i % kCols) * kCellW + 6, cy = static_cast<double>(i / kCols) * kCellH + 6;
            Checker(cr, cx, cy, kThumb, kThumb);
            int w = 0, h = 0, n = 0;
            unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
            if (data != nullptr && w > 0 && h > 0) {
                // Premultiply into a cairo surface.
                auto* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
                auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf));
                const int stride = cairo_image_surface_get_stride(surf) / 4;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const unsigned char* p = data + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                        px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] =
                            Image::Pack(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
                    }
                }
                cairo_surface_mark_dirty(surf);
                const double s = std::min(static_cast<double>(kThumb) / w, static_cast<double>(kThumb) / h);
                cairo_save(cr);
                cairo_translate(cr, cx + (kThumb - w * s) / 2, cy + (kThumb - h * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, surf, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(surf);
                stbi_image_free(data);
            } else {
                spdlog::error("assetgen: contact sheet cannot read {}", path.string());
            }
            std::string label = name;
            if (label.size() > 30) {
                label = "..." + label.substr(label.size() - 27);
            }
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10.5);
            cairo_move_to(cr, cx, cy + kThumb + 16);
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.88);
            cairo_show_text(cr, label.c_str());
        }
        const auto bytes = page.EncodePng();
        const auto file = outDir / (pages.empty() ? std::string("contact_sheet.png")
                                                  : "contact_sheet_" + std::to_string(pages.size() + 1) + ".png");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        pages.push_back(file);
    }
    return pages;
}

}  // namespace inward::assetgen
