// CharacterPainter: the character's sprite sheet (one clip per animation state, back and front
// views, with the clip events the controller listens to) and its shadow with the ending clips.
#pragma once

#include "SpriteSheet.h"

#include <string>
#include <vector>

namespace inward::assetgen {

struct AnimationState {
    const char* name;
    int value;  // the state's number, passed to OnComplete
};

class CharacterPainter {
public:
    static constexpr double kPixelsPerUnit = 64;
    static constexpr int kFrameWidth = 160;
    static constexpr int kFrameHeight = 320;  // 5 units; the figure is about 4.7 units tall
    static constexpr double kJumpSpeed = 1.65;  // speed between take-off and landing
    static constexpr double kLandSpeed = 0.15;  // speed between landing and the clip's end

    static const std::vector<AnimationState>& States();
    static SpriteSheet Character();
    static SpriteSheet Shadow();
    // Depth covered by a jump clip, integrated in the stage's 0.02 s physics steps.
    static double JumpDistance(const Clip& clip);
};

}  // namespace inward::assetgen
