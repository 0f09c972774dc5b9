#include "playthrough/solvers/SolverKit.h"

#include <cstdio>

#include "app/MainController.h"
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
    std::snprintf(line, sizeof line, "pointer move %.2f %.2f\n", bottomLeft.x, kH - bottomLeft.y);
    return line;
}

std::string Drag(glm::vec2 from, glm::vec2 to, int steps, double holdAtEnd) {
    std::string s = Move(from) + "wait 0.1\npointer down\nwait 0.1\n";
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
    const engine::Camera* camera = CameraPuzzle::instance ? CameraPuzzle::instance->camara() : nullptr;
    if (!camera) return std::nullopt;
    glm::vec2 sum(0.0f);
    int n = 0;
    for (float y = 0; y < kH; y += 4)
        for (float x = 0; x < kW; x += 4)
            for (const engine::PickHit& hit : engine::Picker::Pick(engine.scene(), *camera, {x, y}, {kW, kH}, 100.0f))
                if (hit.object == &target) {
                    sum += glm::vec2(x, y);
                    ++n;
                    break;
                }
    if (n == 0) return std::nullopt;
    return sum / float(n);
}

std::vector<glm::vec2> PanelBalls() {
    std::vector<glm::vec2> out;
    const MainController* controller = MainController::instance;
    if (!controller || !controller->interfaceJuego) return out;
    for (const auto& slot : controller->interfaceJuego->Bolicas()) {
        if (!slot) continue;
        const auto* rect = slot->GetComponent<engine::RectTransform>();
        if (!rect || !slot->activeInHierarchy()) continue;
        const glm::vec4 r = rect->screenRect();
        out.push_back({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    return out;
}

std::vector<const engine::GameObject*> NamedSlots(const PuzzleBase& puzzle,
                                                  const std::vector<engine::GameObject*>& pieces) {
    std::vector<const engine::GameObject*> out;
    for (int k = 1; k <= puzzle.ajustes().slots; ++k) {
        if (puzzle.Colocado(k)) continue;
        for (const engine::GameObject* piece : pieces)
            if (piece && piece->name() == "ball" + std::to_string(k)) out.push_back(piece);
    }
    return out;
}

}  // namespace solve
