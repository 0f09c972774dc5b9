// What a puzzle asks of the stage and the application: the pause, the end of the visit, the door it
// opens, the messages to the stage's objects, the stock of balls and the pointer. The defaults reach
// the live game (Escenario::instance, MainController::instance); tests install their own through
// `instance`.
#pragma once

#include <string>

class UserGameData;

class EscenarioPuzzle {
public:
    // Replaces the live game when set (tests); null: the defaults below.
    static EscenarioPuzzle* instance;
    // The one in force: instance, or the live game.
    static EscenarioPuzzle& Actual();

    virtual ~EscenarioPuzzle() = default;

    virtual bool Paused() const;
    // The stage destroys the puzzle's object; back = the character walks back out.
    virtual void ExitPuzzle(bool back);
    virtual void SetObject(const std::string& name, bool value);
    // A named message with one text argument to every object of the stage ("Puzzle1On", puzzle id).
    virtual void BroadcastObjetos(const std::string& message, const std::string& argument);
    // The progress record whose `balls` is the stock of collected balls; null without an application.
    virtual UserGameData* Progreso();
    virtual void EnableCursor();
    virtual void DisableCursor();
};
