/*
 * Checks the arithmetic of a teleport's landing, the search for its exit, the full teleport, and
 * the look at another depth and back, including cancelling either half way. The trips are chains
 * of animations, waits and depth moves, and the tests drive them link by link: frames let time
 * pass, a direct OnComplete call stands for the end of an animation, and FinishMove ends the
 * recorded depth move. The calls must follow the chain's order, since FinishMove fails when no
 * move is running. Between links the tests check input, visibility, shadow, camera and logged
 * lines.
 */
#include <algorithm>

#include "app/RotationQuarter.h"
#include "stage/acciones/AccionesFixture.h"

using namespace acciones_test;

namespace {

// The default posZ of 1 is the middle of the panel, where the landing depth needs no correction.
// The number an exit answers to travels as text in extraData.
BotonData Objeto(const std::string& name, BotonData::TIPO tipo, const std::string& extra, float posZ = 1.0f,
                 BotonData::ROT_POS base = BotonData::ROT_POS::NORMAL) {
    BotonData b;
    b.name = name;
    b.tipo = tipo;
    b.extraData = extra;
    b.posZ = posZ;
    b.baseRotationZ = base;
    return b;
}

}  // namespace

// ---- Landing ----

TEST(TeletransporteLlegada, LandingDepthJustBeforeTheExit) {
    struct Case {
        int posicion;
        float posZ;
        float z;
    };
    // Each expected depth is twice the panel index, minus 2.46, plus the exit's offset from the
    // middle (posZ - 1) after scaling. For panel 3 and posZ 0.5 the offset -0.5 shrinks to -0.425,
    // giving 6 - 2.46 - 0.425 = 3.115. For panel 5 and posZ 1.6 the offset 0.6 becomes 0.42, while
    // at posZ 2 it stays 1.
    const Case cases[] = {
        {3, 0.5f, 6.0f - 2.46f - 0.5f + 0.075f},                     // nearer half: pulled back by 15 %
        {3, 0.0f, 6.0f - 2.46f - 0.85f},         {0, 1.0f, -2.46f},  // the panel's middle: no change
        {5, 1.5f, 10.0f - 2.46f + 0.35f},                            // up to 0.7 past the middle: pushed back by 30 %
        {5, 1.6f, 10.0f - 2.46f + 0.42f},        {5, 2.0f, 10.0f - 2.46f + 1.0f},  // beyond 0.7 past it: as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.posicion << " " << c.posZ);
        EXPECT_NEAR(TeletransporteEscenario::ProfundidadLlegada(c.posicion, c.posZ), c.z, 1e-5f);
    }
}

// The first argument is the panel's rotation and the second the exit's. The result is 360 - panel
// + exit, brought back under 360: for 90 and 270 that is 540, so 180. A panel value of -1 counts
// as 0.
TEST(TeletransporteLlegada, RotationBringsTheExitsEdgeToTheBottom) {
    EXPECT_EQ(TeletransporteEscenario::RotacionLlegada(0, 0), 0);
    EXPECT_EQ(TeletransporteEscenario::RotacionLlegada(0, 180), 180);
    EXPECT_EQ(TeletransporteEscenario::RotacionLlegada(90, 0), 270);
    EXPECT_EQ(TeletransporteEscenario::RotacionLlegada(90, 270), 180);
    EXPECT_EQ(TeletransporteEscenario::RotacionLlegada(270, 90), 180);
    EXPECT_EQ(TeletransporteEscenario::RotacionLlegada(-1, 90), 90) << "a panel without rotation stands as drawn";
}

// ---- The exit search ----

TEST_F(AccionesTest, ExitSearchTakesTheFirstExitCarryingTheNumberInPanelOrder) {
    // The records are laid out to trip a loose search. An entrance and a musical note also carry
    // "2", "12" contains that digit, and two exits carry "2", so panel 2 must win over panel 3.
    fondos.assign(4, FondoData{});
    fondos[0].objetos.push_back(Objeto("tele", BotonData::TIPO::ENTRADA_TELETRANSPORTE, "2"));
    fondos[1].objetos.push_back(Objeto("salida_12", BotonData::TIPO::SALIDA_TELETRANSPORTE, "12"));
    fondos[1].objetos.push_back(Objeto("nota", BotonData::TIPO::NOTA_MUSICA, "2"));
    fondos[2].objetos.push_back(Objeto("salida_2", BotonData::TIPO::SALIDA_TELETRANSPORTE, "2"));
    fondos[3].objetos.push_back(Objeto("salida_2b", BotonData::TIPO::SALIDA_TELETRANSPORTE, "2"));
    Level();

    const auto dos = teletransporte->BuscaSalida(2);
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->first, 2);
    // Compares addresses: the search hands back the level's own record, not a copy.
    EXPECT_EQ(dos->second, &fondos[2].objetos[0]);
    const auto doce = teletransporte->BuscaSalida(12);
    ASSERT_TRUE(doce);
    EXPECT_EQ(doce->second->name, "salida_12");
    EXPECT_FALSE(teletransporte->BuscaSalida(1)) << "no exit carries 1; 12 is not 1";
    // With no level installed the search returns an empty result instead of reading a panel.
    teletransporte->SetLevel(nullptr);
    EXPECT_FALSE(teletransporte->BuscaSalida(2));
}

// Covers a number that counts as no number at all (0) and one that no exit carries (5). Both must
// undo what the request began: input returns and the speed goes back to normal.
TEST_F(AccionesTest, TeleportWithoutAnExitLogsAndGivesInputBack) {
    fondos.assign(2, FondoData{});
    fondos[1].objetos.push_back(Objeto("salida_1", BotonData::TIPO::SALIDA_TELETRANSPORTE, "1"));
    Level();
    const std::pair<int, const char*> cases[] = {
        {0, "no hemos podido extraer el numero de salida que quieres"},
        {5, "Parece que no hemos encontrado ningun destino posible, buscabamos la salida nº5"},
    };
    for (const auto& [numero, linea] : cases) {
        SCOPED_TRACE(numero);
        // Both cases share one fixture, so the speeds of the previous one are dropped first.
        speeds.clear();
        personaja->DisableButtons();  // as the entrance does before asking
        teletransporte->GotoObjetoSalidaTeletransporte(numero, true);
        EXPECT_TRUE(log.Contains(linea));
        EXPECT_TRUE(personaja->ButtonsEnabled());
        // Passing true asks for speed 4; the 12 after it is the normal speed being restored.
        EXPECT_EQ(speeds, (std::vector<float>{4.0f, 12.0f})) << "the slow speed is not left for the next move";
        // A whole second passes so that a move started late would show up too.
        Seconds(1.0f);
        EXPECT_TRUE(escenario.moves.empty());
    }
}

TEST_F(AccionesTest, TeleportHidesTravelsTurnsTheStageAndShowsTheCharacterAtTheExit) {
    fondos.assign(4, FondoData{});
    fondos[3].rotation = FondoData::ROT_POS::DERECHA;
    // Panel 3 with posZ 0.5 lands at 6 - 2.46 - 0.425 = 3.115. The panel stands at 90 and the exit
    // at 180, so the stage turns to 450 - 360 = 90.
    fondos[3].objetos.push_back(
        Objeto("salida_7", BotonData::TIPO::SALIDA_TELETRANSPORTE, "7", 0.5f, BotonData::ROT_POS::BOCABAJO));
    Level();
    personaja->z = 1.0f;

    teletransporte->GotoObjetoSalidaTeletransporte(7, false);
    EXPECT_TRUE(log.Contains("[Escenario] GotoObjetoSalidaTeletransporte"));
    EXPECT_EQ(speeds, std::vector<float>{12.0f});
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_FALSE(personaja->sombra->activeSelf());
    Seconds(0.5f);
    EXPECT_TRUE(escenario.moves.empty()) << "the entry animation comes first";

    // No sprite animation is played here, so the test reports its end by hand; until then the
    // chain does not ask for the move.
    personaja->OnComplete(Personaja::ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS);
    EXPECT_TRUE(log.Contains("personaja.EntraTeletrasporte"));
    Frames(2);
    ASSERT_EQ(escenario.moves.size(), 1u);
    EXPECT_TRUE(log.Contains("personaja.Hide"));
    EXPECT_NEAR(escenario.moves[0].z, 3.115f, 1e-5f);
    EXPECT_FALSE(escenario.moves[0].force);
    EXPECT_EQ(escenario.moves[0].rot, 90) << "360 - 90 + 180";
    EXPECT_TRUE(personaja->Hidden());

    escenario.FinishMove();
    EXPECT_TRUE(log.Contains("personaja.GoToZ"));
    // The character reappears a moment after arrival, not in the arrival callback itself.
    Seconds(0.2f);
    EXPECT_FALSE(personaja->Hidden());
    EXPECT_TRUE(log.Contains("personaja.Show"));
    EXPECT_FALSE(personaja->ButtonsEnabled()) << "input waits for the exit animation";
    EXPECT_FALSE(personaja->sombra->activeSelf());

    // The end of the exit animation is what returns both the shadow and the input.
    personaja->OnComplete(Personaja::ANIM_TELETRANSPORTE_SALIR_ESPALDAS);
    EXPECT_TRUE(log.Contains("personaja.SalTeletransporte"));
    EXPECT_TRUE(personaja->sombra->activeSelf());
    EXPECT_TRUE(personaja->ButtonsEnabled());
}

// ---- Look at a depth and back ----

TEST_F(AccionesTest, NearLookZoomsTheCameraInAndOutWithoutMoving) {
    // The target is 2.9 away, which is near enough for a zoom. The far look below goes 3.1 away
    // and travels, so the limit between the two lies in that gap.
    personaja->z = 10.0f;
    int completed = 0;
    teletransporte->GotoZAndBack(
        12.9f, [&] { ++completed; }, false);
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_FALSE(escenario.camara->zoomEnabled);
    float smallest = camera->orthographicSize();
    // 93 frames are 1.55 s. The size is sampled on each one because the closest point may fall
    // before the last frame.
    for (int i = 0; i < 93; ++i) {
        Frames(1);
        smallest = std::min(smallest, camera->orthographicSize());
    }
    EXPECT_NEAR(smallest, 2.5f, 0.01f);
    EXPECT_TRUE(personaja->ButtonsEnabled()) << "input comes back at the height of the zoom";
    EXPECT_FALSE(escenario.camara->zoomEnabled);
    EXPECT_EQ(completed, 0);
    // Brings the total to 4.1 s, by which time the zoom out has ended; the callback and the
    // camera's own zoom come back with it, later than input.
    Seconds(2.55f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_TRUE(escenario.camara->zoomEnabled);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(escenario.moves.empty());
    EXPECT_FLOAT_EQ(personaja->z, 10.0f);
}

TEST_F(AccionesTest, FarLookFadesTravelsWaitsAndReturns) {
    personaja->z = 10.0f;
    // Under the feet when back (the feet box of a character without a sprite is at y 0.1): the one
    // on the stage's side counts as entered, the one on another side and the one away do not.
    personaja->transform().setLocalPosition({0.0f, 0.0f, 0.1f});
    LuzPrueba& debajo = AddLuz("debajo", "", false, {0.0f, 0.1f, 0.0f});
    LuzPrueba& otroLado = AddLuz("lado", "", false, {0.0f, 0.1f, 0.0f});
    // The fake stage stands at rotation 0, so a button turned to DERECHA is on another side even
    // though it is under the feet.
    otroLado.Data()->baseRotationZ = BotonData::ROT_POS::DERECHA;
    LuzPrueba& lejos = AddLuz("lejos", "", false, {8.0f, 0.1f, 0.0f});
    escenario.cercanos = {&debajo, &otroLado, &lejos};
    int completed = 0;

    teletransporte->GotoZAndBack(
        13.1f, [&] { ++completed; }, true);
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_TRUE(personaja->Hidden());
    Seconds(0.6f);
    ASSERT_EQ(escenario.moves.size(), 1u);
    EXPECT_FLOAT_EQ(escenario.moves[0].z, 13.1f);
    EXPECT_EQ(escenario.moves[0].rot, RotationQuarter::ROT_NINGUNA);
    EXPECT_FALSE(escenario.camara->zoomEnabled);

    escenario.FinishMove();
    EXPECT_TRUE(log.Contains("EnMedio"));
    EXPECT_FALSE(personaja->ButtonsEnabled());
    // The wait at the far depth lasts between 1.4 and 1.6 s: no second move after the first
    // figure, one after both.
    Seconds(1.4f);
    EXPECT_EQ(escenario.moves.size(), 1u);
    Seconds(0.2f);
    ASSERT_EQ(escenario.moves.size(), 2u);
    EXPECT_FLOAT_EQ(escenario.moves[1].z, 10.0f);

    // Buttons under the feet are marked on arrival, before the fade in has finished and before the
    // completion callback.
    escenario.FinishMove();
    EXPECT_TRUE(debajo.dentro);
    EXPECT_FALSE(otroLado.dentro);
    EXPECT_FALSE(lejos.dentro);
    EXPECT_EQ(completed, 0);
    Seconds(0.6f);
    EXPECT_FALSE(personaja->Hidden());
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_TRUE(escenario.camara->zoomEnabled);
    EXPECT_EQ(completed, 1);
}

TEST_F(AccionesTest, CancelPendingSilencesALookHalfWay) {
    personaja->z = 10.0f;
    int completed = 0;
    teletransporte->GotoZAndBack(
        20.0f, [&] { ++completed; }, false);
    // Lets the fade out end so the move exists; finishing it then leaves the look in its wait at
    // the far depth.
    Seconds(0.6f);
    escenario.FinishMove();
    teletransporte->CancelPending();
    // Well past the 1.6 s within which an uncancelled look would have started its return.
    Seconds(3.0f);
    EXPECT_EQ(escenario.moves.size(), 1u) << "the wait at the far depth was cancelled";
    EXPECT_EQ(completed, 0);
}

TEST_F(AccionesTest, CancelPendingGivesBackTheCameraAndTheShadowItsChainsTook) {
    personaja->z = 10.0f;
    const glm::vec3 origin = camera->transform().localPosition();
    int completed = 0;
    teletransporte->GotoZAndBack(
        11.0f, [&] { ++completed; }, true);
    Seconds(0.7f);
    // Makes sure the camera has really left its place; otherwise the equality after the cancel
    // would hold trivially.
    ASSERT_NE(camera->transform().localPosition(), origin) << "shaking";
    teletransporte->CancelPending();
    EXPECT_EQ(camera->transform().localPosition(), origin);
    EXPECT_TRUE(escenario.camara->zoomEnabled);
    // With the 0.7 s already run this exceeds the 4.1 s a near look takes, so a surviving callback
    // would have fired.
    Seconds(4.0f);
    EXPECT_EQ(completed, 0);

    fondos.assign(2, FondoData{});
    fondos[1].objetos.push_back(Objeto("salida_1", BotonData::TIPO::SALIDA_TELETRANSPORTE, "1"));
    Level();
    teletransporte->GotoObjetoSalidaTeletransporte(1, false);
    personaja->OnComplete(Personaja::ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS);
    Frames(2);
    ASSERT_FALSE(personaja->sombra->activeSelf());
    teletransporte->CancelPending();
    EXPECT_TRUE(personaja->sombra->activeSelf());
    // Cancelling does not end the move the fake stage is holding. Finishing it still runs its
    // callback, which must no longer act.
    escenario.FinishMove();
    Seconds(1.0f);
    EXPECT_FALSE(log.Contains("personaja.GoToZ")) << "the arrival belonged to the cancelled teleport";
}
