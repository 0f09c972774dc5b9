#include "toolkit/LocalizableText.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "toolkit/Textos.h"

namespace Quillfen::Textos {

engine::Text* LocalizableText::txtField() {
    // A label lives as long as its object, and this component too: the pointer cannot outlive it.
    if (!_txtTextField) _txtTextField = gameObject().GetComponent<engine::Text>();
    return _txtTextField;
}

const std::string& LocalizableText::key() {
    if (_key.empty()) {
        if (engine::Text* field = txtField()) _key = field->text();
    }
    return _key;
}

void LocalizableText::ResetText() {
    engine::Text* field = txtField();
    if (!field) {
        spdlog::error("LocalizableText: {} has no text label", gameObject().name());
        return;
    }
    field->setText(Textos::getText(key()).value_or(std::string()));
}

}  // namespace Quillfen::Textos
