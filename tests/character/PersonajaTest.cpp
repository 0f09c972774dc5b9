/*
 * Runs the character frame by frame on the fake stage and checks her movement, clips, sounds,
 * buttons, fades, teleports and tutorials. Most tests set permissions or push keys, tick the loop,
 * and compare her state with what the recorders received; a few call her methods directly. Speed
 * travels from her to the stage, which alone moves z along the walk, and clip events and tweens
 * end the jumps, turns and side steps. Durations are counted in frames of 1/60 s, so they carry a
 * tolerance of a frame or more.
 */
#include <algorithm>
#include <cmath>

#include "app/RotationQuarter.h"
#include "character/PersonajaFixture.h"
#include "engine/core/Transform.h"

using namespace personaja_test;

namespace {
std::string Nombre(Personaja::ANIMACIONES a) {
    return Personaja::NombreAnimacion(a);
}
}  // namespace

// ---- Walking ----

TEST_F(PersonajaTest, WalkingSetsSpeedAnimationFootstepsAndOneWalkReport) {
    struct Case {
        const char* key;
        Personaja::POSICION facing;
        float speed;
        Personaja::ANIMACIONES anim;
        int step;
    };
    const Case cases[] = {
        {"Up", Personaja::ESPALDAS, 1.1f, Personaja::ANIM_CORRER_ESPALDAS, Personaja::FORWARD},
        {"Down", Personaja::FRENTE, -1.1f, Personaja::ANIM_CORRER_FRENTE, Personaja::BACKWARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The facing must match the key and the idle clip must fit it, or the key would start a
        // turn instead of a walk.
        personaja->SetPosicion(c.facing);
        personaja->Quieto(true);
        personaja->z = 10.0f;
        // The walk is recorded in the progress only while its tutorial is the one showing.
        tutorial.current = TutorialPersonaja::TUTO_AVANZAR_RETROCEDER;
        sonido.calls.clear();

        Key(c.key, true);
        Frames(30);
        EXPECT_FLOAT_EQ(personaja->Speed(), c.speed);
        EXPECT_EQ(State(), Nombre(c.anim));
        EXPECT_EQ(personaja->CurrentAnimation(), c.anim);
        EXPECT_EQ(sonido.Count("OnWalk(1)"), 1) << "the walk is reported once, when it starts";
        EXPECT_EQ(sonido.Count("OnWalk(0)"), 0);
        // The walk starts in panel 6 and must stay in it for the counts below: forward ends near
        // 10.55, and floor((10.55 + 1.4) / 2) + 1 is still 6. The next panel starts at 10.6, so a
        // longer walk would need another id.
        const int id = escenario->GetIdEscenarioPersonaja();
        EXPECT_GE(sonido.Count("OnPaso(" + std::to_string(id) + "," + std::to_string(c.step) + ")"), 1);
        EXPECT_EQ(sonido.lastData, &escenario->fondo);
        // Roughly 29 physics-step frames at 1.1 units per second.
        EXPECT_NEAR(personaja->z, 10.0f + c.speed * 0.5f, 0.1f);
        EXPECT_GE(sonido.Count("UpdatePos(" + std::to_string(escenario->GetIdEscenarioPersonaja()) + ")"), 25)
            << "the sound manager follows the character while it moves";
        EXPECT_TRUE(progreso.tutoAndar);
        // Releasing the key and waiting half a second brings her to rest, so the next case starts
        // without a walk under way.
        Key(c.key, false);
        Frames(30);
        EXPECT_FLOAT_EQ(personaja->Speed(), 0.0f);
    }
}

// The key stays down for 20 frames and nothing starts: no speed, no run clip and no walk report.
// The permission is checked before the walk begins, not only by the stage when it moves her.
TEST_F(PersonajaTest, AWalkTheStageForbidsStandsStill) {
    escenario->canMoveForward = false;
    Key("Up", true);
    Frames(20);
    EXPECT_EQ(personaja->Speed(), 0.0f);
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_QUIETO_ESPALDAS));
    EXPECT_TRUE(sonido.Starting("OnWalk").empty());
}

// Up needs her back to the viewer, so the first thing it does here is a turn. While that runs, z
// and speed stay put; the key is still down when it ends, and the run follows without a new press.
TEST_F(PersonajaTest, ForwardWhileFacingTheViewerTurnsOnceWithoutMoving) {
    personaja->SetPosicion(Personaja::FRENTE);
    personaja->Quieto(true);
    Frames(1);
    const float z0 = personaja->z;
    Key("Up", true);
    Frames(1);
    EXPECT_EQ(personaja->Posicion(), Personaja::ESPALDAS) << "the facing changes with the first frame of the turn";
    EXPECT_TRUE(personaja->Girando());
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS));

    // Starts at 1 because the frame that began the turn has already run. The limit of 120 ends the
    // loop if the end event does not come.
    int turnFrames = 1;
    while (personaja->Girando() && turnFrames < 120) {
        Frames(1);
        ++turnFrames;
        EXPECT_EQ(personaja->z, z0);
        EXPECT_EQ(personaja->Speed(), 0.0f);
    }
    // The turn clip is 6 frames at 12 per second; its end event sits on its last frame.
    EXPECT_NEAR(turnFrames * (1.0f / 60.0f), 5.0f / 12.0f, 0.02f);
    // Watches a further half second for a second turn, in either direction, which a key that is
    // still held must not cause.
    int turnsPlayed = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        turnsPlayed += State() == Nombre(Personaja::ANIM_PARAR_ESPALDAS_GIRAR_A_FRENTE) ||
                       State() == Nombre(Personaja::ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS);
    }
    EXPECT_EQ(turnsPlayed, 0);
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_CORRER_ESPALDAS));
    EXPECT_FLOAT_EQ(personaja->Speed(), 1.1f);
    EXPECT_GT(personaja->z, z0);
}

// Covers a release in the middle of the run clip. The speed shrinks to 0.6 of itself per frame,
// 1.1 to 0.66 to 0.396, until the clip lets go; then it drops straight to zero and the idle clip
// starts.
TEST_F(PersonajaTest, ReleasingWhileTheRunClipWaitsDecaysThenStopsAtOnce) {
    Key("Up", true);
    Frames(10);
    // Release on a frame after which the run clip still waits for its footfall.
    ASSERT_GE(FramesUntil([&] { return personaja->WaitingAnimEnd(); }, 30), 0);
    Key("Up", false);
    sonido.calls.clear();
    float previous = personaja->Speed();
    int decayed = 0;
    // The loop has to see at least one decayed speed, or the release fell on a frame where the
    // clip was no longer waiting and the test proved nothing. The limit of 60 guards against a
    // decay that does not end.
    while (personaja->Speed() != 0.0f && decayed < 60) {
        Frames(1);
        if (personaja->Speed() != 0.0f) {
            EXPECT_NEAR(personaja->Speed(), previous * 0.6f, 1e-6f);
            EXPECT_EQ(sonido.Count("OnWalk(0)"), 0) << "the walk sound runs while the speed decays";
            previous = personaja->Speed();
            ++decayed;
        }
    }
    EXPECT_GE(decayed, 1);
    EXPECT_EQ(personaja->Speed(), 0.0f);
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_QUIETO_ESPALDAS));
    EXPECT_EQ(sonido.Count("OnWalk(0)"), 1);
}

// Only the change from moving to zero is reported. The first call sets a speed without a sound
// call, the second reports the stop and the third finds her already at zero.
TEST_F(PersonajaTest, SetSpeedZeroReportsTheStopOnce) {
    personaja->SetSpeed(1.1f);
    personaja->SetSpeed(0.0f);
    personaja->SetSpeed(0.0f);
    EXPECT_EQ(sonido.calls, std::vector<std::string>{"OnWalk(0)"});
}

// Without force, a request is refused if that clip already plays or if the current one must reach
// its end; force overrides both. The return value says whether the clip was started, and a refusal
// leaves the state and the current animation alone.
TEST_F(PersonajaTest, AnimationRequestsThatDoNotFitAreRefused) {
    const std::string idle = Nombre(Personaja::ANIM_QUIETO_ESPALDAS);
    ASSERT_EQ(State(), idle);
    EXPECT_FALSE(personaja->PlayAnimation(Personaja::ANIM_QUIETO_ESPALDAS, false)) << "already playing";
    EXPECT_FALSE(personaja->WaitingAnimEnd()) << "idle states never wait";
    EXPECT_TRUE(personaja->PlayAnimation(Personaja::ANIM_QUIETO_ESPALDAS, true)) << "forced: from its start";

    EXPECT_TRUE(personaja->PlayAnimation(Personaja::ANIM_PASITO_DERECHA_ESPALDAS, false));
    EXPECT_TRUE(personaja->WaitingAnimEnd());
    EXPECT_FALSE(personaja->PlayAnimation(Personaja::ANIM_CORRER_ESPALDAS, false)) << "waiting for the end";
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_PASITO_DERECHA_ESPALDAS));
    EXPECT_EQ(personaja->CurrentAnimation(), Personaja::ANIM_PASITO_DERECHA_ESPALDAS);
    EXPECT_TRUE(personaja->PlayAnimation(Personaja::ANIM_CORRER_ESPALDAS, true));
    EXPECT_EQ(personaja->CurrentAnimation(), Personaja::ANIM_CORRER_ESPALDAS);

    // A facing of NONE walks, turns and stands nowhere.
    personaja->Quieto(true);
    personaja->SetPosicion(Personaja::NONE);
    personaja->Andar(Personaja::NONE);
    personaja->Gira();
    personaja->Quieto(true);
    EXPECT_EQ(personaja->Speed(), 0.0f);
    EXPECT_FALSE(personaja->Girando());
    EXPECT_EQ(State(), idle);
}

// A speed left over while she stands fades out by the same factor as after a walk, 0.5 to 0.3 in
// one frame, but without a walk report.
TEST_F(PersonajaTest, StandingWhileTheIdleStatePlaysOnlyDecaysTheSpeed) {
    Frames(2);
    personaja->SetSpeed(0.5f);
    sonido.calls.clear();
    Frames(1);
    EXPECT_NEAR(personaja->Speed(), 0.3f, 1e-6f);
    EXPECT_TRUE(sonido.Starting("OnWalk").empty());
}

// ---- Jumps ----

TEST_F(PersonajaTest, JumpRunsItsClipEventsAndCoversAboutOneUnit) {
    // The jump is recorded, and its tutorial hidden, only if that tutorial is the one showing.
    tutorial.current = TutorialPersonaja::TUTO_SALTO;
    const float z0 = personaja->z;
    Key("Space", true);
    Frames(1);
    Key("Space", false);
    EXPECT_TRUE(personaja->Saltando());
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_SALTAR_ESPALDAS));
    EXPECT_TRUE(progreso.tutoSalto);
    EXPECT_EQ(tutorial.hides, 1);

    std::vector<float> speeds;
    // Samples the speed before it tests for the end, so the final zero is in the list too. A value
    // is stored only when it differs from the last one, which leaves one entry per phase of the
    // jump.
    const int frames = FramesUntil([&] {
        if (speeds.empty() || speeds.back() != personaja->Speed()) speeds.push_back(personaja->Speed());
        return !personaja->Saltando();
    });
    EXPECT_EQ(sonido.Starting("OnSalto"),
              (std::vector<std::string>{"OnSalto(0)", "OnSalto(1)", "OnSalto(2)", "OnSalto(3)"}));
    EXPECT_EQ(speeds, (std::vector<float>{0.0f, 1.65f, 0.15f, 0.0f})) << "before take-off, take-off, landing, end";
    // One is added for the frame that started the jump before the count began. 11/12 s is 55
    // frames.
    EXPECT_NEAR((frames + 1) / 60.0f, 11.0f / 12.0f, 0.03f);
    // 1.65 for 7 clip frames and 0.15 for 2, integrated in 0.02 s steps.
    EXPECT_NEAR(personaja->z - z0, 1.65f * 7.0f / 12.0f + 0.15f * 2.0f / 12.0f, 0.05f);
    EXPECT_FALSE(personaja->WaitingAnimEnd());
}

// Facing away needs the forward permission, facing the viewer the backward one. Each case grants
// the opposite direction, so a check of the wrong flag would let the jump through.
TEST_F(PersonajaTest, JumpTowardsAForbiddenDirectionDoesNothing) {
    struct Case {
        Personaja::POSICION facing;
        bool forward, backwards;
    };
    for (const Case& c : {Case{Personaja::ESPALDAS, false, true}, Case{Personaja::FRENTE, true, false}}) {
        personaja->SetPosicion(c.facing);
        personaja->Quieto(true);
        escenario->canMoveForward = c.forward;
        escenario->canMoveBackwards = c.backwards;
        const std::string idle = State();
        sonido.calls.clear();
        personaja->Salta();
        EXPECT_FALSE(personaja->Saltando());
        EXPECT_EQ(State(), idle);
        EXPECT_TRUE(sonido.calls.empty());
    }
}

// ---- Side steps, stage turns, turn targets ----

TEST_F(PersonajaTest, SideStepGoesOutAndBackAndClearsThePermissions) {
    struct Case {
        const char* key;
        // Both cases go out to a side and play the opposite step clip on the way back, ending at x
        // 0.
        float side;
        Personaja::ANIMACIONES out, back;
        int logs;
    };
    const Case cases[] = {
        {"Left", -3.9f, Personaja::ANIM_PASITO_IZQUIERDA_ESPALDAS, Personaja::ANIM_PASITO_DERECHA_ESPALDAS, 1},
        {"Right", 3.9f, Personaja::ANIM_PASITO_DERECHA_ESPALDAS, Personaja::ANIM_PASITO_IZQUIERDA_ESPALDAS, 0},
    };
    FakeBoton& cerca = AddBoton(3.0f, "cerca");
    // 2.5 away from her z of 2, so it is out of range and the glide must pick the other button.
    AddBoton(4.5f, "lejos");
    // Level with the feet but out of their reach in depth: the step glides to it first.
    cerca.bounds = personaja->GetFeetBounds();
    cerca.bounds.center.z += 1.0f;
    escenario->cercanos = {&cerca};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        // The permission to turn the stage is granted as well, which shows that the side step
        // comes first when both are open.
        personaja->can_move_left = personaja->can_move_right = true;
        personaja->can_rotate_left = personaja->can_rotate_right = true;
        escenario->goToZ.clear();
        sonido.calls.clear();
        cerca.presses = 0;
        progreso.tutoLados = false;

        Key(c.key, true);
        Frames(1);
        Key(c.key, false);
        EXPECT_TRUE(personaja->Auto());
        EXPECT_TRUE(personaja->ButtonsEnabled()) << "control stays on through a side step";
        EXPECT_FALSE(personaja->can_move_left || personaja->can_move_right || personaja->can_rotate_left ||
                     personaja->can_rotate_right);
        EXPECT_TRUE(progreso.tutoLados);
        EXPECT_EQ(log.Count("MueveIzquierdaYVuelve"), c.logs);
        ASSERT_EQ(escenario->goToZ.size(), 1u);
        // The glide stops 0.05 short of the button: 3.0 - 0.05. A turn of the stage stops 0.1
        // short.
        EXPECT_FLOAT_EQ(escenario->goToZ[0].z, 2.95f);
        EXPECT_FALSE(escenario->goToZ[0].force);
        EXPECT_EQ(escenario->goToZ[0].rot, RotationQuarter::ROT_NINGUNA);
        EXPECT_EQ(State(), Nombre(c.out));

        float furthest = 0.0f;
        bool sawBack = false;
        Key("Up", true);  // ignored while the step runs
        // Follows her for the whole step. The greatest distance is kept with its sign, so going
        // out to the wrong side fails too, and the speed is checked in each frame because Up is
        // held meanwhile.
        const int frames = FramesUntil([&] {
            const float x = personaja->transform().localPosition().x;
            if (std::abs(x) > std::abs(furthest)) furthest = x;
            sawBack = sawBack || State() == Nombre(c.back);
            EXPECT_EQ(personaja->Speed(), 0.0f);
            return !personaja->Auto();
        });
        Key("Up", false);
        EXPECT_NEAR(furthest, c.side, 1e-4f);
        EXPECT_TRUE(sawBack);
        EXPECT_NEAR(frames / 60.0f, 1.5f, 0.05f);
        EXPECT_FLOAT_EQ(personaja->transform().localPosition().x, 0.0f);
        // Exact equality works because the fake stage only records the glide, and a speed of zero
        // adds nothing to z.
        EXPECT_EQ(personaja->z, 2.0f) << "the step itself leaves the depth alone";
        EXPECT_GE(sonido.Count("OnPaso(2," +
                               std::to_string(c.side < 0 ? Personaja::LATERAL_LEFT : Personaja::LATERAL_RIGHT) + ")"),
                  1);
        Frames(20);
    }
}

TEST_F(PersonajaTest, SideStepGlidesOnlyToAButtonNotLevelWithTheFeet) {
    // Standing on the tile that allows the step, the glide would take the feet off its front edge and
    // the press at the end of the step would miss it: no glide, and the tile is pressed again.
    struct Case {
        const char* name;
        glm::vec3 offset;  // of the button's box from the feet box
        bool glides;
        int presses;  // at the end of the step, back in the centre
    };
    const Case cases[] = {
        {"under the feet", {0.0f, 0.0f, 0.0f}, false, 1},
        {"level, on a wall lane", {-3.9f, 0.0f, 0.0f}, false, 0},
        {"above the feet", {0.0f, 0.5f, 0.0f}, true, 0},
        {"below the feet", {0.0f, -0.5f, 0.0f}, true, 0},
    };
    FakeBoton& boton = AddBoton(2.3f);
    escenario->cercanos = {&boton};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boton.bounds = personaja->GetFeetBounds();
        // The box is 0.6 high and the feet 0.02, so they overlap in height up to an offset of
        // 0.31: 0.5 is off level. Sideways they touch up to 1.125, so the box at -3.9 is level but
        // not under her feet.
        boton.bounds.size = {1.0f, 0.6f, 0.0f};
        boton.bounds.center += c.offset;
        boton.presses = 0;
        escenario->goToZ.clear();
        personaja->can_move_left = true;
        // Called directly, without a key, so no key is down while the step runs.
        personaja->MueveIzquierdaYVuelve();
        ASSERT_EQ(escenario->goToZ.size(), c.glides ? 1u : 0u);
        if (c.glides) {
            EXPECT_FLOAT_EQ(escenario->goToZ[0].z, 2.25f);
        }
        // The press comes at the end of the step, back in the centre, so the count is read only
        // after Auto has ended.
        FramesUntil([&] { return !personaja->Auto(); });
        EXPECT_EQ(boton.presses, c.presses);
    }
}

// Neither button qualifies: one is 2.5 away, the other only 0.5 away but not initialised. The step
// must do without a glide and still finish, which a result above 0 shows, as -1 means it hit the
// frame limit.
TEST_F(PersonajaTest, SideStepWithoutANearbyButtonStillRuns) {
    AddBoton(4.5f).init = true;
    FakeBoton& sinIniciar = AddBoton(2.5f, "sin_iniciar");
    sinIniciar.init = false;
    personaja->can_move_left = true;
    personaja->MueveIzquierdaYVuelve();
    EXPECT_TRUE(escenario->goToZ.empty());
    EXPECT_GT(FramesUntil([&] { return !personaja->Auto(); }), 0);
}

// Left turns the stage to 90 degrees and right to 270, a quarter the other way. Control goes off
// for the 1.4 s of the turn, about 84 frames, and comes back through the same checks as
// EnableButtons.
TEST_F(PersonajaTest, StageQuarterTurnTakesControlTurnsAndGivesItBack) {
    struct Case {
        const char* key;
        float angle;
        const char* sound;
    };
    FakeBoton& cerca = AddBoton(2.5f);
    for (const Case& c : {Case{"Left", 90.0f, "OnGiro(1,false)"}, Case{"Right", 270.0f, "OnGiro(0,false)"}}) {
        SCOPED_TRACE(c.key);
        // Each case starts from an unturned stage, so the final angle belongs to that turn alone.
        escenario->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        personaja->can_rotate_left = personaja->can_rotate_right = true;
        // A side step would take the key first, so its permissions must be off for the turn to
        // happen.
        personaja->can_move_left = personaja->can_move_right = false;
        escenario->goToZ.clear();
        escenario->checkBotones = escenario->checkLimites = 0;
        sonido.calls.clear();
        progreso.tutoGiro = false;

        Key(c.key, true);
        Frames(1);
        Key(c.key, false);
        EXPECT_FALSE(personaja->ButtonsEnabled());
        EXPECT_TRUE(personaja->Auto());
        EXPECT_FALSE(personaja->can_rotate_left || personaja->can_rotate_right);
        EXPECT_TRUE(progreso.tutoGiro);
        EXPECT_EQ(sonido.Count(c.sound), 1);
        ASSERT_EQ(escenario->goToZ.size(), 1u);
        // 0.1 short of the button: 2.5 - 0.1 = 2.4.
        EXPECT_NEAR(escenario->goToZ[0].z, cerca.globalZ - 0.1f, 1e-5f);

        const int frames = FramesUntil([&] { return personaja->ButtonsEnabled(); });
        EXPECT_NEAR(frames / 60.0f, 1.4f, 0.05f);
        EXPECT_FALSE(personaja->Auto());
        EXPECT_NEAR(escenario->transform().localEulerAngles().z, c.angle, 0.01f);
        EXPECT_EQ(escenario->checkBotones, 1) << "getting control back runs the stage's checks";
        EXPECT_EQ(escenario->checkLimites, 1);
    }
}

// The panel target comes before the ring: with both set, only the panel turns. Left sends 0 and
// right 1 here, the reverse of the numbers OnGiro gets for a turn of the whole stage.
TEST_F(PersonajaTest, SideKeysWithoutPermissionsTurnThePanelOrTheRing) {
    struct Case {
        const char* key;
        std::string target, aro;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Left", "F12", "Aro_1", {"fondo:0:F12"}},
        {"Right", "F12", "", {"fondo:1:F12"}},
        {"Left", "", "Aro_1", {"aro:0:Aro_1"}},
        {"Right", "", "Aro_1", {"aro:1:Aro_1"}},
        {"Left", "", "", {}},
    };
    for (const Case& c : cases) {
        escenario->turnTarget = c.target;
        escenario->turnAro = c.aro;
        escenario->rotaciones.clear();
        Key(c.key, true);
        Frames(1);
        Key(c.key, false);
        // The extra frame lets the release through, so the next case's key counts as a new press.
        Frames(1);
        EXPECT_EQ(escenario->rotaciones, c.expected) << c.key << " " << c.target << " " << c.aro;
    }
}

// Blocked input must leave no trace: no speed, jump, step or sound, and the permission is still
// there afterwards, since a side step that had started would have cleared it.
TEST_F(PersonajaTest, InputIsIgnoredWhileControlIsOffOrThePauseHolds) {
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const Case cases[] = {
        {"control off", [&] { personaja->DisableButtons(); }},
        {"paused", [&] { escenario->paused = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        personaja->can_move_left = true;
        sonido.calls.clear();
        for (const char* key : {"Up", "Space", "Left"}) {
            Key(key, true);
            Frames(3);
            Key(key, false);
            Frames(1);
        }
        EXPECT_EQ(personaja->Speed(), 0.0f);
        EXPECT_FALSE(personaja->Saltando());
        EXPECT_FALSE(personaja->Auto());
        EXPECT_TRUE(personaja->can_move_left);
        EXPECT_EQ(State(), Nombre(Personaja::ANIM_QUIETO_ESPALDAS));
        EXPECT_TRUE(sonido.calls.empty());
        // Undoes both kinds of block, whichever the case used, so the next one starts with control
        // on.
        escenario->paused = false;
        personaja->EnableButtons();
    }
}

// ---- Derived values ----

TEST_F(PersonajaTest, FeetBoxSitsBelowTheDrawnSprite) {
    // The y of the centre is 0.1 above the lower end of a sprite that hangs down from zero: -5 +
    // 0.1 = -4.9, and at half scale -2.5 + 0.1 = -2.4. The object's own y does not count, as the
    // case at y 3 shows, while x and z do. The box keeps its size at any scale.
    struct Case {
        glm::vec3 position;
        float scale;
        glm::vec3 center;
    };
    // The fixture's frames are 320 px tall at 64 px per unit: 5 units.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, -4.9f, 0.0f}},
        {{-1.5f, 3.0f, 0.1f}, 1.0f, {-1.5f, -4.9f, 0.1f}},
        {{0.4f, 0.0f, 0.0f}, 0.5f, {0.4f, -2.4f, 0.0f}},
    };
    for (const Case& c : cases) {
        personaja->transform().setLocalPosition(c.position);
        personaja->transform().setLocalScale(glm::vec3(c.scale));
        const Bounds b = personaja->GetFeetBounds();
        EXPECT_NEAR(b.center.x, c.center.x, 1e-5f);
        EXPECT_NEAR(b.center.y, c.center.y, 1e-5f);
        EXPECT_NEAR(b.center.z, c.center.z, 1e-5f);
        EXPECT_FLOAT_EQ(b.size.x, 1.25f);
        EXPECT_FLOAT_EQ(b.size.y, 0.02f);
        EXPECT_FLOAT_EQ(b.size.z, 0.0f) << "a sprite has no depth";
    }
}

// The value is z + 1.4 modulo 2 with the result kept from 0 up to but not including 2. For z -2
// that is -0.6, which wraps to 1.4; a plain fmod would return -0.6. For z 317 it is 318.4, which
// leaves 0.4.
TEST_F(PersonajaTest, ZenEscenarioIsAFlooredModulo) {
    const std::pair<float, float> cases[] = {{2.0f, 1.4f},  {0.6f, 0.0f},  {-1.4f, 0.0f},
                                             {-2.0f, 1.4f}, {-3.5f, 1.9f}, {317.0f, 0.4f}};
    for (auto [z, expected] : cases) {
        personaja->z = z;
        EXPECT_NEAR(personaja->ZenEscenario(), expected, 1e-4f) << z;
        EXPECT_GE(personaja->ZenEscenario(), 0.0f);
        EXPECT_LT(personaja->ZenEscenario(), 2.0f);
    }
}

// ---- Buttons ----

TEST_F(PersonajaTest, NearestButtonSkipsUninitialisedAndOtherSides) {
    // She stands at z 2, so the distances are 1.2, 1.0, 1.0, 0.1 and 0.05 from a to e. The nearest
    // two are ruled out one by one: d is not initialised and e is on another side.
    FakeBoton& a = AddBoton(3.2f, "a");
    FakeBoton& b = AddBoton(1.0f, "b");  // equally near as c, found first
    FakeBoton& c = AddBoton(3.0f, "c");
    FakeBoton& d = AddBoton(2.1f, "d");
    FakeBoton& e = AddBoton(2.05f, "e");
    d.init = false;
    e.rotacion = 90;
    EXPECT_EQ(personaja->GetBotonCercano(true), &b);
    // With false the side is not compared, so e wins although it is turned by 90. Once switched
    // off, it is skipped as well.
    EXPECT_EQ(personaja->GetBotonCercano(false), &e);
    e.gameObject().SetActive(false);
    EXPECT_EQ(personaja->GetBotonCercano(false), &b);
    b.gameObject().SetActive(false);
    c.gameObject().SetActive(false);
    EXPECT_EQ(personaja->GetBotonCercano(true), &a);
    // The range is exclusive, so a button 2 away is out and the result is null; callers must
    // expect that.
    a.globalZ = 4.0f;  // exactly 2 away: not near
    EXPECT_EQ(personaja->GetBotonCercano(true), nullptr);
}

// Each case starts from a button that would be pressed and breaks one condition. Both boxes are
// 1.25 wide, so centres 1.25 apart share an edge, which still counts, and 1.3 apart do not.
TEST_F(PersonajaTest, ButtonsUnderTheFeetArePressedUnlessOneRuleSkipsThem) {
    const Bounds feet = personaja->GetFeetBounds();
    struct Case {
        const char* name;
        std::function<void(FakeBoton&)> set;
        int presses;
    };
    const Case cases[] = {
        {"overlapping", [](FakeBoton&) {}, 1},
        {"touching", [&](FakeBoton& b) { b.bounds.center.x = feet.center.x + 1.25f; }, 1},
        {"apart", [&](FakeBoton& b) { b.bounds.center.x = feet.center.x + 1.3f; }, 0},
        {"inactive", [](FakeBoton& b) { b.inactive = true; }, 0},
        {"not active in the scene", [](FakeBoton& b) { b.gameObject().SetActive(false); }, 0},
        {"another side", [](FakeBoton& b) { b.rotacion = 270; }, 0},
    };
    for (const Case& c : cases) {
        FakeBoton& b = AddBoton(2.0f, c.name);
        b.bounds = {feet.center, {1.25f, 0.5f, 0.0f}};
        c.set(b);
        // The list holds just this case's button, so the ones left in the scene by earlier cases
        // cannot be pressed.
        escenario->cercanos = {&b};
        personaja->CheckTriggersButtonsInPlace();
        EXPECT_EQ(b.presses, c.presses) << c.name;
    }
}

// The box lies exactly under the feet, so the running jump is the only thing that prevents the
// press.
TEST_F(PersonajaTest, NoButtonIsPressedDuringAJump) {
    FakeBoton& b = AddBoton(2.0f);
    b.bounds = personaja->GetFeetBounds();
    escenario->cercanos = {&b};
    personaja->Salta();
    ASSERT_TRUE(personaja->Saltando());
    personaja->CheckTriggersButtonsInPlace();
    EXPECT_EQ(b.presses, 0);
}

// Getting control back catches up with whatever changed while it was off: the stage checks its
// buttons and limits, the button underfoot is pressed and the sound side learns the panel. At z 5
// that panel is 4.
TEST_F(PersonajaTest, EnableButtonsRunsTheStageChecksAndReportsThePanel) {
    FakeBoton& b = AddBoton(2.0f);
    b.bounds = personaja->GetFeetBounds();
    escenario->cercanos = {&b};
    personaja->DisableButtons();
    personaja->z = 5.0f;
    escenario->checkBotones = escenario->checkLimites = 0;
    personaja->EnableButtons();
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_EQ(escenario->checkBotones, 1);
    EXPECT_EQ(escenario->checkLimites, 1);
    EXPECT_EQ(b.presses, 1);
    EXPECT_EQ(sonido.calls, std::vector<std::string>{"UpdatePos(4)"});
    EXPECT_EQ(sonido.lastData, &escenario->fondo);
}

// ---- Transparency, fades ----

TEST_F(PersonajaTest, TransparencyCountsOverlapsAndIgnoresThemWhileHidden) {
    // The stage has no sprite of its own, so there is no drawing order to compare and its overlaps
    // count.
    engine::Component& other = *escenario;
    personaja->OnTriggerEnter(other);
    personaja->OnTriggerEnter(other);
    EXPECT_EQ(personaja->Cols(), 2);
    EXPECT_TRUE(personaja->Trans());
    // 31 frames are just over half a second, enough for the fade to reach its end.
    Frames(31);
    EXPECT_NEAR(sprite->color().a, 0.8f, 1e-4f);
    personaja->OnTriggerExit(other);
    Frames(31);
    EXPECT_TRUE(personaja->Trans()) << "still behind one of them";
    EXPECT_NEAR(sprite->color().a, 0.8f, 1e-4f);
    personaja->OnTriggerExit(other);
    EXPECT_FALSE(personaja->Trans());
    Frames(31);
    EXPECT_NEAR(sprite->color().a, 1.0f, 1e-4f);
    personaja->OnTriggerExit(other);
    EXPECT_EQ(personaja->Cols(), 0) << "never below zero";

    // Overlaps that arrive while she is hidden are not counted, so an enter can be missed. The
    // stay call after Show makes up for it.
    personaja->Hide(nullptr, 0.2f);
    personaja->OnTriggerEnter(other);
    personaja->OnTriggerStay(other);
    EXPECT_EQ(personaja->Cols(), 0);
    EXPECT_FALSE(personaja->Trans());
    personaja->Show(nullptr, 0.0f);
    personaja->OnTriggerStay(other);
    EXPECT_TRUE(personaja->Trans()) << "an overlap that goes on makes the character transparent again";
}

// Only a sprite with a higher sorting order than hers counts; an equal one does not. Enter and
// exit must agree on which volumes were counted, or leaving one behind her would take away the
// count of one in front.
TEST_F(PersonajaTest, OnlyAVolumeDrawnInFrontOfHerMakesHerSeeThrough) {
    // Far panels are drawn small around the middle of the screen, where she stands: their objects'
    // volumes touch her box from behind her.
    sprite->setSortingOrder(100);
    auto volume = [&](const char* name, int order) -> engine::Component& {
        auto& r = engine.scene().CreateGameObject(name).AddComponent<engine::SpriteRenderer>();
        r.setSortingOrder(order);
        return r;
    };
    engine::Component& behind = volume("lejos", 0);
    engine::Component& level = volume("al_lado", 100);
    engine::Component& inFront = volume("delante", 110);
    for (engine::Component* c : {&behind, &level}) {
        personaja->OnTriggerEnter(*c);
        personaja->OnTriggerStay(*c);
    }
    EXPECT_FALSE(personaja->Trans()) << "nothing in front of her";
    EXPECT_EQ(personaja->Cols(), 0);
    personaja->OnTriggerEnter(inFront);
    EXPECT_TRUE(personaja->Trans());
    personaja->OnTriggerExit(behind);
    EXPECT_TRUE(personaja->Trans()) << "leaving one behind her takes nothing off the count";
    personaja->OnTriggerExit(inFront);
    EXPECT_FALSE(personaja->Trans());
    // One that passes in front while it overlaps counts from then on, until it leaves.
    sprite->setSortingOrder(100);
    // The volume was created as a SpriteRenderer above, so the downcast holds. It now passes from
    // behind her to in front without a new enter, and the stay call has to notice.
    static_cast<engine::SpriteRenderer&>(behind).setSortingOrder(110);
    personaja->OnTriggerStay(behind);
    EXPECT_TRUE(personaja->Trans());
    personaja->OnTriggerExit(behind);
    EXPECT_FALSE(personaja->Trans());
}

// Hidden changes at the call, not at the end of the fade. 0.5 s is 30 frames, so the callback is
// still missing after 29 and has come exactly once after 31.
TEST_F(PersonajaTest, HideAndShowFadeBothSpritesAndCallBack) {
    int hidden = 0, shown = 0;
    personaja->Hide([&] { ++hidden; }, 0.5f);
    EXPECT_TRUE(personaja->Hidden());
    Frames(29);
    EXPECT_EQ(hidden, 0);
    Frames(2);
    EXPECT_EQ(hidden, 1);
    EXPECT_NEAR(sprite->color().a, 0.0f, 1e-5f);
    EXPECT_NEAR(sombraSprite->color().a, 0.0f, 1e-5f);

    personaja->Show([&] { ++shown; }, 0.5f);
    EXPECT_FALSE(personaja->Hidden());
    Frames(31);
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(sprite->color().a, 1.0f, 1e-5f);
    EXPECT_NEAR(sombraSprite->color().a, 1.0f, 1e-5f);

    personaja->Hide(nullptr, 0.1f);
    Frames(10);
    personaja->Show([&] { ++shown; }, 0.0f);
    EXPECT_EQ(shown, 2) << "time 0 calls back at once";
    EXPECT_EQ(sprite->color(), glm::vec4(1.0f));
    EXPECT_EQ(sombraSprite->color(), glm::vec4(1.0f));
    // A few more frames show that no leftover fade pulls the colour away again after the immediate
    // Show.
    Frames(5);
    EXPECT_NEAR(sprite->color().a, 1.0f, 1e-5f);
}

// Two fades work on the same alpha. If the one to 0.8 kept running, it would end after the shorter
// hide and leave her visible; 40 frames outlast both.
TEST_F(PersonajaTest, HideIsNotUndoneByARunningTransparencyFade) {
    personaja->PonTrans();
    personaja->Hide(nullptr, 0.1f);
    Frames(40);
    EXPECT_NEAR(sprite->color().a, 0.0f, 1e-5f);
}

// ---- Teleports ----

TEST_F(PersonajaTest, TeleportAnimationsCallBackAtTheirEnd) {
    // She must be walking at the start, or there would be no stop to report and "OnWalk(0)" would
    // be missing from the calls below.
    Key("Up", true);
    Frames(5);
    Key("Up", false);
    personaja->DisableButtons();
    sonido.calls.clear();
    int entered = 0, left = 0;
    personaja->EntraTeletrasporte([&] { ++entered; });
    EXPECT_EQ(sonido.calls, (std::vector<std::string>{"OnTeletransporte(0)", "OnWalk(0)"}));
    EXPECT_EQ(personaja->Speed(), 0.0f);
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS));
    const int frames = FramesUntil([&] { return entered > 0; });
    EXPECT_NEAR(frames / 60.0f, 0.75f, 0.03f);
    // A further second shows that the callback is used up and does not fire again.
    Frames(60);
    EXPECT_EQ(entered, 1);

    personaja->SetPosicion(Personaja::FRENTE);
    sonido.calls.clear();
    personaja->SalTeletrasporte([&] { ++left; });
    EXPECT_TRUE(sonido.calls.empty()) << "coming out makes no sound call";
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_TELETRANSPORTE_SALIR_FRENTE));
    EXPECT_GT(FramesUntil([&] { return left > 0; }), 0);
    EXPECT_EQ(entered, 1);
}

// ---- Tutorials ----

TEST_F(PersonajaTest, EachTutorialIsOfferedUntilTheMoveIsDoneAndRecorded) {
    struct Case {
        int tuto;
        // Points into the fixture's progress, so it reads the flag as it is after the move.
        bool* flag;
        std::function<void(bool)> done;
        int delayedHideFrames;
    };
    const Case cases[] = {
        {TutorialPersonaja::TUTO_AVANZAR_RETROCEDER, &progreso.tutoAndar,
         [&](bool on) { personaja->CheckTutoAndar(on); }, 90},
        {TutorialPersonaja::TUTO_SALTO, &progreso.tutoSalto, [&](bool on) { personaja->CheckTutoSalto(on); }, 0},
        {TutorialPersonaja::TUTO_LADOS, &progreso.tutoLados, [&](bool on) { personaja->CheckTutoLados(on); }, 0},
        {TutorialPersonaja::TUTO_GIRO, &progreso.tutoGiro, [&](bool on) { personaja->CheckTutoGiros(on); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuto);
        // Assigns a new value to the same object; the character's pointer to it stays valid.
        tutorial = FakeTutorial{};
        tutorial.current = TutorialPersonaja::TUTO_RATON;
        personaja->CheckTuto(c.tuto);
        EXPECT_TRUE(tutorial.shown.empty()) << "not over another tutorial";
        tutorial.current = TutorialPersonaja::TUTO_NINGUNO;
        personaja->CheckTuto(c.tuto);
        EXPECT_EQ(tutorial.shown, std::vector<int>{c.tuto});

        c.done(false);
        // The second report must change nothing: one hide in total, and for the walk no second
        // delayed one.
        c.done(false);
        EXPECT_TRUE(*c.flag);
        if (c.delayedHideFrames) {
            EXPECT_EQ(tutorial.hides, 0);
            // 88 frames after the report the hide must still be pending, and 3 more take it past
            // the 90 of the delay.
            Frames(c.delayedHideFrames - 2);
            EXPECT_EQ(tutorial.hides, 0);
            Frames(3);
        }
        EXPECT_EQ(tutorial.hides, 1);
        personaja->CheckTuto(c.tuto);
        EXPECT_EQ(tutorial.shown.size(), 1u) << "a tutorial done is not offered again";
    }
    tutorial = FakeTutorial{};
    // With the progress blank, nothing is marked as done, so the refusal can only come from the
    // number itself.
    progreso = UserGameData{};
    for (int other : {TutorialPersonaja::TUTO_NINGUNO, TutorialPersonaja::TUTO_RATON, 42}) personaja->CheckTuto(other);
    EXPECT_TRUE(tutorial.shown.empty());
}

// The tutorials for the jump, the side step and the stage turn replace one another. The walking
// one and the mouse one are left on screen, and offering the tutorial already showing does not
// show it again.
TEST_F(PersonajaTest, AMovesTutorialOfferedOnItsTileReplacesAnotherMovesStillShown) {
    struct Case {
        int shown, offered;
        bool replaces;
    };
    using T = TutorialPersonaja;
    const Case cases[] = {
        {T::TUTO_SALTO, T::TUTO_LADOS, true},   // the jump's, walked past, gives way to the side step's
        {T::TUTO_LADOS, T::TUTO_GIRO, true},
        {T::TUTO_GIRO, T::TUTO_SALTO, true},
        {T::TUTO_LADOS, T::TUTO_LADOS, false},  // the same one is not restarted
        {T::TUTO_AVANZAR_RETROCEDER, T::TUTO_LADOS, false},
        {T::TUTO_RATON, T::TUTO_GIRO, false},   // a puzzle's stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + " then " + std::to_string(c.offered));
        progreso = UserGameData{};
        tutorial = FakeTutorial{};
        tutorial.current = c.shown;
        personaja->CheckTuto(c.offered);
        EXPECT_EQ(tutorial.shown, c.replaces ? std::vector<int>{c.offered} : std::vector<int>{});
    }
}

// No tutorial is showing here. The side step and the turn are recorded all the same and will not
// be offered later; the jump and the walk stay open. Nothing is hidden, because nothing was shown.
TEST_F(PersonajaTest, SideAndTurnTutorialsAreRecordedEvenUnseenJumpAndWalkOnlyWhileShown) {
    personaja->CheckTutoLados(false);
    personaja->CheckTutoGiros(false);
    personaja->CheckTutoSalto(false);
    personaja->CheckTutoAndar(false);
    EXPECT_TRUE(progreso.tutoLados);
    EXPECT_TRUE(progreso.tutoGiro);
    EXPECT_FALSE(progreso.tutoSalto);
    EXPECT_FALSE(progreso.tutoAndar);
    EXPECT_EQ(tutorial.hides, 0);
}

// ---- Reset ----

TEST_F(PersonajaTest, ResetStopsEverythingAndReturnsToTheStartState) {
    // Leaves as much as possible unfinished before the reset: a delayed hide, a side step 20
    // frames in, open permissions, faded sprites and a tween that has nothing to do with her.
    tutorial.current = TutorialPersonaja::TUTO_AVANZAR_RETROCEDER;
    personaja->CheckTutoAndar(false);  // dismissal pending
    personaja->SetPosicion(Personaja::FRENTE);
    personaja->Quieto(true);
    personaja->can_move_left = true;
    personaja->MueveIzquierdaYVuelve();
    Frames(20);
    personaja->can_rotate_right = personaja->can_move_right = true;
    sprite->setColor({1, 1, 1, 0.3f});
    sombraSprite->setColor({1, 1, 1, 0.0f});
    auto other = tweener.DelayedCall(5.0f, [] {});
    // Makes sure the step was really under way; from the centre, the check of x after the reset
    // would prove nothing.
    ASSERT_LT(personaja->transform().localPosition().x, 0.0f);

    personaja->Reset();
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_EQ(tweener.activeCount(), 0u) << "every tween, not only the character's";
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(sprite->color(), glm::vec4(1.0f));
    EXPECT_EQ(sombraSprite->color(), glm::vec4(1.0f));
    EXPECT_FALSE(personaja->can_move_left || personaja->can_move_right || personaja->can_rotate_left ||
                 personaja->can_rotate_right);
    EXPECT_EQ(personaja->Posicion(), Personaja::ESPALDAS);
    EXPECT_EQ(State(), Nombre(Personaja::ANIM_QUIETO_ESPALDAS));
    EXPECT_FALSE(personaja->Auto()) << "a side step cut short must not keep the input off";
    EXPECT_EQ(personaja->transform().localPosition().x, 0.0f);
    EXPECT_TRUE(personaja->CanMove());

    // The walking tutorial can be dismissed again in the new run.
    Frames(120);
    EXPECT_EQ(tutorial.hides, 0);
    personaja->CheckTutoAndar(false);
    Frames(91);
    EXPECT_EQ(tutorial.hides, 1);
}
