#include "puzzles/EscenarioPuzzle.h"

#include <spdlog/spdlog.h>

#include "app/MainController.h"
#include "engine/core/GameObject.h"
#include "stage/Escenario.h"

EscenarioPuzzle* EscenarioPuzzle::instance = nullptr;

EscenarioPuzzle& EscenarioPuzzle::Actual() {
    static EscenarioPuzzle live;
    return instance ? *instance : live;
}

bool EscenarioPuzzle::Paused() const {
    return Escenario::instance && Escenario::instance->Paused();
}

void EscenarioPuzzle::ExitPuzzle(bool back) {
    if (!Escenario::instance) {
        spdlog::error("Puzzle exit without a stage: nothing to hand control back to");
        return;
    }
    Escenario::instance->ExitPuzzle(back);
}

void EscenarioPuzzle::SetObject(const std::string& name, bool value) {
    if (Escenario::instance) Escenario::instance->SetObject(name, value);
}

void EscenarioPuzzle::BroadcastObjetos(const std::string& message, const std::string& argument) {
    if (Escenario::instance) Escenario::instance->gameObject().BroadcastMessage(message, argument);
}

UserGameData* EscenarioPuzzle::Progreso() {
    return MainController::instance ? &MainController::instance->userGameData : nullptr;
}

void EscenarioPuzzle::EnableCursor() {
    if (MainController::instance) MainController::instance->EnableCursor();
}

void EscenarioPuzzle::DisableCursor() {
    if (MainController::instance) MainController::instance->DisableCursor();
}
