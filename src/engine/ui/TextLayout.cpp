/*
 * Turns a UTF-8 label into positioned glyph quads in three steps: decode to code points, split
 * those into lines held as index ranges, then place each line by its alignment. Line widths are
 * sums of the font's glyph advances at the given pixel size. Nothing is kept between calls.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = b;
        if (b >= 0x80) {
            if ((b >> 5) == 0x6) {
                extra = 1;
                c = b & 0x1F;
            } else if ((b >> 4) == 0xE) {
                extra = 2;
                c = b & 0x0F;
            } else if ((b >> 3) == 0x1E) {
                extra = 3;
                c = b & 0x07;
            } else {
                extra = -1;
            }
        }
        // The last byte of the sequence must lie inside the string, so a truncated tail fails here
        // before it is read.
        bool ok = extra >= 0 && i + std::size_t(std::max(extra, 0)) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = (n & 0xC0) == 0x80;
            // For the bytes C3 A9, c starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Step over a single byte, so a valid character right after a bad byte is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

bool TextLayout::BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextLayout::Result TextLayout::Layout(Font& font, std::string_view utf8, float pixelSize, float maxWidth, Align align) {
    Result r;
    const std::u32string text = Decode(utf8);
    const float lineHeight = font.LineHeight(pixelSize);
    const float ascender = font.Ascender(pixelSize);

    // Break the text into lines of character indices first, then place them.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    float width = 0.0f;
    std::size_t lastBreak = std::u32string::npos;  // index after which a break may happen
    float widthAtBreak = 0.0f;
    auto advance = [&](char32_t c) { return font.GetGlyph(c, pixelSize).advance; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back({start, i, width});
            start = i + 1;
            width = 0.0f;
            lastBreak = std::u32string::npos;
            continue;
        }
        const float a = advance(c);
        // A line keeps at least one character however narrow the box is, and a space does not
        // start a wrap but hangs past the edge.
        if (maxWidth > 0.0f && width + a > maxWidth && i > start && c != U' ') {
            if (lastBreak != std::u32string::npos && lastBreak > start) {
                // With advances of 10 and a width of 50, "abc defg" overflows at e: the line ends
                // at index 3 with width 30, and d is carried over, so the new line starts at index
                // 4 with width 10.
                lines.push_back({start, lastBreak, widthAtBreak});
                // Skip the spaces the line broke at.
                std::size_t next = lastBreak;
                while (next < text.size() && text[next] == U' ') ++next;
                width = 0.0f;
                for (std::size_t k = next; k < i; ++k) width += advance(text[k]);
                start = next;
            } else {
                lines.push_back({start, i, width});
                start = i;
                width = 0.0f;
            }
            lastBreak = std::u32string::npos;
        }
        if (c == U' ') {
            lastBreak = i;
            widthAtBreak = width;
        } else if (BreaksAnywhere(c)) {
            // Unlike a space, the character stays on the line, so the break lies after it and its
            // advance counts.
            lastBreak = i + 1;
            widthAtBreak = width + a;
        }
        width += a;
    }
    // Empty text still gives one line, and a trailing newline adds an empty one.
    lines.push_back({start, text.size(), width});

    float y = 0.0f;
    for (const Line& line : lines) {
        // Trailing spaces do not count for alignment.
        float w = line.width;
        for (std::size_t k = line.end; k > line.begin && text[k - 1] == U' '; --k) w -= advance(U' ');
        float x = 0.0f;
        if (maxWidth > 0.0f && align == Align::Center) x = (maxWidth - w) * 0.5f;
        if (maxWidth > 0.0f && align == Align::Right) x = maxWidth - w;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const char32_t c = text[k];
            const Font::Glyph& g = font.GetGlyph(c, pixelSize);
            if (!g.found && c != U' ' && c != U'\t') ++r.missing;
            // A glyph with no picture places no quad but still moves x on.
            if (g.rect.z > 0.0f)
                r.glyphs.push_back({c, {x + g.bearing.x, y + ascender - g.bearing.y, g.rect.z, g.rect.w}, g.rect});
            x += g.advance;
        }
        r.width = std::max(r.width, w);
        y += lineHeight;
    }
    r.lines = int(lines.size());
    r.preferredHeight = float(r.lines) * lineHeight;
    return r;
}

}  // namespace engine
