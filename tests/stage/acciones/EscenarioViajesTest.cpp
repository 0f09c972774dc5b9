// The depth trips on the live stage: its depth move carries the character there and back, the
// window follows, and an unbuilt door whose conditions the store meets is built and opens itself.
#include <algorithm>
#include <cmath>

#include "objects/ObjetoPuerta.h"
#include "stage/EscenarioFixture.h"
#include "stage/TeletransporteEscenario.h"

namespace escenario_test {
namespace {

class EscenarioViajesTest : public EscenarioTest {
protected:
    // Runs frames until the character has input again (at most limit); the deepest depth reached.
    float RunUntilInput(int limit = 1200) {
        float deepest = personaja->z;
        for (int i = 0; i < limit && !personaja->ButtonsEnabled(); ++i) {
            Frames(1);
            deepest = std::max(deepest, personaja->z);
        }
        return deepest;
    }
};

TEST_F(EscenarioViajesTest, FlyToAnUnbuiltDoorBuildsItOpensItAndComesBack) {
    PuertaData door;
    door.name = "PUERTA";
    door.posZ = 1.0f;
    door.cerrada = true;
    door.triggerOn = {"boton"};
    level[15].puerta.push_back(door);  // order 16: 2 * 15 + 1 - 2.5 = 28.5
    Start(3.0f);
    Play();
    ASSERT_TRUE(personaja->ButtonsEnabled());
    escenario->SetObjectState("boton", true);

    escenario->SetTriggerPuerta("PUERTA", true, "boton");
    EXPECT_FALSE(personaja->ButtonsEnabled());
    const float deepest = RunUntilInput();
    ASSERT_TRUE(personaja->ButtonsEnabled()) << "the trip ends with input back";
    EXPECT_NEAR(deepest, 28.5f, 0.01f);
    EXPECT_NEAR(personaja->z, 3.0f, 0.01f);
    EXPECT_FALSE(personaja->Hidden());
    EXPECT_FALSE(escenario->Teletransporting());
    const PuertaData& record = escenario->FondosBase()[15].puerta[0];
    EXPECT_TRUE(record.abriertaPrimeraVez) << "built in the window, the door read the store and opened";
    EXPECT_FALSE(record.cerrada);
}

TEST_F(EscenarioViajesTest, TeleportLandsBeforeTheExitWithTheStageTurned) {
    BotonData exit;
    exit.name = "salida_3";
    exit.tipo = BotonData::TIPO::SALIDA_TELETRANSPORTE;
    exit.extraData = "3";
    exit.posZ = 0.5f;
    exit.baseRotationZ = BotonData::ROT_POS::DERECHA;
    level[9].objetos.push_back(exit);
    auto& shadow = engine.scene().CreateGameObject("sombra");
    shadow.AddComponent<engine::SpriteRenderer>();
    personaja->sombra = &shadow;
    Start(3.0f);
    Play();

    escenario->GotoObjetoSalidaTeletransporte(3, true);
    RunUntilInput();
    ASSERT_TRUE(personaja->ButtonsEnabled());
    EXPECT_NEAR(personaja->z, TeletransporteEscenario::ProfundidadLlegada(9, 0.5f), 0.01f);
    EXPECT_EQ(escenario->GetRotation(), 90) << "360 - 0 + 90";
    EXPECT_FLOAT_EQ(escenario->SpeedTeletransporte(), TeletransporteEscenario::SPEED_TELETRANSPORTE_NORMAL);
    EXPECT_TRUE(shadow.activeSelf());
}

}  // namespace
}  // namespace escenario_test
