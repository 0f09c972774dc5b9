// ElementPainter: the object sprites under "Escenarios/elementos/", chosen from keywords in the
// sprite's name (boton, interruptor, baldosa, luz, nota, puerta, palo, bola, aro, simbolo, ...).
#pragma once

#include "Image.h"

#include <string>

namespace inward::assetgen {

struct SpriteArt {
    Image image;
    double pixelsPerUnit = 128;
    double pivotX = 0.5, pivotY = 0.5;  // fraction of the picture from its bottom-left corner
    std::string kind;                   // which drawing was chosen, for the log and the contact sheet
};

class ElementPainter {
public:
    static constexpr double kPixelsPerUnit = 128;

    // name: the path below "Escenarios/elementos/", e.g. "boton_rojo_on" or "aros/aros_cara/aro_cara2".
    static SpriteArt Paint(const std::string& name);
    // The drawing kind a name selects ("generic" when no keyword matches).
    static std::string KindOf(const std::string& name);
    // A pressed / lit look: names ending in _on, _pulsado, _pressed, _p or containing "pulsado".
    static bool IsPressedName(const std::string& name);
};

}  // namespace inward::assetgen
