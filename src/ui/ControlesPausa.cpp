#include "ui/ControlesPausa.h"

#include <span>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "ui/AtlasUI.h"

namespace {

// Where the keys and the pad's south button lie on the pictures (the asset build paints them on a
// 480 x 300 card; the menu shows it 360 x 240): centre and size of each, in the card's pixels.
using Hueco = RotulosTeclas::Hueco;
constexpr Hueco kAndar[] = {{MapaTeclas::ADELANTE, {100, 86}, {80, 80}}, {MapaTeclas::ATRAS, {100, 180}, {80, 80}}};
constexpr Hueco kLados[] = {{MapaTeclas::IZQUIERDA, {80, 156}, {80, 80}}, {MapaTeclas::DERECHA, {180, 156}, {80, 80}}};
constexpr Hueco kSalto[] = {{MapaTeclas::SALTO, {155, 232}, {230, 72}}};
constexpr glm::vec2 kSur{212, 170};
constexpr glm::vec2 kCarta{480, 300};
constexpr float kLetra = 26.0f * 480.0f / 360.0f;  // 26 where the menu shows the card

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
    const std::span<const Hueco> huecos[DIBUJOS] = {kAndar, kLados, kSalto};
    for (int i = 0; i < DIBUJOS; ++i)
        if (engine::Image* image = _images[std::size_t(i)])
            _rotulos[std::size_t(i)] =
                RotulosTeclas(*image, kCarta, huecos[i], i == 2 ? std::optional(kSur) : std::nullopt, kLetra);
}

void ControlesPausa::Update() {
    // Only while the menu shows: the pictures are hidden otherwise.
    if (!gameObject().activeInHierarchy()) return;
    if (_first || RotulosTeclas::Ahora(scene().engine().Use<engine::Input>(), ajustes) != _shown) Refresh();
}

void ControlesPausa::Refresh() {
    _first = false;
    _shown = RotulosTeclas::Ahora(scene().engine().Use<engine::Input>(), ajustes);
    const bool pad = !_shown.family.empty();
    for (int i = 0; i < DIBUJOS; ++i) {
        engine::Image* image = _images[std::size_t(i)];
        // A pad's picture missing from the atlas: the keyboard's, with its keys' names.
        const bool padPicture = pad && _mando[std::size_t(i)];
        const auto& sprite = padPicture ? _mando[std::size_t(i)] : _teclado[std::size_t(i)];
        if (image && sprite) image->setSprite(sprite);
        _rotulos[std::size_t(i)].Escribir(_shown, padPicture);
    }
}
