/*
 * Turns screen points, in pixels counted from the bottom-left, into lines of input script, and
 * finds those points on the running game. ScreenPointOf probes the scene with picking rays and
 * PanelBalls reads the interface rectangles; both give points that Drag and Tap can take as they
 * are. Move alone flips y, so a caller that flips it first would aim at the mirrored height.
 */
#include "playthrough/solvers/SolverKit.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Picker.h"
#include "engine/ui/RectTransform.h"
#include "puzzles/PuzzleBase.h"
#include "stage/CameraPuzzle.h"
#include "ui/IntefaceJuego.h"

namespace solve {

std::string Move(glm::vec2 bottomLeft) {
    char line[96];
    // With kH at 1080, a point 1000 pixels up is written as y 80.00.
    std::snprintf(line, sizeof line, "pointer move %.2f %.2f\n", bottomLeft.x, kH - bottomLeft.y);
    return line;
}

std::string Drag(glm::vec2 from, glm::vec2 to, int steps, double holdAtEnd) {
    std::string s = Move(from) + "wait 0.1\npointer down\nwait 0.1\n";
    // Counting starts at 1 because `from` is already written, and the last step lands on `to`; 30
    // steps last about half a second.
    for (int i = 1; i <= steps; ++i) s += Move(from + (to - from) * (float(i) / float(steps))) + "wait 0.0166667\n";
    char hold[48];
    std::snprintf(hold, sizeof hold, "wait %.2f\npointer up\n", holdAtEnd);
    return s + hold;
}

std::string Tap(glm::vec2 at, double after) {
    char wait[32];
    std::snprintf(wait, sizeof wait, "wait %.2f\n", after);
    return Move(at) + "wait 0.05\npointer down\nwait 0.05\npointer up\n" + wait;
}

std::optional<glm::vec2> ScreenPointOf(engine::Engine& engine, const engine::GameObject& target) {
    // The puzzle camera the game built the board under, which is the one that shows it.
    const CameraPuzzle* camara = nullptr;
    // The search starts at the target itself and climbs its parents, stopping at the nearest
    // CameraPuzzle.
    for (const engine::GameObject* o = &target; o && !camara; o = o->parent()) camara = o->GetComponent<CameraPuzzle>();
    const engine::Camera* camera = camara ? camara->camara() : nullptr;
    if (!camera) return std::nullopt;
    // The target counts wherever it stands in the list of hits, not only when it comes first.
    auto hits = [&](float x, float y) {
        for (const engine::PickHit& hit : engine::Picker::Pick(engine.scene(), *camera, {x, y}, {kW, kH}, 100.0f))
            if (hit.object == &target) return true;
        return false;
    };
    // A coarse pass finds where the target lies; the fine pass counts every fourth pixel around it.
    // Pieces are boxes at least 32 pixels wide, so the coarse grid meets every one and the margin
    // holds all of it.
    constexpr float kCoarse = 16.0f, kFine = 4.0f, kMargin = 2.0f * kCoarse;
    // The box starts inside out so that the first hit sets both corners; hi.x still at -1
    // afterwards means nothing was hit.
    glm::vec2 lo(kW, kH), hi(-1.0f);
    for (float y = 0; y < kH; y += kCoarse)
        for (float x = 0; x < kW; x += kCoarse)
            if (hits(x, y)) {
                lo = glm::min(lo, glm::vec2(x, y));
                hi = glm::max(hi, glm::vec2(x, y));
            }
    if (hi.x < 0.0f) lo = glm::vec2(0.0f), hi = glm::vec2(kW, kH);  // too small for the coarse grid
    // Coarse hits from x 160 to 192 widen to 128 to 224, clamped to the screen.
    lo = glm::max(lo - kMargin, glm::vec2(0.0f));
    hi = glm::min(hi + kMargin, glm::vec2(kW - 1.0f, kH - 1.0f));
    glm::vec2 sum(0.0f);
    int n = 0;
    for (float y = std::floor(lo.y / kFine) * kFine; y <= hi.y; y += kFine)
        for (float x = std::floor(lo.x / kFine) * kFine; x <= hi.x; x += kFine)
            if (hits(x, y)) {
                sum += glm::vec2(x, y);
                ++n;
            }
    if (n == 0) return std::nullopt;
    return sum / float(n);
}

std::vector<glm::vec2> PanelBalls(const IntefaceJuego* panel) {
    std::vector<glm::vec2> out;
    if (!panel) return out;
    for (const auto& slot : panel->Bolicas()) {
        if (!slot) continue;
        const auto* rect = slot->GetComponent<engine::RectTransform>();
        // Slots hidden by themselves or by a parent are left out.
        if (!rect || !slot->activeInHierarchy()) continue;
        const glm::vec4 r = rect->screenRect();
        out.push_back({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    return out;
}

std::vector<const engine::GameObject*> NamedSlots(const PuzzleBase& puzzle,
                                                  const std::vector<engine::GameObject*>& pieces) {
    std::vector<const engine::GameObject*> out;
    // Going by number first returns the slots in the order 1, 2, 3, however `pieces` is sorted.
    for (int k = 1; k <= puzzle.ajustes().slots; ++k) {
        if (puzzle.Colocado(k)) continue;
        for (const engine::GameObject* piece : pieces)
            if (piece && piece->name() == "ball" + std::to_string(k)) out.push_back(piece);
    }
    return out;
}

}  // namespace solve
