#include "ui/ControlesPausa.h"

#include <algorithm>
#include <cctype>

#include "app/UserData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/Textos.h"
#include "ui/AtlasUI.h"
#include "ui/MenuAutoria.h"

namespace {

// Where the keys and the pad's south button lie on the pictures (the asset build paints them on a
// 480 x 300 card; the menu shows it 360 x 240): centre and size of each, in the card's pixels.
struct Hueco {
    int dibujo;
    MapaTeclas::Accion accion;
    glm::vec2 centre, size;
};
constexpr Hueco kTeclas[] = {{0, MapaTeclas::ADELANTE, {100, 86}, {80, 80}},
                             {0, MapaTeclas::ATRAS, {100, 180}, {80, 80}},
                             {1, MapaTeclas::IZQUIERDA, {80, 156}, {80, 80}},
                             {1, MapaTeclas::DERECHA, {180, 156}, {80, 80}},
                             {2, MapaTeclas::SALTO, {155, 232}, {230, 72}}};
constexpr glm::vec2 kSur{212, 170};
constexpr glm::vec2 kCarta{480, 300};
constexpr glm::vec4 kTinta{0.118f, 0.165f, 0.188f, 1.0f};

glm::vec2 EnImagen(glm::vec2 card, glm::vec2 shown) {
    return {(card.x / kCarta.x - 0.5f) * shown.x, (0.5f - card.y / kCarta.y) * shown.y};
}

}  // namespace

ControlesPausa::ControlesPausa(engine::GameObject& owner, std::array<engine::Image*, DIBUJOS> images,
                               std::shared_ptr<AtlasUI> atlas)
    : engine::Behaviour(owner), _images(images) {
    for (int i = 0; i < DIBUJOS; ++i) {
        if (!atlas) break;
        const std::string n = std::to_string(i + 1);
        _teclado[std::size_t(i)] = atlas->GetSprite("controles" + n + "_m");
        _mando[std::size_t(i)] = atlas->GetSprite("controles" + n + "_mando");
    }
    for (const Hueco& h : kTeclas) {
        engine::Image* image = _images[std::size_t(h.dibujo)];
        if (!image) continue;
        auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
        const glm::vec2 shown = rect ? rect->sizeDelta() : glm::vec2(360, 240);
        const glm::vec2 scale = shown / kCarta;
        // Named by the settings' value key: a reload of the texts writes "-", and the next frame the key.
        engine::Text& text = MenuAutoria::Etiqueta(image->gameObject(), "txtValor", h.size * scale,
                                                   EnImagen(h.centre, shown), 26.0f);
        text.setColor(kTinta);
        text.setAlign(engine::Text::Align::Center);
        _teclas.push_back({h.accion, &text});
    }
    if (engine::Image* jump = _images[2]) {
        auto* rect = jump->gameObject().GetComponent<engine::RectTransform>();
        const glm::vec2 shown = rect ? rect->sizeDelta() : glm::vec2(360, 240);
        _letraSur = &MenuAutoria::Etiqueta(jump->gameObject(), "txtValor", glm::vec2(34, 34) * shown / kCarta * 1.4f,
                                           EnImagen(kSur, shown), 20.0f);
        _letraSur->setColor(kTinta);
        _letraSur->setAlign(engine::Text::Align::Center);
    }
}

std::string ControlesPausa::NombreTecla(const std::string& tecla) {
    if (tecla == "up") return "\xE2\x86\x91";
    if (tecla == "down") return "\xE2\x86\x93";
    if (tecla == "left") return "\xE2\x86\x90";
    if (tecla == "right") return "\xE2\x86\x92";
    std::string shown = MapaTeclas::Mostrar(tecla);
    for (char& c : shown) c = char(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

std::string ControlesPausa::LetraSur(const std::string& family) {
    if (family == "playstation") return "\xC3\x97";  // the cross
    if (family == "nintendo") return "B";
    return "A";
}

ControlesPausa::Mostrado ControlesPausa::Now() const {
    return {scene().engine().Use<engine::Input>().padInUse(), ajustes ? ajustes->keys : MapaTeclas(),
            Quillfen::Textos::Textos::labelUpdates()};
}

void ControlesPausa::Update() {
    // Only while the menu shows: the pictures are hidden otherwise.
    if (!gameObject().activeInHierarchy()) return;
    if (_first || Now() != _shown) Refresh();
}

void ControlesPausa::Refresh() {
    _first = false;
    _shown = Now();
    const bool pad = !_shown.family.empty();
    for (int i = 0; i < DIBUJOS; ++i) {
        engine::Image* image = _images[std::size_t(i)];
        const auto& sprite = pad ? _mando[std::size_t(i)] : _teclado[std::size_t(i)];
        if (image && sprite) image->setSprite(sprite);
    }
    for (const Tecla& t : _teclas) {
        t.texto->gameObject().SetActive(!pad);
        const std::string name = NombreTecla(_shown.keys.Tecla(t.accion));
        t.texto->setText(name);
        // Long names shrink to stay on their key; arrows and letters stay large.
        const float room = t.texto->gameObject().GetComponent<engine::RectTransform>()->sizeDelta().x;
        const std::size_t letters = name.size() > 3 && name[0] != '\xE2' ? name.size() : 1;
        t.texto->setFontSize(std::min(26.0f, room * 1.5f / float(letters)));
    }
    if (_letraSur) {
        _letraSur->gameObject().SetActive(pad);
        _letraSur->setText(pad ? LetraSur(_shown.family) : std::string());
    }
}
