#include "puzzles/InterfazPuzzle.h"

#include <spdlog/spdlog.h>

void InterfazPuzzle::ShowFlashBack(int number, std::function<void()> onComplete) {
    // The visit must still end, or the character would stay hidden with no input.
    spdlog::warn("No in-game interface: flashback {} is skipped", number);
    if (onComplete) onComplete();
}
