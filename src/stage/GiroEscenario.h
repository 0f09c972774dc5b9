// Quarter turns of one panel or one ring, started by the character's side keys while a button has
// set the stage's turn_target (a panel id) or turn_aro (a ring name). Both take the character's input
// for the turn and give it back at the end, which runs the movement rules at once. A panel turn is
// stored in its record when the motion ends; a ring outside the window is turned in its record alone.
// The stage owns one and forwards its two operations here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tweener.h"

class AroData;
class Escenario;
class ObjetoAro;

class GiroEscenario {
public:
    // Escenario.SENTIDO_GIRO.
    static constexpr int TO_LEFT = 0;
    static constexpr int TO_RIGHT = 1;
    static constexpr float TIEMPO_GIRO = 1.9f;
    static constexpr float TIEMPO_TEMBLOR = 1.5f;
    static constexpr float FUERZA_TEMBLOR = 0.4f;
    static constexpr int VIBRATO_TEMBLOR = 6;
    // The pause before a ring turned only in its record gives the input back, in real time.
    static constexpr float ESPERA_ARO_FUERA = 0.5f;
    // Panels whose id holds this are wheels: they turn without shaking the camera.
    static constexpr const char* MARCA_RUEDA = "rued";

    // Sound calls, set by the stage from the sound manager it was given (tests put recorders in).
    struct Sonido {
        std::function<void(int sentido, bool isEscenario)> onGiro;
        std::function<void(int sentido, bool isEscenario)> onGiroAro;
    };

    explicit GiroEscenario(Escenario& escenario);
    ~GiroEscenario();
    GiroEscenario(const GiroEscenario&) = delete;
    GiroEscenario& operator=(const GiroEscenario&) = delete;

    Sonido sonido;

    // Turns the live panel with that id by a quarter turn (TO_LEFT counterclockwise).
    void RotateFondoEscenario(int sentido, const std::string& escenarioId);
    // Turns the ring with that name: the live one on the stage, else its record.
    void RotateAro(int sentido, const std::string& aroId);
    // Ends the running turns' callbacks (the stage's Reset and destruction call it).
    void CancelPending();

    // Degrees a turn adds counterclockwise: +90 left, -90 right, 0 for anything else.
    static float Angulo(int sentido);
    // A record's rot after a turn of that many degrees, in [0, 360).
    static float RotTrasGiro(float rot, float angulo);

private:
    // The first live ring on the stage with that record name; null when none.
    ObjetoAro* AroVivo(const std::string& aroId) const;
    // The first ring record of that name, panels in order; null when none.
    AroData* AroEnDatos(const std::string& aroId) const;
    void ShakeCamera();
    void QuitaControl();
    void DevuelveControl();
    // A callback that does nothing once CancelPending has run or this object has gone.
    std::function<void()> Guard(std::function<void()> fn);
    void Pending(engine::TweenHandle handle);

    Escenario& _escenario;
    std::shared_ptr<unsigned> _generation = std::make_shared<unsigned>(0);
    std::vector<engine::TweenHandle> _pending;
};
