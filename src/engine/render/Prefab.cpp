/*
 * Turns a JSON tree into scene objects. The path overload loads and parses the text, then hands
 * over to the JSON overload, whose Builder creates each object, sets its transform and layer, adds
 * components and then recurses into its children. Bad data is reported by exceptions from any
 * depth; Instantiate catches them, logs the template's name and destroys the root made so far.
 */
#include "engine/render/Prefab.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PickShape.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// {"x":, "y":, "z":}, [x, y, z] or one number for all three.
glm::vec3 Vec3(const nlohmann::json& j, glm::vec3 fallback) {
    // A missing key reaches this as null and gives the fallback, and an object may leave out
    // components: {"y": 2} with fallback 1 gives (1, 2, 1). Arrays shorter than three numbers
    // throw.
    if (j.is_number()) return glm::vec3(j.get<float>());
    if (j.is_object()) return {j.value("x", fallback.x), j.value("y", fallback.y), j.value("z", fallback.z)};
    if (j.is_array() && j.size() >= 3) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    if (!j.is_null()) throw std::runtime_error("a vector must be {x, y, z}, [x, y, z] or a number");
    return fallback;
}

// Unit shapes, as the templates scale them: sphere of radius 0.5, cylinder of radius 0.5 and height 2
// along y, box of side 1, ring of radius 0.5.
std::shared_ptr<Mesh> MeshOf(const nlohmann::json& j) {
    // The dimensions are read from the object's own JSON, next to the mesh key, and not from a
    // nested one.
    const std::string shape = j.at("mesh").get<std::string>();
    if (shape == "sphere") return Mesh::Sphere(j.value("radius", 0.5f), 32);
    if (shape == "cylinder") return Mesh::Cylinder(j.value("radius", 0.5f), j.value("height", 2.0f), 24);
    if (shape == "box") return Mesh::Box(Vec3(j.value("size", nlohmann::json()), glm::vec3(1.0f)));
    if (shape == "ring") return Mesh::Torus(j.value("radius", 0.5f), j.value("thickness", 0.06f));
    throw std::runtime_error("unknown mesh \"" + shape + "\"");
}

// The component is added before the type is checked; an unknown type throws, and Instantiate then
// removes the whole tree.
void AddHitShape(GameObject& o, const nlohmann::json& h) {
    auto& p = o.AddComponent<PickShape>();
    const std::string type = h.value("type", "box");
    p.center = Vec3(h.value("center", nlohmann::json()), glm::vec3(0.0f));
    if (type == "sphere") {
        p.kind = PickShape::Kind::Sphere;
        p.radius = h.value("radius", 0.5f);
    } else if (type == "box") {
        p.kind = PickShape::Kind::Box;
        p.size = Vec3(h.value("size", nlohmann::json()), glm::vec3(1.0f));
    } else if (type == "mesh") {
        p.kind = PickShape::Kind::Mesh;
    } else {
        throw std::runtime_error("unknown hit shape \"" + type + "\"");
    }
}

struct Builder {
    Scene& scene;
    const PrefabOptions& options;

    GameObject& Build(const nlohmann::json& j, GameObject* parent, GameObject** made) {
        if (!j.is_object()) throw std::runtime_error("an object must be a JSON object");
        GameObject& o = scene.CreateGameObject(j.value("name", "object"), parent);
        // Set before the rest of the object is read, as that can throw, so that Instantiate can
        // destroy a half-built tree through its root.
        if (made) *made = &o;
        Transform& t = o.transform();
        t.setLocalPosition(Vec3(j.value("localPosition", nlohmann::json()), glm::vec3(0.0f)));
        // A quaternion wins over Euler angles when both are given; glm::quat takes w first.
        if (j.contains("localRotation")) {
            const auto& q = j["localRotation"];
            t.setLocalRotation(glm::quat(q.value("w", 1.0f), q.value("x", 0.0f), q.value("y", 0.0f), q.value("z", 0.0f)));
        } else if (j.contains("localEulerAngles")) {
            t.setLocalEulerAngles(Vec3(j["localEulerAngles"], glm::vec3(0.0f)));
        }
        t.setLocalScale(Vec3(j.value("localScale", nlohmann::json()), glm::vec3(1.0f)));
        // Without a layer key an object takes its parent's, already set because children are built
        // last. A negative number is refused like an unknown name.
        if (j.contains("layer")) {
            const auto& l = j["layer"];
            const int layer = l.is_number() ? l.get<int>() : RenderLayers::NameToLayer(l.get<std::string>());
            if (layer < 0) throw std::runtime_error("unknown layer " + l.dump());
            o.setLayer(layer);
        } else if (parent) {
            o.setLayer(parent->layer());
        }
        if (j.contains("mesh")) {
            auto& r = o.AddComponent<MeshRenderer>();
            r.setMesh(MeshOf(j));
            r.setSortingOrder(j.value("sortingOrder", 0));
            if (j.contains("material")) {
                const auto& m = j["material"];
                const std::string name = m.is_string() ? m.get<std::string>() : m.value("name", "");
                const auto* table = options.materials;
                // Without a table each named material becomes grey with no warning; with one, a
                // name it lacks is logged too.
                if (table && table->count(name)) {
                    r.material() = table->at(name);
                } else {
                    r.material().name = name;
                    r.material().color = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
                    if (table) spdlog::warn("Prefab {}: no material named {}", o.name(), name);
                }
            }
        }
        if (j.contains("sprite") && options.resources) {
            auto& r = o.AddComponent<SpriteRenderer>();
            r.setSprite(options.resources->Load<Sprite>(j["sprite"].get<std::string>()));
            r.setSortingOrder(j.value("sortingOrder", 0));
        }
        if (j.contains("animator") && options.resources) {
            const auto& a = j["animator"];
            // An animated object without a sprite key still gets a SpriteRenderer, added before
            // the Animator.
            if (!o.GetComponent<SpriteRenderer>()) o.AddComponent<SpriteRenderer>().setSortingOrder(j.value("sortingOrder", 0));
            auto& animator = o.AddComponent<Animator>();
            animator.setSheet(options.resources->Load<SpriteSheet>(a.value("sheet", "")));
            if (a.contains("defaultState") && animator.sheet()) animator.Play(a["defaultState"].get<std::string>());
        }
        const char* shapeKeys[] = {"hitShape", "collider"};
        // The first key present is used, so hitShape hides a collider beside it.
        for (const char* key : shapeKeys)
            if (j.contains(key)) {
                AddHitShape(o, j[key]);
                break;
            }
        if (j.contains("children"))
            for (const auto& c : j["children"]) Build(c, &o, nullptr);
        // Deactivated after its children are built and before the callback, which therefore sees
        // the object's final active state.
        if (!j.value("active", true)) o.SetActive(false);
        if (options.onObject) options.onObject(o, j);
        return o;
    }
};

}  // namespace

GameObject* Prefab::Instantiate(Scene& scene, const nlohmann::json& data, GameObject* parent, const PrefabOptions& options) {
    GameObject* made = nullptr;
    try {
        Builder builder{scene, options};
        return &builder.Build(data, parent, &made);
    } catch (const std::exception& e) {
        spdlog::error("Prefab {} is broken: {}", data.is_object() ? data.value("name", "?") : "?", e.what());
    }
    // made is null when the root itself was never created, for instance when data is not an
    // object.
    if (made) scene.DestroyImmediate(made);
    return nullptr;
}

GameObject* Prefab::Instantiate(Scene& scene, Resources& resources, const std::string& path, GameObject* parent,
                                PrefabOptions options) {
    auto text = resources.Load<TextAsset>(path);
    if (!text) return nullptr;
    // The false turns parse errors into a discarded value in place of an exception, as this runs
    // outside the other overload's try.
    const auto json = nlohmann::json::parse(text->text, nullptr, false);
    if (json.is_discarded()) {
        spdlog::error("Prefab {} is not JSON", path);
        return nullptr;
    }
    // options is a copy, so filling in resources leaves the caller's alone; a loader the caller
    // chose is kept.
    if (!options.resources) options.resources = &resources;
    return Instantiate(scene, json, parent, options);
}

}  // namespace engine
