// What a puzzle asks of the in-game interface and the tutorial overlay: the ball panel and its drag,
// the flashback after a solve, the drag tutorial. The game's one is InterfazPuzzleJuego, handed to
// every puzzle in its ServiciosPuzzle. This base is an interface without a panel (no drag, the
// flashback skipped with a log line, so a solved visit still ends), for tests and benches.
#pragma once

#include <functional>

#include "engine/core/Ref.h"

// An engine object only so that a puzzle can hold it checked (ServiciosPuzzle).
class InterfazPuzzle : public engine::Object {
public:
    ~InterfazPuzzle() override = default;

    // A ball is being dragged from the ball panel.
    virtual bool Dragging() const { return false; }
    // Allows or forbids dragging balls out of the panel.
    virtual void EnableDrag(bool /*on*/) {}
    // The dragged ball went into a slot: the panel consumes it.
    virtual void Colocabola() {}
    virtual void HideBolas() {}
    // Shows flashback `number`, then calls onComplete. Without a panel: logs and calls it at once.
    virtual void ShowFlashBack(int number, std::function<void()> onComplete);
    // TutorialPersonaja numbers (TUTO_RATON).
    virtual void ShowTuto(int /*tuto*/) {}
    virtual void HideTuto(bool /*inmediate*/) {}
};
