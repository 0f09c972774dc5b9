/*
 * Translates layer names to numbers and back by a linear search of one fixed table, so an entry
 * added there works both ways; names match case-sensitively.
 */
#include "engine/render/RenderLayers.h"

namespace engine {

namespace {
struct Named {
    const char* name;
    int layer;
};
constexpr Named kLayers[] = {{"Default", RenderLayers::kDefault}, {"UI", RenderLayers::kUI}, {"PUZZLES", RenderLayers::kPuzzles}};
}  // namespace

int RenderLayers::NameToLayer(const std::string& name) {
    for (const Named& n : kLayers)
        if (name == n.name) return n.layer;
    return -1;
}

std::string RenderLayers::LayerToName(int layer) {
    for (const Named& n : kLayers)
        if (layer == n.layer) return n.name;
    return {};
}

}  // namespace engine
