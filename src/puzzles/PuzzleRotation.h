// Rotation (ROTATION): a model of sticks and balls turned by dragging the pointer. It has two
// solutions, its home orientation and the half turn about the line of sight; each found lights one
// mark on the guarded door, and both together solve it. Two of the model's balls take collected
// balls first. PuzzleUnravel plays the same on its own model and only places the door flash
// differently.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "puzzles/PuzzleBase.h"

namespace engine {
class MeshRenderer;
}

class PuzzleRotation : public PuzzleBase {
public:
    static constexpr int SPEED = 12;
    static constexpr float LERP_SPEED = 5.0f;
    static constexpr float X_DEG_INICIAL = 200.0f;
    static constexpr float Y_DEG_INICIAL = 215.0f;
    // How near a solution counts, degrees.
    static constexpr float TOLERANCIA = 5.0f;
    static constexpr float PAUSA_MITAD = 1.0f;
    static constexpr float PARPADEO = 0.7f;
    // Quaternions whose dot product exceeds this are the same orientation.
    static constexpr float IGUALES = 0.999999f;

    PuzzleRotation(engine::GameObject& owner, ServiciosPuzzle servicios);

    // Degrees between two orientations, either sign of the quaternions.
    static float Angulo(const glm::quat& a, const glm::quat& b);
    // Turned yDeg about the fixed x axis, then xDeg about the fixed y axis.
    static glm::quat Orientacion(float xDeg, float yDeg);
    // The second solution: half a turn about the line of sight.
    static glm::quat MediaVuelta();

    // The model's orientation as the puzzle camera sees it (identity without a model).
    glm::quat OrientacionModelo() const;
    // The two solutions against the model's orientation (a half, the whole, or the sticks back).
    void Check();
    void ResolverMitad(int mitad);

    // Slot 1 (bolas[0]) and slot 2 (bolas[1]) are filled.
    bool colocado1() const;
    bool colocado2() const;
    // bolas[indiceBola] (0 or 1) is blinking as a free slot.
    bool Parpadea(int indiceBola) const;

    engine::Ref<engine::GameObject> puzzOg;
    std::vector<engine::GameObject*> palos;
    std::vector<engine::GameObject*> bolas;
    int speed = SPEED;
    float lerpSpeed = LERP_SPEED;
    float xDeg = X_DEG_INICIAL;
    float yDeg = Y_DEG_INICIAL;
    std::optional<glm::quat> fromRotation, toRotation;

    engine::Material materialPaloMal, materialBolaBien, materialBolaMal;

    void OnDestroy() override;

protected:
    PuzzleRotation(engine::GameObject& owner, Ajustes ajustes, ServiciosPuzzle servicios);

    void ConstruirTablero(engine::GameObject& parent) override;
    int SlotDeHit(const engine::GameObject& hit) const override;
    void MostrarColocado(int slot, engine::GameObject& hit) override;
    void UpdateJuego() override;
    void AlSalir() override;

private:
    // The base fills slots from the last one down while this kind fills bolas[0] first, so bolas[0]
    // is the base's slot 2 and bolas[1] its slot 1.
    static int SlotBase(int indiceBola) { return 2 - indiceBola; }
    void Parpadear(int indiceBola);
    void PintaPalos(const engine::Material& material);
    void DestruirModelo();

    engine::TweenHandle _parpadeos[2];
};
