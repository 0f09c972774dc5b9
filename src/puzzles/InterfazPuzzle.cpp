#include "puzzles/InterfazPuzzle.h"

#include <spdlog/spdlog.h>

InterfazPuzzle* InterfazPuzzle::instance = nullptr;

InterfazPuzzle& InterfazPuzzle::Actual() {
    static InterfazPuzzle none;
    return instance ? *instance : none;
}

void InterfazPuzzle::ShowFlashBack(int number, std::function<void()> onComplete) {
    // The visit must still end, or the character would stay hidden with no input.
    spdlog::warn("No in-game interface: flashback {} is skipped", number);
    if (onComplete) onComplete();
}
