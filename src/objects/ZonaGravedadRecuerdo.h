// A socket inside the rotate-ball puzzle's sphere: it holds at most one ball, damping it and drawing
// it to its centre every frame. The balls (RecuerdoGravedad) catch and free themselves on it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ZonaGravedadRecuerdo : public engine::Behaviour {
public:
    // The template tag of the volumes that catch balls.
    static constexpr const char* TAG_MAGNET = "MAGNET";
    // Fraction of the way to the centre per second (clamped to the whole way per frame).
    static constexpr float ATRACCION = 5.0f;

    explicit ZonaGravedadRecuerdo(engine::GameObject& owner);
    ~ZonaGravedadRecuerdo() override;

    // The engine has no tags: the puzzle's builder copies the template object's "tag" here.
    std::string tag;
    // The ball held, or none.
    engine::Ref<engine::GameObject> goObjetoAtraido;

    bool Magnet() const { return tag == TAG_MAGNET; }
    bool Libre() const { return !goObjetoAtraido; }

    void Update() override;
};
