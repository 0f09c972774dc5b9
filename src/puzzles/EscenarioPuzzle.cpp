#include "puzzles/EscenarioPuzzle.h"

#include <spdlog/spdlog.h>

EscenarioPuzzle* EscenarioPuzzle::instance = nullptr;

namespace {

// Stands in while nothing is installed: a puzzle then changes nothing outside itself.
class SinEscenario : public EscenarioPuzzle {
public:
    bool Paused() const override {
        Avisa();
        return false;
    }
    void ExitPuzzle(bool) override { Avisa(); }
    void SetObject(const std::string&, bool) override { Avisa(); }
    void BroadcastObjetos(const std::string&, const std::string&) override { Avisa(); }
    UserGameData* Progreso() override {
        Avisa();
        return nullptr;
    }
    void EnableCursor() override { Avisa(); }
    void DisableCursor() override { Avisa(); }

private:
    void Avisa() const {
        if (_avisado) return;
        _avisado = true;
        spdlog::error("The puzzles have no stage wired: a puzzle's calls to the stage do nothing");
    }
    // Mutable because the const Paused() sets it too.
    mutable bool _avisado = false;
};

}  // namespace

EscenarioPuzzle& EscenarioPuzzle::Actual() {
    static SinEscenario inerte;
    return instance ? *instance : inerte;
}
