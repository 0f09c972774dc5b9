// The rotate-ball puzzle on the shipped sphere: the opening with its slots, materials, sockets off and
// the 3 s reveal; placing the three balls; the spin (no torque on the press frame, the drag's
// direction); catching and losing balls and the win test; the solved sequence and its timings;
// leaving at any moment with nothing left behind; a fresh sphere every visit; the damaged sphere
// resource; the same input giving the same ball positions; and a solver that spins it to a solve.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "RotateBallFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "objects/PlanetaGravedad.h"

using puzzle_test::RotateBallFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RotateBallTest : public RotateBallFixture {};

// ---- Opening ----

struct SlotCase {
    int ballsPositioned;
    bool c1, c2, c3;
};

class RotateBallSlots : public RotateBallFixture, public testing::WithParamInterface<SlotCase> {};

TEST_P(RotateBallSlots, BallsPositionedFillTheSlotsFromTheThirdAndTheFreeOnesLookBad) {
    const SlotCase& c = GetParam();
    PuzzleData data = Esfera(c.ballsPositioned);
    puzzle_test::LogCapture log;
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    EXPECT_EQ(log.Count("INIT PUZZLE ROTATE BALL"), 1);
    EXPECT_EQ(puzzle.colocado1(), c.c1);
    EXPECT_EQ(puzzle.colocado2(), c.c2);
    EXPECT_EQ(puzzle.colocado3(), c.c3);
    ASSERT_EQ(puzzle.Bolitas().size(), 7u);
    ASSERT_EQ(puzzle.Zonas().size(), 7u);
    const bool libre[] = {!c.c1, !c.c2, !c.c3};
    for (const auto& b : puzzle.Bolitas()) {
        EXPECT_FALSE(b->colocada);
        std::string esperado = "materialBolaBien";
        for (int k = 0; k < 3; ++k)
            if (b->gameObject().name() == PuzzleRotateBall::BOLA_SLOT[k] && libre[k]) esperado = "materialBolaMal";
        EXPECT_EQ(MaterialName(b->gameObject()), esperado) << b->gameObject().name();
    }
    for (const auto& z : puzzle.Zonas()) {
        EXPECT_FALSE(z->enabled()) << "sockets are off until the game starts";
        EXPECT_TRUE(z->Libre());
    }
}

INSTANTIATE_TEST_SUITE_P(FromTheRecord, RotateBallSlots,
                         testing::Values(SlotCase{-1, false, false, false}, SlotCase{0, false, false, false},
                                         SlotCase{1, false, false, true}, SlotCase{2, false, true, true},
                                         SlotCase{3, true, true, true}));

TEST_F(RotateBallTest, TheSphereOpensTurnedAsAlwaysWithTheDoorFlashSmallInFront) {
    PuzzleData data = Esfera(0);
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    ASSERT_NE(puzzle.bola.get(), nullptr);
    EXPECT_EQ(puzzle.bola->parent(), &camaraPuzzle->gameObject());
    const glm::quat q = puzzle.bola->transform().localRotation();
    const glm::quat esperado = engine::QuatFromEuler({52.0f, 131.0f, 209.0f});
    EXPECT_GT(std::abs(glm::dot(q, esperado)), 0.99999f);
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    const glm::vec3 p = puzzle.Flashpuerta()->transform().localPosition();
    EXPECT_NEAR(p.y, -0.06f, 1e-5f);
    EXPECT_NEAR(p.z, 2.08f, 1e-5f);
    EXPECT_NEAR(puzzle.Flashpuerta()->transform().localScale().x, 0.25f, 1e-5f);
    // The three slot balls face the player, so that a dragged ball can reach them.
    for (const char* slot : PuzzleRotateBall::BOLA_SLOT) {
        RecuerdoGravedad* b = Bolita(puzzle, slot);
        ASSERT_NE(b, nullptr) << slot;
        EXPECT_LT(b->transform().position().z, puzzle.bola->transform().position().z - 1.0f) << slot;
    }
}

TEST_F(RotateBallTest, TheRevealOpensTheFarPlaneOverTwoSecondsAfterOneAndStartsTheGameAtThree) {
    PuzzleData data = Esfera(3);
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    EXPECT_EQ(sonido.calls.front(), "OnPuzzle(0)");
    EXPECT_EQ(sonido.Count("Voice(8)"), 1);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_CERRADO);
    Seconds(2.0f);  // half way through the far plane's tween, linear from 1 to 5
    EXPECT_NEAR(camera->farClipPlane(), 3.0f, 0.1f);
    EXPECT_FALSE(puzzle.started) << "the framework's 2 s is not this kind's reveal";
    Seconds(0.9f);
    EXPECT_FALSE(puzzle.started);
    Seconds(0.2f);
    EXPECT_TRUE(puzzle.started);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_ABIERTO);
    // Every slot was filled on arrival: no ball may be dragged in, the sockets are on.
    EXPECT_TRUE(interfaz.dragEnabled.empty() || !interfaz.dragEnabled.back());
    for (const auto& z : puzzle.Zonas()) EXPECT_TRUE(z->enabled());
    for (const auto& b : puzzle.Bolitas()) EXPECT_EQ(MaterialName(b->gameObject()), "materialBolaMal");
    EXPECT_EQ(difusor.cursorOn, 1);
}

TEST_F(RotateBallTest, ThreeBallsDraggedOntoTheSlotBallsStartTheGame) {
    PuzzleData data = Esfera(0);
    difusor.progreso.balls = 3;
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    EXPECT_EQ(sonido.Count("Voice(8)"), 1) << "the stock holds the three balls";
    Seconds(3.0f + 2 * kFrame);
    EXPECT_FALSE(puzzle.started);
    ASSERT_FALSE(interfaz.dragEnabled.empty());
    EXPECT_TRUE(interfaz.dragEnabled.back());

    puzzle_test::LogCapture log;
    // In slot order: bolica_6, bolica_7, bolica_4; a ball that is no slot takes nothing.
    DragOver(Bolita(puzzle, "bolica_1")->gameObject());
    EXPECT_EQ(data.ballsPositioned, 0);
    EXPECT_GE(log.Count("Hit -> bolica_1"), 1);
    const char* orden[] = {"bolica_4", "bolica_6", "bolica_7"};
    for (int i = 0; i < 3; ++i) {
        RecuerdoGravedad& b = *Bolita(puzzle, orden[i]);
        DragOver(b.gameObject());
        EXPECT_EQ(data.ballsPositioned, i + 1);
        EXPECT_EQ(difusor.progreso.balls, 2 - i);
        EXPECT_EQ(interfaz.colocadas, i + 1);
        if (i < 2) {
            EXPECT_EQ(MaterialName(b.gameObject()), "materialBolaBien");
        }
    }
    EXPECT_TRUE(puzzle.colocado1() && puzzle.colocado2() && puzzle.colocado3());
    EXPECT_TRUE(puzzle.started);
    EXPECT_FALSE(interfaz.dragEnabled.back()) << "no free slot: no more dragging";
    EXPECT_EQ(sonido.Count("OnPuzzle(4)"), 3);
    for (const auto& z : puzzle.Zonas()) EXPECT_TRUE(z->enabled());
    for (const auto& b : puzzle.Bolitas()) EXPECT_EQ(MaterialName(b->gameObject()), "materialBolaMal");
}

// ---- Spin ----

TEST_F(RotateBallTest, ThePressFrameTurnsNothingAndADragTurnsTheSphereItsWay) {
    PuzzleData data = Esfera(3);
    PuzzleRotateBall& puzzle = Jugando(data);
    engine::RigidBody& body = *puzzle.Cuerpo();
    // The pointer jumps far and is pressed there: that jump is not a drag.
    Puntero({1500.0f, 900.0f});
    Frames(1);
    Puntero({300.0f, 100.0f});
    input->Push(engine::InputEvent::Pointer(true));
    Frames(4);
    EXPECT_TRUE(puzzle._moving);
    EXPECT_LT(glm::length(body.angularVelocity()), 1e-5f);

    // Up the screen: about +x (the front goes up); then right: about -y (the front goes right).
    Puntero({300.0f, 140.0f});
    Frames(3);
    const glm::vec3 w1 = body.angularVelocity();
    EXPECT_GT(w1.x, 0.05f);
    EXPECT_NEAR(w1.y, 0.0f, 1e-4f);
    input->Push(engine::InputEvent::Pointer(false));
    Frames(60);
    EXPECT_FALSE(puzzle._moving);
    EXPECT_LT(glm::length(body.angularVelocity()), 0.1f * glm::length(w1)) << "it settles soon after the drag";
    input->Push(engine::InputEvent::Pointer(true));
    Frames(1);
    Puntero({340.0f, 140.0f});
    Frames(3);
    EXPECT_LT(body.angularVelocity().y, -0.05f);
    // A fast flick is capped, so a held ball is not flung off.
    for (int i = 0; i < 20; ++i) {
        Puntero({340.0f + 60.0f * float(i % 2), 140.0f});
        Frames(1);
    }
    EXPECT_LE(glm::length(body.angularVelocity()), body.maxAngularVelocity + 1e-4f);
}

TEST_F(RotateBallTest, BeforeTheGameStartsTheSphereDoesNotTurn) {
    PuzzleData data = Esfera(2);
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    Seconds(3.2f);
    ASSERT_FALSE(puzzle.started);
    input->Push(engine::InputEvent::Pointer(true));
    Frames(1);
    for (int i = 0; i < 30; ++i) {
        Puntero({500.0f + 10.0f * float(i), 500.0f});
        Frames(1);
    }
    EXPECT_LT(glm::length(puzzle.Cuerpo()->angularVelocity()), 1e-5f);
    // And the small balls rest where they began: none has reached a socket.
    for (const auto& b : puzzle.Bolitas()) EXPECT_FALSE(b->colocada);
}

// ---- Catching and the win ----

TEST_F(RotateBallTest, ABallShakenOutOfItsSocketIsFreeAndTheWinWaitsUntilItIsCaughtAgain) {
    PuzzleData data = Esfera(3);
    PuzzleRotateBall& puzzle = Jugando(data);
    const auto& bolas = puzzle.Bolitas();
    const auto& zonas = puzzle.Zonas();
    for (std::size_t i = 0; i + 1 < bolas.size(); ++i) Sobre(*bolas[i], *zonas[i]);
    EXPECT_EQ(puzzle.Colocadas(), 6);
    EXPECT_EQ(MaterialName(bolas[0]->gameObject()), "materialBolaBien");
    EXPECT_EQ(sonido.Count("Tiles"), 6) << "a click for every ball caught, through the puzzle's own sound";

    // The first ball leaves its socket: free, bad-looking, the socket empty.
    Fuera(puzzle, *bolas[0]);
    EXPECT_FALSE(bolas[0]->colocada);
    EXPECT_TRUE(zonas[0]->Libre());
    EXPECT_EQ(MaterialName(bolas[0]->gameObject()), "materialBolaMal");

    // The last ball is caught: six of seven, not solved.
    Sobre(*bolas[6], *zonas[6]);
    EXPECT_EQ(puzzle.Colocadas(), 6);
    Frames(10);
    EXPECT_FALSE(data.solved);
    EXPECT_TRUE(puzzle.started);

    // A held ball is not caught by a second socket; the first one back in solves it.
    Sobre(*bolas[0], *zonas[0]);
    EXPECT_TRUE(data.solved);
    EXPECT_FALSE(puzzle.started);
    EXPECT_TRUE(puzzle.exiting);
}

TEST_F(RotateBallTest, SolvedTheSphereGlowsTheBoardClosesAndTheDoorAndFlashbackFollow) {
    PuzzleData data = Esfera(3);
    PuzzleRotateBall& puzzle = Jugando(data);
    for (std::size_t i = 0; i < puzzle.Bolitas().size(); ++i) Sobre(*puzzle.Bolitas()[i], *puzzle.Zonas()[i]);
    ASSERT_TRUE(data.solved);
    EXPECT_EQ(MaterialName(*puzzle.bola), "bolaPuzzle5Bien");
    EXPECT_EQ(sonido.Count("OnPuzzle(1)"), 1);
    EXPECT_EQ(sonido.Count("OnPuzzle(2)"), 1);
    EXPECT_EQ(sonido.Count("Voice(9)"), 1);
    EXPECT_EQ(difusor.cursorOff, 1);

    Seconds(0.9f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_ABIERTO) << "the far plane waits 1 s";
    Seconds(1.1f);
    EXPECT_NEAR(camera->farClipPlane(), 25.5f, 1.5f) << "then closes linearly over 2 s";
    Seconds(0.9f);
    EXPECT_NE(puzzle.bola.get(), nullptr);
    EXPECT_EQ(interfaz.hideBolas, 0);
    Seconds(0.2f);  // 3 s: the board is gone
    EXPECT_EQ(puzzle.bola.get(), nullptr);
    EXPECT_EQ(puzzle.Flashpuerta(), nullptr);
    EXPECT_EQ(interfaz.hideBolas, 1);
    EXPECT_TRUE(difusor.setObjects.empty());
    Seconds(1.0f);  // 4 s: the door
    ASSERT_EQ(difusor.setObjects.size(), 1u);
    EXPECT_EQ(difusor.setObjects[0], std::make_pair(std::string("puerta_puzzle_esfera"), true));
    EXPECT_TRUE(interfaz.flashbacks.empty());
    Seconds(2.0f);  // 6 s: flashback 5
    ASSERT_EQ(interfaz.flashbacks, std::vector<int>{5});
    EXPECT_TRUE(difusor.exits.empty());
    interfaz.flashbackDone();
    EXPECT_EQ(difusor.exits, std::vector<bool>{false});
    Frames(1);
    EXPECT_EQ(Mundo().bodyCount(), 0u);
}

// ---- Leaving ----

struct SalidaCase {
    const char* cuando;
    int ballsPositioned;
    float tras;         // seconds after the opening
    bool arrastra;      // the pointer is in a spin drag when back is pressed
    const char* tecla;  // the back command's key, or Escape
};

class RotateBallLeaving : public RotateBallFixture, public testing::WithParamInterface<SalidaCase> {};

TEST_P(RotateBallLeaving, BackAtAnyMomentGivesControlBackWithTheBallsCountedAndNoBodyLeft) {
    const SalidaCase& c = GetParam();
    PuzzleData data = Esfera(c.ballsPositioned);
    difusor.progreso.balls = 3 - c.ballsPositioned;
    const glm::vec3 gravedad = Mundo().gravity();
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    Seconds(c.tras);
    if (c.ballsPositioned < 3 && c.tras > 3.0f) {
        DragOver(Bolita(puzzle, "bolica_7")->gameObject());
        ASSERT_EQ(data.ballsPositioned, c.ballsPositioned + 1);
    }
    if (c.arrastra) {
        input->Push(engine::InputEvent::Pointer(true));
        Frames(1);
        for (int i = 0; i < 10; ++i) {
            Puntero({800.0f + 5.0f * float(i), 500.0f});
            Frames(1);
        }
    }
    const int colocadas = data.ballsPositioned;
    const int stock = difusor.progreso.balls;
    EXPECT_GT(Mundo().bodyCount(), 0u);
    auto pulsa = [&] {
        input->Push(engine::InputEvent::Key(true, c.tecla));
        Frames(3);
        input->Push(engine::InputEvent::Key(false, c.tecla));
        Frames(1);
    };
    pulsa();
    EXPECT_TRUE(puzzle.exiting);
    pulsa();  // pressed again while leaving: nothing more
    Seconds(0.6f);
    EXPECT_EQ(difusor.exits, std::vector<bool>{true}) << c.cuando;
    EXPECT_EQ(interfaz.hideBolas, 1);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(data.ballsPositioned, colocadas) << "the placed balls stay for the next visit";
    EXPECT_EQ(difusor.progreso.balls, stock);
    EXPECT_FALSE(data.solved);
    Frames(1);
    EXPECT_EQ(Mundo().bodyCount(), 0u) << c.cuando;
    EXPECT_EQ(Mundo().colliderCount(), 0u) << c.cuando;
    EXPECT_EQ(Mundo().gravity(), gravedad) << "the world's gravity is given back";
    EXPECT_EQ(camaraPuzzle->gameObject().children().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, RotateBallLeaving,
                         testing::Values(SalidaCase{"during the reveal", 0, 1.0f, false, "Down"},
                                         SalidaCase{"waiting for balls, one placed", 1, 3.5f, false, "Down"},
                                         SalidaCase{"playing", 3, 4.0f, false, "Down"},
                                         SalidaCase{"in the middle of a spin", 3, 4.0f, true, "Down"},
                                         SalidaCase{"Escape during the reveal", 0, 1.0f, false, "Escape"},
                                         SalidaCase{"Escape in the middle of a spin", 3, 4.0f, true, "Escape"}));

TEST_F(RotateBallTest, EveryVisitStartsWithEverySmallBallFree) {
    PuzzleData data = Esfera(3);
    {
        PuzzleRotateBall& puzzle = Jugando(data);
        Sobre(*puzzle.Bolitas()[0], *puzzle.Zonas()[0]);
        Sobre(*puzzle.Bolitas()[1], *puzzle.Zonas()[1]);
        ASSERT_EQ(puzzle.Colocadas(), 2);
        HoldBack(2);
        Seconds(0.6f);
        ASSERT_EQ(difusor.exits.size(), 1u);
        Frames(1);
    }
    PuzzleRotateBall& otra = Jugando(data);
    EXPECT_EQ(otra.Colocadas(), 0);
    for (const auto& z : otra.Zonas()) EXPECT_TRUE(z->Libre());
    for (const auto& b : otra.Bolitas()) EXPECT_EQ(MaterialName(b->gameObject()), "materialBolaMal");
    EXPECT_EQ(Mundo().bodyCount(), 8u) << "one sphere and its seven balls, nothing of the last visit";
}

// ---- Bad sphere resources ----

struct BadSphereCase {
    const char* what;
    std::function<std::string()> text;  // empty: no file at all
    const char* why;
};

nlohmann::json SinHijo(const std::string& name) {
    nlohmann::json m = inward::assetgen::PuzzleBuilder::SphereModel();
    auto& children = m["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
        if ((*it)["name"] == name) {
            children.erase(it);
            break;
        }
    return m;
}

class RotateBallBadSphere : public RotateBallFixture, public testing::WithParamInterface<BadSphereCase> {};

TEST_P(RotateBallBadSphere, TheFactorySaysWhyAndOpensNothingAndAnOpenVisitCanBeLeft) {
    const BadSphereCase& c = GetParam();
    if (c.text)
        EscribirEsfera(c.text());
    else
        std::filesystem::remove(assets / "Puzzles/RotateBall/SpherePuzz.json");
    PuzzleData data = Esfera(3);
    engine::GameObject& go = engine.scene().CreateGameObject("puzzle_esfera");
    std::string why;
    EXPECT_FALSE(IniciaPuzzle(go, data, why, Servicios()));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_TRUE(go.components().empty());
    EXPECT_TRUE(sonido.calls.empty());
    engine.scene().Destroy(&go);
    Frames(1);

    // Opened all the same (not through the factory): it says so once and can be left.
    puzzle_test::LogCapture log;
    PuzzleRotateBall& puzzle = Abrir<PuzzleRotateBall>(data);
    Seconds(3.5f);
    EXPECT_EQ(log.Count("can only be left"), 1) << c.what;
    HoldBack(2);
    Seconds(0.6f);
    EXPECT_EQ(difusor.exits, std::vector<bool>{true});
    (void)puzzle;
}

INSTANTIATE_TEST_SUITE_P(
    Resources, RotateBallBadSphere,
    testing::Values(BadSphereCase{"missing", nullptr, "Puzzles/RotateBall/SpherePuzz is missing"},
                    BadSphereCase{"not JSON", [] { return std::string("{ not json"); }, "is not a model"},
                    BadSphereCase{"no bolica_7", [] { return SinHijo("bolica_7").dump(); }, "has no small ball bolica_7"},
                    BadSphereCase{"no sockets",
                                  [] {
                                      nlohmann::json m = inward::assetgen::PuzzleBuilder::SphereModel();
                                      for (auto& c : m["children"]) c.erase("tag");
                                      return m.dump();
                                  },
                                  "has no MAGNET socket"}));

// ---- Determinism and the solver ----

// A fixed pointer script from the start of the game: slow drags in four directions with rests.
std::vector<puzzle_test::SolverEsfera::Paso> Guion() {
    std::vector<puzzle_test::SolverEsfera::Paso> pasos;
    glm::vec2 p(960.0f, 540.0f);
    const glm::vec2 dirs[] = {{4.0f, 0.0f}, {0.0f, 3.0f}, {-3.0f, -2.0f}, {2.0f, 4.0f}};
    for (const glm::vec2& d : dirs) {
        pasos.push_back({p, true, false});
        for (int i = 0; i < 90; ++i) {
            p += d;
            pasos.push_back({p, false, false});
        }
        pasos.push_back({p, false, true});
        for (int i = 0; i < 40; ++i) pasos.push_back({p, false, false});
        p = {960.0f, 540.0f};
    }
    return pasos;
}

// One visit on an engine of its own, played from the game's start by a fixed script.
struct Visita : RotateBallFixture {
    void TestBody() override {}
    std::vector<float> Jugar() {
        PuzzleData data = Esfera(3);
        PuzzleRotateBall& puzzle = Jugando(data);
        for (const auto& paso : Guion()) {
            Aplicar(paso);
            Frames(1);
        }
        std::vector<float> out;
        for (const auto& b : puzzle.Bolitas()) {
            const glm::vec3 p = b->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        const glm::quat q = puzzle.bola->transform().rotation();
        out.insert(out.end(), {q.w, q.x, q.y, q.z});
        return out;
    }
};

TEST(RotateBallDeterminism, TheSameInputGivesTheSameBallPositionsEveryRun) {
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) runs.push_back(Visita().Jugar());
    ASSERT_EQ(runs[0].size(), 7u * 3u + 4u);
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0)
        << "bit for bit the same";
    // And the script did move things: the sphere turned away from where it opened.
    const glm::quat abierta = engine::QuatFromEuler(PuzzleRotateBall::ORIENTACION_INICIAL);
    const glm::quat final(runs[0][21], runs[0][22], runs[0][23], runs[0][24]);
    EXPECT_LT(std::abs(glm::dot(final, abierta)), 0.99f);
}

class RotateBallSolver : public RotateBallFixture, public testing::WithParamInterface<unsigned> {};

TEST_P(RotateBallSolver, APointerPlayerSolvesItWithinTwoMinutesFromAScrambledStart) {
    PuzzleData data = Esfera(3);
    PuzzleRotateBall& puzzle = Jugando(data);
    // The seed scrambles the start: random drags before the player begins.
    std::mt19937 rng(GetParam());
    std::uniform_real_distribution<float> paso(-6.0f, 6.0f);
    glm::vec2 p(960.0f, 540.0f), d(paso(rng), paso(rng));
    input->Push(engine::InputEvent::Pointer(true));
    Frames(1);
    for (int i = 0; i < 60; ++i) {
        p += d;
        Puntero(p);
        Frames(1);
    }
    input->Push(engine::InputEvent::Pointer(false));
    Frames(30);
    const float segundos = Resolver(puzzle, 120.0f);
    EXPECT_GT(segundos, 0.0f) << "seed " << GetParam() << ": " << puzzle.Colocadas() << " of 7 held";
    std::printf("[ solver ] seed %u solved in %.1f s of game time\n", GetParam(), double(segundos));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RotateBallSolver, testing::Range(1u, 11u));

}  // namespace
