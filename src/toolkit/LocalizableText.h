// Shows a keyed text in the plain text label of its UI object.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace Quillfen::Textos {

class LocalizableText : public engine::Behaviour {
public:
    explicit LocalizableText(engine::GameObject& owner) : engine::Behaviour(owner) {}

    // The text label of this object, looked up on first use (null when the object has none).
    engine::Text* txtField();
    // The key; when none was set, the label's current text (a label authored with its key as text).
    const std::string& key();
    void setKey(std::string key) { _key = std::move(key); }
    // Shows the text of key; a missing key empties the label.
    void ResetText();

private:
    engine::Text* _txtTextField = nullptr;
    std::string _key;
};

}  // namespace Quillfen::Textos
