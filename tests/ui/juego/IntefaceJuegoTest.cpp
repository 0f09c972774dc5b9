// The in-game interface: ball and memory slots, panels and their automatic hide, dragging a ball,
// placing it, the pause button and the two end animations.
#include "engine/ui/Button.h"
#include "ui/juego/UiJuegoFixture.h"

using namespace uijuego;

namespace {
// Seconds. Delayed calls and tweens land on whole frames, and each link of a chain of them starts on
// the frame after the one before ended: a chain of six links runs up to about six frames late.
constexpr float kTol = 0.12f;
}  // namespace

// Both panels start away from their parking places. The ball panel only has its y changed, while
// the memory panel goes to a fixed x of 20 as well.
TEST_F(UiJuegoTest, InitHidesTheFlashbackAndParksBothPanelsBelowTheScreen) {
    Must(ui->interfaceBolas).setAnchoredPosition({37.0f, 0.0f});
    Must(ui->interfaceBolasRecuerdos).setAnchoredPosition({300.0f, 0.0f});
    ui->flashback->SetActive(true);
    ui->Init();
    EXPECT_EQ(Must(ui->interfaceBolas).anchoredPosition(), glm::vec2(37.0f, -180.0f)) << "x is kept";
    EXPECT_EQ(Must(ui->interfaceBolasRecuerdos).anchoredPosition(), glm::vec2(20.0f, -180.0f));
    EXPECT_FALSE(ui->FlashBackShown());
}

// The number of slots is the required balls less the placed ones, two when no puzzle is left, and
// three from a depth of 314.8 on. Balls fill the row from its end: with 5 required, 1 placed and 2
// held there are four slots, and the last two show a ball.
TEST_F(UiJuegoTest, BallSlotsFollowTheDepthAndTheNextPuzzleAndFillFromTheLast) {
    struct Case {
        const char* name;
        float z;
        int required, positioned;  // required < 0: no unsolved puzzle
        int balls;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"no puzzle left", 10.0f, -1, 0, 1, {false, true}},
        {"loop rooms: three whatever the puzzle needs", 314.8f, 5, 0, 1, {false, false, true}},
        {"just below the loop rooms", 314.79f, 5, 1, 2, {false, false, true, true}},
        {"a puzzle with some balls placed", 50.0f, 3, 1, 0, {false, false}},
        {"more balls than slots", 50.0f, 2, 0, 4, {true, true}},
        {"a puzzle with every ball placed has no slot", 50.0f, 2, 2, 1, {}},
        {"back to no puzzle", 10.0f, -1, 0, 2, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        characterZ = c.z;
        // A negative requirement stands for no puzzle, so the fixture's puzzle is cleared instead
        // of being set up with a count that makes no sense.
        if (c.required < 0)
            nextPuzzle.reset();
        else
            Puzzle(c.required, c.positioned);
        progreso.balls = c.balls;
        ui->CheckHuecos();
        // Read before a frame runs. The slot list is already right here, while the objects of the
        // dropped slots still hang from the panel, which is why the children are counted later.
        EXPECT_EQ(ui->BolasMostradas(), c.shown);
        Frames(1);  // slots dropped at the end of the frame
        EXPECT_EQ(Must(ui->interfaceBolas).gameObject().childCount(), c.shown.size() + 1) << "slots plus the template";
    }
}

TEST_F(UiJuegoTest, SlotsSitInARowCentredOnTheBallPanel) {
    // Beyond 314.8, so there are three slots and the one at index 1 is the middle of the row.
    characterZ = 320.0f;
    ui->CheckHuecos();
    Frames(1);
    ASSERT_EQ(ui->Bolicas().size(), 3u);
    const float panelCentre = ScreenCentre(Must(ui->interfaceBolas)).x;
    EXPECT_NEAR(ScreenCentre(Comp<engine::RectTransform>(ui->Bolicas()[1].get())).x, panelCentre, 0.5f);
    // The first and third slots are two spacings apart. Together with the centred middle slot this
    // fixes the width of the row.
    EXPECT_NEAR(ScreenCentre(Comp<engine::RectTransform>(ui->Bolicas()[2].get())).x -
                    ScreenCentre(Comp<engine::RectTransform>(ui->Bolicas()[0].get())).x,
                2.0f * ui->huecoSpacing, 0.5f);
}

TEST_F(UiJuegoTest, AddBolaShowsTheNewBallAndHidesThePanelSixSecondsAfterTheLastAddition) {
    ui->AddBola();
    EXPECT_EQ(progreso.balls, 1);
    EXPECT_EQ(log.Count("[InterfaceJuego] AddBola"), 1);
    // The fixture starts with two slots and no ball, so the first ball lands in the last slot.
    EXPECT_EQ(ui->BolasMostradas(), (std::vector<bool>{false, true}));
    Seconds(0.55);
    EXPECT_FLOAT_EQ(BallPanelY(), 0.0f) << "slid in over 0.5 s";
    Seconds(2.45);  // t = 3
    ui->AddBola();
    EXPECT_EQ(ui->BolasMostradas(), (std::vector<bool>{true, true}));
    Seconds(5.9);  // 8.9 s: the first timer would have fired at 6
    EXPECT_FLOAT_EQ(BallPanelY(), 0.0f) << "a new addition restarts the timer";
    Seconds(0.7);  // 9.6 s: hidden at 9, slid out by 9.5
    EXPECT_FLOAT_EQ(BallPanelY(), -180.0f);
}

TEST_F(UiJuegoTest, AddBolaWithEverySlotFullCountsTheBallButShowsNothing) {
    // Two balls already fill the two slots, so the third is counted without a slot to appear in.
    progreso.balls = 2;
    ui->AddBola();
    EXPECT_EQ(progreso.balls, 3);
    // Longer than the 0.5 s slide, so a panel that had begun to show would be up by now.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(BallPanelY(), -180.0f);
}

TEST_F(UiJuegoTest, HideBolasCancelsThePendingAutomaticHide) {
    // The addition sets a hide for 6 s. The panel is hidden at 1 s, shown again at 1.6 s and
    // checked at 7.6 s; a hide still pending would have sent it down at 6.
    ui->AddBola();
    Seconds(1.0);
    ui->HideBolas();
    Seconds(0.6);
    ui->ShowBolas();
    Seconds(6.0);  // past the first addition's 6 s
    EXPECT_FLOAT_EQ(BallPanelY(), 0.0f) << "a shown panel without an addition stays";
}

TEST_F(UiJuegoTest, EachMemoryPlaysItsLineAndFillsTheNextSlotAndAnEighthChangesNothing) {
    const std::map<int, std::string> voices = {{1, "voice 27"}, {3, "voice 30"}};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        // Emptied on each pass, so the counts below are those of a single addition.
        calls.list.clear();
        ui->AddBolaRecuerdo();
        EXPECT_EQ(calls.Count("cancel26 stop"), 1) << "a repeating line 26 always stops";
        // The count stops at 7: the eighth call leaves it alone.
        EXPECT_EQ(progreso.recuerdos, std::min(k, 7));
        const auto spoken = calls.Named("voice");
        std::vector<std::string> line;
        if (voices.count(k)) line.push_back(voices.at(k));
        EXPECT_EQ(spoken, line);
        EXPECT_EQ(calls.Count("stopCharacter"), k == 7 ? 1 : 0);
        // Memories fill their seven slots from the first on, the other way round from the balls,
        // which fill from the last.
        std::vector<bool> shown(7, false);
        for (int i = 0; i < std::min(k, 7); ++i) shown[std::size_t(i)] = true;
        EXPECT_EQ(ui->RecuerdosMostrados(), shown);
        // The logged index counts from zero: the first memory logs 0 and the seventh logs 6.
        if (k <= 7) {
            EXPECT_EQ(log.Count("Vamos al cont = " + std::to_string(k - 1)), 1);
        }
        if (k == 7) {
            // Let the memory finale run out before the eighth.
            Seconds(20.0);
            calls.list.clear();
        }
    }
    EXPECT_EQ(log.Count("Vamos al cont = 7"), 0) << "the eighth stops before the slots";
}

// The first two waits end at 5.95 s, just before the hide at 6. The last one ends at 6.65 s, after
// the 0.5 s slide out is over.
TEST_F(UiJuegoTest, MemoryPanelShowsOnAnAdditionAndHidesAfterSixSeconds) {
    ui->AddBolaRecuerdo();
    Seconds(0.55);
    EXPECT_FLOAT_EQ(MemoryPanelY(), 0.0f);
    EXPECT_FLOAT_EQ(Must(ui->interfaceBolasRecuerdos).anchoredPosition().x, 20.0f);
    Seconds(5.4);
    EXPECT_FLOAT_EQ(MemoryPanelY(), 0.0f);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(MemoryPanelY(), -180.0f);
}

TEST_F(UiJuegoTest, TheSeventhMemoryRunsTheFinaleThenLine34ThenGivesTheCharacterBack) {
    // One short of seven, so the single call below completes the set and sets off the finale.
    progreso.recuerdos = 6;
    // The character comes back only after this line has been spoken, so its length is part of the
    // times checked at the end.
    voiceLengths[34] = 3.0f;
    ui->AddBolaRecuerdo();
    EXPECT_EQ(calls.Count("stopCharacter"), 1);
    EXPECT_EQ(calls.Count("resetFlash"), 1);
    // Started 2 s later; the memories leave every 0.2 s, fly 1 s and grow 1 s; the seventh then
    // shrinks for 0.3 s and the panel goes 1 s after.
    const double start = Now() + 2.0;
    // The finale ends 5.5 s after start and the 3 s line at 8.5 s. Stopping at 7.6 s catches every
    // sound and the line's start while the line is still being spoken.
    Until(start + 7.6);
    // The sequence sounds mark the arrival of the second, fourth and seventh memories, which leave
    // 0.2, 0.6 and 1.2 s after the first. Each flies for 1 s, so the sounds come at 2.2, 2.6 and
    // 3.2 s after start. The win sound follows at 4.2, when the last one has grown.
    for (const auto& [effect, at] :
         std::vector<std::pair<const char*, double>>{{"sonidoSecuencia1", start + 1.0 + 0.2 + 1.0},
                                                     {"sonidoSecuencia2", start + 1.0 + 0.6 + 1.0},
                                                     {"sonidoSecuencia3", start + 1.0 + 1.2 + 1.0},
                                                     {"sonidoPuzzleWin", start + 1.0 + 1.2 + 2.0}}) {
        SCOPED_TRACE(effect);
        EXPECT_EQ(calls.Count(effect), 1);
        EXPECT_NEAR(calls.At(effect), at, kTol);
    }
    EXPECT_EQ(calls.Count("ponBlancos"), 0) << "no whitening after the memories";
    const double finished = start + 1.0 + 1.2 + 2.0 + 0.3 + 1.0;
    EXPECT_NEAR(calls.At("voice 34 forced"), finished, kTol);
    EXPECT_EQ(ui->RecuerdosMostrados(), std::vector<bool>(7, false)) << "every memory flew away";
    // 5.1 and 5.3 s after the end of the line stand on either side of the moment the character is
    // enabled again. The length of the line comes on top of that wait.
    Until(finished + 3.0 + 5.1);
    EXPECT_EQ(calls.Count("enableCharacter"), 0);
    Until(finished + 3.0 + 5.3);
    EXPECT_EQ(calls.Count("enableCharacter"), 1);
    EXPECT_EQ(calls.Count("startParpadeoCounter"), 1);
    EXPECT_FLOAT_EQ(MemoryPanelY(), -180.0f);
}

TEST_F(UiJuegoTest, BallFinaleFliesEachBallToTheCentreInTurnThenWhitensTheLoopRoom) {
    // Just beyond the 314.8 where the loop rooms begin, which gives the three slots that the
    // finale needs to play all three sequence sounds.
    characterZ = 315.0f;
    progreso.balls = 3;
    int completed = 0;
    double completedAt = -1.0;
    ui->AnimabolasFinal([&] {
        ++completed;
        completedAt = Now();
    });
    const double t0 = Now();
    // 0.1 s after the first arrival. The balls arrive 0.8 s apart, so the third, due at 3.6 s, is
    // still in its slot.
    Until(t0 + 2.0 + 0.1);
    ASSERT_EQ(ui->Bolicas().size(), 3u);
    // The first ball has arrived 1 s after its 1 s wait: centre of the screen, 50 px above the middle.
    const glm::vec2 centre = ScreenCentre(Ball(ui->Bolicas()[0]));
    // 960 is the middle of the screen's width; 590 is the middle of its height, 540, plus the 50
    // px.
    EXPECT_NEAR(centre.x, 960.0f, 1.0f);
    EXPECT_NEAR(centre.y, 590.0f, 1.0f);
    EXPECT_LT(ScreenCentre(Ball(ui->Bolicas()[2])).y, 300.0f) << "the third waits its turn in its slot";
    Until(t0 + 6.2);
    // The win sound comes 1 s after the third arrival, the whitening 0.3 s after that, and the
    // callback 1 s later still, at 5.9 s. The stop at 6.2 s leaves room for the frames a long
    // chain of steps may lag.
    const std::vector<std::pair<const char*, double>> expected = {{"sonidoSecuencia1", t0 + 2.0},
                                                                  {"sonidoSecuencia2", t0 + 2.8},
                                                                  {"sonidoSecuencia3", t0 + 3.6},
                                                                  {"sonidoPuzzleWin", t0 + 4.6},
                                                                  {"ponBlancos", t0 + 4.9}};
    for (const auto& [what, at] : expected) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(calls.At(what), at, kTol);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, t0 + 5.9, kTol);
    EXPECT_EQ(ui->BolasMostradas(), (std::vector<bool>{false, false, false}));
    // Leaves time after the callback for the panel to finish its 0.5 s slide out.
    Until(t0 + 6.8);
    EXPECT_FLOAT_EQ(BallPanelY(), -180.0f);
    // Hidden balls are back at rest in their slots, ready for the next time they show.
    for (const auto& slot : ui->Bolicas()) {
        EXPECT_EQ(Ball(slot).anchoredPosition(), glm::vec2(0.0f));
        EXPECT_EQ(Ball(slot).transform().localScale(), glm::vec3(1.0f));
    }
}

TEST_F(UiJuegoTest, BallFinaleOverFewerSlotsStillEnds) {
    characterZ = 10.0f;  // two slots
    // One ball for each of the two slots. With no third ball to arrive, the third sequence sound
    // stays silent, but the callback must still come.
    progreso.balls = 2;
    int completed = 0;
    ui->AnimabolasFinal([&] { ++completed; });
    Seconds(6.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(calls.Count("sonidoSecuencia3"), 0);
    EXPECT_EQ(log.Count("End animation over 2 slots"), 1);
}

TEST_F(UiJuegoTest, DraggingABallFollowsThePointerAndAReleaseSendsItBackInHalfASecond) {
    progreso.balls = 2;
    ui->ShowBolas();
    // Waits for the 0.5 s slide in to finish, so the position read as home below is the ball's
    // resting place.
    Seconds(0.6);
    ui->EnableDrag();
    engine::RectTransform& ball = Ball(ui->Bolicas()[0]);
    const glm::vec2 home = ScreenCentre(ball);
    PointerTo(home);
    // The button goes down with the pointer already on the ball, and the frame after it is what
    // takes the press.
    PointerButton(true);
    Frames(1);
    ASSERT_TRUE(ui->dragging);
    // The dragged object is the ball's own transform and not its slot, so the slot stays in the
    // row while the ball moves.
    EXPECT_EQ(ui->dragingObj.get(), &ball);
    // The press was on the ball's centre, so the centre must move by the same 300 and 400 pixels
    // as the pointer.
    PointerTo(home + glm::vec2(300.0f, 400.0f));
    Frames(2);
    EXPECT_NEAR(ScreenCentre(ball).x, home.x + 300.0f, 1.0f);
    EXPECT_NEAR(ScreenCentre(ball).y, home.y + 400.0f, 1.0f);
    PointerButton(false);
    Frames(1);
    EXPECT_FALSE(ui->dragging);
    // The drag ends at once but the ball is still on its way. dragingObj is let go only when the
    // return ends, as checked below.
    EXPECT_TRUE(ui->MovingBack());
    // A press during the return is ignored.
    PointerTo(ScreenCentre(Ball(ui->Bolicas()[1])));
    PointerButton(true);
    Frames(1);
    EXPECT_FALSE(ui->dragging);
    PointerButton(false);
    // Together with the frames already run since the release, this takes the return past its half
    // second.
    Seconds(0.5);
    EXPECT_FALSE(ui->MovingBack());
    EXPECT_EQ(ui->dragingObj.get(), nullptr);
    EXPECT_EQ(ball.anchoredPosition(), glm::vec2(0.0f));
    EXPECT_NEAR(ScreenCentre(ball).x, home.x, 0.5f);
}

TEST_F(UiJuegoTest, OnlyAShownBallUnderThePointerWhileDraggingIsOnCanBeTaken) {
    progreso.balls = 1;  // the second slot holds the ball
    ui->ShowBolas();
    Seconds(0.6);
    const glm::vec2 empty = ScreenCentre(Comp<engine::RectTransform>(ui->Bolicas()[0].get()));
    const glm::vec2 full = ScreenCentre(Comp<engine::RectTransform>(ui->Bolicas()[1].get()));
    // Each row but the last breaks one condition: dragging switched on, a ball in the slot, and
    // the pointer over it. Only the last row meets all three.
    struct Case {
        const char* name;
        bool enabled;
        glm::vec2 at;
        bool drags;
    };
    for (const Case& c :
         {Case{"drag off", false, full, false}, Case{"empty slot", true, empty, false},
          Case{"beside the panel", true, full + glm::vec2(0, 300), false}, Case{"the ball", true, full, true}}) {
        SCOPED_TRACE(c.name);
        c.enabled ? ui->EnableDrag() : ui->DisableDrag();
        PointerTo(c.at);
        PointerButton(true);
        Frames(1);
        EXPECT_EQ(ui->dragging, c.drags);
        PointerButton(false);
        // Outlasts the half-second return of a released ball, during which another press would be
        // ignored.
        Seconds(0.6);
    }
}

TEST_F(UiJuegoTest, PlacingTheDraggedBallShrinksItAwayWithItsSlotAndTheLastOneHidesThePanel) {
    progreso.balls = 2;
    ui->ShowBolas();
    tutorial->ShowTuto(TutorialBase::TUTO_RATON);  // as a puzzle opens
    Seconds(0.6);
    ui->EnableDrag();
    ui->Colocabola();  // nothing is dragged
    // As long as a placed ball takes to shrink away, so the slot count that follows would show a
    // slot wrongly removed by the empty call.
    Seconds(0.3);
    ASSERT_EQ(ui->Bolicas().size(), 2u);
    // left is the number of slots that must remain after the pass: 1, then 0. Index 0 works both
    // times because the remaining slot moves up to the front.
    for (int left = 1; left >= 0; --left) {
        SCOPED_TRACE(left);
        PointerTo(ScreenCentre(Ball(ui->Bolicas()[0])));
        PointerButton(true);
        Frames(1);
        ASSERT_TRUE(ui->dragging);
        // Kept only to compare addresses. The slot is dropped from the row during the pass, so
        // nothing may be read through this pointer afterwards.
        engine::GameObject* slot = ui->Bolicas()[0].get();
        ui->Colocabola();
        EXPECT_FALSE(ui->dragging);
        Seconds(0.2);
        // The drag is already over, but the slot leaves the list only when its shrinking ends,
        // between 0.2 and 0.3 s after the call.
        EXPECT_EQ(ui->Bolicas().size(), std::size_t(left + 1)) << "still shrinking";
        Seconds(0.1);
        EXPECT_EQ(ui->Bolicas().size(), std::size_t(left));
        for (const auto& s : ui->Bolicas()) EXPECT_NE(s.get(), slot);
        if (left > 0) {
            EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_RATON) << "a ball is left to drag";
        }
        // Colocabola ended the drag with the button still down. It is let go here so the next pass
        // can begin with a new press.
        PointerButton(false);
        Frames(1);
    }
    Seconds(0.6);
    EXPECT_FLOAT_EQ(BallPanelY(), -180.0f);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO) << "the pointer's tutorial leaves with the last ball";
    EXPECT_FALSE(tutorial->imgTuto->gameObject().activeSelf());
}

TEST_F(UiJuegoTest, HidingTheBallsWhileDraggingSendsTheBallHome) {
    progreso.balls = 1;
    ui->ShowBolas();
    Seconds(0.6);
    ui->EnableDrag();
    engine::RectTransform& ball = Ball(ui->Bolicas()[1]);
    PointerTo(ScreenCentre(ball));
    PointerButton(true);
    Frames(1);
    PointerTo({100.0f, 900.0f});
    Frames(1);
    // Makes sure the ball has left its slot; otherwise finding it at zero later would prove
    // nothing about its return.
    ASSERT_NE(ball.anchoredPosition(), glm::vec2(0.0f));
    ui->HideBolas();
    // Hiding ends the drag inside the call, without the button being released. The ball itself
    // still needs its half second to get home.
    EXPECT_FALSE(ui->dragging);
    Seconds(0.55);
    EXPECT_EQ(ball.anchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(ui->dragingObj.get(), nullptr);
}

TEST_F(UiJuegoTest, GetFirstBolicaAvailableIsTheFirstSlotShowingABall) {
    characterZ = 320.0f;
    for (int balls : {0, 1, 2, 3}) {
        SCOPED_TRACE(balls);
        progreso.balls = balls;
        ui->CheckHuecos();
        // With three slots filled from the end, the first ball shown is at 3 less the count: two
        // balls give index 1. Zero is handled apart, since index 3 would be past the end of the
        // list.
        engine::GameObject* expected = balls == 0 ? nullptr : ui->Bolicas()[std::size_t(3 - balls)].get();
        EXPECT_EQ(ui->GetFirstBolicaAvailable(), expected);
    }
}

TEST_F(UiJuegoTest, PauseButtonOpensTheMenuOnlyWhileTheCharacterPlaysAndTheStageRuns) {
    engine::Button& pause = Must(ui->btPause);
    EXPECT_TRUE(pause.gameObject().activeSelf()) << "shown when the interface comes to life";
    struct Case {
        bool enabled, paused;
        int opens;
    };
    // All four combinations of the two flags. The menu opens only when input is accepted and the
    // stage is not paused.
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.enabled << c.paused);
        buttonsEnabled = c.enabled;
        paused = c.paused;
        menuOpened = 0;
        const glm::vec2 at = ScreenCentre(Comp<engine::RectTransform>(&pause.gameObject()));
        PointerTo(at);
        // Press and release fall in separate frames, so the button sees a full click.
        PointerButton(true);
        Frames(1);
        PointerButton(false);
        Frames(1);
        EXPECT_EQ(menuOpened, c.opens);
    }
    ui->HidePauseButton();
    EXPECT_FALSE(pause.gameObject().activeSelf());
    ui->ShowPauseButton();
    EXPECT_TRUE(pause.gameObject().activeSelf());
}

TEST_F(UiJuegoTest, ResetDropsEverySlotAndHidesThePauseButton) {
    progreso.balls = 1;
    progreso.recuerdos = 1;
    ui->AddBola();
    ui->AddBolaRecuerdo();
    ui->Reset();
    // The lists are emptied in the call itself, but the objects leave their panels only at the end
    // of the frame, hence the frame before the children are counted.
    EXPECT_TRUE(ui->Bolicas().empty());
    EXPECT_TRUE(ui->BolicasRecuerdos().empty());
    EXPECT_FALSE(Must(ui->btPause).gameObject().activeSelf());
    Frames(1);
    EXPECT_EQ(Must(ui->interfaceBolas).gameObject().childCount(), 1u) << "only the template is left";
    EXPECT_EQ(Must(ui->interfaceBolasRecuerdos).gameObject().childCount(), 1u);
    // Past the 6 s of the automatic hide. The slide in that AddBola began still finishes, so the
    // panel rests at 0.
    Seconds(7.0);
    EXPECT_FLOAT_EQ(BallPanelY(), 0.0f) << "the cancelled automatic hide never runs";
}

TEST_F(UiJuegoTest, WithoutHooksOrAStageEveryOperationIsSafeAndThePauseButtonStaysShut) {
    // Clears every callback at once, so each operation below must cope with hooks that are not
    // set.
    ui->hooks = {};
    progreso.balls = 3;
    ui->AddBola();
    for (int k = 0; k < 7; ++k) ui->AddBolaRecuerdo();
    int completed = 0;
    ui->ShowFlashBack(2, [&] { ++completed; });
    // Started while the flashback and the memory finale are still running. Both callbacks share
    // the counter, so 2 means that neither sequence blocked the other.
    ui->AnimabolasFinal([&] { ++completed; });
    Seconds(20.0);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(progreso.recuerdos, 7);
    // The same two slots as when no puzzle is left, although three balls are held.
    EXPECT_EQ(ui->Bolicas().size(), 2u) << "no stage: no depth, no puzzle, two slots";
    const glm::vec2 at = ScreenCentre(Comp<engine::RectTransform>(&Must(ui->btPause).gameObject()));
    PointerTo(at);
    PointerButton(true);
    Frames(1);
    PointerButton(false);
    Frames(1);
    EXPECT_EQ(menuOpened, 0) << "no character accepting input";
}

TEST_F(UiJuegoTest, TheStageHooksReachTheInterfaceAndTheTutorialAndGoQuietOnceItIsGone) {
    Escenario::Hooks stage;
    stage.enableMenu = [] {};
    // Fills in the hooks the interface and the tutorial answer. It neither replaces enableMenu,
    // set beforehand, nor sets startInterfaceJuego, which stays empty.
    ui->ConnectStageHooks(stage);
    EXPECT_TRUE(stage.enableMenu) << "hooks of others are left alone";
    EXPECT_FALSE(stage.startInterfaceJuego);
    stage.hidePauseButton();
    EXPECT_FALSE(Must(ui->btPause).gameObject().activeSelf());
    stage.showPauseButton();
    EXPECT_TRUE(Must(ui->btPause).gameObject().activeSelf());
    stage.addBolaRecuerdo();
    EXPECT_EQ(progreso.recuerdos, 1);
    stage.showBolas();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(BallPanelY(), 0.0f);
    tutorial->ShowTuto(TutorialBase::TUTO_SALTO);
    Seconds(0.5);
    stage.hideTuto();
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    // A restart's reset hides the picture at once, where the hide fades it.
    tutorial->ShowTuto(TutorialBase::TUTO_LADOS);
    Seconds(0.5);
    ASSERT_TRUE(Must(tutorial->imgTuto).gameObject().activeSelf());
    stage.resetTuto();
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    EXPECT_FALSE(Must(tutorial->imgTuto).gameObject().activeSelf()) << "hidden in the same frame";
    // The stage keeps its copies of the hooks after the interface is destroyed. They must notice
    // that it is gone, so the count stays at 1 when they are called below.
    engine.scene().DestroyImmediate(&ui->gameObject());
    // The object no longer exists, so the pointer is cleared rather than left dangling.
    ui = nullptr;
    stage.addBolaRecuerdo();
    stage.showBolas();
    EXPECT_EQ(progreso.recuerdos, 1);
}
