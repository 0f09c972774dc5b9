// A sample scene that shows one of each thing the window draws: sprites in order, a door clipped
// by its panel's mask, lit models on the puzzle layer over the stage, and UI labels in the eight
// languages. Used by the real-window test (and handy when working on the renderer).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Engine;

class TestScene {
public:
    // World points (camera size 5, centred) whose colours are known, and those colours.
    static constexpr glm::vec2 kRedAt{-6.0f, 3.0f};
    static constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
    static constexpr glm::vec2 kGreenOverRedAt{-4.6f, 1.6f};
    static constexpr glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};
    static constexpr glm::vec2 kDoorInsideAt{0.0f, 0.5f};
    static constexpr glm::vec4 kDoor{0.95f, 0.85f, 0.1f, 1.0f};
    static constexpr glm::vec2 kDoorClippedAt{1.3f, 0.5f};  // door there, mask not: the panel's grey
    static constexpr glm::vec4 kPanel{0.45f, 0.45f, 0.5f, 1.0f};
    static constexpr glm::vec2 kBallAt{5.0f, 1.5f};  // a lit blue sphere on the puzzle layer
    static constexpr glm::vec4 kBackground{0.08f, 0.08f, 0.12f, 1.0f};
    static constexpr glm::vec2 kBackgroundAt{-7.5f, -1.0f};
    static constexpr int kPuzzleLayer = 8;

    static void Build(Engine& engine);
};

}  // namespace engine
