// UiPainter: interface art (tutorial frames of the UI atlas, control pictures, the title face,
// logo, slots, pause button, pointer, loading icon) and the flashback pictures.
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
};

}  // namespace inward::assetgen
