// Scene-object templates as JSON (puzzle models): a tree of objects with transforms, meshes,
// materials and pick shapes. See README.md beside this file for the fields.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Resources;
class Scene;

class Prefab {
public:
    // Builds the tree under parent (the scene root when null); null and a log line for bad data.
    static GameObject* Instantiate(Scene& scene, const nlohmann::json& data, GameObject* parent = nullptr);
    // The same from a text resource ("Puzzles/bola" finds Puzzles/bola.json).
    static GameObject* Instantiate(Scene& scene, Resources& resources, const std::string& path, GameObject* parent = nullptr);
};

}  // namespace engine
