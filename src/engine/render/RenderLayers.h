// Names of the object layers cameras cull by ("PUZZLES" is the puzzle camera's).
#pragma once

#include <string>

namespace engine {

class RenderLayers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;
    static constexpr int kPuzzles = 8;

    // The layer of a name; -1 for names it does not know.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
};

}  // namespace engine
