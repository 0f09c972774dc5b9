// PanelPainter: the panel pictures. Each is a room seen down a corridor: floor, walls and ceiling
// in perspective around a transparent centre a quarter of the picture's size, where the next
// panel (drawn four times smaller) shows through. 24 panel units across; the opening spans ±3.
#pragma once

#include "Image.h"

#include <cstdint>
#include <string>

namespace inward::assetgen {

enum class Area { Start, Lights, Faces, Notes, Teleport, Final, LoopLight, LoopDark, Ending, EndingMemory };

struct PanelSpec {
    std::string id;
    int order = 0;  // 1-based panel order; 0 for pictures that are not level panels
    Area area = Area::Start;
    int endingNumber = 0;
    bool wheel = false;  // a panel turned like a wheel ("rued" in its id)
};

class PanelPainter {
public:
    static constexpr double kUnits = 24.0;       // picture width in panel units
    static constexpr double kOpeningHalf = 3.0;  // the transparent centre spans ±3 units

    // The area of a level panel: from keywords in its id, else from its order along the journey.
    static Area AreaFor(const std::string& id, int order);
    static const char* AreaName(Area area);
    static PanelSpec SpecFor(const std::string& id, int order);

    // Panels of one area share a few shaded rooms (variants); each panel then gets its own
    // decorations (number plaque, stains, lamps, area motifs) on a copy.
    static constexpr int kVariants = 3;
    static int VariantOf(const PanelSpec& design);
    static Image PaintBase(const PanelSpec& design, int size);
    static void Decorate(const PanelSpec& design, Image& image);
    static Image Paint(const PanelSpec& design, int size);
};

}  // namespace inward::assetgen
