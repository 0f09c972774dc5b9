/*
 * Turns a screen point into a world ray and collects the pick shapes it meets. Pick joins the two
 * steps and passes the camera's culling mask on, so that layers the camera leaves out cannot be
 * picked.
 */
#include "engine/render/Picker.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PickShape.h"

namespace engine {

PickRay Picker::ScreenPointToRay(const Camera& camera, const glm::vec2& screenPoint, const glm::vec2& screenSize) {
    // Pixels to -1..1, with a floor of 1 pixel against an empty screen. On 800x600 the point (600,
    // 300) gives (0.5, 0); with an orthographic size of 5, half the view's height, the ray starts
    // 3.33 to the camera's right.
    const glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f;
    const float aspect = screenSize.x / std::max(1.0f, screenSize.y);
    const glm::quat r = camera.transform().rotation();
    const float size = camera.orthographicSize();
    PickRay ray;
    ray.origin = camera.transform().position() + r * glm::vec3(ndc.x * size * aspect, ndc.y * size, 0.0f);
    ray.direction = glm::normalize(r * glm::vec3(0, 0, 1));
    return ray;
}

std::vector<PickHit> Picker::Raycast(Scene& scene, const PickRay& ray, float maxDistance, std::uint32_t layerMask) {
    std::vector<PickShape*> shapes;
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<PickShape>(shapes);
    std::vector<PickHit> hits;
    for (PickShape* shape : shapes) {
        const int layer = shape->gameObject().layer();
        // The layer range is checked before the shift, which is undefined for a negative count or
        // one of 32 and more.
        if (!shape->enabled || layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) continue;
        const glm::mat4 toLocal = shape->transform().worldToLocalMatrix();
        const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
        // The w of 0 leaves translation out, and the result must not be normalised: in an object
        // scaled by 2, a surface 10 away is 5 away locally, but d is 0.5 long, so t is still 10.
        const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
        // The local direction keeps the world parameter: p(t) maps linearly.
        const float t = shape->Intersect(o, d);
        if (t < 0.0f || t > maxDistance) continue;
        hits.push_back({&shape->gameObject(), shape, t, ray.origin + ray.direction * t});
    }
    // Stable, so that shapes at equal distance keep the order they were collected in.
    std::stable_sort(hits.begin(), hits.end(), [](const PickHit& a, const PickHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<PickHit> Picker::Pick(Scene& scene, const Camera& camera, const glm::vec2& screenPoint,
                                  const glm::vec2& screenSize, float maxDistance) {
    return Raycast(scene, ScreenPointToRay(camera, screenPoint, screenSize), maxDistance, camera.cullingMask());
}

}  // namespace engine
