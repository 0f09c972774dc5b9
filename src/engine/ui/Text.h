// A UI text label (UTF-8) drawn inside its RectTransform, wrapped to its width.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Holds a label's string and style, with a revision counter that lets a reader keep its laid-out
// result until the number changes. The setters for string, font size and horizontal alignment
// raise it; those for colour, vertical alignment and enabled do not, so these have to be read
// afresh at each use.
class Text : public Component {
public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    explicit Text(GameObject& owner) : Component(owner) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) {
        // Setting the same string again keeps the revision, so repeating it every frame forces no
        // new layout.
        if (t == text_) return;
        text_ = std::move(t);
        ++revision_;
    }
    float fontSize() const { return fontSize_; }
    void setFontSize(float s) {
        fontSize_ = s;
        // Raised even when the size is the same, unlike in setText.
        ++revision_;
    }
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c) { color_ = c; }
    Align align() const { return align_; }
    void setAlign(Align a) {
        align_ = a;
        ++revision_;
    }
    VerticalAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(VerticalAlign a) { verticalAlign_ = a; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // Changes whenever the laid-out text would change (text, size, alignment).
    unsigned revision() const { return revision_; }

private:
    std::string text_;
    float fontSize_ = 32.0f;
    glm::vec4 color_{1.0f};
    Align align_ = Align::Center;
    VerticalAlign verticalAlign_ = VerticalAlign::Middle;
    bool enabled_ = true;
    unsigned revision_ = 0;
};

}  // namespace engine
