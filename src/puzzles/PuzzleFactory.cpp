/*
 * Picks the puzzle class for a record's type, attaches it to a scene object and opens it.
 * IniciaPuzzle runs its checks before anything is attached: the services first, then
 * PuzzleNoJugable, and only then AddPuzzleBehaviour and Init. Reasons travel as strings, where an
 * empty one means there is no objection.
 */
#include "puzzles/PuzzleFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/PuzzleConnectLines.h"
#include "puzzles/PuzzleLightsOut.h"
#include "puzzles/PuzzleRotateBall.h"
#include "puzzles/PuzzleRotation.h"
#include "puzzles/PuzzleStopAtTime.h"
#include "puzzles/PuzzleUnravel.h"

namespace {
std::string SinClase(PuzzleData::TYPE type) {
    return "its type " + std::to_string(static_cast<int>(type)) + " has no puzzle";
}
}  // namespace

engine::Behaviour* AddPuzzleBehaviour(engine::GameObject& go, PuzzleData::TYPE type, const ServiciosPuzzle& servicios) {
    switch (type) {
        case PuzzleData::TYPE::LIGHTS_OUT:
            return &go.AddComponent<PuzzleLightsOut>(servicios);
        case PuzzleData::TYPE::STOP_AT_TIME:
            return &go.AddComponent<PuzzleStopAtTime>(servicios);
        case PuzzleData::TYPE::ROTATION:
            return &go.AddComponent<PuzzleRotation>(servicios);
        case PuzzleData::TYPE::UNRAVEL:
            return &go.AddComponent<PuzzleUnravel>(servicios);
        case PuzzleData::TYPE::CONNECT_LINES:
            return &go.AddComponent<PuzzleConnectLines>(servicios);
        case PuzzleData::TYPE::ROTATE_BALL:
            return &go.AddComponent<PuzzleRotateBall>(servicios);
    }
    // A new type needs a case in both switches: left out here it gives null, left out of
    // PuzzleNoJugable it is refused before this function is called.
    return nullptr;
}

std::string PuzzleNoJugable(engine::GameObject& go, const PuzzleData& data) {
    switch (data.type) {
        case PuzzleData::TYPE::ROTATE_BALL:
            // The one kind whose resources are checked before opening; the text is passed on as it
            // comes.
            return PuzzleRotateBall::ProblemaEsfera(go.scene().engine().Find<engine::Resources>());
        case PuzzleData::TYPE::LIGHTS_OUT:
        case PuzzleData::TYPE::STOP_AT_TIME:
        case PuzzleData::TYPE::ROTATION:
        case PuzzleData::TYPE::UNRAVEL:
        case PuzzleData::TYPE::CONNECT_LINES:
            return {};
    }
    return SinClase(data.type);
}

bool IniciaPuzzle(engine::GameObject& go, PuzzleData& data, std::string& why, const ServiciosPuzzle& servicios) {
    // A puzzle without its stage, interface, sound or camera would play on unseen or never end.
    if (const std::string faltas = servicios.Faltas(); !faltas.empty()) {
        why = "its services are not wired (" + faltas + ")";
        return false;
    }
    why = PuzzleNoJugable(go, data);
    if (!why.empty()) return false;
    // The cast goes from the engine's general type to the one that has Init, and a null result
    // passes through it as null.
    auto* puzzle = dynamic_cast<PuzzleBase*>(AddPuzzleBehaviour(go, data.type, servicios));
    if (!puzzle) {
        why = SinClase(data.type);
        return false;
    }
    // Init comes once the component is attached, and it works on the caller's record, not on a
    // copy.
    puzzle->Init(data);
    return true;
}
