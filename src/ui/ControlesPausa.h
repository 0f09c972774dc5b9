// The pause menu's control pictures (walk, side step / turn, jump) as the player plays now: with the
// keyboard, the keys the player bound written on the pictures' keys; while a pad is in use, the pad's
// own controls lit, with that pad's letter on its south button. Rewritten whenever the device, the
// bindings or the texts change while the menu shows.
#pragma once

#include <array>
#include <memory>

#include "app/MapaTeclas.h"
#include "engine/core/Component.h"
#include "ui/RotulosTeclas.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

class AtlasUI;
class UserData;

class ControlesPausa : public engine::Behaviour {
public:
    // The three pictures, in the order of their sprites "controles1".."controles3".
    static constexpr int DIBUJOS = 3;

    // images: the pictures to follow (null ones are skipped); atlas: the UI atlas, null without one.
    ControlesPausa(engine::GameObject& owner, std::array<engine::Image*, DIBUJOS> images, std::shared_ptr<AtlasUI> atlas);

    // The settings whose key map the pictures show (the application's, set by the bootstrap); null:
    // the default keys.
    const UserData* ajustes = nullptr;

    void Update() override;
    // Rewrites the pictures for the device in use and the bindings now.
    void Refresh();

    // ---- Read by tests ----
    // The names on the keys of each of the three pictures.
    const std::array<RotulosTeclas, DIBUJOS>& rotulos() const { return _rotulos; }
    engine::Text* letraSur() const { return _rotulos[2].letraSur(); }
    bool conMando() const { return !_shown.family.empty(); }

private:
    std::array<engine::Image*, DIBUJOS> _images{};
    std::array<std::shared_ptr<engine::Sprite>, DIBUJOS> _teclado{}, _mando{};
    std::array<RotulosTeclas, DIBUJOS> _rotulos;
    RotulosTeclas::Origen _shown;
    bool _first = true;
};
