#include "engine/render/Prefab.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PickShape.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

glm::vec3 Vec3(const nlohmann::json& j, glm::vec3 fallback) {
    if (j.is_number()) return glm::vec3(j.get<float>());
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

glm::vec4 Colour(const nlohmann::json& j) {
    if (!j.is_array() || j.size() < 3) return glm::vec4(1.0f);
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

std::shared_ptr<Mesh> MeshOf(const nlohmann::json& j) {
    const std::string shape = j.value("shape", "");
    const int segments = j.value("segments", 24);
    if (shape == "sphere") return Mesh::Sphere(j.value("radius", 0.5f), segments);
    if (shape == "cylinder") return Mesh::Cylinder(j.value("radius", 0.5f), j.value("height", 1.0f), segments);
    if (shape == "box") return Mesh::Box(Vec3(j.value("size", nlohmann::json()), glm::vec3(1.0f)));
    throw std::runtime_error("unknown mesh shape \"" + shape + "\"");
}

GameObject& Build(Scene& scene, const nlohmann::json& j, GameObject* parent, GameObject** made = nullptr) {
    if (!j.is_object()) throw std::runtime_error("an object must be a JSON object");
    GameObject& o = scene.CreateGameObject(j.value("name", "object"), parent);
    if (made) *made = &o;
    Transform& t = o.transform();
    t.setLocalPosition(Vec3(j.value("position", nlohmann::json()), glm::vec3(0.0f)));
    if (j.contains("quaternion") && j["quaternion"].is_array() && j["quaternion"].size() == 4) {
        const auto& q = j["quaternion"];
        t.setLocalRotation(glm::quat(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()));
    } else if (j.contains("rotation")) {
        t.setLocalEulerAngles(Vec3(j["rotation"], glm::vec3(0.0f)));
    }
    t.setLocalScale(Vec3(j.value("scale", nlohmann::json()), glm::vec3(1.0f)));
    o.setLayer(j.value("layer", 0));
    if (j.contains("mesh")) {
        auto& r = o.AddComponent<MeshRenderer>();
        r.setMesh(MeshOf(j["mesh"]));
        if (j.contains("material")) {
            const auto& m = j["material"];
            r.material().name = m.value("name", "");
            r.material().color = Colour(m.value("color", nlohmann::json()));
            r.material().lit = m.value("lit", true);
        }
        r.setSortingOrder(j.value("sortingOrder", 0));
    }
    if (j.contains("pick")) {
        const std::string kind = j["pick"].get<std::string>();
        auto& p = o.AddComponent<PickShape>();
        if (kind == "mesh") {
            p.kind = PickShape::Kind::Mesh;
        } else if (kind == "sphere") {
            p.kind = PickShape::Kind::Sphere;
            p.radius = j.contains("mesh") ? j["mesh"].value("radius", 0.5f) : j.value("pickRadius", 0.5f);
        } else if (kind == "box") {
            p.kind = PickShape::Kind::Box;
            p.size = Vec3(j.value("pickSize", nlohmann::json()),
                          j.contains("mesh") ? Vec3(j["mesh"].value("size", nlohmann::json()), glm::vec3(1.0f)) : glm::vec3(1.0f));
        } else {
            throw std::runtime_error("unknown pick shape \"" + kind + "\"");
        }
    }
    if (j.contains("children"))
        for (const auto& c : j["children"]) Build(scene, c, &o);
    if (!j.value("active", true)) o.SetActive(false);
    return o;
}

}  // namespace

GameObject* Prefab::Instantiate(Scene& scene, const nlohmann::json& data, GameObject* parent) {
    GameObject* made = nullptr;
    try {
        return &Build(scene, data, parent, &made);
    } catch (const std::exception& e) {
        spdlog::error("Prefab {} is broken: {}", data.is_object() ? data.value("name", "?") : "?", e.what());
    }
    // Half-built trees are not left behind.
    if (made) scene.DestroyImmediate(made);
    return nullptr;
}

GameObject* Prefab::Instantiate(Scene& scene, Resources& resources, const std::string& path, GameObject* parent) {
    auto text = resources.Load<TextAsset>(path);
    if (!text) return nullptr;
    const auto json = nlohmann::json::parse(text->text, nullptr, false);
    if (json.is_discarded()) {
        spdlog::error("Prefab {} is not JSON", path);
        return nullptr;
    }
    return Instantiate(scene, json, parent);
}

}  // namespace engine
