// Pointer picking: a ray from a screen point through an orthographic camera, tested against every
// PickShape on the camera's layers, hits sorted nearest first.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class GameObject;
class PickShape;
class Scene;

struct PickHit {
    GameObject* object = nullptr;
    PickShape* shape = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

struct PickRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit
};

class Picker {
public:
    static constexpr float kDefaultDistance = 100.0f;

    // screenPoint in pixels from the bottom-left corner of a screen of screenSize pixels. The ray
    // starts on the camera's plane and looks along the camera's forward axis.
    static PickRay ScreenPointToRay(const Camera& camera, const glm::vec2& screenPoint, const glm::vec2& screenSize);
    static std::vector<PickHit> Raycast(Scene& scene, const PickRay& ray, float maxDistance = kDefaultDistance,
                                        std::uint32_t layerMask = 0xffffffffu);
    static std::vector<PickHit> Pick(Scene& scene, const Camera& camera, const glm::vec2& screenPoint,
                                     const glm::vec2& screenSize, float maxDistance = kDefaultDistance);
};

}  // namespace engine
