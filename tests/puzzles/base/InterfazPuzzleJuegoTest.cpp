// The adapter the wiring installs between the puzzles and the in-game interface and tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzles/InterfazPuzzleJuego.h"

namespace {

// The interface's members the adapter uses, recording what it is asked.
struct Panel {
    bool dragEnabled = false;
    bool dragging = false;
    std::vector<std::string> calls;
    void EnableDrag() { dragEnabled = true; }
    void DisableDrag() { dragEnabled = false; }
    void Colocabola() { calls.push_back("Colocabola"); }
    void HideBolas() { calls.push_back("HideBolas"); }
    // Runs the callback before returning, so the test can check `done` straight after the call
    // without running a frame.
    void ShowFlashBack(int number, std::function<void()> onComplete) {
        calls.push_back("ShowFlashBack(" + std::to_string(number) + ")");
        onComplete();
    }
};

struct Tutorial : TutorialPersonaja {
    std::vector<std::string> calls;
    int CurrentTutorial() const override { return TUTO_NINGUNO; }
    void ShowTuto(int num) override { calls.push_back("ShowTuto(" + std::to_string(num) + ")"); }
    // The completion callback is dropped; only the `inmediate` flag is recorded.
    void HideTuto(std::function<void()>, bool inmediate) override {
        calls.push_back(std::string("HideTuto(") + (inmediate ? "true" : "false") + ")");
    }
};

TEST(InterfazPuzzleJuego, ForwardsEveryCallToTheInterfaceAndTheTutorial) {
    Panel panel;
    Tutorial tutorial;
    InterfazPuzzleJuego<Panel> adaptador(panel, &tutorial);
    // The calls go through the base class, as the puzzles make them, so a method that failed to
    // override the virtual one would show up here.
    InterfazPuzzle& interfaz = adaptador;

    EXPECT_FALSE(interfaz.Dragging());
    // The flag changes after the adapter was built, so the adapter has to read this panel on each
    // call; a copy or a cached value would still say false.
    panel.dragging = true;
    EXPECT_TRUE(interfaz.Dragging());
    // One call with a bool on the puzzles' side becomes two separate methods on the panel: true
    // reaches EnableDrag, false DisableDrag.
    interfaz.EnableDrag(true);
    EXPECT_TRUE(panel.dragEnabled);
    interfaz.EnableDrag(false);
    EXPECT_FALSE(panel.dragEnabled);

    bool done = false;
    interfaz.Colocabola();
    interfaz.HideBolas();
    interfaz.ShowFlashBack(4, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"Colocabola", "HideBolas", "ShowFlashBack(4)"}));

    interfaz.ShowTuto(TutorialPersonaja::TUTO_RATON);
    interfaz.HideTuto(true);
    // The literal 5 also pins the number of TUTO_RATON, and `true` shows that the flag is passed
    // through unchanged.
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"ShowTuto(5)", "HideTuto(true)"}));
}

TEST(InterfazPuzzleJuego, WithoutATutorialTheTutorialCallsDoNothing) {
    Panel panel;
    // A null tutorial is a valid argument: both tutorial calls must return quietly, and they must
    // not turn into calls on the panel instead.
    InterfazPuzzleJuego<Panel> adaptador(panel, nullptr);
    adaptador.ShowTuto(TutorialPersonaja::TUTO_RATON);
    adaptador.HideTuto(true);
    EXPECT_TRUE(panel.calls.empty());
}

}  // namespace
