// The face door on a live stage: four face rings, four face triggers, the symbols above the door,
// the door opening after the third face and the sequence ending after the fourth.
#include <gtest/gtest.h>

#include <map>

#include "objects/ObjetoControladorPuertaPulpo.h"
#include "objects/ObjetoPuerta.h"
#include "stage/giros/GirosFixture.h"

namespace giros_test {
namespace {

using C = ObjetoControladorPuertaPulpo;

// The orientations each face trigger wants, ring by ring (as the shipped level has them).
const std::vector<std::vector<std::string>> kCaras = {
    {"NORMAL", "DERECHA", "BOCABAJO", "IZQUIERDA"},
    {"IZQUIERDA", "BOCABAJO", "DERECHA", "NORMAL"},
    {"DERECHA", "NORMAL", "IZQUIERDA", "BOCABAJO"},
    {"BOCABAJO", "DERECHA", "NORMAL", "IZQUIERDA"},
};

float Angulo(const std::string& orientacion) {
    static const std::map<std::string, float> angulos = {
        {"NORMAL", 0.0f}, {"IZQUIERDA", 90.0f}, {"BOCABAJO", 180.0f}, {"DERECHA", 270.0f}};
    return angulos.at(orientacion);
}

class PuertaPulpoTest : public GirosTest {
protected:
    void SetUp() override {
        GirosTest::SetUp();
        FondoData& fondo = level[2];
        PuertaData door;
        door.name = "PuertaPulpo";
        door.cierre = PuertaData::CIERRE::ARRIBA;
        door.posZ = 1.0f;
        door.cerrada = true;
        fondo.puerta = {door};
        std::vector<std::string> triggers;
        for (int i = 0; i < C::NUM_CARAS; ++i) triggers.push_back(C::NombreTrigger(i));
        for (int i = 0; i < C::NUM_CARAS; ++i) fondo.aroDatas.push_back(Aro(C::NombreAro(i), 180.0f, false, triggers));
        for (int k = 0; k < C::NUM_CARAS; ++k) {
            std::vector<std::string> conditions;
            for (int i = 0; i < C::NUM_CARAS; ++i) conditions.push_back(C::NombreAro(i) + kCaras[k][i]);
            TriggerData trigger = Trigger(C::NombreTrigger(k), conditions);
            trigger.actions.push_back(
                escenario_test::Action(ActionData::ACTION_TYPE::TRIGGER_PUERTA_CARA, C::NombreTrigger(k)));
            fondo.triggers.push_back(trigger);
        }
    }

    ObjetoPuerta* Puerta() const { return Fondo("p3") ? Fondo("p3")->puerta : nullptr; }
    C* Controlador() const { return Puerta() ? Puerta()->gameObject().GetComponent<C>() : nullptr; }
    TriggerData& Cara(int k) { return *escenario->GetTriggerData(C::NombreTrigger(k)); }

    std::vector<bool> Activos() {
        std::vector<bool> activos;
        for (int k = 0; k < C::NUM_CARAS; ++k) activos.push_back(Cara(k).active);
        return activos;
    }

    void ExpectSimbolos(int paso, const std::string& where) {
        for (int p = 0; p < C::NUM_CARAS; ++p) {
            const auto pos = static_cast<C::POSICION>(p);
            EXPECT_EQ(Controlador()->SimboloMostrado(pos), C::SimboloEnPaso(paso, pos)) << where << " position " << p;
        }
    }

    // The player has turned every face ring to what face k wants: each ring reports as after a turn.
    void PonCara(int k) {
        for (int i = 0; i < C::NUM_CARAS; ++i) {
            ObjetoAro* aro = AroVivo(C::NombreAro(i));
            ASSERT_NE(aro, nullptr) << C::NombreAro(i);
            aro->transform().setLocalEulerAngles({0.0f, 0.0f, Angulo(kCaras[k][i])});
            aro->CheckTriggersBeforeRotation();
            aro->SaveRotation();
        }
    }

    std::vector<float> AngulosAros() const {
        std::vector<float> angulos;
        for (int i = 0; i < C::NUM_CARAS; ++i)
            angulos.push_back(std::fmod(std::round(AnguloLocal(*AroVivo(C::NombreAro(i)))), 360.0f));
        return angulos;
    }
};

TEST_F(PuertaPulpoTest, TheFourFacesOpenTheDoorAfterTheThirdAndEndTheSequence) {
    Start(2.2f);
    Play();
    Frames(1);
    ASSERT_NE(Controlador(), nullptr) << "the face door carries its controller";
    EXPECT_EQ(Controlador()->CurrentTrigger(), 0);
    EXPECT_EQ(Activos(), (std::vector<bool>{true, false, false, false}));
    ExpectSimbolos(0, "start");
    EXPECT_TRUE(log.Contains("CurrentTrigger ->0"));

    for (int k = 0; k < 2; ++k) {
        PonCara(k);
        EXPECT_TRUE(Cara(k).triggered) << "face " << k;
        EXPECT_EQ(Controlador()->CurrentTrigger(), k + 1);
        std::vector<bool> expected(4, false);
        expected[k + 1] = true;
        EXPECT_EQ(Activos(), expected) << "face " << k;
        ExpectSimbolos(k + 1, "after face " + std::to_string(k));
        Frames(20);
        EXPECT_FALSE(personaja->ButtonsEnabled()) << "the rings turn with the character held";
        // The last ring starts 3 s after the face and turns for 1 s; the control waits for it.
        Frames(3 * 60 + 34);
        EXPECT_FALSE(personaja->ButtonsEnabled()) << "face " << k << ": the last ring still turns";
        Frames(30);
        EXPECT_TRUE(personaja->ButtonsEnabled());
        EXPECT_EQ(AngulosAros(), (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f})) << "face " << k;
        EXPECT_TRUE(Puerta()->Cerrada());
    }

    PonCara(2);
    EXPECT_FALSE(Puerta()->Cerrada()) << "the third face opens the door";
    EXPECT_EQ(Controlador()->CurrentTrigger(), 2) << "the fourth face waits for the door's staging";
    // The door's staging (4 s) and the rings' turns (4 s) run as one: the player gets the control back
    // only once the last ring has stopped, never in between.
    int frame = 0;
    for (; frame < 10 * 60 && !personaja->ButtonsEnabled(); ++frame) Frames(1);
    EXPECT_NEAR(frame / 60.0f, 8.0f, 0.25f) << "control back after the staging and the turns";
    EXPECT_EQ(AngulosAros(), (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f})) << "the rings have stopped";
    EXPECT_EQ(Controlador()->CurrentTrigger(), 3);
    EXPECT_EQ(Activos(), (std::vector<bool>{false, false, false, true}));
    ExpectSimbolos(3, "after the door opened");

    PonCara(3);
    EXPECT_EQ(Controlador()->CurrentTrigger(), C::TERMINADO);
    EXPECT_EQ(Activos(), (std::vector<bool>{false, false, false, false}));
    ExpectSimbolos(C::TERMINADO, "the end");
    EXPECT_TRUE(escenario->GetObjectState(C::ESTADO_TERMINADO));
    for (int i = 0; i < C::NUM_CARAS; ++i) EXPECT_TRUE(AroVivo(C::NombreAro(i))->Inactive()) << i;
    Frames(5 * 60);
    EXPECT_EQ(AngulosAros(), (std::vector<float>{180.0f, 180.0f, 180.0f, 180.0f}));
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

TEST_F(PuertaPulpoTest, ProgressComesFromTheFiredTriggersWhenTheDoorIsBuilt) {
    level[2].triggers[0].triggered = true;
    level[2].triggers[1].triggered = true;
    Start(2.2f);
    Play();
    Frames(1);
    EXPECT_EQ(Controlador()->CurrentTrigger(), 2);
    EXPECT_EQ(Activos(), (std::vector<bool>{false, false, true, false}));
    ExpectSimbolos(2, "rebuilt");
    EXPECT_EQ(Controlador()->SimboloMostrado(C::ARRIBA), C::CUADRADO);

    // A face that has not fired, or a name that is none of the four, changes nothing.
    escenario->gameObject().BroadcastMessage("TriggerPuertaCara", C::NombreTrigger(3));
    escenario->gameObject().BroadcastMessage("TriggerPuertaCara", "otro");
    Frames(30);
    EXPECT_EQ(Controlador()->CurrentTrigger(), 2);
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

TEST_F(PuertaPulpoTest, DoorOpenedBeforeStillGoesOnToTheFourthFace) {
    // Opened once already: its opening is not staged again, so no callback would come.
    level[2].puerta[0].abriertaPrimeraVez = true;
    level[2].triggers[0].triggered = true;
    level[2].triggers[1].triggered = true;
    Start(2.2f);
    Play();
    Frames(1);
    PonCara(2);
    EXPECT_FALSE(Puerta()->Cerrada());
    EXPECT_EQ(Controlador()->CurrentTrigger(), 3);
    EXPECT_TRUE(Cara(3).active);
    Frames(4 * 60 + 6);  // the last ring stops 4 s after the face
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

TEST_F(PuertaPulpoTest, SymbolsHangFromThePanelAndGoWithTheDoor) {
    Start(2.2f);
    Frames(1);
    engine::GameObject* arriba = Controlador()->Simbolo(C::ARRIBA);
    ASSERT_NE(arriba, nullptr);
    EXPECT_EQ(arriba->name(), "Arriba");
    EXPECT_EQ(arriba->parent(), &Fondo("p3")->gameObject());
    EXPECT_EQ(arriba->transform().localPosition(), glm::vec3(0.0f, 5.8f, 0.0f));
    engine::Ref<engine::GameObject> simbolo(arriba);
    Jump(8.2f);
    Frames(1);
    EXPECT_FALSE(simbolo) << "destroyed with the door";
}

}  // namespace
}  // namespace giros_test
