// Buttons: placement, depth and side, the press and release tables, the release delay, notes, the
// named operations, drawing order against the character and the return to the pool.
#include <cmath>

#include "objects/BotonAnimController.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetosFixture.h"

using objetos_test::FakeEscenario;
using objetos_test::ObjetosTest;
using A = ActionData::ACTION_TYPE;
using TIPO = BotonData::TIPO;
using ROT = BotonData::ROT_POS;

namespace {

// Exercises buttons taken from the pool: a test fills a BotonData, Build binds an ObjetoBoton to
// it, and the test presses, releases or broadcasts before reading sprites, the calls and states
// the escenario recorded, or the character's permissions. The button keeps the record's address
// and writes its pressed state there, so the record must outlive the button's use of it. The loops
// that build one button per case therefore return it before the iteration's record ends. Delayed
// effects are reached by stepping time with Frames and Seconds, and calls made while building are
// cleared before the press under test is measured.
class ObjetoBotonTest : public ObjetosTest {};

// An inactive button also shows the pressed picture, so a kPulsado sprite alone does not prove
// that Pulsado() is true.
const std::string kNormal = "Escenarios/elementos/btn_n";
const std::string kPulsado = "Escenarios/elementos/btn_p";

// The sign of posX goes straight to the panel axis along the edge and is not turned with the edge.
// BOCABAJO with posX 1 lands at x = +8.3, where turning the floor spot (8.3, -10) by 180 degrees
// would give -8.3. Size is ignored: -0.01 and -5 both give -8.3, and exactly 0 gives the middle.
TEST_F(ObjetoBotonTest, PlacesByEdgeAndOnlyTheSignOfPosX) {
    struct Case {
        ROT edge;
        float posX;
        glm::vec3 expected;
    };
    // posZ 0: a = 1, R = 10, W = 8.3.
    const Case cases[] = {
        {ROT::NORMAL, 0.0f, {0.0f, -10.0f, -1.0f}},    {ROT::NORMAL, -0.01f, {-8.3f, -10.0f, -1.0f}},
        {ROT::NORMAL, -5.0f, {-8.3f, -10.0f, -1.0f}},  {ROT::NORMAL, 3.0f, {8.3f, -10.0f, -1.0f}},
        {ROT::DERECHA, -1.0f, {10.0f, -8.3f, -1.0f}},  {ROT::BOCABAJO, 1.0f, {8.3f, 10.0f, -1.0f}},
        {ROT::IZQUIERDA, 1.0f, {-10.0f, 8.3f, -1.0f}},
    };
    for (const Case& c : cases) {
        BotonData data = Record("b");
        data.posZ = 0.0f;
        data.posX = c.posX;
        data.baseRotationZ = c.edge;
        ObjetoBoton& b = Build(data);
        const glm::vec3 p = b.transform().localPosition();
        SCOPED_TRACE(testing::Message() << "edge " << int(c.edge) << " posX " << c.posX);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        EXPECT_NEAR(b.transform().localScale().x, 1.4f, 1e-5f);
        // The ROT enumerators hold their turn in degrees, so the enum value is compared with the
        // angle directly.
        EXPECT_NEAR(b.transform().localEulerAngles().z, float(int(c.edge)), 1e-3f);
        // The record is a local of this iteration and the button points to it, so the button has
        // to go back before the closing brace.
        pools->ReturnObjetoBoton(b.gameObject());
    }
}

// A floor record asks for a turn of 0, which is also what an unused object has. Only an object
// that stood on a wall before could show a leftover 90 degrees, hence the wall record first.
TEST_F(ObjetoBotonTest, ReusedObjectDoesNotKeepTheLastRotation) {
    BotonData wall = Record("wall");
    wall.baseRotationZ = ROT::DERECHA;
    ObjetoBoton& first = Build(wall);
    pools->ReturnObjetoBoton(first.gameObject());
    // Twenty objects wait in the pool; send them round so the same one comes back.
    std::vector<engine::GameObject*> others;
    for (int i = 0; i < PoolManager::POOL_SIZE; ++i) others.push_back(pools->BorrowObjetoBoton());
    for (auto* o : others) pools->ReturnObjetoBoton(*o);
    for (int i = 0; i < PoolManager::POOL_SIZE; ++i) pools->ReturnObjetoBoton(*pools->BorrowObjetoBoton());
    BotonData floor = Record("floor");
    ObjetoBoton& again = Build(floor);
    EXPECT_NEAR(again.transform().localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(ObjetoBotonTest, GlobalZFollowsThePiecewiseDepthRule) {
    struct Case {
        float posZ;
        int orden;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 1, -2.46f - 0.65f},       {1.0f, 1, -2.46f},
        {1.5f, 3, 4.0f - 2.46f + 0.45f}, {1.6f, 1, -2.46f + 0.54f},
        {2.0f, 2, 2.0f - 2.46f + 1.0f},  {9.0f, 1, -2.46f + 8.8f},
    };
    for (const Case& c : cases) {
        BotonData data = Record("b");
        data.posZ = c.posZ;
        ObjetoBoton& b = Build(data, c.orden);
        EXPECT_NEAR(b.GlobalZ(), c.expected, 1e-4f) << "posZ " << c.posZ;
        EXPECT_FLOAT_EQ(b.Z(), c.posZ);
        // The reference stays usable because the pool keeps the object. The return drops the
        // record but not orden, so the button from the orden 3 case now answers 4 - 2.46 - 0.65 =
        // 0.89.
        pools->ReturnObjetoBoton(b.gameObject());
        // Not initialised: b counts as -1 and Z as 0.
        EXPECT_NEAR(b.GlobalZ(), 2.0f * float(c.orden - 1) - 2.46f - 0.65f, 1e-4f);
        EXPECT_FLOAT_EQ(b.Z(), 0.0f);
    }
}

// The side is the panel's turn plus the edge's, brought back into 0 to 359. A panel at 90 with
// IZQUIERDA gives 90 + 270 = 360, which is 0. The 359.9 case guards the rounding: 359.9 + 90 wraps
// to 89.9, and the answer has to be 90, not a truncated 89.
TEST_F(ObjetoBotonTest, SideComesFromThePanelTurnAndTheEdge) {
    struct Case {
        float panelDegrees;  // counterclockwise, as the panel's transform holds it
        ROT edge;
        int expected;
    };
    const Case cases[] = {
        {0.0f, ROT::NORMAL, 0},     {0.0f, ROT::DERECHA, 90},   {90.0f, ROT::NORMAL, 90},   {270.0f, ROT::NORMAL, 270},
        {90.0f, ROT::IZQUIERDA, 0}, {180.0f, ROT::BOCABAJO, 0}, {359.9f, ROT::DERECHA, 90},
    };
    for (const Case& c : cases) {
        panel->transform().setLocalEulerAngles({0.0f, 0.0f, c.panelDegrees});
        BotonData data = Record("b");
        data.baseRotationZ = c.edge;
        ObjetoBoton& b = Build(data);
        EXPECT_EQ(b.Rotacion(), c.expected) << "panel " << c.panelDegrees << " edge " << int(c.edge);
        pools->ReturnObjetoBoton(b.gameObject());
    }
}

TEST_F(ObjetoBotonTest, InitShowsTheStateAndReportsIt) {
    BotonData normal = Record("normal");
    BotonData pulsado = Record("pulsado");
    pulsado.pulsado = true;
    BotonData inactivo = Record("inactivo");
    // Inactive changes the picture but not the reported state: this button shows the pressed
    // sprite while the escenario is told false.
    inactivo.inactive = true;
    EXPECT_EQ(SpriteOf(Build(normal).gameObject()), kNormal);
    EXPECT_EQ(SpriteOf(Build(pulsado).gameObject()), kPulsado);
    EXPECT_EQ(SpriteOf(Build(inactivo).gameObject()), kPulsado);
    EXPECT_EQ(escenario.states.at("normal"), false);
    EXPECT_EQ(escenario.states.at("pulsado"), true);
    EXPECT_EQ(escenario.states.at("inactivo"), false);
    // A second button is built on a record already in use, just to read its object name, which
    // comes from the record and not from the pool.
    EXPECT_EQ(Build(normal).gameObject().name(), "normal");
}

// Rows run in the order of the record, and the comparison below covers the whole list, so a
// missing, extra or reordered call fails.
TEST_F(ObjetoBotonTest, PressRunsEveryRowOfItsTable) {
    BotonData data = Record("b", TIPO::INTERRUPTOR);
    data.actions = {Action(A::TURN_ON, "luz1"),
                    Action(A::TURN_OFF, "luz2"),
                    Action(A::TRIGGER_PUERTA, "P"),
                    Action(A::CHANGE_STATE, "s"),
                    Action(A::TURN_SCENERY, "sala"),
                    Action(A::TRIGGER_TRIPLE, "t3"),
                    Action(A::TRIGGER_MUSIC, "m", "do-re"),
                    Action(A::PLAY_TRIGGER_MUSIC, "m2"),
                    Action(A::TRIGGER, "tr"),
                    Action(A::PLAY_OFF_VOICE, "7"),
                    Action(A::TURN_ARO, "aro"),
                    Action(A::PICK_FRAGMENTO_CLONES, ""),
                    Action(A::PALOBOLA_ENABLED_CLONES, ""),
                    Action(A::START_PUZZLE, "puzzle"),
                    Action(A::PICK_FRAGMENT, "")};
    ObjetoBoton& b = Build(data);
    // The two clone rows do nothing outside a loop room, so without this flag the last two
    // expected calls would be missing.
    escenario.enLoop = true;
    escenario.calls.clear();
    b.PulsaBoton(false);
    // Fifteen rows give thirteen calls, because START_PUZZLE and PICK_FRAGMENT record nothing
    // here. Rows that name a sender pass the button's own name, b, and the door and trigger rows
    // also carry a 1 for on.
    const std::vector<std::string> expected = {"SetObject(luz1,1)",
                                               "SetObject(luz2,0)",
                                               "SetTriggerPuerta(P,1,b)",
                                               "ChangeState(s)",
                                               "SetTurnTarget(sala)",
                                               "SetTriggerTriple(t3,b)",
                                               "SetTriggerMusic(m,b,do-re)",
                                               "PlayTriggerMusic(m2,b)",
                                               "SetTrigger(tr,b,1)",
                                               "PlayVoiceOff(7,b)",
                                               "SetTurnAro(aro)",
                                               "PickFragmentoClones()",
                                               "PaloBolaEnabledClones()"};
    EXPECT_EQ(escenario.calls, expected);
    EXPECT_TRUE(b.Pulsado());
    EXPECT_TRUE(escenario.states.at("b"));
    EXPECT_EQ(SpriteOf(b.gameObject()), kPulsado);
}

TEST_F(ObjetoBotonTest, LoopRoomCountsOnlyInsideALoopRoom) {
    BotonData data = Record("b", TIPO::LOSETA);
    data.actions = {Action(A::PICK_FRAGMENTO_CLONES, ""), Action(A::PALOBOLA_ENABLED_CLONES, "")};
    ObjetoBoton& b = Build(data);
    escenario.calls.clear();
    b.PulsaBoton(false);
    EXPECT_TRUE(escenario.calls.empty());
}

// Permissions are flags on the character, not calls to the escenario. The character is shared by
// all the cases, so the check after the release also proves that the next case starts with the
// four flags off.
TEST_F(ObjetoBotonTest, PermissionsAreGivenOnPressAndTakenOnRelease) {
    struct Case {
        A type;
        bool left, right, rotLeft, rotRight;
    };
    const Case cases[] = {
        {A::CAN_MOVE_SIDES, true, true, false, false},    {A::CAN_MOVE_LEFT, true, false, false, false},
        {A::CAN_MOVE_RIGHT, false, true, false, false},   {A::CAN_ROTATE_LEFT, false, false, true, false},
        {A::CAN_ROTATE_RIGHT, false, false, false, true}, {A::CAN_ROTATE_BOTH, false, false, true, true},
    };
    for (const Case& c : cases) {
        BotonData data = Record("b");
        data.actions = {Action(c.type, "")};
        ObjetoBoton& b = Build(data);
        b.PulsaBoton(false);
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(personaja->can_move_left, c.left);
        EXPECT_EQ(personaja->can_move_right, c.right);
        EXPECT_EQ(personaja->can_rotate_left, c.rotLeft);
        EXPECT_EQ(personaja->can_rotate_right, c.rotRight);
        b.DesPulsaBoton();
        EXPECT_FALSE(personaja->can_move_left || personaja->can_move_right || personaja->can_rotate_left ||
                     personaja->can_rotate_right);
        pools->ReturnObjetoBoton(b.gameObject());
    }
}

// Releasing is not the mirror image of pressing. Only some rows have a release side, and
// CHANGE_STATE runs its toggle again instead of restoring an earlier value.
TEST_F(ObjetoBotonTest, ReleaseUndoesItsRowsOnly) {
    BotonData data = Record("b");
    data.actions = {Action(A::TURN_ON, "luz"),      Action(A::TRIGGER_PUERTA, "P"),  Action(A::CHANGE_STATE, "s"),
                    Action(A::CHECK_TUTORIAL, "2"), Action(A::TURN_SCENERY, "sala"), Action(A::TURN_ARO, "aro"),
                    Action(A::TRIGGER, "tr"),       Action(A::PLAY_OFF_VOICE, "3")};
    ObjetoBoton& b = Build(data);
    b.PulsaBoton(false);
    escenario.calls.clear();
    b.DesPulsaBoton();
    // Eight rows leave five calls: TURN_ON, TRIGGER and PLAY_OFF_VOICE are silent on release. The
    // door gets a 0 instead of a 1, while scenery and aro are cleared by a call without a target.
    // Withdrawing a TRIGGER belongs to TurnOffObject, not to a plain release.
    const std::vector<std::string> expected = {"SetTriggerPuerta(P,0,b)", "ChangeState(s)", "HideTuto()",
                                               "SetTurnTarget()", "SetTurnAro()"};
    EXPECT_EQ(escenario.calls, expected);
    EXPECT_FALSE(b.Pulsado());
    EXPECT_FALSE(escenario.states.at("b"));
}

// Forcing overrides the already pressed check for LOSETA and NOTA_MUSICA only. For PULSADOR the
// first press runs the trigger and the next two are ignored, giving 1; for LOSETA the second
// forced press runs it again, giving 2, and the unforced third is dropped.
TEST_F(ObjetoBotonTest, ForcedPressRepeatsOnlyForTilesAndNotes) {
    struct Case {
        TIPO tipo;
        int expectedTriggers;
    };
    const Case cases[] = {{TIPO::PULSADOR, 1}, {TIPO::INTERRUPTOR, 1}, {TIPO::LOSETA, 2}, {TIPO::NOTA_MUSICA, 2}};
    for (const Case& c : cases) {
        BotonData data = Record("b", c.tipo);
        data.actions = {Action(A::TRIGGER, "tr")};
        ObjetoBoton& b = Build(data);
        escenario.calls.clear();
        b.PulsaBoton(true);
        b.PulsaBoton(true);
        b.PulsaBoton(false);  // unforced: already pressed
        EXPECT_EQ(int(escenario.Starting("SetTrigger(").size()), c.expectedTriggers) << "tipo " << int(c.tipo);
        pools->ReturnObjetoBoton(b.gameObject());
    }
}

TEST_F(ObjetoBotonTest, InactiveButtonIsShownPressedAndOnlyAForcedPressMovesIt) {
    BotonData data = Record("b", TIPO::LOSETA);
    data.actions = {Action(A::TRIGGER, "tr")};
    ObjetoBoton& b = Build(data);
    // The operation goes by name, so a foreign name has to leave the button untouched before its
    // own name is tried.
    b.SetObjectInactiveZ("other");
    EXPECT_FALSE(b.Inactive());
    b.SetObjectInactiveZ("b");
    EXPECT_TRUE(b.Inactive());
    EXPECT_EQ(SpriteOf(b.gameObject()), kPulsado);

    escenario.calls.clear();
    b.PulsaBoton(false);
    EXPECT_TRUE(escenario.calls.empty());
    EXPECT_FALSE(b.Pulsado());
    // Force gets past the inactive flag on the way down, but nothing below gets past it on the way
    // up: neither DesPulsaBoton nor TurnOffObject releases the button, so it stays pressed.
    b.PulsaBoton(true);
    EXPECT_TRUE(b.Pulsado());
    b.DesPulsaBoton();
    EXPECT_TRUE(b.Pulsado()) << "an inactive button is never released";
    b.TurnOffObject("b");
    EXPECT_TRUE(b.Pulsado());
}

TEST_F(ObjetoBotonTest, HiddenButtonIsNotPressedUnlessForced) {
    BotonData data = Record("b");
    ObjetoBoton& b = Build(data);
    // A hidden object stands for a button that is not active in the scene. An unforced press tests
    // that and leaves the state alone, while a forced one goes through.
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.ActivoEnEscena());
    b.PulsaBoton(false);
    EXPECT_FALSE(b.Pulsado());
    b.PulsaBoton(true);
    EXPECT_TRUE(b.Pulsado());
}

TEST_F(ObjetoBotonTest, NormalSpriteReturnsAMomentAfterTheRelease) {
    BotonData data = Record("b");
    ObjetoBoton& b = Build(data);
    b.PulsaBoton(false);
    b.DesPulsaBoton();
    // The sprite lags behind the state: Pulsado() is false as soon as the release returns, but the
    // pressed picture stays for between 0.2 and 0.3 seconds.
    Seconds(0.2f);
    EXPECT_EQ(SpriteOf(b.gameObject()), kPulsado);
    Seconds(0.1f);
    EXPECT_EQ(SpriteOf(b.gameObject()), kNormal);
}

// The release leaves a sprite change pending, and the press 0.1 seconds later has to cancel it.
// Otherwise it would fire between 0.2 and 0.3 seconds and show a pressed button as normal.
TEST_F(ObjetoBotonTest, ReleaseThenPressWithinTheDelayNeverShowsTheNormalSprite) {
    BotonData data = Record("b");
    ObjetoBoton& b = Build(data);
    b.PulsaBoton(false);
    b.DesPulsaBoton();
    Seconds(0.1f);
    b.PulsaBoton(false);
    // The sprite is read on each frame because a brief flash of the normal one could be over by
    // the time of a single check at the end.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_EQ(SpriteOf(b.gameObject()), kPulsado) << "frame " << i;
    }
}

// A light switch toggles on each press and ignores the release, so the picture follows the light
// and not the foot. The second press turns it off, and no time is stepped before the check because
// the usual release delay does not apply.
TEST_F(ObjetoBotonTest, LightSwitchReleaseShowsTheNormalSpriteAtOnce) {
    BotonData data = Record("luz", TIPO::INTERRUPTOR_LUZ);
    auto& luz = Build<ObjetoInterruptorLuz>(data);
    luz.PulsaBoton(false);
    EXPECT_EQ(SpriteOf(luz.gameObject()), kPulsado);
    luz.DesPulsaBoton();    // stepping off
    luz.PulsaBoton(false);  // stepping on again: released
    EXPECT_EQ(SpriteOf(luz.gameObject()), kNormal);
}

TEST_F(ObjetoBotonTest, ReleasingAChangeStateButtonTogglesTheTargetASecondTime) {
    BotonData switchData = Record("lampara", TIPO::INTERRUPTOR_LUZ);
    auto& lampara = Build<ObjetoInterruptorLuz>(switchData);
    BotonData data = Record("b");
    // CHANGE_STATE runs on both press and release, so the lamp is lit only while b is held: OFF to
    // ON on the press, back to OFF on the release. A lamp that was already on would go through the
    // opposite sequence.
    data.actions = {Action(A::CHANGE_STATE, "lampara")};
    ObjetoBoton& b = Build(data);

    b.PulsaBoton(false);
    EXPECT_EQ(lampara.status, ObjetoInterruptorLuz::ON);
    EXPECT_TRUE(escenario.states.at("lampara"));
    b.DesPulsaBoton();
    EXPECT_EQ(lampara.status, ObjetoInterruptorLuz::OFF);
    EXPECT_FALSE(escenario.states.at("lampara"));
}

// The target is free text from a record, so parsing must cope with anything. A plain std::stoi
// would throw on "abc" and on an empty string, and would read "1x" as 1. The loop checks that the
// press still goes through for each target.
TEST_F(ObjetoBotonTest, CheckTutorialReadsTheWholeTargetAsANumber) {
    // A tutorial number that is not one is 0: no tutorial is checked, and nothing breaks.
    for (const char* target : {"1", "abc", "1x", ""}) {
        BotonData data = Record("b");
        data.actions = {Action(A::CHECK_TUTORIAL, target)};
        ObjetoBoton& b = Build(data);
        b.PulsaBoton(false);
        EXPECT_TRUE(b.Pulsado());
        pools->ReturnObjetoBoton(b.gameObject());
    }
}

TEST_F(ObjetoBotonTest, NamedOperationsActOnlyOnTheirOwnName) {
    BotonData a = Record("a", TIPO::INTERRUPTOR);
    a.actions = {Action(A::TRIGGER, "tr")};
    BotonData other = Record("other", TIPO::INTERRUPTOR);
    ObjetoBoton& ba = Build(a);
    ObjetoBoton& bo = Build(other);

    // The broadcast reaches both buttons, and each compares the argument with its own record name.
    // That comparison is all that keeps bo still.
    stage->BroadcastMessage("TurnOnObject", "a");
    EXPECT_TRUE(ba.Pulsado());
    EXPECT_FALSE(bo.Pulsado());
    // Cleared so that only the calls of turning off are counted. The result must hold a single
    // SetTrigger with 0, although two things happen: the release and the withdrawal.
    escenario.calls.clear();
    stage->BroadcastMessage("TurnOffObject", "a");
    EXPECT_FALSE(ba.Pulsado());
    // The release, then the trigger withdrawn.
    EXPECT_EQ(escenario.Starting("SetTrigger("), std::vector<std::string>{"SetTrigger(tr,a,0)"});
    // Turning off a released button still withdraws its triggers.
    escenario.calls.clear();
    stage->BroadcastMessage("TurnOffObject", "a");
    EXPECT_EQ(escenario.Starting("SetTrigger("), std::vector<std::string>{"SetTrigger(tr,a,0)"});

    stage->BroadcastMessage("SetObjectInactiveZ", "a");
    EXPECT_TRUE(ba.Inactive());
    EXPECT_FALSE(bo.Inactive());
    // TurnOnObject respects the inactive flag, unlike PulsaBoton(true), so the two are not
    // interchangeable ways of pressing a button from code.
    stage->BroadcastMessage("TurnOnObject", "a");
    EXPECT_FALSE(ba.Pulsado()) << "an inactive button is not turned on";
}

// Follows one button pressing another: the TURN_ON row calls the escenario, which broadcasts
// TurnOnObject, and the button with the matching name presses itself. The target is built first
// because a broadcast can reach only objects that are already on the stage.
TEST_F(ObjetoBotonTest, StageTurnOnReachesTheButtonThroughTheBroadcast) {
    BotonData target = Record("target", TIPO::LOSETA);
    ObjetoBoton& t = Build(target);
    BotonData data = Record("b");
    data.actions = {Action(A::TURN_ON, "target")};
    Build(data).PulsaBoton(false);
    EXPECT_TRUE(t.Pulsado());
}

TEST_F(ObjetoBotonTest, ResetShowsTheSpriteOfTheState) {
    BotonData data = Record("b", TIPO::INTERRUPTOR);
    ObjetoBoton& b = Build(data);
    // The record is changed behind the button's back, as a reload of saved state would do. Reset
    // reads it again and sets the sprite at once, without the release delay.
    data.pulsado = true;
    b.Reset();
    EXPECT_EQ(SpriteOf(b.gameObject()), kPulsado);
    data.pulsado = false;
    b.Reset();
    EXPECT_EQ(SpriteOf(b.gameObject()), kNormal);
}

TEST_F(ObjetoBotonTest, NoteSoundsAndLightsBriefly) {
    BotonData data = Record("nota", TIPO::NOTA_MUSICA);
    // The one value "nota" selects both the sprite pair, do_off and do_on, and the clip that
    // PlayNote sounds.
    data.extraData = R"({"nota":"do"})";
    ObjetoBoton& b = Build(data);
    EXPECT_EQ(b.GetNota(), "do");
    EXPECT_EQ(SpriteOf(b.gameObject()), "Escenarios/elementos/btnotas/do_off");

    b.PlayNote(true);
    ASSERT_TRUE(b.audioSource());
    const auto shots = b.audioSource()->oneShotClips();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->name(), "do");
    // Sound starts at once but light comes later: still off at 0.05 seconds, on at 0.15 and off
    // again by 0.6. Pulsado() is true while the note is lit and false afterwards.
    Seconds(0.05f);
    EXPECT_EQ(SpriteOf(b.gameObject()), "Escenarios/elementos/btnotas/do_off");
    Seconds(0.1f);
    EXPECT_EQ(SpriteOf(b.gameObject()), "Escenarios/elementos/btnotas/do_on");
    EXPECT_TRUE(b.Pulsado());
    Seconds(0.45f);
    EXPECT_EQ(SpriteOf(b.gameObject()), "Escenarios/elementos/btnotas/do_off");
    EXPECT_FALSE(b.Pulsado());
}

TEST_F(ObjetoBotonTest, ANewNoteRestartsTheLightUp) {
    BotonData data = Record("nota", TIPO::NOTA_MUSICA);
    data.extraData = R"({"nota":"do"})";
    ObjetoBoton& b = Build(data);
    b.PlayNote(true);
    Seconds(0.3f);  // lit
    b.PlayNote(true);
    Seconds(0.25f);  // the first light would have gone out at 0.5 s
    EXPECT_EQ(SpriteOf(b.gameObject()), "Escenarios/elementos/btnotas/do_on");
    Seconds(0.35f);
    EXPECT_EQ(SpriteOf(b.gameObject()), "Escenarios/elementos/btnotas/do_off");
}

TEST_F(ObjetoBotonTest, GetNotaAnswersEmptyForBadDataAndWarnsOffOtherKinds) {
    objetos_test::LogCapture log;
    // One value for each way the data can fail: empty, not JSON, JSON but not an object, key
    // missing, and key present with a number instead of text. Each has to give an empty note
    // without throwing.
    for (const char* extra : {"", "not json", "[1,2]", R"({"other":1})", R"({"nota":5})"}) {
        BotonData data = Record("nota", TIPO::NOTA_MUSICA);
        data.extraData = extra;
        ObjetoBoton& b = Build(data);
        EXPECT_EQ(b.GetNota(), "") << extra;
        pools->ReturnObjetoBoton(b.gameObject());
    }
    EXPECT_EQ(log.Count("Llamando a GetNota"), 0);
    // On a button of another kind GetNota still reads the value and answers "re". The warning is
    // the only difference, so callers cannot use the result to tell the kinds apart.
    BotonData data = Record("b");
    data.extraData = R"({"nota":"re"})";
    EXPECT_EQ(Build(data).GetNota(), "re");
    EXPECT_EQ(log.Count("Llamando a GetNota en un boton que no es de tipo NOTA_MUSICA!"), 1);
}

TEST_F(ObjetoBotonTest, TakesANamedPositionalSourceWithItsClip) {
    BotonData data = Record("zumbador");
    data.audioClipKey = "zumbido";
    ObjetoBoton& b = Build(data);
    ASSERT_TRUE(b.audioSource());
    EXPECT_EQ(b.audioSource()->gameObject().name(), "zumbador");
    ASSERT_TRUE(b.audioSource()->clip());
    EXPECT_EQ(b.audioSource()->clip()->name(), "zumbido");
    EXPECT_TRUE(b.audioSource()->loop());
    EXPECT_TRUE(b.audioSource()->isPlaying());

    // A null audioSource() is a normal state for a button and not an error, so code that uses the
    // handle has to test it first.
    BotonData tile = Record("loseta", TIPO::LOSETA);
    EXPECT_FALSE(Build(tile).audioSource()) << "tiles are silent";
}

TEST_F(ObjetoBotonTest, PressAndReleaseSoundForButtonsButNotForTilesOrNotes) {
    struct Case {
        TIPO tipo;
        std::size_t shots;
    };
    // A PULSADOR starts two one-shots, one for the press and one for the release. The tile has no
    // source to play on, and the note sounds through PlayNote, not through PulsaBoton.
    for (const Case& c : {Case{TIPO::PULSADOR, 2}, Case{TIPO::LOSETA, 0}, Case{TIPO::NOTA_MUSICA, 0}}) {
        BotonData data = Record("b", c.tipo);
        data.audioClipKey = "zumbido";
        data.extraData = R"({"nota":"do"})";
        ObjetoBoton& b = Build(data);
        // Sources are pooled: count what this button starts.
        const std::size_t before = b.audioSource() ? b.audioSource()->oneShotsStarted() : 0;
        b.PulsaBoton(false);
        b.DesPulsaBoton();
        const std::size_t started = b.audioSource() ? b.audioSource()->oneShotsStarted() - before : 0;
        EXPECT_EQ(started, c.shots) << "tipo " << int(c.tipo);
        pools->ReturnObjetoBoton(b.gameObject());
    }
}

TEST_F(ObjetoBotonTest, SoundFollowsTheButtonUnlessPausedOrInactive) {
    BotonData data = Record("b");
    data.posX = -1.0f;
    data.audioClipKey = "zumbido";
    ObjetoBoton& b = Build(data);
    Frames(1);
    const glm::vec3 placed = b.audioSource()->transform().position();
    EXPECT_LT(placed.x, 0.0f);
    // The source is knocked far away so that a copy of the button's position shows up. While
    // paused it must stay there; one frame after the pause ends it is back where it was.
    b.audioSource()->transform().setPosition(glm::vec3(100.0f));
    escenario.paused = true;
    Frames(1);
    EXPECT_EQ(b.audioSource()->transform().position(), glm::vec3(100.0f));
    escenario.paused = false;
    Frames(1);
    EXPECT_EQ(b.audioSource()->transform().position(), placed);
}

// Height is 0.32 * 0.4 * 2 = 0.256, with the multiplier stretching y only. The offset is added
// after scaling: the centre is -3 + 0.5 = -2.5, where a scaled offset of 0.2 would give -2.8.
TEST_F(ObjetoBotonTest, HitBoxIsTheDrawnSpriteRaisedAndStretched) {
    BotonData data = Record("b");
    data.posZ = 2.0f;  // a = 0: scale 0.4, R = 3
    data.hitOffsetY = 0.5f;
    data.heightMultiplier = 2.0f;
    ObjetoBoton& b = Build(data);
    const Bounds box = b.GetBounds();
    // The sprite is 64 x 32 pixels at 100 per unit.
    EXPECT_NEAR(box.center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(box.center.y, -3.0f + 0.5f, 1e-4f);
    EXPECT_NEAR(box.center.z, 0.1f, 1e-6f);
    EXPECT_NEAR(box.size.x, 0.64f * 0.4f, 1e-4f);
    EXPECT_NEAR(box.size.y, 0.32f * 0.4f * 2.0f, 1e-4f);
}

TEST_F(ObjetoBotonTest, AWallButtonIsDrawnOverTheCharacterWhileTheFeetAreAboveItAFloorOneNever) {
    BotonData data = Record("b");
    data.baseRotationZ = ROT::DERECHA;  // on a wall: it can stand in front of her
    ObjetoBoton& b = Build(data);
    BotonData tile = Record("t", TIPO::LOSETA);
    ObjetoBoton& t = Build(tile);
    BotonData suelo = Record("s");  // on the floor she walks on
    ObjetoBoton& f = Build(suelo);
    // The feet keep their height; the panel moves the buttons below and above them.
    const float feet = personaja->GetFeetBounds().center.y;
    // Shifts the panel so that the wall button's box centre ends exactly 1 unit below the feet,
    // whatever height the character has.
    panel->transform().setLocalPosition({0.0f, feet - b.GetBounds().center.y - 1.0f, 0.0f});
    Frames(1);
    // Without this the floor button's order of 0 below could come from its height. It has to
    // depend on the edge alone.
    ASSERT_LT(f.GetBounds().center.y, feet) << "the floor button is below the feet too";
    EXPECT_EQ(b.gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(), ObjetoBoton::ORDER_OVER_CHARACTER);
    EXPECT_EQ(t.gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0);
    EXPECT_EQ(f.gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0) << "floor objects lie under her";
    // Pressing drops the button back to order 0 even though the feet are still above it.
    b.PulsaBoton(false);
    Frames(1);
    EXPECT_EQ(b.gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0);
    b.DesPulsaBoton();
    // The bounds already contain the first panel shift, so the new one is worked out from the
    // local height, which does not. The button ends 1 unit above the feet.
    panel->transform().setLocalPosition({0.0f, feet - b.transform().localPosition().y + 1.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(b.gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0);
}

TEST_F(ObjetoBotonTest, ShadowIsBorrowedPlayedAndGivenBack) {
    pools->Init();
    // Counted after Init, so the difference measures only this button's loan: one fewer while it
    // is held, and the same number again after the return.
    const int before = pools->CountSombraAnimada();
    BotonData data = Record("b");
    data.sombraAnimada = true;
    ObjetoBoton& b = Build(data);
    engine::GameObject* sombra = b.SombraAnimada();
    ASSERT_NE(sombra, nullptr);
    EXPECT_EQ(sombra->parent(), &b.gameObject());
    EXPECT_TRUE(sombra->activeInHierarchy());
    EXPECT_EQ(pools->CountSombraAnimada(), before - 1);
    EXPECT_EQ(sombra->GetComponent<engine::Animator>()->sheet(),
              sombraTemplate->GetComponent<engine::Animator>()->sheet());
    EXPECT_EQ(SpriteOf(*sombra), SpriteOf(*sombraTemplate));

    ASSERT_NE(sombra->GetComponent<BotonAnimController>(), nullptr) << "the press animation's controller";
    b.PulsaBoton(false);
    EXPECT_EQ(sombra->GetComponent<engine::Animator>()->currentState(), "anim_pulsarBoton");

    // Returning the button returns its shadow too. The shadow must leave the button's object for
    // the pool's, or it would travel with the button to its next borrower.
    pools->ReturnObjetoBoton(b.gameObject());
    EXPECT_EQ(b.SombraAnimada(), nullptr);
    EXPECT_EQ(sombra->parent(), &pools->gameObject());
    EXPECT_FALSE(sombra->activeSelf());
    EXPECT_EQ(pools->CountSombraAnimada(), before);
}

TEST_F(ObjetoBotonTest, ReturnTearsDownWhatIsPending) {
    BotonData data = Record("nota", TIPO::NOTA_MUSICA);
    data.extraData = R"({"nota":"do"})";
    data.audioClipKey = "zumbido";
    ObjetoBoton& b = Build(data);
    // Kept as a raw pointer because the return empties the button's handle. The source object
    // itself lives on, switched off, for the next borrower.
    engine::AudioSource* source = b.audioSource().get();
    ASSERT_NE(source, nullptr);
    b.PlayNote(true);
    pools->ReturnObjetoBoton(b.gameObject());
    EXPECT_FALSE(b.IsInit());
    EXPECT_FALSE(b.audioSource());
    EXPECT_FALSE(source->gameObject().activeSelf()) << "the source went back to the sound manager";
    Seconds(0.7f);
    EXPECT_FALSE(data.pulsado) << "the light-up was killed";
    // Operations on a returned button do nothing.
    b.PulsaBoton(true);
    b.TurnOnObject("nota");
    EXPECT_FALSE(data.pulsado);
}

TEST_F(ObjetoBotonTest, ReleaseDelayDiesWithTheReturn) {
    BotonData data = Record("b");
    ObjetoBoton& b = Build(data);
    b.PulsaBoton(false);
    b.DesPulsaBoton();
    pools->ReturnObjetoBoton(b.gameObject());
    BotonData other = Record("other");
    other.pulsado = true;
    // Borrowed again at once for another record: the old release must not reach it.
    engine::GameObject* again = &b.gameObject();
    // Init is called directly instead of through Build, which borrows from the pool and might hand
    // over a different object. The pressed record would show the normal sprite if the old delay
    // still ran, and 0.5 seconds is well past it.
    b.Init(other, 1);
    again->SetActive(true);
    Seconds(0.5f);
    EXPECT_EQ(SpriteOf(*again), kPulsado);
}

// A button that is already bound ignores another Init, record and orden alike. It has to go back
// to the pool before it can take a new record.
TEST_F(ObjetoBotonTest, InitTwiceKeepsTheFirstRecord) {
    BotonData first = Record("first");
    BotonData second = Record("second");
    ObjetoBoton& b = Build(first);
    b.Init(second, 3);
    EXPECT_EQ(b.Data(), &first);
    EXPECT_EQ(b.Orden(), 1);
}

}  // namespace
