// What a puzzle asks of the in-game interface and the tutorial overlay: the ball panel and its drag,
// the flashback after a solve, the drag tutorial. The interface implements it and sets `instance`;
// until it does, the defaults keep a puzzle playable without it (no drag, the flashback skipped).
#pragma once

#include <functional>

class InterfazPuzzle {
public:
    // The in-game interface's implementation; null: the defaults below.
    static InterfazPuzzle* instance;
    static InterfazPuzzle& Actual();

    virtual ~InterfazPuzzle() = default;

    // A ball is being dragged from the ball panel.
    virtual bool Dragging() const { return false; }
    // Allows or forbids dragging balls out of the panel.
    virtual void EnableDrag(bool /*on*/) {}
    // The dragged ball went into a slot: the panel consumes it.
    virtual void Colocabola() {}
    virtual void HideBolas() {}
    // Shows flashback `number`, then calls onComplete. Without an interface: logs and calls it at once.
    virtual void ShowFlashBack(int number, std::function<void()> onComplete);
    // TutorialPersonaja numbers (TUTO_RATON).
    virtual void ShowTuto(int /*tuto*/) {}
    virtual void HideTuto(bool /*inmediate*/) {}
};
