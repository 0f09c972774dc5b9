// The pause menu's control pictures (walk, side step / turn, jump) as the player plays now: with the
// keyboard, the keys the player bound written on the pictures' keys; while a pad is in use, the pad's
// own controls lit, with that pad's letter on its south button. Rewritten whenever the device, the
// bindings or the texts change while the menu shows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/MapaTeclas.h"
#include "engine/core/Component.h"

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

    // The key's name as it is written on a key: arrows as arrows, others in capitals.
    static std::string NombreTecla(const std::string& tecla);
    // The letter on a pad's south button for a pad family.
    static std::string LetraSur(const std::string& family);

    // ---- Read by tests ----
    struct Tecla {
        MapaTeclas::Accion accion;
        engine::Text* texto;
    };
    const std::vector<Tecla>& teclas() const { return _teclas; }
    engine::Text* letraSur() const { return _letraSur; }
    bool conMando() const { return !_shown.family.empty(); }

private:
    struct Mostrado {
        std::string family;
        MapaTeclas keys;
        std::uint64_t textos = ~std::uint64_t{0};
        bool operator==(const Mostrado&) const = default;
    };
    Mostrado Now() const;

    std::array<engine::Image*, DIBUJOS> _images{};
    std::array<std::shared_ptr<engine::Sprite>, DIBUJOS> _teclado{}, _mando{};
    std::vector<Tecla> _teclas;
    engine::Text* _letraSur = nullptr;
    Mostrado _shown;
    bool _first = true;
};
