// The attractor at the centre of the rotate-ball puzzle's sphere: while it lives the world has no
// gravity, and every physics step it pulls each rigid body below it (the small balls) towards its own
// position, with an acceleration of gravitationalPull whatever the body's mass.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

class PlanetaGravedad : public engine::Behaviour {
public:
    static constexpr float PULL_POR_DEFECTO = 9.8f;
    // Nearer than this to the attractor a body is not pulled (no direction to pull in).
    static constexpr float DISTANCIA_MINIMA = 1e-5f;

    explicit PlanetaGravedad(engine::GameObject& owner);
    ~PlanetaGravedad() override;

    float gravitationalPull = PULL_POR_DEFECTO;

    // The pull on a body at `body` towards `attractor`, for mass `mass`.
    static glm::vec3 Fuerza(const glm::vec3& body, const glm::vec3& attractor, float pull, float mass);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Turns the world's gravity off, remembering it the first time.
    void SinGravedad();
    // The world's gravity before the attractor came, given back when it goes.
    std::optional<glm::vec3> _gravedadAnterior;
    std::vector<engine::RigidBody*> _scratch;
};
