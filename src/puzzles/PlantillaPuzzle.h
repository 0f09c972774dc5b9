// Copies of the puzzle camera's scene-object templates (the door flashes): the template object as
// set by the scene, or else its prefab as the asset build writes it.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class PlantillaPuzzle {
public:
    // An active copy of `plantilla` under `parent`: name, layer, transform, sprite, animator (sheet
    // and state) and pick shape, children included with their own active flags.
    static engine::GameObject& Clonar(const engine::GameObject& plantilla, engine::GameObject& parent);
    // The template object when set, else the prefab `prefabPath`; null (and a log line) when neither.
    static engine::GameObject* Crear(const engine::GameObject* plantilla, const std::string& prefabPath,
                                     engine::GameObject& parent);
};
