// Scene-object templates as JSON, in the asset build's format (puzzle models, effect templates):
// a tree of objects with transforms, meshes, materials by name, sprites, animators and hit shapes.
// Keys the engine does not know (behaviours, bodies, triggers, tags) go to a callback for the game.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"

namespace engine {

class GameObject;
class Resources;
class Scene;

struct PrefabOptions {
    // Materials by the names the template uses; an unknown name draws in plain grey.
    const std::unordered_map<std::string, Material>* materials = nullptr;
    // Loads sprites and sprite sheets; without it "sprite" and "animator" keys are skipped.
    Resources* resources = nullptr;
    // Called for every object built, after its children, with its JSON.
    std::function<void(GameObject&, const nlohmann::json&)> onObject;
};

class Prefab {
public:
    // Builds the tree under parent (the scene root when null); null and a log line for bad data,
    // with nothing half-built left behind.
    static GameObject* Instantiate(Scene& scene, const nlohmann::json& data, GameObject* parent = nullptr,
                                   const PrefabOptions& options = {});
    // The same from a text resource ("Puzzles/RotateBall/SpherePuzz" finds its .json).
    static GameObject* Instantiate(Scene& scene, Resources& resources, const std::string& path, GameObject* parent = nullptr,
                                   PrefabOptions options = {});
};

}  // namespace engine
