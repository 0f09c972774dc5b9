// Lays out a UTF-8 label: glyphs on lines wrapped to a width (at spaces, and between any two CJK
// characters), explicit line breaks, alignment, and the height the text wants.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Font.h"

namespace engine {

class TextLayout {
public:
    enum class Align { Left, Center, Right };

    struct Placed {
        char32_t codepoint;
        glm::vec4 quad;  // x, y of the top-left corner from the box's top-left (y down), width, height
        glm::vec4 atlasRect;
    };
    struct Result {
        std::vector<Placed> glyphs;
        int lines = 0;
        float width = 0.0f;            // the widest line
        float preferredHeight = 0.0f;  // lines times the line height
        int missing = 0;               // characters the font has no glyph for
    };

    // maxWidth <= 0: no wrapping.
    static Result Layout(Font& font, std::string_view utf8, float pixelSize, float maxWidth, Align align = Align::Left);
    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    static bool BreaksAnywhere(char32_t c);
};

}  // namespace engine
