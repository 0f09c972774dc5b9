#include "puzzles/PuzzleFactory.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/PuzzleConnectLines.h"
#include "puzzles/PuzzleLightsOut.h"
#include "puzzles/PuzzleRotation.h"
#include "puzzles/PuzzleStopAtTime.h"
#include "puzzles/PuzzleUnravel.h"

engine::Behaviour* AddPuzzleBehaviour(engine::GameObject& go, PuzzleData::TYPE type) {
    switch (type) {
        case PuzzleData::TYPE::LIGHTS_OUT:
            return &go.AddComponent<PuzzleLightsOut>();
        case PuzzleData::TYPE::STOP_AT_TIME:
            return &go.AddComponent<PuzzleStopAtTime>();
        case PuzzleData::TYPE::ROTATION:
            return &go.AddComponent<PuzzleRotation>();
        case PuzzleData::TYPE::UNRAVEL:
            return &go.AddComponent<PuzzleUnravel>();
        case PuzzleData::TYPE::CONNECT_LINES:
            return &go.AddComponent<PuzzleConnectLines>();
        case PuzzleData::TYPE::ROTATE_BALL:
            break;
    }
    spdlog::warn("Puzzle {} of type {} is not built yet; no puzzle starts", go.name(), static_cast<int>(type));
    return nullptr;
}

bool IniciaPuzzle(engine::GameObject& go, PuzzleData& data) {
    auto* puzzle = dynamic_cast<PuzzleBase*>(AddPuzzleBehaviour(go, data.type));
    if (!puzzle) return false;
    puzzle->Init(data);
    return true;
}
