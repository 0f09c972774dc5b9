/*
 * Finds the puzzles' materials and sprite paths by name. A material comes from the camera's fields
 * through DeCamara, or else from the JSON that Lista reads; Buscar joins the two, and Material
 * adds the grey look when both fail. Sprite paths come from the JSON alone. The JSON is read again
 * for each lookup that needs it, as nothing is cached here.
 */
#include "puzzles/AparienciaPuzzle.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "stage/CameraPuzzle.h"

namespace {
const char* const kNombres[] = {"materialBolaBien", "materialBolaMal", "materialPaloBien", "materialPaloMal",
                                "bolaPuzzle5Bien"};

// Null means "look elsewhere": no camera, an unknown name or an untouched material. The pointer
// aims into the camera object, so callers copy the material rather than keep it.
const engine::Material* DeCamara(const CameraPuzzle* camara, const std::string& name) {
    if (!camara) return nullptr;
    const engine::Material* m = nullptr;
    if (name == "materialBolaBien") m = &camara->materialBolaBien;
    if (name == "materialBolaMal") m = &camara->materialBolaMal;
    if (name == "materialPaloBien") m = &camara->materialPaloBien;
    if (name == "materialPaloMal") m = &camara->materialPaloMal;
    if (name == "bolaPuzzle5Bien") m = &camara->bolaPuzzle5Bien;
    // A material left as constructed was never set by the scene.
    if (m && m->name.empty() && !m->texture && m->color == glm::vec4(1.0f)) return nullptr;
    return m;
}

// A null JSON value stands for every failure; contains() is false on it, so callers need no
// separate check.
nlohmann::json Lista(engine::Resources* resources) {
    if (!resources || resources->root().empty()) return {};
    auto text = resources->Load<engine::TextAsset>(AparienciaPuzzle::RECURSO);
    if (!text) return {};
    // With exceptions off, bad text gives a discarded value, which the next test catches together
    // with arrays and plain values.
    auto json = nlohmann::json::parse(text->text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        spdlog::error("{} is not a JSON object; the puzzles use plain looks", AparienciaPuzzle::RECURSO);
        return {};
    }
    return json;
}
}  // namespace

engine::Material AparienciaPuzzle::Material(const CameraPuzzle* camara, engine::Resources* resources,
                                            const std::string& name) {
    engine::Material material;
    if (Buscar(camara, resources, name, material)) return material;
    spdlog::warn("No material {} for the puzzles; it shows in plain grey", name);
    material.color = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    return material;
}

bool AparienciaPuzzle::Buscar(const CameraPuzzle* camara, engine::Resources* resources, const std::string& name,
                              engine::Material& material) {
    if (const engine::Material* m = DeCamara(camara, name)) {
        material = *m;
        return true;
    }
    // Filled in before the list is searched, so even on false the caller has a named, lit
    // material; Material() only adds the grey to it.
    material = engine::Material{};
    material.name = name;
    material.lit = true;
    const nlohmann::json lista = Lista(resources);
    const nlohmann::json* color = nullptr;
    // Each level is checked first because operator[] on a const JSON object must not be given a
    // missing key.
    if (lista.contains("materials") && lista["materials"].is_object() && lista["materials"].contains(name))
        color = &lista["materials"][name];
    if (color && color->is_array() && color->size() >= 3 && (*color)[0].is_number()) {
        // A fourth number is the opacity: [1, 0, 0] gives opaque red, [1, 0, 0, 0.5] the same at
        // half opacity.
        material.color = glm::vec4((*color)[0].get<float>(), (*color)[1].get<float>(), (*color)[2].get<float>(),
                                   color->size() >= 4 && (*color)[3].is_number() ? (*color)[3].get<float>() : 1.0f);
        return true;
    }
    return false;
}

std::unordered_map<std::string, engine::Material> AparienciaPuzzle::Materiales(const CameraPuzzle* camara,
                                                                               engine::Resources* resources) {
    std::unordered_map<std::string, engine::Material> out;
    // Names the scene and the asset list both lack are left out: the prefab draws them grey itself.
    for (const char* name : kNombres)
        if (engine::Material m; Buscar(camara, resources, name, m)) out[name] = m;
    return out;
}

std::string AparienciaPuzzle::RutaSprite(engine::Resources* resources, const std::string& name,
                                         const std::string& fallback) {
    const nlohmann::json lista = Lista(resources);
    // Sprite paths sit at the top level of the JSON, beside "materials" and not inside it.
    if (lista.contains(name) && lista[name].is_string()) return lista[name].get<std::string>();
    return fallback;
}
