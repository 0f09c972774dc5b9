// UiPainter: interface art (tutorial frames of the UI atlas, control pictures, the title face,
// logo, slots, pause button, pointer, loading icon), the flashback pictures and the desktop icon.
#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace inward::assetgen {

struct UiPicture {
    std::string resource;  // e.g. "UI/m_tuto1-1"
    Image image;
    double pivotX = 0.5, pivotY = 0.5;
};

class UiPainter {
public:
    // Names of the UI atlas sprites (tutorial frames and control pictures), without the folder.
    static const std::vector<std::string>& AtlasNames();
    static std::vector<UiPicture> PaintAll();
    // Flashback n (1..6) and its inserted picture ("_i").
    static Image Flashback(int n, bool inserted);
    static constexpr int kFlashbacks = 6;
    // The desktop icon at size x size pixels: nested squares seen down a corridor.
    static Image AppIcon(int size);
    // Pixel sizes of the icon theme folders the install puts the icon in.
    static const std::vector<int>& IconSizes();
};

}  // namespace inward::assetgen
