// The names written on a picture's blank key caps: the asset build paints the caps empty, and this
// writes on each the key bound now to its action; while a pad is in use, the keys' names go and the
// letter of that pad's south button is written on the pad's picture instead. The pause menu's control
// pictures and the tutorials use it alike.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/MapaTeclas.h"

namespace engine {
class Image;
class Input;
class Text;
}  // namespace engine

class UserData;

class RotulosTeclas {
public:
    // A blank cap on the card: the action whose key it shows, its centre and size in the card's pixels.
    struct Hueco {
        MapaTeclas::Accion accion;
        glm::vec2 centre, size;
    };
    // How far a pressed cap sinks on the card, in its pixels (the painter's pressed keys).
    static constexpr float HUNDIDO = 6.0f;

    // What the names are written from: the pad family in use (empty: the keyboard), the bindings and
    // the texts' reloads (a reload rewrites every keyed label, these too).
    struct Origen {
        std::string family;
        MapaTeclas keys;
        std::uint64_t textos = ~std::uint64_t{0};
        bool operator==(const Origen&) const = default;
    };
    // Now: the input's pad in use, the key map of ajustes (null: the default keys).
    static Origen Ahora(const engine::Input& input, const UserData* ajustes);

    RotulosTeclas() = default;
    // Labels under image, which shows a card of card pixels at its rectangle's size: one per cap and,
    // when sur is given, one on the pad's south button there. fontSize is the largest for the card's
    // own pixels (smaller where the card is shown smaller).
    RotulosTeclas(engine::Image& image, glm::vec2 card, std::span<const Hueco> huecos, std::optional<glm::vec2> sur,
                  float fontSize);

    // Writes the keys of origen on the caps or, with a pad whose picture is shown (conDibujoMando), the
    // pad's letter; without the pad's picture the keyboard's stays, and so do its keys' names. Nothing
    // shows while hidden.
    void Escribir(const Origen& origen, bool conDibujoMando = true);
    // Shows or hides every label (a picture that shows other caps now).
    void Mostrar(bool shown);
    // The cap of that action drawn pressed (sunk) in the frame shown now; none with nullopt.
    void Pulsada(std::optional<MapaTeclas::Accion> accion);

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
    // The names on screen now, by action (none while hidden or with a pad).
    std::map<MapaTeclas::Accion, std::string> Escritas() const;
    engine::Text* letraSur() const { return _letraSur; }

private:
    struct Sitio {
        glm::vec2 position;  // in the picture's rectangle, unpressed
        float sink;          // HUNDIDO in the rectangle's units
    };
    std::vector<Tecla> _teclas;
    std::vector<Sitio> _sitios;
    engine::Text* _letraSur = nullptr;
    float _fontSize = 26.0f;
    bool _shown = true;
    bool _pad = false;
};
