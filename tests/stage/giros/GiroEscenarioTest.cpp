// Quarter turns of one panel on a live stage: by the character's side keys with turn_target set,
// stored in the record only when the motion ends, the camera shaken except for wheels.
#include <gtest/gtest.h>

#include <algorithm>

#include "stage/giros/GirosFixture.h"

namespace giros_test {
namespace {

using ROT = FondoData::ROT_POS;

// These tests drive quarter turns on a running stage through two routes: the character's side
// keys, which turn the panel named by SetTurnTarget, and direct calls of RotateFondoEscenario.
// Both start a motion that takes time, so a test runs frames before it reads the panel's angle,
// the record's rotation or the character's input state. The wheel is added before any test calls
// Start, so it is part of the level from the beginning.
class GiroEscenarioTest : public GirosTest {
protected:
    void SetUp() override {
        GirosTest::SetUp();
        // Only the id changes here, so the id is what sets this panel apart from p3 in the camera
        // test.
        level[3].id = "rueda_4";
    }
};

TEST_F(GiroEscenarioTest, SideKeyTurnsTheTargetPanelAndStoresItOnlyWhenTheMotionEnds) {
    Start(2.2f);
    Play();
    escenario->SetTurnTarget("p3");
    FondoEscenario* fondo = Fondo("p3");
    ASSERT_NE(fondo, nullptr);

    Key("Left", true);
    Frames(1);
    Key("Left", false);
    EXPECT_FALSE(personaja->ButtonsEnabled()) << "no input while the panel turns";
    // With the frame of the key press this is about half a second, so the turn is still under way.
    Frames(30);
    EXPECT_EQ(fondo->Data()->rotation, ROT::NORMAL) << "the record changes only at the end";
    const float midway = AnguloLocal(*fondo);
    // The wide bounds prove only that the panel is between its two rest angles, so the test does
    // not depend on the easing curve.
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 89.0f);

    TurnFrames();
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_EQ(fondo->Data()->rotation, ROT::IZQUIERDA) << "90 degrees counterclockwise, counted clockwise";
    EXPECT_NEAR(AnguloLocal(*fondo), 90.0f, 1e-3f);
    EXPECT_EQ(fondo->Rotacion(), static_cast<int>(ROT::IZQUIERDA));
    // The whole list is compared, so a second sound for the same turn would fail as well.
    EXPECT_EQ(sonidos, (std::vector<std::string>{"OnGiro(1,true)"}));
    EXPECT_EQ(Fondo("p2")->Data()->rotation, ROT::NORMAL) << "only the target turns";
}

TEST_F(GiroEscenarioTest, TurnSequencesReachTheirQuarter) {
    struct Case {
        std::vector<int> sentidos;
        std::vector<ROT> records;  // the record after each turn
        float angle;               // the panel's final angle, counterclockwise
    };
    const int L = GiroEscenario::TO_LEFT;
    const int R = GiroEscenario::TO_RIGHT;
    // A left turn adds 90 degrees and a right turn takes 90 away, so R, R goes 0, 270, 180 and R,
    // L comes back to 0. The value 7 is neither direction: the record must stay NORMAL and the
    // character must still end up with its input.
    const std::vector<Case> cases = {
        {{L, L, L}, {ROT::IZQUIERDA, ROT::BOCABAJO, ROT::DERECHA}, 270.0f},
        {{L, L, L, L}, {ROT::IZQUIERDA, ROT::BOCABAJO, ROT::DERECHA, ROT::NORMAL}, 0.0f},
        {{R, R}, {ROT::DERECHA, ROT::BOCABAJO}, 180.0f},
        {{R, L}, {ROT::DERECHA, ROT::NORMAL}, 0.0f},
        {{7}, {ROT::NORMAL}, 0.0f},
    };
    Start(2.2f);
    Play();
    for (std::size_t c = 0; c < cases.size(); ++c) {
        FondoEscenario* fondo = Fondo("p5");
        // The cases share one stage and one panel. Setting the angle by hand and saving it puts
        // both the transform and the record back to NORMAL, so no case inherits the turns of the
        // one before.
        fondo->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        fondo->SaveRotation();
        ASSERT_EQ(fondo->Data()->rotation, ROT::NORMAL);
        for (std::size_t i = 0; i < cases[c].sentidos.size(); ++i) {
            escenario->RotateFondoEscenario(cases[c].sentidos[i], "p5");
            TurnFrames();
            EXPECT_EQ(fondo->Data()->rotation, cases[c].records[i]) << "case " << c << " turn " << i;
        }
        // A full circle may end a hair under 360. Shifting by 0.5 before the modulo and back after
        // it turns 359.9995 into -0.0005, which is near 0, while 90 stays 90.
        EXPECT_NEAR(std::fmod(AnguloLocal(*fondo) + 0.5f, 360.0f) - 0.5f, cases[c].angle, 1e-3f) << "case " << c;
        EXPECT_TRUE(personaja->ButtonsEnabled()) << "case " << c;
    }
}

TEST_F(GiroEscenarioTest, EveryPanelButAWheelShakesTheCamera) {
    struct Case {
        const char* id;
        bool shakes;
    };
    Start(2.2f);
    Play();
    for (const Case& c : {Case{"p3", true}, Case{"rueda_4", false}}) {
        const glm::vec3 rest = camera->transform().localPosition();
        escenario->RotateFondoEscenario(GiroEscenario::TO_RIGHT, c.id);
        // The largest distance from rest over 60 frames is kept, because a shaken camera can pass
        // close to its rest position on any one frame.
        float lejos = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            lejos = std::max(lejos, glm::length(camera->transform().localPosition() - rest));
        }
        if (c.shakes) {
            EXPECT_GT(lejos, 0.01f) << c.id;
            // An offset of up to FUERZA_TEMBLOR on each of two axes reaches at most the diagonal,
            // hence the square root of 2. The small addend absorbs float rounding.
            EXPECT_LE(lejos, GiroEscenario::FUERZA_TEMBLOR * std::sqrt(2.0f) + 1e-4f) << c.id;
        } else {
            EXPECT_EQ(lejos, 0.0f) << c.id;
        }
        TurnFrames();
        // The comparison is exact, so the position has to be restored and not merely approached. A
        // leftover offset would also move the rest position of the next case.
        EXPECT_EQ(camera->transform().localPosition(), rest) << c.id << ": the shake ends where it began";
    }
}

TEST_F(GiroEscenarioTest, TargetOutsideTheWindowIsLoggedClearedAndLeavesTheCharacterFree) {
    Start(2.2f);
    Play();
    escenario->SetTurnTarget("p15");
    Key("Right", true);
    Frames(1);
    Key("Right", false);
    EXPECT_TRUE(log.Contains("No se ha encontrado el escenario para rotar!!! (p15)"));
    EXPECT_EQ(escenario->TurnTarget(), "");
    EXPECT_TRUE(personaja->ButtonsEnabled());
    // The record of order 15 exists although no panel shows it, so the failed turn must leave the
    // data alone too.
    EXPECT_EQ(escenario->GetDataAtOrder(15)->rotation, ROT::NORMAL);
    EXPECT_TRUE(sonidos.empty()) << "no turn, no sound";
}

TEST_F(GiroEscenarioTest, TurnedPanelIsRebuiltWithItsRecordsRotation) {
    Start(2.2f);
    Play();
    escenario->RotateFondoEscenario(GiroEscenario::TO_RIGHT, "p3");
    TurnFrames();
    ASSERT_EQ(escenario->GetDataAtOrder(3)->rotation, ROT::DERECHA);
    // Jumping away removes the panel, so the angle checked after the return can only come from the
    // record.
    Jump(8.2f);
    Frames(1);
    EXPECT_EQ(Fondo("p3"), nullptr) << "out of the window";
    Jump(2.2f);
    Frames(1);
    ASSERT_NE(Fondo("p3"), nullptr);
    EXPECT_NEAR(AnguloLocal(*Fondo("p3")), 270.0f, 1e-3f);
}

TEST_F(GiroEscenarioTest, ResetEndsARunningTurnWithoutTouchingTheNewLevel) {
    Start(2.2f);
    Play();
    escenario->RotateFondoEscenario(GiroEscenario::TO_LEFT, "p3");
    Frames(10);
    escenario->Reset();
    Frames(3);
    EXPECT_TRUE(escenario->Fondos().empty());
    Start(2.2f);
    // These 2.5 seconds give a tween that survived the reset time to reach its end and write into
    // the new level's record.
    Frames(150);
    EXPECT_EQ(Fondo("p3")->Data()->rotation, ROT::NORMAL) << "the cut turn is not stored";
}

}  // namespace
}  // namespace giros_test
