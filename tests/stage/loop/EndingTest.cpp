// The two endings on the shipped level: the automatic walk to the end, the end card, the credits and
// the soft reset, on the virtual clock; and the ending panels' two forms.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/PlatformManager.h"
#include "objects/ObjetoBoton.h"
#include "stage/LevelGameEnd.h"
#include "stage/loop/ShippedStageFixture.h"

namespace escenario_test {
namespace {

using Pantalla = Escenario::PantallaFin;

// Runs the endings on the virtual clock and records what they ask of the interface. Hook replaces
// the stage's callbacks with recorders, EndGame starts the sequence, and the tests then advance
// time and read the recorded events, opacities and scales. The callbacks for the end of the
// credits and of the soft reset are kept instead of called, so a test decides when each of those
// phases ends.
class EndingTest : public ShippedStageTest {
protected:
    struct Evento {
        // The virtual clock's value when the event arrived, so differences between two events are
        // durations of the sequence.
        float at;
        std::string what;
    };
    std::vector<Evento> eventos;
    // Only the last value per screen is kept. A screen that was never given one reads as 0 through
    // the map's operator.
    std::map<Pantalla, float> opacidad;
    std::map<Pantalla, float> escala;
    std::vector<int> logros;
    std::vector<int> voces;
    std::function<void()> creditosHechos, resetHecho;

    static std::string Nombre(Pantalla p) {
        switch (p) {
            case Pantalla::LOADER:
                return "loader";
            case Pantalla::OVERLAY_END:
                return "overlayEnd";
            case Pantalla::TEXT_END:
                return "textEnd";
            case Pantalla::IMG_MNEMOSYNE:
                return "imgMnemosyne";
        }
        return "?";
    }

    // Needs a started stage, because it writes into the stage's hooks, and has to run before
    // EndGame for the first events to be recorded.
    void Hook() {
        auto& hooks = escenario->hooks;
        hooks.showEndScreen = [this](Pantalla p, bool v) {
            eventos.push_back({clock, (v ? "show " : "hide ") + Nombre(p)});
        };
        hooks.setEndScreenOpacity = [this](Pantalla p, float o) { opacidad[p] = o; };
        hooks.setEndScreenScale = [this](Pantalla p, float s) { escala[p] = s; };
        hooks.setEndText = [this](const std::string& t) { eventos.push_back({clock, "text " + t}); };
        hooks.rollCredits = [this](std::function<void()> done) {
            eventos.push_back({clock, "credits"});
            creditosHechos = std::move(done);
        };
        hooks.softResetAndReload = [this](std::function<void()> done) {
            eventos.push_back({clock, "softReset"});
            resetHecho = std::move(done);
        };
        hooks.playVoiceOff = [this](int voice, bool) { voces.push_back(voice); };
        PlatformManager::unlockService = [this](int n) { logros.push_back(n); };
    }

    void TearDown() override {
        // The service is static and its lambda captures this fixture, so it must be cleared before
        // the fixture is destroyed.
        PlatformManager::unlockService = nullptr;
        ShippedStageTest::TearDown();
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Evento& e : eventos) n += e.what == what;
        return n;
    }

    float At(const std::string& what) const {
        for (const Evento& e : eventos)
            if (e.what == what) return e.at;
        // Event times start from the clock and are not negative, so -1 marks an event that has not
        // happened. For a repeated event the first time counts.
        return -1.0f;
    }

    // Runs until the event has happened (at most limit seconds).
    void RunUntil(const std::string& what, float limit = 30.0f) {
        // Reaching the limit is not a failure here. Callers that depend on the event check its
        // count afterwards. The clock moves one frame at a time, so an event's time is exact to a
        // frame.
        const float end = clock + limit;
        while (Count(what) == 0 && clock < end) Run(kFrame);
    }
};

// Starts 0.1 depth units before the end, which at 0.0055 a frame takes about 18 frames of walking.
// That leaves room to see the ending running before its card appears, and to send a second contact
// that must not switch it to the other ending.
TEST_F(EndingTest, LetheWalksToTheEndShowsTheCardOnceAndStopsWhenTheScreenIsCovered) {
    StartAt(321.9f);
    Hook();
    personaja->EnableButtons();
    escenario->EndGame(false);
    EXPECT_TRUE(escenario->EndingRunning());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    // A second contact while it runs changes nothing.
    escenario->EndGame(true);
    EXPECT_FALSE(escenario->IsMnemosyne());

    RunUntil("show loader", 1.0f);
    ASSERT_EQ(Count("show loader"), 1);
    EXPECT_GE(escenario->Z(), Escenario::Z_FIN_JUEGO);
    // The margin is less than two steps of the walk, so the card has to come right after the limit
    // is crossed.
    EXPECT_LT(escenario->Z(), Escenario::Z_FIN_JUEGO + 0.01f);
    // About 0.0055 depth units a frame.
    EXPECT_NEAR(At("show loader"), 0.1f / 0.0055f * kFrame, 2 * kFrame);
    EXPECT_EQ(Count("show textEnd"), 1);
    EXPECT_EQ(Count("text txtEndLethe"), 1);
    EXPECT_FLOAT_EQ(opacidad[Pantalla::TEXT_END], 1.0f);
    EXPECT_EQ(logros, std::vector<int>{10});

    // The walk goes on until the loader covers the screen, without a second card.
    const float card = clock;
    Run(1.0f);
    EXPECT_GT(escenario->Z(), Escenario::Z_FIN_JUEGO + 0.3f);
    // Half-way through the loader's fade (eased).
    EXPECT_GT(opacidad[Pantalla::LOADER], 0.3f);
    EXPECT_LT(opacidad[Pantalla::LOADER], 0.9f);
    // Runs what is left of the loader's 2.5 s fade, counted from the card, plus a small margin:
    // 1.0 s has passed, so this is 1.6 s.
    Run(2.5f - (clock - card) + 0.1f);
    EXPECT_FLOAT_EQ(opacidad[Pantalla::LOADER], 1.0f);
    EXPECT_FALSE(escenario->AndandoFin());
    const float parado = escenario->Z();
    // SPEED_FIN_JUEGO is a distance per frame, so 2.5 s divided by the frame time gives the number
    // of steps taken after the card.
    EXPECT_NEAR(parado, Escenario::Z_FIN_JUEGO + 2.5f / kFrame * Escenario::SPEED_FIN_JUEGO, 0.03f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(escenario->Z(), parado);
    EXPECT_EQ(Count("show loader"), 1);
    EXPECT_TRUE(voces.empty());
}

TEST_F(EndingTest, LetheSequenceRunsItsTimingsThenCreditsThenTheSoftReset) {
    // Only 0.01 short of the end, about two steps, so the timings measured below start almost at
    // once.
    StartAt(321.99f);
    Hook();
    const int fragmentos = controller->userGameData.recuerdos;
    escenario->EndGame(false);
    RunUntil("show loader", 1.0f);
    // The card's appearance is the zero point for the durations that follow, which keeps the
    // length of the walk out of them.
    const float card = At("show loader");

    RunUntil("credits");
    ASSERT_EQ(Count("credits"), 1);
    // Loader 2.5 s, end overlay 6 s, 7 s on the card, the text fading 1 s.
    EXPECT_NEAR(At("credits") - card, 2.5f + 6.0f + 7.0f + 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(opacidad[Pantalla::OVERLAY_END], 1.0f);
    EXPECT_FLOAT_EQ(opacidad[Pantalla::TEXT_END], 0.0f);
    EXPECT_EQ(Count("softReset"), 0);

    Run(3.0f);
    EXPECT_EQ(Count("softReset"), 0);  // waits for the credits
    const float finCreditos = clock;
    // Plays the part of the interface reporting that the credits are over. The sequence stands
    // still until this call.
    creditosHechos();
    RunUntil("softReset");
    ASSERT_EQ(Count("softReset"), 1);
    // The end overlay fades out over 2 s first.
    EXPECT_NEAR(At("softReset") - finCreditos, 2.0f, 0.1f);
    EXPECT_EQ(Count("hide overlayEnd"), 1);
    EXPECT_FLOAT_EQ(opacidad[Pantalla::OVERLAY_END], 0.0f);
    // The loader keeps covering the screen while the game reloads. It goes only after the reset
    // has reported back.
    EXPECT_EQ(Count("hide loader"), 0);

    resetHecho();
    Run(1.1f);
    EXPECT_EQ(Count("hide loader"), 1);
    EXPECT_FLOAT_EQ(opacidad[Pantalla::LOADER], 0.0f);
    // The ending resets nothing itself: the soft reset reloads the saved game.
    EXPECT_EQ(controller->userGameData.recuerdos, fragmentos);
}

TEST_F(EndingTest, MnemosyneShowsItsPictureZoomingOutAndTheNarrator) {
    // The second argument is the number of fragments collected. Seven is the count from which the
    // ending panels take their other form.
    StartAt(321.99f, 7);
    Hook();
    escenario->EndGame(true);
    EXPECT_TRUE(escenario->IsMnemosyne());
    RunUntil("show loader", 1.0f);
    EXPECT_EQ(Count("show imgMnemosyne"), 1);
    EXPECT_EQ(Count("show textEnd"), 0);
    EXPECT_FLOAT_EQ(escala[Pantalla::IMG_MNEMOSYNE], 1.3f);
    EXPECT_EQ(logros, std::vector<int>{11});
    EXPECT_TRUE(voces.empty());

    // Just past the loader's 2.5 s fade: the narrator must start when the screen is covered, not
    // when the card appears.
    Run(2.55f);
    EXPECT_EQ(voces, std::vector<int>{38});
    Run(7.0f);
    // About 9.5 s after the card the picture is between its starting scale of 1.3 and its final
    // 1.0, which shows a gradual zoom and not a jump.
    EXPECT_GT(escala[Pantalla::IMG_MNEMOSYNE], 1.0f);
    EXPECT_LT(escala[Pantalla::IMG_MNEMOSYNE], 1.25f);
    Run(7.1f);
    EXPECT_FLOAT_EQ(escala[Pantalla::IMG_MNEMOSYNE], 1.0f);
    RunUntil("credits");
    EXPECT_FLOAT_EQ(opacidad[Pantalla::IMG_MNEMOSYNE], 0.0f);
}

// Hook is not called, so nobody answers for the screens, the credits or the reset. The sequence
// must pass each of these by itself instead of waiting for a callback that will not come.
TEST_F(EndingTest, WithoutScreensOrCreditsTheEndingStillFinishes) {
    StartAt(321.99f);
    stage_test::LogCapture log;
    escenario->EndGame(false);
    // Longer than the whole sequence, whose waits and fades add up to 18.5 s without the credits.
    Run(30.0f);
    EXPECT_TRUE(log.Contains("No end screens"));
    EXPECT_TRUE(log.Contains("No soft reset"));
    EXPECT_FALSE(escenario->AndandoFin());
}

TEST_F(EndingTest, ANewInitAllowsAnotherEnding) {
    StartAt(321.99f);
    escenario->EndGame(false);
    EXPECT_TRUE(escenario->EndingRunning());
    escenario->Reset();
    bool done = false;
    escenario->Init([&done] { done = true; });
    // No frame is run between Init and this check, so Init has to report completion before it
    // returns.
    ASSERT_TRUE(done);
    EXPECT_FALSE(escenario->EndingRunning());
    // While an ending runs, a second call is ignored. That this one takes effect shows that the
    // new Init cleared the running state.
    escenario->EndGame(true);
    EXPECT_TRUE(escenario->IsMnemosyne());
}

// What the first ending panel must look like for a number of collected fragments: its picture,
// whether its light buttons show and whether the limit shows.
struct FormaFinal {
    int recuerdos;
    const char* picture;
    bool botones;
    bool limiteLethe;
};

class EndingPanelTest : public ShippedStageTest, public ::testing::WithParamInterface<FormaFinal> {};

TEST_P(EndingPanelTest, TheFirstEndingPanelTakesTheFormOfTheFragmentsCollected) {
    const FormaFinal& forma = GetParam();
    StartAt(325.0f, forma.recuerdos);  // game_end_1 (order 164) at window position 1
    ASSERT_EQ(Panel(1).Id(), "game_end_1");
    auto* final = Panel(1).gameObject().GetComponent<LevelGameEnd>();
    ASSERT_TRUE(final);
    EXPECT_EQ(final->NEnd(), 1);
    EXPECT_EQ(final->ModeL(), forma.recuerdos < 7);
    // Compares pointers: the controller must work on the panel's own record and not on a copy.
    EXPECT_EQ(final->Data(), Panel(1).Data());
    EXPECT_EQ(Picture(1), forma.picture);
    // The buttons exist in both forms and only their visibility differs, so existence is asserted
    // before visibility is compared.
    for (const char* boton : {"luz_final_1_1", "luz_final_1_2"}) {
        ASSERT_TRUE(Child(1, boton)) << boton;
        EXPECT_EQ(Shown(1, boton), forma.botones) << boton;
    }
    ASSERT_TRUE(Child(1, LevelGameEnd::LIMITE_LETHE));
    EXPECT_EQ(Shown(1, LevelGameEnd::LIMITE_LETHE), forma.limiteLethe);
    // The other ending panels have no such limit to open.
    ASSERT_EQ(Panel(2).Id(), "game_end_2");
    EXPECT_EQ(Panel(2).gameObject().GetComponent<LevelGameEnd>()->NEnd(), 2);
    // Recycling the panel takes its controller with it.
    Panel(1).DoReset();
    EXPECT_FALSE(Panel(1).gameObject().GetComponent<LevelGameEnd>());
}

// Six and seven lie on either side of the threshold, so a comparison that is off by one fails in
// one of the two cases.
INSTANTIATE_TEST_SUITE_P(Recuerdos, EndingPanelTest,
                         ::testing::Values(FormaFinal{6, "Escenarios/game_end_1", false, true},
                                           FormaFinal{7, "Escenarios/game_end_1_M", true, false}));

}  // namespace
}  // namespace escenario_test
