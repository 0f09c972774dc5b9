// Base of every drawn component: material, sorting layer and order, visibility.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Only stores settings: the setters neither draw, sort nor notify, so a change shows only once
// other code reads the values again.
class Renderer : public Component {
public:
    explicit Renderer(GameObject& owner) : Component(owner) {}

    // Hands out the member itself, so edits change this component in place and the reference must
    // not outlive it.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    int sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

private:
    Material material_;
    bool enabled_ = true;
    // Signed and stored unchecked, so negative layers and orders are kept as given.
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
