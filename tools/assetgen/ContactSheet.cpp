/*
 * Reads finished pictures back from disk and lays them out as labelled thumbnails on PNG pages.
 * Worker threads decode and shrink the pictures, each result going into the slot with the
 * picture's own index; after all have joined, the calling thread draws the pages. A picture that
 * cannot be read is logged and becomes a 1 by 1 image, so the remaining cells keep their places.
 */
#include "ContactSheet.h"

#include "Image.h"

#include <spdlog/spdlog.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

namespace inward::assetgen {
namespace {

// A cell is the 180 px thumbnail with 6 px on each side; the 28 px left below it hold the label.
constexpr int kCols = 10, kRows = 7, kThumb = 180, kCellW = 192, kCellH = 214;

// Drawn behind each thumbnail so that transparent areas show. Squares are clipped to the area; for
// 180 px the 16th column and row come out with size zero.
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

// A picture read back and shrunk by block averaging to about twice the thumbnail size.
Image Thumbnail(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (data == nullptr || w <= 0 || h <= 0) {
        spdlog::error("assetgen: contact sheet cannot read {}", path.string());
        return Image(1, 1);
    }
    // Whole-number block size: 1000 by 500 gives 1000 / 360 = 2 and a 500 by 250 result. Pictures
    // under 720 px keep their size.
    const int k = std::max(1, std::max(w, h) / (2 * kThumb));
    const int tw = std::max(1, w / k), th = std::max(1, h / k);
    Image out(tw, th);
    uint32_t* px = out.Pixels();
    const int stride = out.Stride();
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < k; ++j) {
                for (int i = 0; i < k; ++i) {
                    const unsigned char* p = data + (static_cast<size_t>(y * k + j) * static_cast<size_t>(w) +
                                                     static_cast<size_t>(x * k + i)) * 4;
                    const double a = p[3] / 255.0;
                    // Colour is weighted by alpha, so the hidden colour of clear pixels does not
                    // bleed in. One opaque red pixel among three clear ones gives full red at
                    // alpha 0.25.
                    acc[0] += p[0] * a;
                    acc[1] += p[1] * a;
                    acc[2] += p[2] * a;
                    acc[3] += a;
                }
            }
            const double a = acc[3] / (k * k);
            // A fully clear block has no weight to divide by, so its colour becomes zero.
            const double inv = acc[3] > 0 ? 1.0 / (acc[3] * 255.0) : 0;
            px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] =
                Image::Pack(acc[0] * inv, acc[1] * inv, acc[2] * inv, a);
        }
    }
    // The pixels were written directly, not through cairo, so this comes before the image is used
    // as a source.
    out.MarkDirty();
    stbi_image_free(data);
    return out;
}

}  // namespace

std::vector<std::filesystem::path> ContactSheet::Write(
    const std::vector<std::pair<std::string, std::filesystem::path>>& pictures, const std::filesystem::path& outDir,
    int jobs) {
    // Reading the pictures back is the slow part: do it on every worker.
    std::vector<Image> thumbs;
    // All slots exist before the threads start, so the vector never grows while workers assign to
    // it.
    for (size_t i = 0; i < pictures.size(); ++i) {
        thumbs.emplace_back(1, 1);
    }
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        // The atomic counter hands each index to one worker only, so the slots need no lock.
        for (size_t i = next++; i < pictures.size(); i = next++) {
            thumbs[i] = Thumbnail(pictures[i].second);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too; with jobs at 1 or less no thread is
    // started.
    for (int t = 1; t < std::max(1, jobs); ++t) {
        threads.emplace_back(worker);
    }
    worker();
    for (auto& t : threads) {
        t.join();
    }
    std::vector<std::filesystem::path> pages;
    const size_t perPage = kCols * kRows;
    for (size_t start = 0; start < pictures.size(); start += perPage) {
        const size_t count = std::min(perPage, pictures.size() - start);
        // Rounded up, so the last page is just as tall as it needs to be: of 73 pictures, 3 go on
        // page two, which has one row.
        const int rows = static_cast<int>((count + kCols - 1) / kCols);
        Image page(kCols * kCellW, rows * kCellH);
        cairo_t* cr = page.Cr();
        cairo_set_source_rgb(cr, 0.13, 0.14, 0.16);
        cairo_paint(cr);
        for (size_t i = 0; i < count; ++i) {
            const auto& name = pictures[start + i].first;
            Image& thumb = thumbs[start + i];
            const double cx = static_cast<double>(i % kCols) * kCellW + 6, cy = static_cast<double>(i / kCols) * kCellH + 6;
            Checker(cr, cx, cy, kThumb, kThumb);
            const double w = thumb.Width(), h = thumb.Height();
            // The tighter side sets the scale, which keeps the proportions; small pictures are
            // enlarged.
            const double s = std::min(kThumb / w, kThumb / h);
            cairo_save(cr);
            cairo_translate(cr, cx + (kThumb - w * s) / 2, cy + (kThumb - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, thumb.Surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string label = name;
            if (label.size() > 30) {
                // Keeps the end of a long name, 30 characters with the dots.
                label = "..." + label.substr(label.size() - 27);
            }
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10.5);
            cairo_move_to(cr, cx, cy + kThumb + 16);
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.88);
            cairo_show_text(cr, label.c_str());
        }
        const auto bytes = page.EncodePng();
        // The first page has no number and the second ends in _2. With no pictures there is no
        // page and the result is empty.
        const auto file = outDir / (pages.empty() ? std::string("contact_sheet.png")
                                                  : "contact_sheet_" + std::to_string(pages.size() + 1) + ".png");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        pages.push_back(file);
    }
    return pages;
}

}  // namespace inward::assetgen
