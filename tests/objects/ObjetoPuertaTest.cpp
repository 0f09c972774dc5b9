// Doors: the trigger rules, the motions and their sounds, the staging of a first opening, the two
// doors without a controller yet, and the puzzle markers.
#include "app/PlatformManager.h"
#include "app/RotationQuarter.h"
#include "app/UserData.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetoPuerta.h"
#include "objects/ObjetosFixture.h"

using objetos_test::ObjetosTest;
using CIERRE = PuertaData::CIERRE;

namespace {

// Drives doors in three ways: reports from named senders weighed against the record's trigger
// lists, TurnOnObject and TurnOffObject with the door's name, and Abre called directly. The door
// keeps its closed state and its first-opening mark in the record it was built from, so the record
// must outlive it. A first opening adds staging through the camera, the character's control and
// the escenario's depth moves. Those moves are only recorded, and a test finishes one by calling
// its done, so several tests depend on the exact order of calls and time steps.
class ObjetoPuertaTest : public ObjetosTest {
protected:
    // Hides the Record of the base fixture, so a button record has to be asked for as
    // ObjetosTest::Record. With posZ 1 and the default orden of 2 the door stands at depth 1 + 2 *
    // 2 - 3 = 2, level with the character.
    static PuertaData Record(const std::string& name, CIERRE cierre = CIERRE::ARRIBA) {
        PuertaData d;
        d.name = name;
        d.cierre = cierre;
        d.spriteNormal = "puerta";
        d.spriteNormalDos = "puerta_dos";
        d.audioClipKey = "zumbido";
        d.posZ = 1.0f;
        d.cerrada = true;
        d.abriertaPrimeraVez = true;  // most tests leave the first-opening staging out
        return d;
    }
    ObjetoPuerta& Door(PuertaData& data, int orden = 2) {
        auto& go = engine.scene().CreateGameObject("puerta_" + data.name, panel);
        auto& door = go.AddComponent<ObjetoPuerta>();
        // The services have to be in place before Init, which already reads the saved states and
        // takes a sound source. The record is passed as a mutable reference because the door
        // writes to it.
        door.servicios = Servicios();
        door.Init(data, orden);
        return door;
    }
    void Report(ObjetoPuerta& door, const std::string& sender, bool status, const std::string& target = "") {
        // An empty target stands for the door's own name, so this helper cannot send a report that
        // is really addressed to an empty name.
        door.TriggerPuerta({sender, target.empty() ? door.Data()->name : target, status});
    }
    static std::size_t Shots(ObjetoPuerta& door) {
        return door.audioSource() ? door.audioSource()->oneShotsStarted() : 0;
    }
};

// The door is open when each sender in triggerOn has reported true and none in triggerOff
// currently reports true. Silence counts differently in the two lists: a silent B keeps the door
// shut, a silent C does not. Each report replaces that sender's last one and the rule is applied
// again, so C going on closes an open door and C going off reopens it.
TEST_F(ObjetoPuertaTest, OpensWhenTheOnSendersAreOnAndNoOffSenderIs) {
    PuertaData data = Record("P");
    data.triggerOn = {"A", "B"};
    data.triggerOff = {"C"};
    ObjetoPuerta& door = Door(data);
    EXPECT_TRUE(door.Cerrada());
    Report(door, "A", true);
    EXPECT_TRUE(door.Cerrada()) << "B has not reported";
    Report(door, "B", true);
    EXPECT_FALSE(door.Cerrada()) << "C never reported: it does not hold the door";
    Report(door, "C", true);
    EXPECT_TRUE(door.Cerrada());
    Report(door, "C", false);
    EXPECT_FALSE(door.Cerrada());
    Report(door, "A", false);
    EXPECT_TRUE(door.Cerrada());
    EXPECT_EQ(door.GetTriggers(), (std::map<std::string, bool>{{"A", false}, {"B", true}, {"C", false}}));
    EXPECT_TRUE(data.cerrada) << "the state is the record's";
}

TEST_F(ObjetoPuertaTest, ReportsForAnotherDoorAndDoorsWithoutTriggersChangeNothing) {
    PuertaData data = Record("P");
    data.triggerOn = {"A"};
    ObjetoPuerta& door = Door(data);
    Report(door, "A", true, "Q");
    EXPECT_TRUE(door.Cerrada());
    // A report for another door is not even stored, so it cannot count later.
    EXPECT_TRUE(door.GetTriggers().empty());

    // With no triggers at all, "each on sender is on" would hold trivially and the first report
    // would open the door. Reports are therefore ignored for such a door.
    PuertaData none = Record("N");
    ObjetoPuerta& plain = Door(none);
    Report(plain, "A", true);
    EXPECT_TRUE(plain.Cerrada());
    plain.TurnOnObject("N");
    EXPECT_FALSE(plain.Cerrada()) << "only its name opens it";
}

TEST_F(ObjetoPuertaTest, UnchangedOutcomeReplaysNeitherMotionNorSound) {
    PuertaData data = Record("P");
    data.triggerOn = {"A"};
    ObjetoPuerta& door = Door(data);
    Report(door, "A", true);
    // Lets the opening finish, so that Animando() turning true again could only come from a
    // replay.
    Seconds(2.0f);
    const std::size_t shots = Shots(door);
    EXPECT_EQ(shots, 1u);
    ASSERT_FALSE(door.Animando());
    Report(door, "A", true);
    // B is in neither list. Its report leaves the outcome as it was, and an unchanged outcome must
    // not restart anything.
    Report(door, "B", false);
    EXPECT_FALSE(door.Animando());
    EXPECT_EQ(Shots(door), shots);
    EXPECT_NEAR(door.transform().localPosition().y, ObjetoPuerta::Y_MAX_CIERRE_ARRIBA, 1e-4f);
}

TEST_F(ObjetoPuertaTest, SavedStatesOpenTheDoorSilentlyWhenItIsBuilt) {
    // Set before the door is built, because Init is what reads it. A and B are on, so the record's
    // closed state is overturned without sound or staging. X is in neither list and is not taken
    // over, and C has no saved state, so neither appears in the triggers.
    escenario.states = {{"A", true}, {"B", true}, {"X", true}};
    PuertaData data = Record("P");
    data.triggerOn = {"A", "B"};
    data.triggerOff = {"C"};
    ObjetoPuerta& door = Door(data);
    EXPECT_FALSE(door.Cerrada());
    EXPECT_EQ(Shots(door), 0u);
    EXPECT_EQ(door.GetTriggers(), (std::map<std::string, bool>{{"A", true}, {"B", true}}));
    EXPECT_TRUE(escenario.goTos.empty());
}

TEST_F(ObjetoPuertaTest, UpDoorSlidesUpAndBouncesDownFromWhereItStands) {
    PuertaData data = Record("P");
    ObjetoPuerta& door = Door(data);
    EXPECT_NEAR(door.transform().localPosition().y, -0.2f, 1e-5f);
    EXPECT_EQ(SpriteOf(door.gameObject()), "Escenarios/elementos/puerta");
    door.TurnOnObject("P");
    EXPECT_FALSE(data.cerrada);
    EXPECT_TRUE(door.Animando());
    Seconds(0.75f);
    const float midway = door.transform().localPosition().y;
    EXPECT_GT(midway, -0.2f);
    EXPECT_LT(midway, 5.2f);
    // Closing in the middle of the opening has to replace that motion and start from the current
    // height. A close that started from the open height of 5.2 would make the door jump up first,
    // which the check one frame later catches.
    door.TurnOffObject("P");
    EXPECT_TRUE(data.cerrada);
    Frames(1);
    EXPECT_LE(door.transform().localPosition().y, midway + 1e-4f) << "the close starts where the open stopped";
    Seconds(1.0f);
    EXPECT_NEAR(door.transform().localPosition().y, -0.2f, 1e-4f);
    EXPECT_FALSE(door.Animando());
    door.TurnOnObject("P");
    Seconds(1.6f);
    EXPECT_NEAR(door.transform().localPosition().y, 5.2f, 1e-4f);
}

TEST_F(ObjetoPuertaTest, SecondTurnOnWhileOpeningDoesNothing) {
    PuertaData data = Record("P");
    ObjetoPuerta& door = Door(data);
    door.TurnOnObject("P");
    Seconds(0.5f);
    const float y = door.transform().localPosition().y;
    door.TurnOnObject("P");
    EXPECT_EQ(Shots(door), 1u);
    // One frame is enough to show a restarted motion, which would drop the door back below the
    // height just read.
    Frames(1);
    EXPECT_GE(door.transform().localPosition().y, y);
}

// The two leaves mirror each other in x, from 2.2 when closed to 8 when open, in local units under
// a door scaled by 1.1. The right one takes spriteNormal and the left one spriteNormalDos.
TEST_F(ObjetoPuertaTest, LeavesSlideApartAndTogether) {
    PuertaData data = Record("P", CIERRE::LADOS);
    ObjetoPuerta& door = Door(data);
    ASSERT_NE(door.PuertaDer(), nullptr);
    ASSERT_NE(door.PuertaIzq(), nullptr);
    EXPECT_NEAR(door.transform().localScale().x, 1.1f, 1e-6f);
    EXPECT_EQ(door.PuertaDer()->transform().localPosition(), glm::vec3(2.2f, 0.2f, 0.0f));
    EXPECT_EQ(door.PuertaIzq()->transform().localPosition(), glm::vec3(-2.2f, 0.2f, 0.0f));
    EXPECT_EQ(SpriteOf(*door.PuertaDer()), "Escenarios/elementos/puerta");
    EXPECT_EQ(SpriteOf(*door.PuertaIzq()), "Escenarios/elementos/puerta_dos");
    door.TurnOnObject("P");
    Seconds(1.1f);
    EXPECT_NEAR(door.PuertaDer()->transform().localPosition().x, 8.0f, 1e-4f);
    EXPECT_NEAR(door.PuertaIzq()->transform().localPosition().x, -8.0f, 1e-4f);
    EXPECT_FALSE(door.Animando());
    door.TurnOffObject("P");
    Seconds(0.8f);
    EXPECT_NEAR(door.PuertaDer()->transform().localPosition().x, 2.2f, 1e-4f);
    EXPECT_NEAR(door.PuertaIzq()->transform().localPosition().x, -2.2f, 1e-4f);

    // A record that is already open puts the leaves at 8 and -8 while building, with no motion to
    // wait for.
    PuertaData open = Record("PUERTA_PUZZLE_PULPO", CIERRE::LADOS);
    open.cerrada = false;
    ObjetoPuerta& opened = Door(open);
    EXPECT_EQ(opened.PuertaDer()->transform().localPosition(), glm::vec3(8.0f, 0.0f, 0.0f));
    EXPECT_EQ(opened.PuertaIzq()->transform().localPosition(), glm::vec3(-8.0f, 0.0f, 0.0f));
}

TEST_F(ObjetoPuertaTest, ScaleDoorGrowsAwayAndTurns) {
    PuertaData data = Record("P", CIERRE::ESCALA);
    ObjetoPuerta& door = Door(data);
    auto* renderer = door.gameObject().GetComponent<engine::SpriteRenderer>();
    const float before = door.transform().localEulerAngles().z;
    Frames(10);
    // The door turns by one degree per frame towards smaller angles. The difference is normalised
    // because the angle can pass below 0 and come back near 360.
    EXPECT_NEAR(engine::NormalizeAngle(before - door.transform().localEulerAngles().z), 10.0f, 1e-2f);
    escenario.paused = true;
    const float paused = door.transform().localEulerAngles().z;
    Frames(5);
    EXPECT_NEAR(door.transform().localEulerAngles().z, paused, 1e-4f);
    escenario.paused = false;

    door.TurnOnObject("P");
    Seconds(1.6f);
    EXPECT_NEAR(door.transform().localScale().x, 20.0f, 1e-3f);
    EXPECT_FALSE(renderer->enabled());
    door.TurnOffObject("P");
    // The renderer comes back as soon as the closing starts; if it waited for the end, the door
    // would shrink from 20 to 1 unseen.
    EXPECT_TRUE(renderer->enabled());
    Seconds(0.8f);
    EXPECT_NEAR(door.transform().localScale().x, 1.0f, 1e-3f);

    PuertaData open = Record("Q", CIERRE::ESCALA);
    open.cerrada = false;
    ObjetoPuerta& opened = Door(open);
    // A door built open stands at scale 30, while one that opens by motion stops at 20. The
    // renderer is off in both cases, so the difference cannot be seen, but code that compares
    // scales has to allow for both.
    EXPECT_NEAR(opened.transform().localScale().x, 30.0f, 1e-4f);
    EXPECT_FALSE(opened.gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
}

TEST_F(ObjetoPuertaTest, KindsWithoutMotionOnlyChangeTheirState) {
    for (CIERRE kind : {CIERRE::ABAJO, CIERRE::DERECHA, CIERRE::IZQUIERDA}) {
        PuertaData data = Record("P", kind);
        ObjetoPuerta& door = Door(data);
        const glm::vec3 p = door.transform().localPosition();
        door.TurnOnObject("P");
        EXPECT_FALSE(door.Cerrada());
        EXPECT_FALSE(door.Animando());
        Seconds(1.0f);
        EXPECT_EQ(door.transform().localPosition(), p);
        // The record ends with this iteration and the door points to it, so the door is removed at
        // once and not at the next frame.
        engine.scene().DestroyImmediate(&door.gameObject());
    }
}

TEST_F(ObjetoPuertaTest, RecordPlacementAndTheFaceDoorDepth) {
    PuertaData data = Record("P");
    data.lposvector = {1.0f, 2.0f, 3.0f};
    data.lscalvector = {2.0f, 2.0f, 2.0f};
    ObjetoPuerta& door = Door(data);
    EXPECT_EQ(door.transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(door.transform().localScale(), glm::vec3(2.0f));

    // A zero vector in the record means "not given". Position falls back to (0, -0.2, posZ) and
    // scale to 1; a scale of zero taken literally would make the door vanish.
    PuertaData zero = Record("Z");
    zero.lscalvector = {0.0f, 0.0f, 0.0f};
    ObjetoPuerta& plain = Door(zero);
    EXPECT_EQ(plain.transform().localPosition(), glm::vec3(0.0f, -0.2f, 1.0f));
    EXPECT_EQ(plain.transform().localScale(), glm::vec3(1.0f));

    // The face door ignores the depth in its position vector: the record says 5 but z stays 1.
    // Being built open, it stands at y = 8.2 from the start.
    PuertaData pulpo = Record(ObjetoPuerta::NOMBRE_PUERTA_PULPO);
    pulpo.lposvector = {0.0f, 0.0f, 5.0f};
    pulpo.cerrada = false;
    ObjetoPuerta& face = Door(pulpo);
    EXPECT_EQ(face.transform().localPosition(), glm::vec3(0.0f, 8.2f, 1.0f));
    EXPECT_FLOAT_EQ(face.GlobalZ(), 1.0f + 2.0f - 1.5f);
}

// The face door and the triangle door wait for controllers of their own; until then reports
// leave them as saved and only their names open them.
TEST_F(ObjetoPuertaTest, RotationPuzzleMarkersShowEachHalf) {
    // Only solved1 is set, so one building shows both pictures: the first marker on, the second
    // off.
    PuzzleData puzzle;
    puzzle.id = "rot1";
    puzzle.type = PuzzleData::TYPE::ROTATION;
    puzzle.solved1 = true;
    puzzle.pos1On = "marca1_on";
    puzzle.pos1Off = "marca1_off";
    puzzle.pos2On = "marca2_on";
    puzzle.pos2Off = "marca2_off";
    escenario.puzzles = {puzzle};
    PuertaData data = Record("P", CIERRE::LADOS);
    data.puzzleAsociado = "rot1";
    ObjetoPuerta& door = Door(data);
    ASSERT_NE(door.Puzz1(), nullptr);
    ASSERT_NE(door.Puzz2(), nullptr);
    // Each marker hangs from its own leaf, so it slides along with it and needs no motion of its
    // own.
    EXPECT_EQ(door.Puzz1()->parent(), door.PuertaDer());
    EXPECT_EQ(door.Puzz2()->parent(), door.PuertaIzq());
    EXPECT_EQ(door.Puzz1()->transform().localPosition(), glm::vec3(0.75f, 0.0f, 0.0f));
    EXPECT_EQ(SpriteOf(*door.Puzz1()), "Escenarios/elementos/marca1_on");
    EXPECT_EQ(SpriteOf(*door.Puzz2()), "Escenarios/elementos/marca2_off");

    // Broadcasts reach doors by puzzle id, not by door name. A foreign id must leave the marker as
    // it is.
    stage->BroadcastMessage("Puzzle2On", "other");
    EXPECT_EQ(SpriteOf(*door.Puzz2()), "Escenarios/elementos/marca2_off");
    stage->BroadcastMessage("Puzzle2On", "rot1");
    EXPECT_EQ(SpriteOf(*door.Puzz2()), "Escenarios/elementos/marca2_on");

    // Opening hides the markers and closing brings them back, so they are switched off and not
    // destroyed.
    door.TurnOnObject("P");
    EXPECT_FALSE(door.Puzz1()->activeSelf());
    EXPECT_FALSE(door.Puzz2()->activeSelf());
    door.TurnOffObject("P");
    EXPECT_TRUE(door.Puzz1()->activeSelf());

    // Same puzzle with another type: a LIGHTS_OUT puzzle gives the door no markers, so Puzz1() can
    // be null even when puzzleAsociado finds its puzzle.
    PuzzleData other = puzzle;
    other.id = "lo";
    other.type = PuzzleData::TYPE::LIGHTS_OUT;
    escenario.puzzles.push_back(other);
    PuertaData lights = Record("L", CIERRE::LADOS);
    lights.puzzleAsociado = "lo";
    EXPECT_EQ(Door(lights).Puzz1(), nullptr);
}

TEST_F(ObjetoPuertaTest, SoundLoopsWhileClosedAndGoesBackWithTheDoor) {
    PuertaData data = Record("P");
    ObjetoPuerta& door = Door(data);
    // Held as a raw pointer because the door is destroyed below. The source's object outlives the
    // door and is only switched off.
    engine::AudioSource* source = door.audioSource().get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject().name(), "P");
    EXPECT_TRUE(source->isPlaying());
    PuertaData open = Record("Q");
    open.cerrada = false;
    EXPECT_FALSE(Door(open).audioSource()->isPlaying());
    engine.scene().Destroy(&door.gameObject());
    // Destroy takes effect as the frame runs, so the source is checked only after one.
    Frames(1);
    EXPECT_FALSE(source->gameObject().activeSelf());
}

TEST_F(ObjetoPuertaTest, FirstOpeningOfAFarDoorGlidesThereAndBack) {
    // zz = posZ + 2 * orden - 3 = 6; the character stands at 2.
    PuertaData data = Record("P");
    // Turns the staging on, which Record leaves out by default.
    data.abriertaPrimeraVez = false;
    BotonData luzData = ObjetosTest::Record("luz", BotonData::TIPO::INTERRUPTOR_LUZ);
    auto& luz = Build<ObjetoInterruptorLuz>(luzData);
    // The switch sits under the character's feet.
    panel->transform().setLocalPosition({0.0f, personaja->GetFeetBounds().center.y - luz.GetBounds().center.y, 0.0f});
    // Feet and buttons meet in depth where the stage puts the character.
    personaja->transform().setLocalPosition({0.0f, 0.0f, 0.1f});
    escenario.cercanos = {&luz};
    ObjetoPuerta& door = Door(data, 4);
    personaja->EnableButtons();
    int completed = 0;
    door.Abre(false, [&completed] { ++completed; });
    // The mark is set as the opening starts and not when the staging ends, so an interrupted
    // staging is not played again.
    EXPECT_TRUE(data.abriertaPrimeraVez);
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_TRUE(personaja->Hidden());
    Seconds(0.6f);
    ASSERT_EQ(escenario.goTos.size(), 1u);
    EXPECT_FLOAT_EQ(escenario.goTos[0].z, 6.0f);
    EXPECT_FALSE(escenario.goTos[0].force);
    EXPECT_EQ(escenario.goTos[0].rot, RotationQuarter::ROT_NINGUNA);
    EXPECT_FALSE(camara->zoomEnabled);
    // The escenario only records the move, so the test plays the arrival itself. The wait of 1.5
    // seconds at the door starts here, not at the moment the move was asked for.
    escenario.goTos[0].done();
    Seconds(1.4f);
    EXPECT_EQ(escenario.goTos.size(), 1u) << "it waits 1.5 s at the door";
    Seconds(0.2f);
    ASSERT_EQ(escenario.goTos.size(), 2u);
    EXPECT_FLOAT_EQ(escenario.goTos[1].z, 2.0f);
    escenario.goTos[1].done();
    // The character is put back on top of the switch. Marking her as already inside keeps the
    // arrival from counting as a new step, which would toggle the light.
    EXPECT_TRUE(luz.dentro) << "the switch under the feet is not pressed again on arrival";
    EXPECT_FALSE(personaja->Hidden());
    EXPECT_EQ(completed, 0);
    // Arriving shows the character again, but control, zoom and the completion callback follow a
    // moment later, so a caller must not take the arrival for the end.
    Seconds(0.6f);
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_TRUE(camara->zoomEnabled);
    EXPECT_EQ(completed, 1);
}

TEST_F(ObjetoPuertaTest, FirstOpeningOfANearDoorShakesAndZoomsTheCamera) {
    PuertaData data = Record("P");
    data.abriertaPrimeraVez = false;
    ObjetoPuerta& door = Door(data, 2);  // zz = 2, where the character stands
    engine::Camera* camera = camara->camara();
    const glm::vec3 home = camera->transform().localPosition();
    personaja->EnableButtons();
    door.TurnOnObject("P");
    EXPECT_TRUE(escenario.goTos.empty());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_FALSE(camara->zoomEnabled);
    Seconds(0.5f);
    EXPECT_NE(camera->transform().localPosition(), home) << "shaking";
    // 1.45 seconds in, the view has closed from size 5 to about 2.5. Control returns by 1.55,
    // while the camera needs until about 4 seconds to widen again.
    Seconds(0.95f);
    EXPECT_NEAR(camera->orthographicSize(), 2.5f, 0.05f);
    EXPECT_FALSE(personaja->ButtonsEnabled());
    Seconds(0.1f);
    EXPECT_TRUE(personaja->ButtonsEnabled()) << "control comes back once zoomed in";
    Seconds(2.6f);
    EXPECT_NEAR(camera->orthographicSize(), 5.0f, 1e-3f);
    EXPECT_EQ(camera->transform().localPosition(), home);
    EXPECT_TRUE(camara->zoomEnabled);

    // A second opening is not staged.
    door.TurnOffObject("P");
    door.TurnOnObject("P");
    EXPECT_TRUE(camara->zoomEnabled);
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

TEST_F(ObjetoPuertaTest, TheFirstOpeningsOfTheTwoNamedDoorsReachThePlatformsAchievements) {
    struct Case {
        const char* name;
        bool first;  // opened for the first time, not rebuilt open
        std::vector<int> unlocked;
    };
    const Case cases[] = {
        {"PUERTA_7", true, {0}},
        {"Puerta_Ojo", true, {1}},
        {"PUERTA_7", false, {}},
        {"puerta_lados_10", true, {}},
    };
    // The service is static and its lambda refers to this local vector, so ResetForTests has to
    // run before the test ends, or later unlocks would write to a dead vector.
    std::vector<int> unlocked;
    PlatformManager::unlockService = [&unlocked](int n) { unlocked.push_back(n); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.first ? " first" : " again"));
        unlocked.clear();
        PuertaData data = Record(c.name);
        data.abriertaPrimeraVez = !c.first;
        ObjetoPuerta& door = Door(data);
        personaja->EnableButtons();
        door.Abre(false, {});
        // Long enough for the whole near staging, which takes about 4 seconds, so a late unlock
        // would be counted too.
        Seconds(5.0f);
        EXPECT_EQ(unlocked, c.unlocked);
        engine.scene().Destroy(&door.gameObject());
        // The record is a local of the loop, and these frames let the destroyed door go before it
        // does.
        Seconds(0.1f);
    }
    PlatformManager::ResetForTests();
}

TEST_F(ObjetoPuertaTest, ANearOpeningThatAnOpenerGoesOnFromLeavesItTheControl) {
    // The face door's controller goes on after the staging: the control stays off until it gives it back.
    PuertaData data = Record("P");
    data.abriertaPrimeraVez = false;
    ObjetoPuerta& door = Door(data, 2);
    personaja->EnableButtons();
    int completed = 0;
    // Passing a completion callback changes who gives the control back. Through TurnOnObject the
    // character regains it once zoomed in, at about 1.5 seconds. Here it stays off even after the
    // callback, which comes between 3.9 and 4.1 seconds.
    door.Abre(false, [&completed] { ++completed; });
    for (int i = 0; i < 39; ++i) {
        Seconds(0.1f);
        ASSERT_FALSE(personaja->ButtonsEnabled()) << "at " << (i + 1) * 0.1f << " s";
    }
    EXPECT_EQ(completed, 0);
    Seconds(0.2f);
    EXPECT_EQ(completed, 1) << "the opener is called when the zoom is back";
    EXPECT_TRUE(camara->zoomEnabled);
    EXPECT_FALSE(personaja->ButtonsEnabled()) << "the opener gives the control back itself";
}

TEST_F(ObjetoPuertaTest, NearDoorKeepsControlOffWhileAPuzzleIsOpen) {
    PuertaData data = Record("P");
    data.abriertaPrimeraVez = false;
    ObjetoPuerta& door = Door(data, 2);
    escenario.inPuzzle = true;
    personaja->EnableButtons();
    door.TurnOnObject("P");
    // Past the 1.55 seconds by which control would normally be back, so the open puzzle is what
    // keeps it off.
    Seconds(1.6f);
    EXPECT_FALSE(personaja->ButtonsEnabled());
}

// With orden 4 this door would normally get the glide. During a depth move that is skipped:
// control and visibility are left alone, there is no zoom, and only a shake comes, somewhere
// between 0.6 and 1 second.
TEST_F(ObjetoPuertaTest, FirstOpeningDuringADepthMoveOnlyShakesLater) {
    PuertaData data = Record("P");
    data.abriertaPrimeraVez = false;
    ObjetoPuerta& door = Door(data, 4);
    escenario.teletransporting = true;
    engine::Camera* camera = camara->camara();
    const glm::vec3 home = camera->transform().localPosition();
    personaja->EnableButtons();
    door.TurnOnObject("P");
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_FALSE(personaja->Hidden());
    Seconds(0.6f);
    EXPECT_EQ(camera->transform().localPosition(), home);
    Seconds(0.4f);
    EXPECT_NE(camera->transform().localPosition(), home);
    EXPECT_TRUE(escenario.goTos.empty());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
}

TEST_F(ObjetoPuertaTest, WithCameraShakeOffTheFirstOpeningLeavesTheCameraStill) {
    escenario.ajustes.cameraShake = false;
    PuertaData data = Record("P");
    data.abriertaPrimeraVez = false;
    ObjetoPuerta& door = Door(data, 4);
    // Picks the staging in which the shake is the only thing that touches the camera, so an
    // unmoved camera proves that the setting was obeyed.
    escenario.teletransporting = true;
    engine::Camera* camera = camara->camara();
    const glm::vec3 home = camera->transform().localPosition();
    door.TurnOnObject("P");
    // Sampled over 3 seconds, because a shaking camera could happen to be near home at a single
    // moment.
    for (int i = 0; i < 12; ++i) {
        Seconds(0.25f);
        EXPECT_EQ(camera->transform().localPosition(), home) << i;
    }
    EXPECT_FALSE(door.Cerrada()) << "the door opens all the same";
}

// The staging has to finish without the door, since the character is hidden and without control
// until it does. Whatever the callbacks need must therefore not be reached through the door.
TEST_F(ObjetoPuertaTest, FarGlideSurvivesTheDoorBeingDestroyedOnTheWay) {
    PuertaData data = Record("P");
    data.abriertaPrimeraVez = false;
    ObjetoPuerta& door = Door(data, 4);
    int completed = 0;
    door.Abre(false, [&completed] { ++completed; });
    Seconds(0.6f);
    ASSERT_EQ(escenario.goTos.size(), 1u);
    // The window moves on and the door's panel is rebuilt meanwhile.
    engine.scene().DestroyImmediate(&door.gameObject());
    // This callback was handed over by a door that no longer exists. The wait, the way back and
    // the completion still have to follow, and the completion exactly once.
    escenario.goTos[0].done();
    Seconds(1.6f);
    ASSERT_EQ(escenario.goTos.size(), 2u);
    escenario.goTos[1].done();
    Seconds(0.6f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

}  // namespace
