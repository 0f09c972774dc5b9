// Rotate-ball (ROTATE_BALL): a sphere with seven small balls and seven sockets on it floats in front
// of the player, who spins it by dragging the pointer. An attractor at its centre (PlanetaGravedad)
// keeps the small balls on its surface, where they roll as it turns; a ball that comes over a free
// socket is caught and held (RecuerdoGravedad, ZonaGravedadRecuerdo), one that is shaken out is free
// again. Solved when every small ball is held. Three of the balls ("bolica_6", "bolica_7",
// "bolica_4") take collected balls first; the sockets stay off until all three are in.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "puzzles/PuzzleBase.h"

namespace engine {
class Resources;
class RigidBody;
}  // namespace engine

class RecuerdoGravedad;
class ZonaGravedadRecuerdo;

class PuzzleRotateBall : public PuzzleBase {
public:
    static constexpr const char* RECURSO_ESFERA = "Puzzles/RotateBall/SpherePuzz";
    // The small balls that take collected balls: slot 1, 2 and 3.
    static constexpr const char* BOLA_SLOT[3] = {"bolica_6", "bolica_7", "bolica_4"};
    // Torque per pixel the pointer moves between two frames of a drag.
    static constexpr float TORQUE_POR_PIXEL = 50.0f;
    // The sphere's orientation at every opening (Euler degrees; the same as 52, 131, 209).
    static constexpr glm::vec3 ORIENTACION_INICIAL{412.0f, 131.0f, 569.0f};
    // The far plane opens to this over FAR_DURACION after the reveal's delay, then to FAR_ABIERTO.
    static constexpr float FAR_REVELADO = 5.0f;
    static constexpr float FAR_DURACION = 2.0f;
    // Solved: the far plane closes over FAR_DURACION after this delay.
    static constexpr float RETARDO_FAR_SALIDA = 1.0f;

    PuzzleRotateBall(engine::GameObject& owner, ServiciosPuzzle servicios);

    // What keeps the sphere resource from being played (missing, not a model, without one of the
    // slot balls or without sockets); empty when it can be.
    static std::string ProblemaEsfera(engine::Resources* resources);

    // Every small ball free and bad-looking, every socket on: the spinning begins.
    void StartGame();
    // One frame of the spin drag: the press starts it, the release ends it, the frames between add
    // torque for the pointer's movement.
    void UpdateRotateBall();
    // Solved once every small ball is held.
    void CheckBalls();

    bool colocado1() const { return Colocado(1); }
    bool colocado2() const { return Colocado(2); }
    bool colocado3() const { return Colocado(3); }
    engine::RigidBody* Cuerpo() const;
    const std::vector<engine::Ref<RecuerdoGravedad>>& Bolitas() const { return _bolitas; }
    const std::vector<engine::Ref<ZonaGravedadRecuerdo>>& Zonas() const { return _zonas; }
    // Small balls held by a socket now.
    int Colocadas() const;

    // The sphere, made from RECURSO_ESFERA under the puzzle camera.
    engine::Ref<engine::GameObject> bola;
    bool _moving = false;
    glm::vec2 _inputPointerLastPosition{0.0f};
    engine::Material materialBolaBien, materialBolaMal, bolaPuzzle5Bien;

    void OnDestroy() override;

protected:
    void ConstruirTablero(engine::GameObject& parent) override;
    int SlotDeHit(const engine::GameObject& hit) const override;
    void MostrarColocado(int slot, engine::GameObject& hit) override;
    void Empezar() override;
    void UpdateJuego() override;
    void AlSalir() override;
    void Revelar() override;
    float DuracionRevelado() const override;
    void Ocultar(bool solved) override;
    float DuracionSalida(bool solved) const override;

private:
    void PintaBola(RecuerdoGravedad& bolita, const engine::Material& material);
    void DestruirEsfera();

    std::vector<engine::Ref<RecuerdoGravedad>> _bolitas;
    std::vector<engine::Ref<ZonaGravedadRecuerdo>> _zonas;
};
