// The loop room on the shipped level: entering rebuilds the corridor behind it as clones, the corridor
// blinks to its rhythm showing one set of the room's objects per blink, the balls and fragments picked
// inside are counted once each, and the room lets the character out only as the rules allow.
#include <map>
#include <string>
#include <vector>

#include "app/PlatformManager.h"
#include "app/UserData.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/LevelLoopController.h"
#include "stage/LoopData.h"
#include "stage/loop/ShippedStageFixture.h"

namespace escenario_test {
namespace {

// The corridor's light and dark pictures. A light room blinks to the dark one, and a dark room
// flashes to the light one.
constexpr const char* kBlanco = "Escenarios/escenario_final";
constexpr const char* kNegro = "Escenarios/escenario_final_oscuro";
// The character on panel 160, just before the loop room: the room is at window position 1.
constexpr float kAntesDelBucle = 319.5f;
// Holds for a start at kAntesDelBucle. Two depth units further on, the character stands in the
// room itself and the room is at position 0.
constexpr int kSala = 1;

// Follows the loop room through its states. EnterLoop turns the panels after the room into clones
// of it and starts the controller's timer, which drives the blinks; EndLoop and ExitLoop either
// bring the real panels back or keep the character inside. The tests share the room's record,
// where picked balls and fragments are counted, and measure time from the moment of entry.
class LoopRoomTest : public ShippedStageTest {
protected:
    void TearDown() override {
        // The service is static and one test gives it a lambda that captures its local variables,
        // so it must not outlive that test.
        PlatformManager::unlockService = nullptr;
        ShippedStageTest::TearDown();
    }

    // Orders count from 1 and the vector from 0, hence the subtraction: the room of order 161 is
    // at index 160.
    FondoData& SalaBucle() { return escenario->FondosBase()[kOrdenBucle - 1]; }
    LoopData& Bucle() { return SalaBucle().loopData[0]; }
    LevelLoopController* Controller() { return escenario->LoopController(); }

    // Sets the clock to zero so that times given to RunTo count from the entry. With isFirst set,
    // the corridor is rebuilt step by step unless the balls are already collected; otherwise the
    // clones are there when the call returns.
    void Enter(bool isFirst) {
        clock = 0.0f;
        escenario->EnterLoop(SalaBucle(), isFirst);
    }

    // Takes a point in time, not a duration, and does nothing if the clock is already there. The
    // tolerance avoids one frame too many when the summed frame times fall just short of t.
    void RunTo(float t) {
        while (clock < t - 1e-4f) Run(kFrame);
    }

    // Being a clone is not enough: each panel from first to the end of the window must also carry
    // the room's order.
    bool AllClonesFrom(int first) const {
        for (int i = first; i < Escenario::WINDOW_SIZE; ++i)
            if (!Panel(i).IsClone() || Panel(i).Orden() != kOrdenBucle) return false;
        return true;
    }
};

TEST_F(LoopRoomTest, FirstEntryRebuildsTheCorridorPanelByPanel) {
    StartAt(kAntesDelBucle);
    ASSERT_EQ(escenario->WindowOrders(), Orders(160, 167));
    ASSERT_TRUE(Panel(kSala).gameObject().GetComponent<LevelLoopController>());

    Enter(true);
    EXPECT_TRUE(escenario->EnLoop());
    EXPECT_EQ(escenario->EscenarioLoop(), &Panel(kSala));
    EXPECT_FALSE(Panel(2).IsClone());

    // The staged build handles one position every 0.25 s, starting next to the room. Six positions
    // follow the room in the window of eight, so it takes 1.5 s.
    RunTo(0.27f);
    // One step: the next position is the room again, the one after it the panel that followed.
    EXPECT_TRUE(Panel(2).IsClone());
    EXPECT_EQ(Panel(2).Orden(), kOrdenBucle);
    EXPECT_EQ(Panel(3).Orden(), kOrdenBucle + 1);
    EXPECT_FALSE(Panel(4).IsClone());
    EXPECT_EQ(Panel(4).Orden(), 164);

    RunTo(1.2f);
    // At 1.2 s four of the six steps are done. The timer must wait for the last one, or the blinks
    // would start on a half-built corridor.
    EXPECT_FALSE(AllClonesFrom(2));
    EXPECT_FALSE(Controller()->TimerEnabled());
    RunTo(1.52f);
    EXPECT_TRUE(AllClonesFrom(2));
    EXPECT_TRUE(Controller()->TimerEnabled());
    // The room itself is untouched and keeps its limits; clones carry only buttons.
    EXPECT_FALSE(Panel(kSala).IsClone());
    EXPECT_EQ(Panel(kSala).Limites().size(), SalaBucle().limites.size());
    for (int i = 2; i < Escenario::WINDOW_SIZE; ++i) {
        EXPECT_TRUE(Panel(i).Limites().empty()) << i;
        EXPECT_EQ(Panel(i).puerta, nullptr) << i;
        EXPECT_TRUE(Child(i, "PulsadorLoopBola1")) << i;
        // Only the room itself has a controller. The clones are driven by that one, so a second
        // would run a rhythm of its own.
        EXPECT_FALSE(Panel(i).gameObject().GetComponent<LevelLoopController>()) << i;
    }
}

TEST_F(LoopRoomTest, ReEntryWithTheBallsCollectedOpensTheWayAtOnce) {
    // The record is changed before StartAt so that the stage starts with the balls already
    // collected.
    level[kOrdenBucle - 1].loopData[0].ballsPicked = 3;
    StartAt(kAntesDelBucle);
    Enter(true);
    // No frame has run since the entry, so the staging was skipped although isFirst is true.
    EXPECT_TRUE(AllClonesFrom(2));
    ASSERT_TRUE(Controller()->TimerEnabled());
    // A light room with its balls shows the real panels ahead, with none of the loop's objects.
    EXPECT_EQ(Picture(2), "Escenarios/ultimo_pasillo_162");
    EXPECT_EQ(Picture(3), "Escenarios/ultimo_pasillo_163");
    for (const char* name : {"PulsadorLoopBola1", "PulsadorLoopBola2", "PulsadorLoopBola3", "FragmentoLoop1",
                             "Girar_lados_1", "Girar_lados_4"})
        EXPECT_FALSE(Shown(2, name)) << name;

    // With three balls and the corridor light, the way out is open: the clones give way to the
    // real panels in the same call.
    escenario->EndLoop();
    EXPECT_FALSE(escenario->EnLoop());
    EXPECT_EQ(escenario->EscenarioLoop(), nullptr);
    EXPECT_EQ(escenario->WindowOrders(), Orders(160, 167));
    for (int i = 2; i < Escenario::WINDOW_SIZE; ++i) EXPECT_FALSE(Panel(i).IsClone()) << i;
    // The loop is over, so the controller is looked up on the panel itself and not through the
    // stage.
    EXPECT_FALSE(Panel(kSala).gameObject().GetComponent<LevelLoopController>()->TimerEnabled());
}

TEST_F(LoopRoomTest, LightRoomBlinksDarkFourTimesACycleShowingOneSetEach) {
    StartAt(kAntesDelBucle);
    Enter(false);
    ASSERT_TRUE(AllClonesFrom(2));
    EXPECT_EQ(Picture(kSala), kBlanco);

    struct Blink {
        float at;
        const char* shown;
    };
    // Dark blinks come at 0, 0.6, 1.2 and 2.4 s, and the cycle repeats after 4.8 s. The fifth
    // entry is the first blink of the next cycle and must show the first set again.
    const std::vector<Blink> blinks = {{0.0f, "PulsadorLoopBola1"},
                                       {0.6f, "PulsadorLoopBola2"},
                                       {1.2f, "PulsadorLoopBola3"},
                                       {2.4f, "FragmentoLoop1"},
                                       {4.8f, "PulsadorLoopBola1"}};
    const std::vector<std::string> sets = {"PulsadorLoopBola1", "PulsadorLoopBola2", "PulsadorLoopBola3",
                                           "FragmentoLoop1", "FragmentoLoop3"};
    for (const Blink& blink : blinks) {
        // Sampled 0.05 s into the blink and again at 0.15 s, when it must be over, so the test
        // does not depend on the exact frame of either change.
        RunTo(blink.at + 0.05f);
        EXPECT_EQ(Picture(2), kNegro) << blink.at;
        // The nearest and the farthest clone are both checked, since the corridor has to blink as
        // one.
        EXPECT_EQ(Picture(7), kNegro) << blink.at;
        for (const std::string& name : sets) {
            // The fourth blink shows a set of two objects, so FragmentoLoop3 is expected together
            // with FragmentoLoop1. The other blinks show a single ball button.
            const bool expected = name == blink.shown || (name == "FragmentoLoop3" && blink.shown == sets[3]);
            EXPECT_EQ(Shown(2, name), expected) << blink.at << " " << name;
        }
        // These buttons belong to no set and stay visible through the blinks.
        EXPECT_TRUE(Shown(2, "Girar_lados_1")) << blink.at;
        RunTo(blink.at + 0.15f);
        EXPECT_EQ(Picture(2), kBlanco) << blink.at;
        EXPECT_EQ(Controller()->SubScreen(), 0) << blink.at;
        for (const std::string& name : sets) EXPECT_FALSE(Shown(2, name)) << blink.at << " " << name;
    }
    // Between blinks the corridor stays light; the room itself never blinks.
    RunTo(3.5f);
    EXPECT_EQ(Picture(2), kBlanco);
    EXPECT_EQ(Picture(kSala), kBlanco);
}

TEST_F(LoopRoomTest, ReducedFlashingKeepsThePicturesAndTheRhythmAndDimsTheCorridorSlowly) {
    // Set before the stage starts, so the option is in force from the first blink.
    controller->userSettingsData.reduceFlashing = true;
    StartAt(kAntesDelBucle);
    Enter(false);
    // The red channel stands for the panel's brightness: 1 is the undimmed picture and lower
    // values are darker.
    auto tono = [this](int position) {
        return Panel(position).gameObject().GetComponent<engine::SpriteRenderer>()->color().r;
    };
    struct Blink {
        float at;
        const char* shown;
    };
    // The same sets at the same times as without the option: only the drawing changes.
    for (const Blink& blink : std::vector<Blink>{{0.0f, "PulsadorLoopBola1"}, {0.6f, "PulsadorLoopBola2"},
                                                 {1.2f, "PulsadorLoopBola3"}, {2.4f, "FragmentoLoop1"}}) {
        RunTo(blink.at + 0.05f);
        EXPECT_EQ(Picture(2), kBlanco) << blink.at;
        EXPECT_TRUE(Shown(2, blink.shown)) << blink.at;
        // The logical state still turns dark although the picture stays light. Rules that ask
        // IsBlanco, such as the one for leaving the room, therefore work the same with the option
        // on.
        EXPECT_FALSE(Controller()->IsBlanco()) << blink.at;
        EXPECT_LT(tono(2), 1.0f) << "the dimming has begun " << blink.at;
        EXPECT_GT(tono(2), 0.65f) << "but not at once " << blink.at;
        RunTo(blink.at + 0.15f);
        EXPECT_EQ(Picture(2), kBlanco) << blink.at;
        EXPECT_FALSE(Shown(2, blink.shown)) << blink.at;
        EXPECT_TRUE(Controller()->IsBlanco()) << blink.at;
        RunTo(blink.at + 0.27f);
        // The blink ended logically before 0.15 s, yet the panel is still dim at 0.27 s: the fade
        // is slower than the blink and outlasts it.
        EXPECT_LT(tono(7), 0.7f) << "still dim after the blink's end " << blink.at;
    }
    // The last blink began at 2.4 s, so the slow fade has had 0.8 s to return to full brightness.
    RunTo(3.2f);
    EXPECT_FLOAT_EQ(tono(2), 1.0f) << "the fade has come back";
    // Leaving the loop restores the corridor's own colour.
    RunTo(4.8f + 0.1f);
    // Called in the middle of the dimming that began at 4.8 s. The colour must be back at once,
    // without another frame.
    Controller()->ResetFlash();
    EXPECT_FLOAT_EQ(tono(2), 1.0f);
}

TEST_F(LoopRoomTest, DarkRoomFlashesLightOnceEveryCycle) {
    StartAt(kAntesDelBucle);
    Enter(false);
    // Entering has already started the light room's rhythm. It is stopped before the room turns
    // dark, and the counter is then started again from zero together with the clock.
    Controller()->ResetFlash();
    Controller()->PonPropioNegro();
    EXPECT_EQ(Picture(kSala), kNegro);
    // The panel before the room turns dark too, although it is not a clone.
    EXPECT_EQ(Picture(0), kNegro);
    clock = 0.0f;
    Controller()->StartParpadeoCounter();
    for (float at : {0.0f, 1.2f, 2.4f}) {
        RunTo(at + 0.05f);
        EXPECT_EQ(Picture(3), kBlanco) << at;
        RunTo(at + 0.15f);
        EXPECT_EQ(Picture(3), kNegro) << at;
    }
    // Half-way between the flash at 2.4 s and the next one due at 3.6 s.
    RunTo(3.0f);
    EXPECT_EQ(Picture(3), kNegro);
}

TEST_F(LoopRoomTest, EndLoopWithoutThreeBallsSendsTheCharacterBackAndRestartsTheCycle) {
    // One ball short of the three that open the way.
    level[kOrdenBucle - 1].loopData[0].ballsPicked = 2;
    StartAt(kAntesDelBucle + 2.0f);  // inside the room: it is at window position 0
    Enter(false);
    Run(1.0f);
    // Makes sure that the timer has moved on, so that the zero checked after EndLoop proves a
    // restart.
    ASSERT_GT(Controller()->Time(), 0.5f);

    escenario->EndLoop();
    EXPECT_TRUE(escenario->EnLoop());
    EXPECT_FLOAT_EQ(escenario->Z(), kAntesDelBucle);
    EXPECT_TRUE(Controller()->TimerEnabled());
    EXPECT_FLOAT_EQ(Controller()->Time(), 0.0f);
    // Moving back by one panel's depth shifts the window: the room goes from position 0 to 1 and
    // the real panel 160 is in front of it again.
    EXPECT_EQ(Position(escenario->EscenarioLoop()), 1);
    EXPECT_EQ(Panel(0).Orden(), 160);
    EXPECT_FALSE(Panel(0).IsClone());
    EXPECT_TRUE(AllClonesFrom(2));
}

// The three balls alone are not enough to leave. The corridor must also be light at that moment,
// and here EndLoop comes 0.05 s into the first blink.
TEST_F(LoopRoomTest, EndLoopDuringADarkBlinkKeepsTheCharacterInside) {
    level[kOrdenBucle - 1].loopData[0].ballsPicked = 3;
    StartAt(kAntesDelBucle + 2.0f);
    Enter(false);
    RunTo(0.05f);
    ASSERT_FALSE(Controller()->IsBlanco());
    escenario->EndLoop();
    EXPECT_TRUE(escenario->EnLoop());
    EXPECT_FLOAT_EQ(escenario->Z(), kAntesDelBucle);
}

TEST_F(LoopRoomTest, TurningBackInALightRoomRebuildsTheRealPanelsOneByOne) {
    StartAt(kAntesDelBucle);
    Enter(false);
    personaja->EnableButtons();
    escenario->ExitLoop();
    // The loop counts as left at once, although the clones stand until the rebuilding steps have
    // replaced them. The character is held meanwhile so that it cannot walk through a corridor in
    // transition.
    EXPECT_FALSE(escenario->EnLoop());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_FALSE(Controller()->TimerEnabled());

    RunTo(0.27f);
    // The far end first, and the panel after the room shown behind it meanwhile.
    EXPECT_EQ(Panel(7).Orden(), 167);
    EXPECT_FALSE(Panel(7).IsClone());
    // Position 6 ends up with panel 166. For now it shows 162, the panel after the room, so that
    // the rebuilt stretch joins on correctly while it grows towards the room.
    EXPECT_EQ(Panel(6).Orden(), 162);
    EXPECT_TRUE(Panel(5).IsClone());
    // Six positions at 0.25 s each are finished after 1.5 s.
    RunTo(1.52f);
    EXPECT_EQ(escenario->WindowOrders(), Orders(160, 167));
    for (int i = 0; i < Escenario::WINDOW_SIZE; ++i) EXPECT_FALSE(Panel(i).IsClone()) << i;
    EXPECT_EQ(escenario->EscenarioLoop(), nullptr);
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

// The opposite of turning back in a light room: the character is moved on by 2.0, one panel's
// depth, so the room lands at position 0, the clones begin at 1 and the timer goes on.
TEST_F(LoopRoomTest, TurningBackInADarkRoomPushesTheCharacterOnAndStaysInside) {
    StartAt(kAntesDelBucle);
    Enter(false);
    Controller()->PonPropioNegro();
    escenario->ExitLoop();
    EXPECT_TRUE(escenario->EnLoop());
    EXPECT_FLOAT_EQ(escenario->Z(), kAntesDelBucle + 2.0f);
    EXPECT_EQ(Position(escenario->EscenarioLoop()), 0);
    EXPECT_TRUE(AllClonesFrom(1));
    EXPECT_TRUE(Controller()->TimerEnabled());
}

TEST_F(LoopRoomTest, EachPostsBallCountsOnceAndTheThirdStartsTheFinalSequence) {
    StartAt(kAntesDelBucle);
    Enter(false);
    std::function<void()> animacionHecha, flashBackHecho;
    std::vector<int> flashBacks, voces, logros;
    // The interface's callbacks are kept, so the test can stop between the stages of the final
    // sequence and check each one.
    escenario->hooks.animaBolasFinal = [&](std::function<void()> done) { animacionHecha = std::move(done); };
    escenario->hooks.showFlashBack = [&](int n, std::function<void()> done) {
        flashBacks.push_back(n);
        flashBackHecho = std::move(done);
    };
    escenario->hooks.playVoiceOff = [&](int voice, bool force) {
        // Only forced lines are recorded, which keeps other voice lines out of the comparison
        // below.
        if (force) voces.push_back(voice);
    };
    PlatformManager::unlockService = [&](int n) { logros.push_back(n); };

    Controller()->PickBallClones("PALO_LOOP_1");
    // The same post again must not count, nor must a name that belongs to none of the three posts.
    // The posts are then taken in the order 1, 3, 2 to show that the order does not matter.
    Controller()->PickBallClones("PALO_LOOP_1");
    Controller()->PickBallClones("PALO_OTRO");
    EXPECT_EQ(Bucle().ballsPicked, 1);
    Controller()->PickBallClones("PALO_LOOP_3");
    EXPECT_EQ(Bucle().ballsPicked, 2);
    EXPECT_FALSE(controller->userGameData.allBalls);
    EXPECT_FALSE(animacionHecha);

    personaja->EnableButtons();
    Controller()->PickBallClones("PALO_LOOP_2");
    EXPECT_EQ(Bucle().ballsPicked, 3);
    EXPECT_TRUE(Bucle().bola1 && Bucle().bola2 && Bucle().bola3);
    EXPECT_TRUE(controller->userGameData.allBalls);
    EXPECT_FALSE(personaja->ButtonsEnabled());
    // The blinking stops for the whole final sequence and starts again only when the flashback has
    // ended.
    EXPECT_FALSE(Controller()->TimerEnabled());
    ASSERT_TRUE(animacionHecha);

    animacionHecha();
    // One second passes between the end of the animation and the flashback: nothing yet at 0.9 s,
    // shown by 1.1 s.
    Run(0.9f);
    EXPECT_TRUE(flashBacks.empty());
    Run(0.2f);
    ASSERT_EQ(flashBacks, std::vector<int>{6});
    EXPECT_TRUE(voces.empty());
    flashBackHecho();
    EXPECT_EQ(voces, std::vector<int>{33});
    EXPECT_TRUE(Controller()->TimerEnabled());
    // The voice and the timer come back within the callback itself, while input is given up to two
    // frames to return.
    Run(kFrame * 2);
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_EQ(logros, std::vector<int>{9});

    // A fourth pick changes nothing.
    Controller()->PickBallClones("PALO_LOOP_2");
    EXPECT_EQ(Bucle().ballsPicked, 3);
}

// Neither the animation hook nor the flashback hook is set, so the sequence has to go on without
// their callbacks. The pause of one second remains, hence the 1.1 s.
TEST_F(LoopRoomTest, WithoutTheInterfaceTheThirdBallStillGivesInputBack) {
    StartAt(kAntesDelBucle);
    Enter(false);
    escenario->hooks.playVoiceOff = [](int, bool) {};
    for (const char* palo : {"PALO_LOOP_1", "PALO_LOOP_2", "PALO_LOOP_3"}) Controller()->PickBallClones(palo);
    Run(1.1f);
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_TRUE(Controller()->TimerEnabled());
}

TEST_F(LoopRoomTest, FragmentsAreCountedOnlyInsideTheLoopAndUpToThree) {
    StartAt(kAntesDelBucle);
    // The character is in front of the room but has not entered, so this pick must leave the count
    // at 0.
    escenario->PickFragmentoClones();
    EXPECT_EQ(Bucle().fragmentsPicked, 0);
    Enter(false);
    // Five picks against a limit of three: the last two must not raise the count.
    for (int i = 0; i < 5; ++i) escenario->PickFragmentoClones();
    EXPECT_EQ(Bucle().fragmentsPicked, 3);
    EXPECT_TRUE(Controller()->FragmentosRecogidos());
}

TEST_F(LoopRoomTest, ASavedGameInsideTheLoopResumesInIt) {
    StartAt(317.5f);
    EXPECT_FALSE(escenario->EnLoop());
    // Starting the stage at the saved position does not enter the loop by itself. This call does,
    // as the checks on either side of it show.
    escenario->CheckInit();
    EXPECT_TRUE(escenario->EnLoop());
    // The room's position is looked up because the start differs from the other tests. It must not
    // be negative, as it is then used as an index into the window.
    const int sala = Position(escenario->EscenarioLoop());
    ASSERT_GE(sala, 0);
    EXPECT_EQ(Panel(sala).Orden(), kOrdenBucle);
    // Not staged: the corridor is there at once.
    EXPECT_TRUE(AllClonesFrom(sala + 1));
}

TEST_F(LoopRoomTest, ResettingTheStageLeavesTheLoopAndCancelsItsSteps) {
    StartAt(kAntesDelBucle);
    Enter(true);
    // At 0.3 s one step of the staged build is done and five are still waiting, so the reset has
    // something to cancel.
    RunTo(0.3f);
    escenario->Reset();
    EXPECT_FALSE(escenario->EnLoop());
    EXPECT_EQ(escenario->EscenarioLoop(), nullptr);
    Run(2.0f);  // the cancelled steps must not touch the emptied window
    EXPECT_TRUE(escenario->Fondos().empty());
}

}  // namespace
}  // namespace escenario_test

namespace escenario_test {
namespace {

// The index is the room's order without the subtraction, which gives the record after the room. It
// has to be refused before anything is changed, even with the staged entry asked for.
TEST_F(LoopRoomTest, APanelThatIsNoLoopRoomIsNotEntered) {
    StartAt(kAntesDelBucle);
    stage_test::LogCapture log;
    escenario->EnterLoop(escenario->FondosBase()[kOrdenBucle], true);  // order 162, a plain corridor
    EXPECT_FALSE(escenario->EnLoop());
    EXPECT_TRUE(log.Contains("is no loop room"));
    // Longer than the 1.5 s of a staged build, so a step scheduled in spite of the refusal would
    // show up as a clone.
    Run(2.0f);
    for (int i = 0; i < Escenario::WINDOW_SIZE; ++i) EXPECT_FALSE(Panel(i).IsClone()) << i;
    // The loop room itself can still be entered afterwards.
    Enter(false);
    EXPECT_TRUE(escenario->EnLoop());
}

}  // namespace
}  // namespace escenario_test
