/*
 * Lays text labels over the blank caps of a picture and switches them between key names and one
 * pad letter. The constructor turns card pixels into the picture's rectangle once and creates the
 * labels; after that Escribir sets their text, Mostrar shows or hides them and Pulsada moves them.
 * _shown and _pad are kept between calls, so Escribir and Mostrar work out the same visibility in
 * either order. The labels sit under the picture's object and are held here by raw pointer, so
 * they must outlive this object's use of them.
 */
#include "ui/RotulosTeclas.h"

#include <algorithm>
#include <cctype>

#include "app/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/Textos.h"
#include "ui/MenuAutoria.h"

namespace {

constexpr glm::vec4 kTinta{0.118f, 0.165f, 0.188f, 1.0f};
// The south letter beside a cap's name, as the painter's button beside its key.
constexpr float kLetraSobreTecla = 20.0f / 26.0f;

}  // namespace

// A snapshot to compare with the last one: TutorialBase rewrites the labels only when it differs,
// so whatever can change a label has to be part of Origen.
RotulosTeclas::Origen RotulosTeclas::Ahora(const engine::Input& input, const UserData* ajustes) {
    return {input.padInUse(), ajustes ? ajustes->keys : MapaTeclas(), Quillfen::Textos::Textos::labelUpdates()};
}

RotulosTeclas::RotulosTeclas(engine::Image& image, glm::vec2 card, std::span<const Hueco> huecos,
                             std::optional<glm::vec2> sur, float fontSize) {
    auto* rect = image.gameObject().GetComponent<engine::RectTransform>();
    const glm::vec2 shown = rect ? rect->sizeDelta() : card;
    const glm::vec2 scale = shown / card;
    _fontSize = fontSize * scale.y;
    // Card pixels (from the top-left) to the picture's rectangle (centred, y up).
    auto enImagen = [&](glm::vec2 p) { return glm::vec2((p.x / card.x - 0.5f) * shown.x, (0.5f - p.y / card.y) * shown.y); };
    // With a 512 x 320 card shown at its own size, a centre of {145, 98} lands at {145 - 256, 160
    // - 98} = {-111, 62}.
    for (const Hueco& h : huecos) {
        // Named by the settings' value key: a reload of the texts writes "-", and the next frame the key.
        engine::Text& text = MenuAutoria::Etiqueta(image.gameObject(), "txtValor", h.size * scale, enImagen(h.centre), _fontSize);
        text.setColor(kTinta);
        text.setAlign(engine::Text::Align::Center);
        _teclas.push_back({h.accion, &text});
        // _teclas and _sitios grow together, as Pulsada uses one index for both.
        _sitios.push_back({enImagen(h.centre), HUNDIDO * scale.y});
    }
    if (sur) {
        _letraSur = &MenuAutoria::Etiqueta(image.gameObject(), "txtValor", glm::vec2(34, 34) * scale * 1.4f,
                                           enImagen(*sur), _fontSize * kLetraSobreTecla);
        _letraSur->setColor(kTinta);
        _letraSur->setAlign(engine::Text::Align::Center);
        _letraSur->gameObject().SetActive(false);
    }
}

std::string RotulosTeclas::NombreTecla(const std::string& tecla) {
    if (tecla == "up") return "\xE2\x86\x91";
    if (tecla == "down") return "\xE2\x86\x93";
    if (tecla == "left") return "\xE2\x86\x90";
    if (tecla == "right") return "\xE2\x86\x92";
    std::string shown = MapaTeclas::Mostrar(tecla);
    // toupper is undefined for a negative char, hence the cast.
    for (char& c : shown) c = char(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

std::string RotulosTeclas::LetraSur(const std::string& family) {
    if (family == "playstation") return "\xC3\x97";  // the cross
    if (family == "nintendo") return "B";
    return "A";
}

void RotulosTeclas::Escribir(const Origen& origen, bool conDibujoMando) {
    _pad = !origen.family.empty() && conDibujoMando;
    for (const Tecla& t : _teclas) {
        t.texto->gameObject().SetActive(_shown && !_pad);
        const std::string name = NombreTecla(origen.keys.Tecla(t.accion));
        t.texto->setText(name);
        // Long names shrink to stay on their key; arrows and letters stay large.
        const float room = t.texto->gameObject().GetComponent<engine::RectTransform>()->sizeDelta().x;
        const std::size_t letters = name.size() > 3 && name[0] != '\xE2' ? name.size() : 1;
        // At scale 1 with a size of 36, an eight-letter name on a cap 100 wide gets min(36, 100 *
        // 1.5 / 8) = 18.75. Names of up to three bytes, and those starting with an arrow's first
        // byte, count as one letter.
        t.texto->setFontSize(std::min(_fontSize, room * 1.5f / float(letters)));
    }
    if (_letraSur) {
        _letraSur->gameObject().SetActive(_shown && _pad);
        _letraSur->setText(_pad ? LetraSur(origen.family) : std::string());
    }
}

void RotulosTeclas::Mostrar(bool shown) {
    _shown = shown;
    for (const Tecla& t : _teclas) t.texto->gameObject().SetActive(_shown && !_pad);
    if (_letraSur) _letraSur->gameObject().SetActive(_shown && _pad);
}

void RotulosTeclas::Pulsada(std::optional<MapaTeclas::Accion> accion) {
    for (std::size_t i = 0; i < _teclas.size(); ++i) {
        const bool down = accion && _teclas[i].accion == *accion;
        auto* rect = _teclas[i].texto->gameObject().GetComponent<engine::RectTransform>();
        // Worked out from the stored resting place, not the current one, so repeated calls do not
        // add up.
        rect->setAnchoredPosition(_sitios[i].position - glm::vec2(0.0f, down ? _sitios[i].sink : 0.0f));
    }
}

// Looks at the whole parent chain, so a hidden picture yields nothing.
std::map<MapaTeclas::Accion, std::string> RotulosTeclas::Escritas() const {
    std::map<MapaTeclas::Accion, std::string> out;
    for (const Tecla& t : _teclas)
        if (t.texto->gameObject().activeInHierarchy()) out[t.accion] = t.texto->text();
    return out;
}
