// A mask picture written into the stencil buffer: sprites that ask to be seen inside (or outside) a
// mask are clipped by the masks of their nearest ancestor that holds one, on itself or on a child.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask : public Component {
public:
    explicit SpriteMask(GameObject& owner) : Component(owner) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    // Pixels with alpha at or below this are outside the mask.
    float alphaCutoff() const { return alphaCutoff_; }
    void setAlphaCutoff(float a) { alphaCutoff_ = a; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    std::shared_ptr<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    bool enabled_ = true;
};

}  // namespace engine
