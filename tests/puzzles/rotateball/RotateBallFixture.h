// The rotate-ball puzzle on a headless engine with the sphere the asset build ships (made here by
// the asset generator's own code, written into the fixture's asset folder), the kinds' fakes, and
// helpers: the sphere's state for the solver, the pointer in window pixels, catching a ball by
// putting it on a socket.
#pragma once

#include <fstream>
#include <string>

#include "PuzzleBuilder.h"
#include "playthrough/solvers/EstadoEsferaDe.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "objects/RecuerdoGravedad.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "puzzles/PuzzleRotateBall.h"
#include "puzzles/kinds/KindsFixture.h"

namespace puzzle_test {

class RotateBallFixture : public KindsFixture {
protected:
    RotateBallFixture() {
        EscribirEsfera(inward::assetgen::PuzzleBuilder::SphereModel().dump());
        // The looks of the sphere and its sockets, as the asset build lists them.
        std::ofstream(assets / "Puzzles/CameraPuzzle.json")
            << R"({"materials": {"materialEsfera": [0.5, 0.58, 0.78, 1], "materialZona": [0.16, 0.14, 0.22, 1],
                   "bolaPuzzle5Bien": [1, 0.85, 0.5, 1]}})";
        camaraPuzzle->bolaPuzzle5Bien.name = "bolaPuzzle5Bien";
        camaraPuzzle->materialBolaBien.name = "materialBolaBien";
        camaraPuzzle->materialBolaMal.name = "materialBolaMal";
    }

    void EscribirEsfera(const std::string& text) {
        std::filesystem::create_directories(assets / "Puzzles/RotateBall");
        std::ofstream(assets / "Puzzles/RotateBall/SpherePuzz.json", std::ios::trunc) << text;
        resources->Release(PuzzleRotateBall::RECURSO_ESFERA);
    }

    static PuzzleData Esfera(int ballsPositioned) {
        PuzzleData data;
        data.id = "puzzle_esfera";
        data.type = PuzzleData::TYPE::ROTATE_BALL;
        data.requiredBalls = 3;
        data.puertaAsociada = "puerta_puzzle_esfera";
        data.ballsPositioned = ballsPositioned;
        return data;
    }

    // Open with every slot filled and wait for the game to start (3 s after the opening).
    PuzzleRotateBall& Jugando(PuzzleData& data) {
        PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
        Seconds(3.0f + 2 * kFrame);
        EXPECT_TRUE(puzzle.started);
        return puzzle;
    }

    engine::PhysicsWorld& Mundo() { return engine.Use<engine::PhysicsWorld>(); }

    EstadoEsfera Estado(const PuzzleRotateBall& puzzle) const { return EstadoEsferaDe(puzzle); }

    // The pointer at window pixels from the bottom-left corner.
    void Puntero(glm::vec2 p) { input->Push(engine::InputEvent::PointerAt(p.x, float(input->screenHeight()) - p.y)); }
    void Aplicar(const SolverEsfera::Paso& paso) {
        Puntero(paso.puntero);
        if (paso.up) input->Push(engine::InputEvent::Pointer(false));
        if (paso.down) input->Push(engine::InputEvent::Pointer(true));
    }
    // Plays the solver until the puzzle is solved or the time runs out; the seconds it took, or -1.
    float Resolver(PuzzleRotateBall& puzzle, float limite) {
        SolverEsfera solver;
        for (int frame = 0; frame < int(limite * 60.0f); ++frame) {
            if (puzzle.exiting || !puzzle.started) return puzzle.Data()->solved ? float(frame) / 60.0f : -1.0f;
            Aplicar(solver.Siguiente(Estado(puzzle)));
            Frames(1);
        }
        return puzzle.Data()->solved ? limite : -1.0f;
    }

    static RecuerdoGravedad* Bolita(PuzzleRotateBall& puzzle, const std::string& name) {
        for (const auto& b : puzzle.Bolitas())
            if (b->gameObject().name() == name) return b.get();
        return nullptr;
    }
    static engine::RigidBody& CuerpoDe(RecuerdoGravedad& b) { return *b.gameObject().GetComponent<engine::RigidBody>(); }
    // Puts the ball on a socket at once, as a spin would have carried it there.
    void Sobre(RecuerdoGravedad& b, const ZonaGravedadRecuerdo& zona) {
        CuerpoDe(b).Teleport(zona.transform().position(), b.transform().rotation());
        Frames(2);
    }
    // Takes the ball off its socket, onto an empty place of the surface.
    void Fuera(PuzzleRotateBall& puzzle, RecuerdoGravedad& b) {
        const glm::vec3 centro = puzzle.bola->transform().position();
        glm::vec3 lejos(0.0f);
        float mejor = -1.0f;
        // The point of a small set farthest from every socket and every other ball.
        for (int i = 0; i < 64; ++i) {
            const float y = 1.0f - 2.0f * (float(i) + 0.5f) / 64.0f;
            const float r = std::sqrt(1.0f - y * y);
            const glm::vec3 d(r * std::cos(2.4f * float(i)), y, r * std::sin(2.4f * float(i)));
            float cerca = 1e9f;
            for (const auto& z : puzzle.Zonas())
                cerca = std::min(cerca, glm::distance(glm::normalize(z->transform().position() - centro), d));
            for (const auto& o : puzzle.Bolitas())
                if (o.get() != &b) cerca = std::min(cerca, glm::distance(glm::normalize(o->transform().position() - centro), d));
            if (cerca > mejor) {
                mejor = cerca;
                lejos = d;
            }
        }
        const float alcance = float(inward::assetgen::PuzzleBuilder::kSphereRadius + inward::assetgen::PuzzleBuilder::kSphereBallRadius);
        CuerpoDe(b).Teleport(centro + lejos * alcance, b.transform().rotation());
        CuerpoDe(b).setVelocity(glm::vec3(0.0f));
        Frames(2);
    }
};

}  // namespace puzzle_test
