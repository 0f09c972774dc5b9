// Rings on a live stage: what they report to the triggers before, during and after a turn, rings
// outside the window turned in their records, locked rings, floating, and rebuilding.
#include <gtest/gtest.h>

#include "stage/giros/GirosFixture.h"

namespace giros_test {
namespace {

constexpr int L = GiroEscenario::TO_LEFT;
constexpr int R = GiroEscenario::TO_RIGHT;

// Puts rings in two panels, one the stage builds at depth 2.2 and one it does not, so the same
// RotateAro call can be tested on a live ring and on a bare record. Records are filled in here,
// before each test calls Start.
class AroTest : public GirosTest {
protected:
    void SetUp() override {
        GirosTest::SetUp();
        // Order 3 is in the window at depth 2.2; order 15 is not.
        FondoData& dentro = level[2];
        // The bool separates normal rings (true) from the others. A normal ring reports under its
        // own name; aro_c reports one name per orientation, such as "aro_cBOCABAJO", and to two
        // triggers.
        dentro.aroDatas = {Aro("aro_n", 90.0f, true, {"T_n"}), Aro("aro_c", 90.0f, false, {"T_c", "T_off"}),
                           Aro("aro_lock", 90.0f, true, {"T_lock"})};
        // An inactive record is a locked ring: it keeps its rotation when asked to turn.
        dentro.aroDatas[2].inactive = true;
        dentro.triggers = {Trigger("T_n", {"aro_n"}), Trigger("T_c", {"aro_cBOCABAJO"}),
                           Trigger("T_off", {"aro_cIZQUIERDA"}, false), Trigger("T_lock", {"aro_lock"})};
        FondoData& fuera = level[14];
        fuera.aroDatas = {Aro("aro_fuera", 90.0f, true, {"T_f"}), Aro("aro_180", 180.0f, false, {"T_f"}),
                          Aro("aro_fuera_lock", 90.0f, true, {"T_f"})};
        fuera.aroDatas[2].inactive = true;
        // No ring is called "nadie", so reports reach T_f without ever meeting its condition.
        fuera.triggers = {Trigger("T_f", {"nadie"})};
    }

    // Takes an order, which is the index in level plus one: order 3 is level[2]. It reads the
    // running stage's data, so call it after Start, with an order and index that exist; neither is
    // checked.
    AroData& Registro(int order, std::size_t i) { return escenario->GetDataAtOrder(order)->aroDatas[i]; }
};

TEST_F(AroTest, NormalRingReportsOnWhenUprightAndOffOtherwise) {
    Start(2.2f);
    Play();
    ObjetoAro* aro = AroVivo("aro_n");
    ASSERT_NE(aro, nullptr);
    EXPECT_EQ(aro->gameObject().name(), "Aro_aro_n");
    EXPECT_NEAR(AnguloLocal(*aro), 90.0f, 1e-3f) << "built at its record's rot";
    EXPECT_EQ(Informe("T_n", "aro_n"), "none") << "a normal ring reports only after a turn";

    // A right turn takes 90 degrees off, so 90 becomes 0 and the ring stands upright.
    escenario->RotateAro(R, "aro_n");
    // Five frames in, the turn is still running: input is held and the report already reads off.
    Frames(5);
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_EQ(Informe("T_n", "aro_n"), "off") << "withdrawn before the turn";
    TurnFrames();
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_EQ(Registro(3, 0).rot, 0.0f);
    EXPECT_EQ(Informe("T_n", "aro_n"), "on");
    EXPECT_TRUE(escenario->GetTriggerData("T_n")->triggered);
    EXPECT_EQ(sonidos, (std::vector<std::string>{"OnGiroAro(0,false)"}));

    // The side key with turn_aro set: a left turn is a quarter counterclockwise.
    escenario->SetTurnAro("aro_n");
    // The key is held for one frame and released, so it asks for one turn: 0 + 90 = 90, which is
    // IZQUIERDA.
    Key("Left", true);
    Frames(1);
    Key("Left", false);
    TurnFrames();
    EXPECT_EQ(Registro(3, 0).rot, 90.0f);
    EXPECT_EQ(aro->Rotacion(), static_cast<int>(BotonData::ROT_POS::IZQUIERDA));
    EXPECT_EQ(Informe("T_n", "aro_n"), "off");
}

TEST_F(AroTest, NonNormalRingReportsItsOrientationToActiveTriggersOnly) {
    Start(2.2f);
    Play();
    Frames(1);
    // Built at 90 degrees: IZQUIERDA, after all four were withdrawn.
    EXPECT_EQ(Informe("T_c", "aro_cIZQUIERDA"), "on");
    for (const char* s : {"NORMAL", "DERECHA", "BOCABAJO"})
        EXPECT_EQ(Informe("T_c", std::string("aro_c") + s), "off") << s;
    // The ring does stand at IZQUIERDA, the very condition of T_off, so the off here comes from
    // the trigger being inactive.
    EXPECT_EQ(Informe("T_off", "aro_cIZQUIERDA"), "off") << "withdrawn from an inactive trigger, never reported";
    EXPECT_FALSE(escenario->GetTriggerData("T_off")->triggered);

    // A left turn adds 90, so 90 becomes 180, which is BOCABAJO and meets the condition of T_c.
    escenario->RotateAro(L, "aro_c");
    Frames(5);
    EXPECT_EQ(Informe("T_c", "aro_cIZQUIERDA"), "off") << "withdrawn before the turn";
    TurnFrames();
    EXPECT_EQ(Registro(3, 1).rot, 180.0f);
    EXPECT_EQ(Informe("T_c", "aro_cBOCABAJO"), "on");
    EXPECT_EQ(Informe("T_c", "aro_cIZQUIERDA"), "off");
    EXPECT_TRUE(escenario->GetTriggerData("T_c")->triggered) << "its condition is the ring upside down";
    EXPECT_EQ(sonidos, (std::vector<std::string>{"OnGiroAro(1,false)"}));
}

TEST_F(AroTest, LockedRingNeitherFloatsNorTurnsNorWithdraws) {
    Start(2.2f);
    Play();
    // Gives the floating time to carry the active ring visibly off its resting place, so the
    // locked one can be compared with it.
    Frames(40);
    ObjetoAro* flota = AroVivo("aro_n");
    ObjetoAro* quieto = AroVivo("aro_lock");
    ASSERT_NE(quieto, nullptr);
    EXPECT_TRUE(flota->IsAnimating());
    EXPECT_GT(std::fabs(flota->transform().localPosition().x), 0.05f) << "an active normal ring floats";
    EXPECT_FALSE(quieto->IsAnimating());
    EXPECT_EQ(quieto->transform().localPosition(), glm::vec3(0.0f));

    escenario->RotateAro(R, "aro_lock");
    EXPECT_TRUE(personaja->ButtonsEnabled()) << "control back at once";
    // Waits out a whole turn so that a late start would be caught. The report must stay at "none",
    // not "off": a locked ring does not even withdraw.
    TurnFrames();
    EXPECT_NEAR(AnguloLocal(*quieto), 90.0f, 1e-3f);
    EXPECT_EQ(Registro(3, 2).rot, 90.0f);
    EXPECT_EQ(Informe("T_lock", "aro_lock"), "none");
    EXPECT_TRUE(sonidos.empty());
}

TEST_F(AroTest, TurningARingOffStopsItsFloatingAndLocksIt) {
    Start(2.2f);
    Play();
    Frames(40);
    // Turning the object off marks its record inactive and stops the floating at once; the ring
    // then takes some frames to drift back to the centre.
    escenario->SetObject("aro_n", false);
    ObjetoAro* aro = AroVivo("aro_n");
    EXPECT_TRUE(Registro(3, 0).inactive);
    EXPECT_FALSE(aro->IsAnimating());
    Frames(70);
    EXPECT_NEAR(aro->transform().localPosition().x, 0.0f, 1e-4f) << "back to rest";
    EXPECT_NEAR(aro->transform().localPosition().y, 0.0f, 1e-4f);
    escenario->RotateAro(L, "aro_n");
    TurnFrames();
    EXPECT_EQ(Registro(3, 0).rot, 90.0f);
}

// Without a live ring there is no animation: the record changes inside RotateAro and input returns
// after a delay. The report uses the ring's plain name, even for aro_180, which is not a normal
// ring.
TEST_F(AroTest, RingOutsideTheWindowTurnsInItsRecord) {
    struct Case {
        const char* name;
        std::size_t index;
        std::vector<int> sentidos;
        std::vector<float> rots;    // after each turn
        std::vector<bool> reports;  // whether that turn fired the trigger
    };
    // Right takes 90 off and left adds 90, wrapping within 0 to 270. From 90, two right turns give
    // 0 and then 270 rather than -90; three left turns give 180, 270 and 0 rather than 360. The
    // trigger is told on when the ring reaches 0 and off otherwise.
    const std::vector<Case> cases = {
        {"aro_fuera", 0, {R, R}, {0.0f, 270.0f}, {true, false}},
        {"aro_fuera", 0, {L, L, L}, {180.0f, 270.0f, 0.0f}, {false, false, true}},
        {"aro_180", 1, {L, L}, {270.0f, 0.0f}, {false, true}},
        {"aro_180", 1, {R, R}, {90.0f, 0.0f}, {false, true}},
    };
    Start(2.2f);
    Play();
    for (const Case& c : cases) {
        AroData& record = Registro(15, c.index);
        // Cases reuse the same records, so each starts by restoring the original angle. The
        // std::string makes this a comparison of text, not of pointers.
        record.rot = c.name == std::string("aro_fuera") ? 90.0f : 180.0f;
        for (std::size_t i = 0; i < c.sentidos.size(); ++i) {
            // Clears the stored state for this trigger and ring before each turn, so an "on" has
            // to come from the turn just made.
            escenario->SetObjectState(std::string("T_f_") + c.name, false);
            escenario->RotateAro(c.sentidos[i], c.name);
            EXPECT_EQ(record.rot, c.rots[i]) << c.name << " turn " << i << ": at once";
            EXPECT_EQ(Informe("T_f", c.name), c.reports[i] ? "on" : "off") << c.name << " turn " << i;
            // Input is still held at frame 20 and is back by frame 35, which brackets the delay.
            Frames(20);
            EXPECT_FALSE(personaja->ButtonsEnabled()) << "control comes back after half a second";
            Frames(15);
            EXPECT_TRUE(personaja->ButtonsEnabled());
        }
    }
    EXPECT_EQ(sonidos.front(), "OnGiro(0,true)") << "the scenery sound, not the ring's";
}

TEST_F(AroTest, UnknownOrLockedRingOutsideTheWindowIsLogged) {
    Start(2.2f);
    Play();
    // A name with no ring and a locked ring outside the window end the same way: the line is
    // logged, input is back at once and no sound plays.
    for (const char* name : {"nadie", "aro_fuera_lock"}) {
        escenario->RotateAro(L, name);
        EXPECT_TRUE(log.Contains(std::string("No hemos encontrado el aro que hay que girar [") + name + "]")) << name;
        EXPECT_TRUE(personaja->ButtonsEnabled()) << name;
    }
    EXPECT_EQ(Registro(15, 2).rot, 90.0f);
    // An empty name is also accepted without a turn or a sound.
    escenario->RotateAro(L, "");
    EXPECT_TRUE(sonidos.empty());
}

TEST_F(AroTest, RingsGoWithTheirPanelAndComeBackAtTheirSavedRotation) {
    Start(2.2f);
    Play();
    Frames(1);
    // Leaves the record at 0 instead of the 90 it began with, so the rebuilt ring shows which of
    // the two it was built from.
    escenario->RotateAro(R, "aro_n");
    TurnFrames();
    ASSERT_EQ(Registro(3, 0).rot, 0.0f);

    Jump(8.2f);  // the window holds orders 5 to 12: no rings
    Frames(1);
    std::vector<ObjetoAro*> aros;
    escenario->gameObject().GetComponentsInChildren<ObjetoAro>(aros, true);
    EXPECT_TRUE(aros.empty()) << "destroyed with the panel's sound zones";
    EXPECT_EQ(Informe("T_c", "aro_cIZQUIERDA"), "off") << "a destroyed ring withdraws its reports";

    Jump(2.2f);
    Frames(1);
    // Looked up again after the jump: the earlier ring was destroyed with its panel, and a pointer
    // to it would dangle.
    ASSERT_NE(AroVivo("aro_n"), nullptr);
    EXPECT_NEAR(AnguloLocal(*AroVivo("aro_n")), 0.0f, 1e-3f);
    EXPECT_EQ(Informe("T_c", "aro_cIZQUIERDA"), "on") << "reported again once rebuilt";
}

// Angles outside 0 to 360 are wrapped before rounding to the nearest quarter: 450 reads as 90, -90
// as 270, and both 359.99 and -0.001 as upright. Positive angles run counterclockwise, so 90 is
// IZQUIERDA and 270 is DERECHA.
TEST(AroRotacion, AngleReadsAsTheNearestQuarter) {
    using ROT = BotonData::ROT_POS;
    struct Case {
        float degrees;
        ROT expected;
    };
    for (const Case& c : {Case{0.0f, ROT::NORMAL}, Case{44.0f, ROT::NORMAL}, Case{90.0f, ROT::IZQUIERDA},
                          Case{-90.0f, ROT::DERECHA}, Case{180.0f, ROT::BOCABAJO}, Case{270.0f, ROT::DERECHA},
                          Case{359.99f, ROT::NORMAL}, Case{-0.001f, ROT::NORMAL}, Case{450.0f, ROT::IZQUIERDA}})
        EXPECT_EQ(ObjetoAro::RotPosForAngle(c.degrees), static_cast<int>(c.expected)) << c.degrees;
    EXPECT_EQ(ObjetoAro::RotPosText(static_cast<int>(ROT::DERECHA)), "DERECHA");
    EXPECT_EQ(ObjetoAro::RotPosText(static_cast<int>(ROT::IZQUIERDA)), "IZQUIERDA");
}

}  // namespace
}  // namespace giros_test
