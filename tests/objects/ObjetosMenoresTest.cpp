// Light switches, fragments, teleport entrances and exits, limits, and the trigger volumes the
// button-like objects carry.
#include "engine/physics/BoxCollider2D.h"
#include "objects/ObjetoEntradaTeletransporte.h"
#include "objects/ObjetoFragmento.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetoLimite.h"
#include "objects/ObjetoSalidaTeletransporte.h"
#include "objects/ObjetosFixture.h"

using objetos_test::ObjetosTest;
using A = ActionData::ACTION_TYPE;
using TIPO = BotonData::TIPO;

namespace {

// Builds small stage objects from records and checks how they answer to being stepped on, to
// messages sent by name and to being rebuilt. The checks follow three traces: what the object
// wrote back to its record, what the fake stage recorded, and what its sprite, animator or sound
// source shows. Where the whole list of calls is compared it is cleared first, so that calls from
// building or from an earlier step do not count. Limits are borrowed from the pool directly
// instead of through Build, because their record is of another type.
class ObjetosMenoresTest : public ObjetosTest {};

// ---- Light switches ----

TEST_F(ObjetosMenoresTest, EveryNewStepFlipsALightSwitchOnce) {
    BotonData data = Record("luz", TIPO::INTERRUPTOR_LUZ);
    // The door action shows the direction of each flip in its second argument: 1 when the switch
    // goes on, 0 when it goes off.
    data.actions = {Action(A::TRIGGER_PUERTA, "P")};
    auto& luz = Build<ObjetoInterruptorLuz>(data);
    EXPECT_EQ(luz.status, ObjetoInterruptorLuz::OFF);

    escenario.calls.clear();
    // The second press finds the character still inside and is ignored; if it counted, the switch
    // would be OFF again and a call with 0 would follow the first.
    luz.PulsaBoton(true);
    luz.PulsaBoton(true);  // still standing on it
    EXPECT_EQ(luz.status, ObjetoInterruptorLuz::ON);
    EXPECT_TRUE(data.pulsado);
    EXPECT_EQ(escenario.calls, std::vector<std::string>{"SetTriggerPuerta(P,1,luz)"});

    luz.DesPulsaBoton();  // stepping off keeps it on
    EXPECT_TRUE(data.pulsado);
    EXPECT_FALSE(luz.dentro);
    escenario.calls.clear();
    luz.PulsaBoton(true);  // the next step releases it, with the release actions
    EXPECT_EQ(luz.status, ObjetoInterruptorLuz::OFF);
    EXPECT_FALSE(data.pulsado);
    // Reading with at() throws if the name was not stored, so this proves that the release saved
    // false; GetObjectState would also give false for a missing name.
    EXPECT_FALSE(escenario.states.at("luz"));
    EXPECT_EQ(escenario.calls, std::vector<std::string>{"SetTriggerPuerta(P,0,luz)"});
}

TEST_F(ObjetosMenoresTest, LightSwitchStartsFromItsSavedState) {
    BotonData data = Record("luz", TIPO::INTERRUPTOR_LUZ);
    // Set before Build, because the object takes its starting state from the record while it is
    // being built.
    data.pulsado = true;
    auto& luz = Build<ObjetoInterruptorLuz>(data);
    EXPECT_EQ(luz.status, ObjetoInterruptorLuz::ON);
    EXPECT_EQ(SpriteOf(luz.gameObject()), "Escenarios/elementos/btn_p");
}

TEST_F(ObjetosMenoresTest, ChangeButtonStateFlipsSilentlyAndReportsGroupAndDoors) {
    BotonData data = Record("luz", TIPO::INTERRUPTOR_LUZ);
    // The group call carries this id and not the "x" that the group action has as its target.
    data.groupId = "grupo1";
    data.audioClipKey = "zumbido";
    // Four kinds of action, of which the group and the door are reported; the full comparison
    // below would show a call from TURN_ON or TRIGGER as an extra entry.
    data.actions = {Action(A::TRIGGER_GROUP, "x"), Action(A::TRIGGER_PUERTA, "P"), Action(A::TURN_ON, "lamp"),
                    Action(A::TRIGGER, "tr")};
    auto& luz = Build<ObjetoInterruptorLuz>(data);
    // A second switch under the same panel gets the same broadcast and has to stay off because its
    // name differs.
    BotonData otherData = Record("otra", TIPO::INTERRUPTOR_LUZ);
    auto& other = Build<ObjetoInterruptorLuz>(otherData);
    // The record names a sound clip, so an unchanged count after the flip shows that this path
    // plays nothing, not that there was nothing to play.
    const std::size_t shots = luz.audioSource()->oneShotsStarted();
    escenario.calls.clear();

    stage->BroadcastMessage("ChangeButtonState", "luz");
    EXPECT_EQ(luz.status, ObjetoInterruptorLuz::ON);
    EXPECT_TRUE(data.pulsado);
    EXPECT_TRUE(escenario.states.at("luz"));
    EXPECT_EQ(SpriteOf(luz.gameObject()), "Escenarios/elementos/btn_p");
    EXPECT_EQ(escenario.calls,
              (std::vector<std::string>{"SetTriggerGroup(grupo1,1,luz)", "SetTriggerPuerta(P,1,luz)"}));
    EXPECT_EQ(luz.audioSource()->oneShotsStarted(), shots);
    EXPECT_EQ(other.status, ObjetoInterruptorLuz::OFF);

    escenario.calls.clear();
    // Called directly with its own name, the same method flips the switch back, and both reports
    // now carry 0.
    luz.ChangeButtonState("luz");
    EXPECT_EQ(luz.status, ObjetoInterruptorLuz::OFF);
    EXPECT_EQ(SpriteOf(luz.gameObject()), "Escenarios/elementos/btn_n");
    EXPECT_EQ(escenario.calls,
              (std::vector<std::string>{"SetTriggerGroup(grupo1,0,luz)", "SetTriggerPuerta(P,0,luz)"}));
}

// ---- Fragments ----

TEST_F(ObjetosMenoresTest, FragmentIsPickedOnceAndStaysGone) {
    BotonData data = Record("frag", TIPO::FRAGMENTO);
    data.spriteNormal = "frag";
    data.posZ = 0.0f;
    // The pick reaches the stage as AddBolaRecuerdo(). The TRIGGER action would add a SetTrigger
    // entry, so its absence below shows that it was passed over.
    data.actions = {Action(A::PICK_FRAGMENT, ""), Action(A::TRIGGER, "tr")};
    auto& frag = Build<ObjetoFragmento>(data);
    // 1.4 times 1.1 is a scale of 1.54.
    EXPECT_NEAR(frag.transform().localScale().x, 1.4f * 1.1f, 1e-5f);
    EXPECT_FLOAT_EQ(frag.transform().localPosition().z, -2.0f);
    EXPECT_EQ(SpriteOf(frag.gameObject()), "Escenarios/elementos/frag");

    // The message carries the fragment's own name, so it is not a failed match that leaves the
    // record untouched.
    stage->BroadcastMessage("TurnOnObject", "frag");
    EXPECT_FALSE(data.pulsado) << "a fragment answers to no name";

    escenario.calls.clear();
    const std::size_t effects = sonido->sourceEfectos->oneShotsStarted();
    frag.PulsaBoton(false);
    EXPECT_EQ(sonido->sourceEfectos->oneShotsStarted(), effects + 1) << "the pick-up sound";
    EXPECT_TRUE(data.pulsado);
    EXPECT_TRUE(data.inactive);
    EXPECT_TRUE(escenario.GetObjectState("frag")) << "the saved state of a picked memory";
    EXPECT_EQ(SpriteOf(frag.gameObject()), "");
    EXPECT_EQ(escenario.calls, std::vector<std::string>{"AddBolaRecuerdo()"}) << "only the pick runs";
    frag.PulsaBoton(true);
    EXPECT_EQ(escenario.calls.size(), 1u);

    // The panel is rebuilt: the same record, a fresh object.
    pools->ReturnObjetoFragmento(frag.gameObject());
    // The pressed flag and the stored state are undone by hand while data.inactive stays true.
    // That flag is enough to keep the sprite away, and building sets the other two again.
    data.pulsado = false;
    escenario.states["frag"] = false;
    auto& again = Build<ObjetoFragmento>(data);
    EXPECT_EQ(SpriteOf(again.gameObject()), "");
    EXPECT_TRUE(data.pulsado);
    EXPECT_TRUE(escenario.GetObjectState("frag")) << "a rebuilt panel keeps the memory picked";
    again.Reset();
    EXPECT_EQ(SpriteOf(again.gameObject()), "");
}

TEST_F(ObjetosMenoresTest, FragmentWithoutAPickActionIsOnlyMarked) {
    BotonData data = Record("frag", TIPO::FRAGMENTO);
    data.spriteNormal = "frag";
    auto& frag = Build<ObjetoFragmento>(data);
    frag.PulsaBoton(false);
    EXPECT_TRUE(data.pulsado);
    EXPECT_FALSE(data.inactive);
    // The press left data.inactive false, so once pulsado is cleared Reset shows the sprite again.
    // In the test above inactive was true and Reset left it empty.
    data.pulsado = false;
    frag.Reset();
    EXPECT_EQ(SpriteOf(frag.gameObject()), "Escenarios/elementos/frag");
}

// ---- Teleport entrances ----

struct EntradaCase {
    const char* name;
    const char* extra;
    std::map<std::string, bool> states;
    // An empty list means that no teleport starts, which is also when the character must get her
    // buttons back.
    std::vector<std::string> expected;  // stage calls
};

TEST_F(ObjetosMenoresTest, EntranceChoosesItsExitFromItsExtraData) {
    // The first destination that qualifies wins, even though the last has no conditions. With a
    // on, the result is 3. With b on and c off or not stored, it is 4. With b and c both on, the
    // search falls through to the last one, whose id 0 means no teleport.
    const char* conditional = R"({"tipo":"lista","destinos":[
        {"condicionesOn":["a"],"condicionesOff":[],"id_salida":3},
        {"condicionesOn":["b"],"condicionesOff":["c"],"id_salida":4},
        {"condicionesOn":[],"condicionesOff":[],"id_salida":0}]})";
    // The rows from "no condicionesOff key" down hold incomplete or unreadable data; the entrance
    // has to start no teleport and let no exception out.
    const EntradaCase cases[] = {
        {"simple", R"({"tipo":"sencillo","id_salida":2})", {}, {"GotoObjetoSalidaTeletransporte(2,0)"}},
        {"slow", R"({"tipo":"sencillo","id_salida":5,"lento":true})", {}, {"GotoObjetoSalidaTeletransporte(5,1)"}},
        {"exit zero", R"({"tipo":"sencillo","id_salida":0})", {}, {}},
        {"first qualifies", conditional, {{"a", true}}, {"GotoObjetoSalidaTeletransporte(3,0)"}},
        {"second qualifies", conditional, {{"a", false}, {"b", true}}, {"GotoObjetoSalidaTeletransporte(4,0)"}},
        {"off holds the second", conditional, {{"b", true}, {"c", true}}, {}},
        {"off known false", conditional, {{"b", true}, {"c", false}}, {"GotoObjetoSalidaTeletransporte(4,0)"}},
        {"no condicionesOff key", R"({"tipo":"x","destinos":[{"condicionesOn":[],"id_salida":6}]})", {}, {}},
        {"destinos not an array", R"({"tipo":"x","destinos":{"id_salida":6}})", {}, {}},
        {"no tipo", R"({"id_salida":2})", {}, {}},
        {"not json", "salida 2", {}, {}},
        {"empty", "", {}, {}},
    };
    for (const EntradaCase& c : cases) {
        SCOPED_TRACE(c.name);
        BotonData data = Record("entrada", TIPO::ENTRADA_TELETRANSPORTE);
        data.extraData = c.extra;
        auto& entrada = Build<ObjetoEntradaTeletransporte>(data);
        // Replaced after Build, so the exit is chosen from the states at the moment of the press
        // and not from those at building time.
        escenario.states = c.states;
        escenario.calls.clear();
        // A case that teleported leaves the buttons disabled, so each case begins by enabling
        // them.
        personaja->EnableButtons();
        entrada.PulsaBoton(false);
        EXPECT_TRUE(entrada.dentro);
        EXPECT_EQ(escenario.calls, c.expected);
        // Control stays with the teleport when one starts; otherwise it comes back at once.
        EXPECT_EQ(personaja->ButtonsEnabled(), c.expected.empty());
        EXPECT_FALSE(data.pulsado) << "the entrance keeps its record";
        // Handed back before the record goes out of scope at the end of this pass.
        pools->ReturnObjetoEntradaTeletransporte(entrada.gameObject());
    }
}

TEST_F(ObjetosMenoresTest, EntranceFiresAgainOnlyAfterTheCharacterStepsOff) {
    // In place before the first press, since lines logged earlier would not reach it.
    objetos_test::LogCapture log;
    BotonData data = Record("entrada", TIPO::ENTRADA_TELETRANSPORTE);
    data.extraData = R"({"tipo":"sencillo","id_salida":2})";
    auto& entrada = Build<ObjetoEntradaTeletransporte>(data);
    entrada.PulsaBoton(true);
    entrada.PulsaBoton(true);
    EXPECT_EQ(escenario.Starting("Goto").size(), 1u);
    entrada.DesPulsaBoton();
    EXPECT_FALSE(entrada.dentro);
    entrada.PulsaBoton(true);
    EXPECT_EQ(escenario.Starting("Goto").size(), 2u);
    // Three presses log two entries: the repeated press in the middle is dropped before it gets as
    // far as the log.
    EXPECT_EQ(log.Count("ENTRA ENTRADA TELETRANSPORTE"), 2);
    EXPECT_EQ(log.Count("[ SALIDA ENCONTRADA -> ] [2]"), 2);
}

TEST_F(ObjetosMenoresTest, EntranceIsBuiltFromItsTemplate) {
    BotonData data = Record("entrada", TIPO::ENTRADA_TELETRANSPORTE);
    auto& entrada = Build<ObjetoEntradaTeletransporte>(data);
    EXPECT_NE(entrada.gameObject().GetComponent<engine::Animator>(), nullptr);
    auto* box = entrada.gameObject().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // These numbers come from the EntradaTeletransporte prefab that WriteAssets writes.
    EXPECT_EQ(box->size, glm::vec2(1.6f, 0.6f));
    EXPECT_EQ(box->offset, glm::vec2(0.0f, 0.3f));
}

// ---- Teleport exits ----

TEST_F(ObjetosMenoresTest, ExitPlaysItsArrivalAndIgnoresPressesAndNames) {
    BotonData data = Record("salida", TIPO::SALIDA_TELETRANSPORTE);
    // Gives the exit something to run, so that the empty list of calls below means the press was
    // ignored.
    data.actions = {Action(A::TRIGGER, "tr")};
    auto& salida = Build<ObjetoSalidaTeletransporte>(data);
    auto* animator = salida.gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The default state named in the exit's prefab.
    EXPECT_EQ(animator->currentState(), "BASE_IDLE");
    ASSERT_NE(sonido->sourceEfectos, nullptr);
    const std::size_t effects = sonido->sourceEfectos->oneShotsStarted();
    salida.PlayGotita();
    EXPECT_EQ(animator->currentState(), "BASE_SALIR");
    EXPECT_EQ(sonido->sourceEfectos->oneShotsStarted(), effects + 1) << "the arrival sound";

    escenario.calls.clear();
    salida.PulsaBoton(true);
    stage->BroadcastMessage("TurnOnObject", "salida");
    stage->BroadcastMessage("TurnOffObject", "salida");
    salida.DesPulsaBoton();
    EXPECT_FALSE(data.pulsado);
    EXPECT_TRUE(escenario.calls.empty());
}

// ---- Limits ----

TEST_F(ObjetosMenoresTest, LimitStandsOnItsEdgeWithItsBoxShiftedByItsFacing) {
    struct Case {
        BotonData::ROT_POS edge;
        LimiteData::SENTIDO sentido;
        glm::vec2 position;
        // Height of the box's centre: the position's y plus a for DELANTE, minus a for DETRAS,
        // unchanged for NONE. So -6.5 becomes -6.0 and 6.5 becomes 6.0. On the side edges the
        // shift is still along y, as 0.0 becomes 0.5 on DERECHA.
        float boxY;
        int posicion;
    };
    // posZ 1: a = 0.5, R = 6.5.
    const Case cases[] = {
        {BotonData::ROT_POS::NORMAL, LimiteData::SENTIDO::DELANTE, {0.0f, -6.5f}, -6.0f, Personaja::ESPALDAS},
        {BotonData::ROT_POS::DERECHA, LimiteData::SENTIDO::DELANTE, {6.5f, 0.0f}, 0.5f, Personaja::ESPALDAS},
        {BotonData::ROT_POS::BOCABAJO, LimiteData::SENTIDO::DETRAS, {0.0f, 6.5f}, 6.0f, Personaja::FRENTE},
        {BotonData::ROT_POS::IZQUIERDA, LimiteData::SENTIDO::NONE, {-6.5f, 0.0f}, 0.0f, Personaja::NONE},
    };
    for (const Case& c : cases) {
        LimiteData data;
        data.posZ = 1.0f;
        data.rotacion = c.edge;
        data.sentido = c.sentido;
        engine::GameObject* go = pools->BorrowObjetoLimite();
        go->SetParent(panel, false);
        auto* limite = go->GetComponent<ObjetoLimite>();
        limite->Init(data, 3);
        SCOPED_TRACE(int(c.edge));
        EXPECT_NEAR(go->transform().localPosition().x, c.position.x, 1e-4f);
        EXPECT_NEAR(go->transform().localPosition().y, c.position.y, 1e-4f);
        EXPECT_NEAR(go->transform().localScale().x, 0.9f, 1e-5f);
        const Bounds box = limite->GetBounds();
        EXPECT_NEAR(box.center.y, c.boxY, 1e-4f);
        EXPECT_EQ(box.size, glm::vec3(2.0f, 1.5f, 0.5f));
        EXPECT_EQ(limite->Sentido(), c.posicion);
        EXPECT_EQ(limite->Rotacion(), int(c.edge));
        // With posZ 1 this comes to 4.5 on all four edges.
        EXPECT_FLOAT_EQ(limite->GlobalZ(), 1.0f + 4.0f - 0.5f);
        const auto* renderer = go->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_FALSE(renderer->sprite()) << "a limit is invisible";
        // Comparing addresses shows that the limit hands out the record's own list and not a copy.
        EXPECT_EQ(&limite->Actions(), &data.actions);
        pools->ReturnObjetoLimite(*go);
        // The pool keeps the object alive after its return, so the pointer can still be asked.
        EXPECT_FALSE(limite->IsInit());
    }
}

// ---- Trigger volumes ----

TEST_F(ObjetosMenoresTest, ButtonsCarryATriggerVolumeUnlessTheirSpriteSaysCambiar) {
    BotonData data = Record("b");
    ObjetoBoton& b = Build(data);
    auto* box = b.gameObject().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, glm::vec2(0.0f)) << "sized by the sprite";
    // Returned before the next Build, so that the pool can hand out this same object again.
    pools->ReturnObjetoBoton(b.gameObject());

    BotonData cambiar = Record("c");
    // The word in the sprite's name is what counts here; WriteAssets makes no image called
    // btn_cambiar.
    cambiar.spriteNormal = "btn_cambiar";
    // The same pooled object comes back without its volume.
    ObjetoBoton& c = Build(cambiar);
    // Being the same object, it still had the volume from its first use, so building has to remove
    // it and not merely leave it out.
    EXPECT_EQ(&c, &b);
    EXPECT_EQ(c.gameObject().GetComponent<engine::BoxCollider2D>(), nullptr);
}

}  // namespace
