// What a puzzle asks of the stage and the application: the pause, the end of the visit, the door it
// opens, the messages to the stage's objects, the stock of balls and the pointer. The game's one is
// EscenarioPuzzleJuego, handed to every puzzle in its ServiciosPuzzle; tests hand their own.
#pragma once

#include <string>

#include "engine/core/Ref.h"

class UserData;
class UserGameData;

// An engine object only so that a puzzle can hold it checked (ServiciosPuzzle).
class EscenarioPuzzle : public engine::Object {
public:
    ~EscenarioPuzzle() override = default;

    virtual bool Paused() const = 0;
    // The stage destroys the puzzle's object; back = the character walks back out.
    virtual void ExitPuzzle(bool back) = 0;
    virtual void SetObject(const std::string& name, bool value) = 0;
    // A named message with one text argument to every object of the stage ("Puzzle1On", puzzle id).
    virtual void BroadcastObjetos(const std::string& message, const std::string& argument) = 0;
    // The progress record whose `balls` is the stock of collected balls; null without one.
    virtual UserGameData* Progreso() = 0;
    // The player's settings (reduced flashing).
    virtual const UserData& Ajustes() const = 0;
    virtual void EnableCursor() = 0;
    virtual void DisableCursor() = 0;
};
