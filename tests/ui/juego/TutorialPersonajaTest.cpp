// The tutorial overlay driven by the real character: what each tutorial check shows and hides, and the
// progress flags that keep a learnt move from being taught again.
#include "character/PersonajaFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/RectTransformUtils.h"
#include "ui/InGameLayout.h"
#include "ui/TutorialBase.h"

namespace {

// Runs the character's own tutorial checks against an overlay built without resources, then reads
// the result from the overlay and from the flags in progreso.
class TutorialPersonajaTest : public personaja_test::PersonajaTest {
protected:
    TutorialBase* overlay = nullptr;

    void SetUp() override {
        PersonajaTest::SetUp();
        auto& root = engine.scene().CreateGameObject("MainController");
        auto& screen = root.AddComponent<engine::RectTransform>();
        screen.setSizeDelta({1920.0f, 1080.0f});
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = &screen;
        overlay = &InGameLayout::BuildTutorialBase(root, nullptr);
        personaja->tutorial = overlay;
        // One frame passes before the test body, so the new overlay is already running when a
        // check reaches it.
        Frames(1);
    }
    // The rect pointer is static and outlives the scene, so it is cleared here and does not dangle
    // into the next test.
    void TearDown() override {
        personaja->tutorial = nullptr;
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = nullptr;
    }
    // Rounds to whole frames at 60 a second: 2.5 s is 150 frames. Rounding keeps a product just
    // under a whole number from losing a frame.
    void Seconds(double s) { Frames(int(std::lround(s * 60.0))); }
};

}  // namespace

TEST_F(TutorialPersonajaTest, EachMoveIsTaughtUntilDoneAndThenNeverAgain) {
    struct Case {
        int tuto;
        // Points into progreso, so each read sees what the check has just written.
        bool* flag;
        std::function<void(bool)> check;
    };
    const Case cases[] = {
        {TutorialBase::TUTO_SALTO, &progreso.tutoSalto, [&](bool on) { personaja->CheckTutoSalto(on); }},
        {TutorialBase::TUTO_LADOS, &progreso.tutoLados, [&](bool on) { personaja->CheckTutoLados(on); }},
        {TutorialBase::TUTO_GIRO, &progreso.tutoGiro, [&](bool on) { personaja->CheckTutoGiros(on); }},
        {TutorialBase::TUTO_AVANZAR_RETROCEDER, &progreso.tutoAndar, [&](bool on) { personaja->CheckTutoAndar(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuto);
        c.check(true);
        // Longer than the 0.4 s fade-in, during which CurrentTutorial still reports none.
        Seconds(0.5);
        ASSERT_EQ(overlay->CurrentTutorial(), c.tuto);
        EXPECT_FALSE(*c.flag);
        c.check(false);  // the move was made
        EXPECT_TRUE(*c.flag);
        // Lingering 1.5 s and fading 0.4 s takes 1.9 s, so this wait covers the slowest case.
        Seconds(2.5);  // the walking tutorial lingers 1.5 s, then every one fades out
        EXPECT_EQ(overlay->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
        EXPECT_FALSE(overlay->imgTuto->gameObject().activeSelf());
        // With the flag now set the same request must do nothing; the wait matches the first one,
        // by which time a tutorial would have shown.
        c.check(true);
        Seconds(0.5);
        EXPECT_EQ(overlay->CurrentTutorial(), TutorialBase::TUTO_NINGUNO) << "a learnt move is not taught again";
    }
}

TEST_F(TutorialPersonajaTest, ACharacterTutorialWaitsWhileAnotherIsShownAndWalkingStaysUntilDone) {
    overlay->ShowTuto(TutorialBase::TUTO_RATON);
    Seconds(0.5);
    personaja->CheckTutoSalto(true);
    Seconds(0.5);
    EXPECT_EQ(overlay->CurrentTutorial(), TutorialBase::TUTO_RATON) << "not over the puzzle's tutorial";
    overlay->HideTuto(nullptr, true);
    personaja->CheckTutoAndar(true);
    // Well past the 16 s after which the other tutorials hide themselves. The flag stays false
    // because CheckTutoAndar(false) is not called here.
    Seconds(20.0);
    EXPECT_EQ(overlay->CurrentTutorial(), TutorialBase::TUTO_AVANZAR_RETROCEDER);
    EXPECT_FALSE(progreso.tutoAndar);
}
