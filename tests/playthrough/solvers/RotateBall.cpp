#include "playthrough/solvers/RotateBall.h"

#include "playthrough/solvers/EstadoEsferaDe.h"

#include <fmt/format.h>

#include "app/MainController.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "objects/RecuerdoGravedad.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "puzzles/PuzzleRotateBall.h"
#include "stage/CameraPuzzle.h"
#include "ui/IntefaceJuego.h"

namespace solve {

namespace {

// Frames of carrying one ball from the panel to its slot, and of waiting for the panel after it.
constexpr int kPasosArrastre = 20;
constexpr int kEsperaTrasBola = 40;

// Where the orthographic puzzle camera shows a point of the world, in pixels from the bottom-left.
glm::vec2 EnPantalla(const PuzzleRotateBall& puzzle, const glm::vec3& world, const engine::Input& input) {
    const CameraPuzzle* camara = puzzle.Servicios().camara.get();
    const engine::Camera* camera = camara ? camara->camara() : nullptr;
    if (!camera) return {0.0f, 0.0f};
    const glm::vec3 c = camera->transform().position();
    const float w = float(input.screenWidth()), h = float(input.screenHeight());
    const float size = camera->orthographicSize();
    return {((world.x - c.x) / (size * w / h) + 1.0f) * 0.5f * w, ((world.y - c.y) / size + 1.0f) * 0.5f * h};
}

}  // namespace

bool RotateBallPlayer::Frame(const PuzzleRotateBall& puzzle, engine::Input& input) {
    if (puzzle.exiting) {
        // Solved: the button goes up once, then the hand is done.
        if (empezado_) {
            Dar({ultimo_, false, true}, input);
            empezado_ = false;
        }
        return false;
    }
    if (puzzle.started) {
        empezado_ = true;
        const auto paso = solver_.Siguiente(puzzle_test::EstadoEsferaDe(puzzle));
        Dar({paso.puntero, paso.down, paso.up}, input);
    } else if (puzzle.ArrastrePermitido()) {
        Dar(Colocar(puzzle, input), input);
    } else {
        Dar({ultimo_, false, false}, input);
    }
    return true;
}

// One ball at a time: onto the panel's first ball, press, carry it over the free slot ball in small
// steps, let go, and give the panel time to take the ball away.
RotateBallPlayer::Paso RotateBallPlayer::Colocar(const PuzzleRotateBall& puzzle, const engine::Input& input) {
    if (espera_ > 0) {
        --espera_;
        return {ultimo_, false, false};
    }
    if (paso_ == 0) {
        const IntefaceJuego* interfaz = MainController::instance ? MainController::instance->interfaceJuego : nullptr;
        const engine::GameObject* slot = interfaz ? interfaz->GetFirstBolicaAvailable() : nullptr;
        const auto* rect = slot ? slot->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return {ultimo_, false, false};
        const glm::vec4 r = rect->screenRect();
        desde_ = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
        // The slots fill 3, 2, 1 as the record counts them (ballsPositioned 1 is slot 3).
        const char* libre = !puzzle.colocado3()   ? PuzzleRotateBall::BOLA_SLOT[2]
                            : !puzzle.colocado2() ? PuzzleRotateBall::BOLA_SLOT[1]
                                                  : PuzzleRotateBall::BOLA_SLOT[0];
        for (const auto& b : puzzle.Bolitas())
            if (b->gameObject().name() == libre) hasta_ = EnPantalla(puzzle, b->transform().position(), input);
        paso_ = 1;
        return {desde_, false, false};
    }
    if (paso_ == 1) {
        paso_ = 2;
        return {desde_, true, false};
    }
    if (paso_ < 2 + kPasosArrastre) {
        const float t = float(paso_ - 1) / float(kPasosArrastre);
        ++paso_;
        return {desde_ + (hasta_ - desde_) * t, false, false};
    }
    paso_ = 0;
    espera_ = kEsperaTrasBola;
    return {hasta_, false, true};
}

// The events of one frame, in the order a hand gives them: the move, then the button.
void RotateBallPlayer::Dar(const Paso& paso, engine::Input& input) {
    const bool mueve = paso.puntero != ultimo_;
    if (!mueve && !paso.down && !paso.up) {
        if (!primero_) ++framesSinEventos_;
        return;
    }
    if (!primero_) script_ += fmt::format("wait {:.9g}\n", double(framesSinEventos_ + 1) / 60.0);
    primero_ = false;
    framesSinEventos_ = 0;
    // The events and the script take the window's top-left corner.
    const float y = float(input.screenHeight()) - paso.puntero.y;
    if (mueve) {
        input.Push(engine::InputEvent::PointerAt(paso.puntero.x, y));
        script_ += fmt::format("pointer move {:.9g} {:.9g}\n", paso.puntero.x, y);
        ultimo_ = paso.puntero;
    }
    if (paso.up) {
        input.Push(engine::InputEvent::Pointer(false));
        script_ += "pointer up\n";
    }
    if (paso.down) {
        input.Push(engine::InputEvent::Pointer(true));
        script_ += "pointer down\n";
    }
}

}  // namespace solve
