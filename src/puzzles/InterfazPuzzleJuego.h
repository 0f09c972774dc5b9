// InterfazPuzzle over the in-game interface and the tutorial overlay, for the game's wiring (the
// bootstrap hands it to every puzzle in its ServiciosPuzzle).
// A template, so the puzzles need not link the interface: any type with `dragging`, EnableDrag(),
// DisableDrag(), Colocabola(), HideBolas() and ShowFlashBack(number, onComplete) will do.
#pragma once

#include <functional>
#include <utility>

#include "character/TutorialPersonaja.h"
#include "puzzles/InterfazPuzzle.h"

template <class Interfaz>
class InterfazPuzzleJuego : public InterfazPuzzle {
public:
    // tutorial may be null: no drag tutorial then.
    InterfazPuzzleJuego(Interfaz& interfaz, TutorialPersonaja* tutorial) : _interfaz(interfaz), _tutorial(tutorial) {}

    bool Dragging() const override { return _interfaz.dragging; }
    void EnableDrag(bool on) override {
        if (on)
            _interfaz.EnableDrag();
        else
            _interfaz.DisableDrag();
    }
    void Colocabola() override { _interfaz.Colocabola(); }
    void HideBolas() override { _interfaz.HideBolas(); }
    void ShowFlashBack(int number, std::function<void()> onComplete) override {
        _interfaz.ShowFlashBack(number, std::move(onComplete));
    }
    void ShowTuto(int tuto) override {
        if (_tutorial) _tutorial->ShowTuto(tuto);
    }
    void HideTuto(bool inmediate) override {
        if (_tutorial) _tutorial->HideTuto(nullptr, inmediate);
    }

private:
    Interfaz& _interfaz;
    TutorialPersonaja* _tutorial;
};
