/*
 * Makes scene objects from a template or, failing that, from a prefab. Crear chooses the source
 * and is the entry that can fail; Clonar copies a template object by hand, component by component,
 * and calls itself for the children.
 */
#include "puzzles/PlantillaPuzzle.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/PickShape.h"
#include "engine/render/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

// Only the components handled below are copied; one of another type on a template is dropped, so a
// template that gains one needs a block here. The copy joins the parent's scene and shares nothing
// with the template's place in the hierarchy.
engine::GameObject& PlantillaPuzzle::Clonar(const engine::GameObject& plantilla, engine::GameObject& parent) {
    engine::GameObject& copia = parent.CreateChild(plantilla.name());
    copia.setLayer(plantilla.layer());
    copia.transform().setLocalPosition(plantilla.transform().localPosition());
    copia.transform().setLocalRotation(plantilla.transform().localRotation());
    copia.transform().setLocalScale(plantilla.transform().localScale());
    if (const auto* sprite = plantilla.GetComponent<engine::SpriteRenderer>()) {
        auto& r = copia.AddComponent<engine::SpriteRenderer>();
        r.setSprite(sprite->sprite());
        r.setColor(sprite->color());
        r.setFlipX(sprite->flipX());
        r.setSortingLayer(sprite->sortingLayer());
        r.setSortingOrder(sprite->sortingOrder());
        r.setEnabled(sprite->enabled());
        r.material() = sprite->material();
    }
    if (const auto* animator = plantilla.GetComponent<engine::Animator>()) {
        auto& a = copia.AddComponent<engine::Animator>();
        // The sheet goes in before Play, which needs it to find the state by name. A template
        // without a current state leaves the copy's animator unplayed.
        a.setSheet(animator->sheet());
        a.speed = animator->speed;
        if (!animator->currentState().empty()) a.Play(animator->currentState());
    }
    if (const auto* shape = plantilla.GetComponent<engine::PickShape>()) {
        auto& s = copia.AddComponent<engine::PickShape>();
        s.kind = shape->kind;
        s.center = shape->center;
        s.size = shape->size;
        s.radius = shape->radius;
        s.enabled = shape->enabled;
    }
    for (const auto& child : plantilla.children()) {
        engine::GameObject& hijo = Clonar(*child, copia);
        // Children keep their own flag, so a part switched off inside the template stays off in
        // the copy, while the top object's flag is not carried over.
        hijo.SetActive(child->activeSelf());
    }
    // Templates are kept switched off in the scene; their copies are on.
    return copia;
}

engine::GameObject* PlantillaPuzzle::Crear(const engine::GameObject* plantilla, const std::string& prefabPath,
                                           engine::GameObject& parent) {
    if (plantilla) return &Clonar(*plantilla, parent);
    engine::Engine& engine = parent.scene().engine();
    // An empty root means there are no assets to read, so the prefab is not tried. A prefab that
    // fails to load falls through to the same warning, and callers must accept null.
    if (auto* resources = engine.Find<engine::Resources>(); resources && !resources->root().empty()) {
        engine::PrefabOptions options;
        options.resources = resources;
        if (engine::GameObject* made =
                engine::Prefab::Instantiate(parent.scene(), *resources, prefabPath, &parent, options))
            return made;
    }
    spdlog::warn("No template {} for the door flash; the puzzle opens without it", prefabPath);
    return nullptr;
}
