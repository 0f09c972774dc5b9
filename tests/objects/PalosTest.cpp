// Posts and their ball, the triangle door's lights, and the balls and sockets of the rotate-ball
// sphere on the engine's 3D physics.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "objects/EscenarioPalos.h"
#include "objects/ObjetoControladorTriangulos.h"
#include "objects/ObjetoPaloBola.h"
#include "objects/ObjetoPuerta.h"
#include "objects/ObjetosFixture.h"
#include "objects/RecuerdoGravedad.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "stage/CameraPuzzle.h"

using objetos_test::ObjetosTest;
using ROT = BotonData::ROT_POS;

namespace {

// The fake stage with what posts ask of it beyond EscenarioObjetos.
struct FakeEscenarioPalos : objetos_test::FakeEscenario, EscenarioPalos {
    // Not owned: the scene holds the object, and SetUp points this at it. The two calls below only
    // record their text in `calls`, so a test compares the exact wording, for example
    // "PickBallClones(PALO_LOOP_1)".
    engine::GameObject* bolaTemplate = nullptr;
    engine::GameObject* BolaTemplate() override { return bolaTemplate; }
    void AddBola() override { Call("AddBola()"); }
    void PickBallClones(const std::string& n) override { Call("PickBallClones(" + n + ")"); }
};

// Fixture for posts on a stage that can also supply a ball template and count collected balls. The
// groups for the door and the sockets derive from it, so they start with the same stage, sounds
// and images. A test makes a record, builds a post from it with Palo(), then sends messages and
// looks at the record, the sprite, the ball and the recorded calls.
class PalosTest : public ObjetosTest {
protected:
    FakeEscenarioPalos palos;

    // The base SetUp has to come first: stage, personaja, camara and sonido are used here as
    // already made. The clips get distinct names because the tests tell the sounds apart by clip
    // name alone.
    void SetUp() override {
        ObjetosTest::SetUp();
        for (const char* s : {"palo_bola", "palo_bola2", "bola", "bolaluz"})
            Png(std::string("Escenarios/elementos/") + s, 64, 128);
        sonido->sonidoLoopBolaAzul = Clip("loopBola", 5.0f);
        sonido->sonidoPuzzleWin = Clip("win", 5.0f);
        sonido->sonidoPulsarTiles = Clip("tiles", 5.0f);
        palos.root = stage;
        palos.personaja = personaja;
        palos.camara = camara;
        // The template stays inactive so that it is not itself a ball on the stage. Its scale of
        // 0.5 is what the first post test expects to find on the ball of each post it builds.
        auto& tpl = engine.scene().CreateGameObject("bola_template");
        tpl.transform().setLocalScale(glm::vec3(0.5f));
        auto& r = tpl.AddComponent<engine::SpriteRenderer>();
        r.setSprite(engine.Use<engine::Resources>().Load<engine::Sprite>("Escenarios/elementos/bola"));
        r.setColor({1.0f, 0.5f, 0.5f, 1.0f});
        tpl.SetActive(false);
        palos.bolaTemplate = &tpl;
        // Set before a test builds its first post. One test later points it back at the plain
        // stage, to see a post do without the extras.
        escenarioObjetos = &palos;
    }

    // Leaves activo and recogido at their defaults, so a post built from this starts unlit and
    // uncollected. posZ is 1 because the depth and drawing order tests count on it.
    static PaloData Record(const std::string& name) {
        PaloData d;
        d.name = name;
        d.posZ = 1.0f;
        d.audioClipKey = "zumbido";
        return d;
    }
    // The post goes on using the record after Init: messages write activo and recogido back into
    // it, and Reset reads them again. The caller therefore keeps the record alive as long as the
    // post is in use. servicios must be filled in before Init, which already needs the stage and
    // the sound.
    ObjetoPaloBola& Palo(PaloData& data, int orden = 2, bool clone = false) {
        auto& go = engine.scene().CreateGameObject("palo", panel);
        auto& palo = go.AddComponent<ObjetoPaloBola>();
        palo.servicios = Servicios();
        palo.Init(data, orden, clone);
        return palo;
    }
    // False both for a post without a ball and for one whose ball is hidden; tests that need the
    // ball to exist check Bola() separately.
    static bool BolaVisible(const ObjetoPaloBola& p) { return p.Bola() && p.Bola()->activeSelf(); }
    // The comparison binds tighter than +=, so each equal entry adds 1 and each other entry adds
    // 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : palos.calls) n += c == call;
        return n;
    }
};

// ---- Posts ----

TEST_F(PalosTest, APostStandsOnItsEdgeWithTheBallAboveIt) {
    struct Case {
        ROT rotation;
        glm::vec3 position;
    };
    // With a = 0.5 these come to r = 6.5 and x = 5.45. r is the distance to the edge the rotation
    // picks and x the place along that edge for posX 1: NORMAL stands at (5.45, -6.5), DERECHA at
    // (6.5, 5.45), and the other two mirror them on the opposite edge.
    const float a = 0.5f, r = 7.0f * a + 3.0f, x = 5.7f * a + 2.6f;
    for (const Case& c : {Case{ROT::NORMAL, {x, -r, -2.0f}}, Case{ROT::DERECHA, {r, x, -2.0f}},
                          Case{ROT::BOCABAJO, {x, r, -2.0f}}, Case{ROT::IZQUIERDA, {-r, x, -2.0f}}}) {
        PaloData data = Record("PALO_1");
        data.rotation = c.rotation;
        data.posX = 1.0f;
        auto& palo = Palo(data);
        const glm::vec3 p = palo.transform().localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << int(c.rotation);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << int(c.rotation);
        EXPECT_FLOAT_EQ(p.z, -2.0f);
        EXPECT_FLOAT_EQ(palo.transform().localScale().x, a + 0.4f);
        ASSERT_NE(palo.Bola(), nullptr);
        // Position and scale are local to the post, whose own x scale is 0.9, so the ball's 0.5
        // comes out as 0.45 across in the world.
        EXPECT_EQ(palo.Bola()->transform().localPosition(), glm::vec3(0.0f, 4.7f, 0.0f));
        EXPECT_EQ(palo.Bola()->transform().localScale(), glm::vec3(0.5f));
        EXPECT_EQ(SpriteOf(*palo.Bola()), "Escenarios/elementos/bola");
        auto* box = palo.gameObject().GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // posZ 1 plus orden 2 less 3.55 gives -0.55. The drawing order test uses this same depth
        // for the character.
        EXPECT_FLOAT_EQ(palo.GlobalZ(), 1.0f + 2.0f - 3.55f);
        EXPECT_FLOAT_EQ(palo.GetBounds().center.z, 0.1f);
        // Destroy takes effect with the next frame, so one is run before the loop goes on. The
        // post is then gone before its record leaves scope and before the next case builds another
        // PALO_1.
        engine.scene().Destroy(&palo.gameObject());
        Frames(1);
    }
}

// Broadcasts reach the posts below the stage, and a post acts only on its own name, which is why
// "OTRO" changes nothing. Before lighting, neither a pick nor a turn-off may touch the record or
// count a ball.
TEST_F(PalosTest, AnUnlitPostIgnoresPickAndOffAndLightsOnce) {
    PaloData data = Record("PALO_1");
    auto& palo = Palo(data);
    EXPECT_EQ(SpriteOf(palo.gameObject()), ObjetoPaloBola::SPRITE_APAGADO);
    EXPECT_FALSE(BolaVisible(palo));

    stage->BroadcastMessage("PickBall", "PALO_1");
    stage->BroadcastMessage("TurnOffObject", "PALO_1");
    EXPECT_FALSE(data.activo);
    EXPECT_FALSE(data.recogido);
    EXPECT_EQ(Count("AddBola()"), 0);

    stage->BroadcastMessage("TurnOnObject", "OTRO");
    EXPECT_FALSE(data.activo);
    stage->BroadcastMessage("TurnOnObject", "PALO_1");
    EXPECT_TRUE(data.activo);
    EXPECT_TRUE(BolaVisible(palo));
    EXPECT_EQ(SpriteOf(palo.gameObject()), ObjetoPaloBola::SPRITE_ENCENDIDO);
    ASSERT_TRUE(palo.audioSource());
    EXPECT_EQ(palo.audioSource()->clip()->name(), "loopBola");
    EXPECT_TRUE(palo.audioSource()->isPlaying());

    // Turned back off: unlit, no ball, its source given back.
    stage->BroadcastMessage("TurnOffObject", "PALO_1");
    EXPECT_FALSE(data.activo);
    EXPECT_FALSE(BolaVisible(palo));
    EXPECT_EQ(SpriteOf(palo.gameObject()), ObjetoPaloBola::SPRITE_APAGADO);
    // A post that was put out holds no source, unlike one just built unlit, which does have one,
    // as the test of the destroyed post shows.
    EXPECT_FALSE(palo.audioSource());
}

// Picking sets recogido and clears activo, hides the ball and keeps the lit sprite. So activo
// alone does not tell whether a post looks lit: a collected post has activo false and still shows
// SPRITE_ENCENDIDO.
TEST_F(PalosTest, PickingALitPostCountsOneBallOnceAndLeavesItLit) {
    PaloData data = Record("PALO_1");
    auto& palo = Palo(data);
    PaloData otherData = Record("PALO_2");
    auto& other = Palo(otherData);
    palo.TurnOnObject("PALO_1");
    other.TurnOnObject("PALO_2");
    // Forgets whatever lighting the two posts may have recorded, so that the comparison below sees
    // the calls of the pick alone.
    palos.calls.clear();

    stage->BroadcastMessage("PickBall", "PALO_1");
    EXPECT_TRUE(data.recogido);
    EXPECT_FALSE(data.activo);
    EXPECT_FALSE(BolaVisible(palo));
    EXPECT_EQ(SpriteOf(palo.gameObject()), ObjetoPaloBola::SPRITE_ENCENDIDO);
    EXPECT_EQ(palos.calls, std::vector<std::string>{"AddBola()"});
    EXPECT_TRUE(BolaVisible(other));
    EXPECT_FALSE(otherData.recogido);

    // Collected for good: nothing brings the ball back or counts it again.
    for (const char* message : {"PickBall", "TurnOnObject", "TurnOffObject", "PickBall"})
        stage->BroadcastMessage(message, "PALO_1");
    // Two more picks, one turn-on and one turn-off were sent after the first pick, and the count
    // is still 1, because recogido blocks them all.
    EXPECT_EQ(Count("AddBola()"), 1);
    EXPECT_TRUE(data.recogido);
    EXPECT_FALSE(BolaVisible(palo));
    EXPECT_EQ(SpriteOf(palo.gameObject()), ObjetoPaloBola::SPRITE_ENCENDIDO);
}

TEST_F(PalosTest, InALoopRoomThePickIsToldToTheClones) {
    PaloData data = Record("PALO_LOOP_1");
    auto& palo = Palo(data);
    palo.TurnOnObject("PALO_LOOP_1");
    // Set only after the post is built and lit, so the post has to ask about the loop at the
    // moment of the pick. The ball is counted first and the clones are told second; the comparison
    // fixes that order.
    palos.enLoop = true;
    palo.PickBall("PALO_LOOP_1");
    EXPECT_EQ(palos.calls, (std::vector<std::string>{"AddBola()", "PickBallClones(PALO_LOOP_1)"}));
}

// Three sources decide the state, strongest first: recogido in the record, then an entry in the
// stage's store, then activo in the record. For example, activo true with a stored false gives an
// unlit post without a ball, while recogido true with a stored true still gives the lit sprite and
// no ball.
TEST_F(PalosTest, SavedStatesComeBackAsTheyWere) {
    struct Case {
        const char* what;
        bool activo, recogido;
        // stored says whether the store has an entry at all, since a missing entry and a stored
        // false differ: with activo true the first shows the ball and the second hides it.
        bool stored, storedValue;
        bool lit, ball;
    };
    const std::vector<Case> cases = {
        {"unlit", false, false, false, false, false, false},
        {"lit", true, false, false, false, false, true},  // lit by the record alone keeps the unlit sprite
        {"collected", false, true, false, false, true, false},
        {"the store lights it", false, false, true, true, true, true},
        {"the store puts it out", true, false, true, false, false, false},
        {"collected whatever the store says", false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        // Every case uses the name PALO_1, so an entry left from the case before would decide this
        // one too.
        palos.states.clear();
        if (c.stored) palos.states["PALO_1"] = c.storedValue;
        PaloData data = Record("PALO_1");
        data.activo = c.activo;
        data.recogido = c.recogido;
        auto& palo = Palo(data);
        EXPECT_EQ(SpriteOf(palo.gameObject()) == ObjetoPaloBola::SPRITE_ENCENDIDO, c.lit) << c.what;
        EXPECT_EQ(BolaVisible(palo), c.ball) << c.what;

        // Reset reads the same state again.
        palo.Reset();
        EXPECT_EQ(SpriteOf(palo.gameObject()) == ObjetoPaloBola::SPRITE_ENCENDIDO, c.lit) << c.what;
        EXPECT_EQ(BolaVisible(palo), c.ball) << c.what;
        engine.scene().Destroy(&palo.gameObject());
        Frames(1);
    }
}

TEST_F(PalosTest, ResetShowsTheBallOfAPostLitMeanwhile) {
    PaloData data = Record("PALO_1");
    auto& palo = Palo(data);
    // No message is sent, so the ball can appear only if Reset reads the caller's record again and
    // does not rely on what Init found.
    data.activo = true;  // the record changed under the post
    palo.Reset();
    EXPECT_TRUE(BolaVisible(palo));
}

// A clone gets no audio source but still lights and shows its ball. On a stage without the extras
// the post still makes a ball with the usual sprite, and a pick still marks the record; only the
// counting is left out, with a single log line.
TEST_F(PalosTest, ClonesMakeNoSoundAndPostsWithoutTheStagesExtrasStillWork) {
    PaloData cloneData = Record("PALO_1");
    auto& clone = Palo(cloneData, 2, true);
    EXPECT_FALSE(clone.audioSource());
    clone.TurnOnObject("PALO_1");
    EXPECT_TRUE(BolaVisible(clone));

    objetos_test::LogCapture log;
    escenarioObjetos = &escenario;  // a stage without EscenarioPalos
    PaloData data = Record("PALO_2");
    auto& palo = Palo(data);
    ASSERT_NE(palo.Bola(), nullptr);
    EXPECT_EQ(SpriteOf(*palo.Bola()), "Escenarios/elementos/bola");
    ASSERT_TRUE(palo.audioSource());
    EXPECT_TRUE(palo.audioSource()->isPlaying());
    // Narrower than the 50 a source carries after it is given back, so the post sets its own range
    // and the return has to undo it.
    EXPECT_FLOAT_EQ(palo.audioSource()->maxDistance(), 25.0f);
    palo.TurnOnObject("PALO_2");
    palo.PickBall("PALO_2");
    EXPECT_TRUE(data.recogido);
    EXPECT_EQ(log.Count("PaloBola PALO_2: no interface to count the ball"), 1);
}

TEST_F(PalosTest, ADestroyedPostGivesItsSourceBack) {
    PaloData data = Record("PALO_1");
    auto& palo = Palo(data);
    engine::Ref<engine::AudioSource> s = palo.audioSource();
    ASSERT_TRUE(s);
    engine.scene().Destroy(&palo.gameObject());
    Frames(1);
    // The reference still being good shows that the source outlives the post. It ends up on a
    // hidden object with its rolloff and distances put back, so the next user does not inherit the
    // post's range of 25.
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_EQ(s->rolloffMode(), engine::AudioRolloff::Logarithmic);
    EXPECT_FLOAT_EQ(s->minDistance(), 5.0f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 50.0f);
}

TEST_F(PalosTest, PostsAndBallsDrawOverTheCharacterOnlyWhileItsFeetAreAbove) {
    struct Case {
        const char* name;
        float characterZ;
        float postY;  // world height of the post's foot relative to the feet: positive = above them
        int order;
    };
    // A foot 3 below the character's feet gives 110 and a foot 3 above gives 0. Two names depart
    // from that: PALO_r106 gives 1 even when above, and PALO_39 gives 1 with the character at
    // -0.55, the post's own GlobalZ, but 0 with the character at 9.
    const std::vector<Case> cases = {
        {"PALO_1", 0.0f, -3.0f, 110}, {"PALO_1", 0.0f, 3.0f, 0},  {"PALO_r106", 0.0f, 3.0f, 1},
        {"PALO_39", -0.55f, 3.0f, 1}, {"PALO_39", 9.0f, 3.0f, 0},
    };
    const glm::vec3 feet = personaja->GetFeetBounds().center;
    for (const Case& c : cases) {
        PaloData data = Record(c.name);
        auto& palo = Palo(data);
        personaja->z = c.characterZ;
        // Put the post's foot (0.2 above its box's bottom) at the wanted height.
        const Bounds box = palo.GetBounds();
        const float foot = box.center.y - (box.extents().y - 0.2f);
        glm::vec3 p = palo.transform().position();
        // Moves the post by the gap between the wanted and the present foot height. With feet at
        // 1, postY 3 and the foot at -6 the shift is 10, which puts the foot at 4, three above the
        // feet.
        p.y += feet.y + c.postY - foot;
        palo.transform().setPosition(p);
        // The order is read only after a frame has run with the post in its new place.
        Frames(1);
        EXPECT_EQ(palo.gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(), c.order) << c.name;
        EXPECT_EQ(palo.Bola()->GetComponent<engine::SpriteRenderer>()->sortingOrder(), c.order) << c.name;
        engine.scene().Destroy(&palo.gameObject());
        Frames(1);
    }
}

// ---- The triangle door ----

class TriangulosTest : public PalosTest {
protected:
    // The name in the record decides whether Init gives the door its controller, so the record
    // must be complete before this call. The door keeps using it afterwards through Data().
    ObjetoPuerta& Door(PuertaData& data) {
        auto& go = engine.scene().CreateGameObject("puerta_" + data.name, panel);
        auto& door = go.AddComponent<ObjetoPuerta>();
        door.servicios = Servicios();
        door.Init(data, 2);
        return door;
    }
    static PuertaData Record86() {
        PuertaData d;
        d.name = ObjetoPuerta::NOMBRE_PUERTA_TRIANGULOS;
        d.cierre = PuertaData::CIERRE::ARRIBA;
        d.spriteNormal = "puerta";
        d.posZ = 1.0f;
        d.cerrada = true;
        d.abriertaPrimeraVez = true;
        // The door opens when every switch in triggerOn is lit and every one in triggerOff is
        // dark. LUZ_X is a switch without a place of its own on the triangle, to see where such a
        // light ends up.
        d.triggerOn = {"1_TRIANG", "3_TRIANG"};
        d.triggerOff = {"2_TRIANG", "LUZ_X"};
        return d;
    }
    // Passes the report straight to the door under the door's own name. A status of true is a
    // press and toggles the sender's light; false is a release and makes the door compare the
    // pattern.
    static void Report(ObjetoPuerta& door, const std::string& sender, bool status) {
        door.TriggerPuerta({sender, door.Data()->name, status});
    }
    static ObjetoControladorTriangulos& Controller(ObjetoPuerta& door) {
        auto* c = door.gameObject().GetComponent<ObjetoControladorTriangulos>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
};

TEST_F(TriangulosTest, TheDoorBuildsOneHiddenLightPerSwitchOnItsTriangle) {
    palos.states = {{"1_TRIANG", true}, {"3_TRIANG", true}};  // saved switch states light nothing
    PuertaData data = Record86();
    auto& door = Door(data);
    auto& c = Controller(door);
    struct Case {
        const char* name;
        glm::vec3 position;
    };
    for (const Case& k : {Case{"1_TRIANG", {-7.15f, -0.84f, 0.0f}}, Case{"3_TRIANG", {-2.7f, 7.3f, 0.0f}},
                          Case{"2_TRIANG", {-6.58f, 4.3f, 0.0f}}, Case{"LUZ_X", {0.0f, 0.0f, 0.0f}}}) {
        engine::GameObject* luz = c.Luz(k.name);
        ASSERT_NE(luz, nullptr) << k.name;
        // The prefix is added to every switch name, even one that already begins with it, so LUZ_X
        // gives an object called LUZ_LUZ_X. Having no place of its own, that light sits at the
        // door's origin.
        EXPECT_EQ(luz->name(), std::string("LUZ_") + k.name);
        EXPECT_EQ(luz->parent(), &door.gameObject());
        EXPECT_EQ(luz->transform().localPosition(), k.position) << k.name;
        EXPECT_EQ(luz->transform().localScale(), glm::vec3(0.9f, 1.2f, 1.0f));
        EXPECT_EQ(SpriteOf(*luz), ObjetoControladorTriangulos::SPRITE_LUZ);
        EXPECT_FALSE(luz->activeSelf()) << k.name;
    }
    EXPECT_TRUE(door.Cerrada());
}

// Toggling and checking are separate steps. Lights 1, 3 and 2 are on at the first release, so the
// door stays shut and the lights stay as they are. Pressing 2 again completes the pattern, yet
// only the next release, from any switch, opens the door, plays the win sound once and puts all
// the lights out.
TEST_F(TriangulosTest, PressesToggleLightsAndAReleaseOpensOnTheExactPattern) {
    PuertaData data = Record86();
    auto& door = Door(data);
    auto& c = Controller(door);

    Report(door, "1_TRIANG", true);
    EXPECT_TRUE(c.LuzEncendida("1_TRIANG"));
    Report(door, "1_TRIANG", true);  // twice: off again
    EXPECT_FALSE(c.LuzEncendida("1_TRIANG"));
    Report(door, "1_TRIANG", true);
    Report(door, "3_TRIANG", true);
    Report(door, "2_TRIANG", true);
    Report(door, "NADIE", true);  // a sender without a light changes nothing
    Report(door, "2_TRIANG", false);
    EXPECT_TRUE(door.Cerrada());  // 2 must be off
    EXPECT_TRUE(c.LuzEncendida("1_TRIANG"));

    const std::size_t shots = sonido->sourceEfectos->oneShotsStarted();
    Report(door, "2_TRIANG", true);
    EXPECT_TRUE(door.Cerrada());      // a press only toggles
    Report(door, "3_TRIANG", false);  // any release checks
    EXPECT_FALSE(door.Cerrada());
    EXPECT_EQ(sonido->sourceEfectos->oneShotsStarted(), shots + 1);
    EXPECT_EQ(sonido->sourceEfectos->oneShotClips().back()->name(), "win");
    for (const char* n : {"1_TRIANG", "2_TRIANG", "3_TRIANG", "LUZ_X"}) EXPECT_FALSE(c.LuzEncendida(n)) << n;

    // An open door takes no more reports.
    Report(door, "2_TRIANG", true);
    EXPECT_FALSE(c.LuzEncendida("2_TRIANG"));
}

TEST_F(TriangulosTest, OtherDoorsCarryNoController) {
    PuertaData data = Record86();
    // The switch lists stay the same, so the name alone decides whether a door gets the
    // controller.
    data.name = "PUERTA_85";
    auto& door = Door(data);
    EXPECT_EQ(door.gameObject().GetComponent<ObjetoControladorTriangulos>(), nullptr);
}

// ---- Balls and sockets ----

class GravedadTest : public PalosTest {
protected:
    CameraPuzzle* camaraPuzzle = nullptr;

    void SetUp() override {
        PalosTest::SetUp();
        auto& go = engine.scene().CreateGameObject("CameraPuzzle");
        camaraPuzzle = &go.AddComponent<CameraPuzzle>();
        // The names exist only so that Material() can tell which of the two materials a ball was
        // last given.
        camaraPuzzle->materialBolaBien.name = "bien";
        camaraPuzzle->materialBolaMal.name = "mal";
    }

    // A trigger of radius 0.5. With a ball's radius of 0.2, the two overlap while their centres
    // are less than 0.7 apart, so the tests put balls at 0.1 to 0.4 to be inside and at 5 to be
    // outside.
    ZonaGravedadRecuerdo& Socket(const std::string& name, const glm::vec3& at, const std::string& tag = "MAGNET") {
        auto& go = engine.scene().CreateGameObject(name);
        go.transform().setPosition(at);
        auto& shape = go.AddComponent<engine::SphereCollider>();
        shape.radius = 0.5f;
        shape.isTrigger = true;
        auto& socket = go.AddComponent<ZonaGravedadRecuerdo>();
        socket.tag = tag;
        return socket;
    }
    RecuerdoGravedad& Ball(const std::string& name, const glm::vec3& at) {
        auto& go = engine.scene().CreateGameObject(name);
        go.transform().setPosition(at);
        auto& body = go.AddComponent<engine::RigidBody>();
        // Nothing but the socket's pull may move the ball; with gravity on it would fall away from
        // where the test put it.
        body.useGravity = false;
        auto& shape = go.AddComponent<engine::SphereCollider>();
        shape.radius = 0.2f;
        shape.isTrigger = true;
        go.AddComponent<engine::MeshRenderer>();
        auto& ball = go.AddComponent<RecuerdoGravedad>();
        // Sound and camera are handed over before any frame runs, because a ball built inside a
        // socket can be caught within the first few frames.
        ball.alColocar = [this] { sonido->PlayEffect(sonido->sonidoPulsarTiles); };
        ball.camara = camaraPuzzle;
        return ball;
    }
    static std::string Material(RecuerdoGravedad& b) {
        return b.gameObject().GetComponent<engine::MeshRenderer>()->material().name;
    }
    // Goes through the rigid body so that physics sees the new place and can report entering and
    // leaving. Tests run frames afterwards before they look at the result.
    static void Move(RecuerdoGravedad& b, const glm::vec3& to) {
        b.gameObject().GetComponent<engine::RigidBody>()->Teleport(to, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

// Catching happens on entry and only into a free socket. Ball b enters while a is held and is
// refused, and it stays uncaught after a has left, because merely remaining inside is not an
// entry. A caught ball takes the "bien" material and a released one "mal".
TEST_F(GravedadTest, ASocketCatchesOneBallAndFreesItWhenItLeaves) {
    auto& socket = Socket("MAGNET_1", {0.0f, 0.0f, 0.0f});
    auto& a = Ball("bola_a", {5.0f, 0.0f, 0.0f});
    auto& b = Ball("bola_b", {-5.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(a.colocada);

    const std::size_t shots = sonido->sourceEfectos->oneShotsStarted();
    Move(a, {0.3f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(a.colocada);
    EXPECT_EQ(socket.goObjetoAtraido.get(), &a.gameObject());
    EXPECT_EQ(Material(a), "bien");
    EXPECT_EQ(sonido->sourceEfectos->oneShotsStarted(), shots + 1);
    EXPECT_EQ(sonido->sourceEfectos->oneShotClips().back()->name(), "tiles");

    // A second ball into the occupied socket is not caught.
    Move(b, {-0.3f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(b.colocada);
    EXPECT_EQ(socket.goObjetoAtraido.get(), &a.gameObject());
    EXPECT_EQ(Material(b), "");

    // The held ball is drawn to the centre.
    EXPECT_LT(glm::length(a.transform().position()), 0.3f);

    Move(a, {5.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(a.colocada);
    EXPECT_FALSE(socket.goObjetoAtraido);
    EXPECT_EQ(Material(a), "mal");
    // The other ball, still inside, is not caught by staying.
    EXPECT_FALSE(b.colocada);

    // It leaves and comes back: now it is caught.
    Move(b, {-5.0f, 0.0f, 0.0f});
    // These frames let physics notice that b is outside. Without them the two moves would merge
    // into one and b would never count as entering again.
    Frames(2);
    Move(b, {-0.3f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(b.colocada);
    EXPECT_EQ(socket.goObjetoAtraido.get(), &b.gameObject());
}

// The ball starts 0.4 from the centre, so it is caught without being moved there. It is then
// pushed outwards at 3 and must come to rest within 0.05 of the socket without being released. The
// socket stands away from the world origin, so a pull towards the origin would fail here.
TEST_F(GravedadTest, AHeldBallIsDampedAndDrawnToTheSocket) {
    auto& socket = Socket("MAGNET_1", {1.0f, 2.0f, 3.0f});
    auto& a = Ball("bola_a", {1.4f, 2.0f, 3.0f});
    Frames(3);
    ASSERT_EQ(socket.goObjetoAtraido.get(), &a.gameObject());
    auto* body = a.gameObject().GetComponent<engine::RigidBody>();
    body->setVelocity({3.0f, 0.0f, 0.0f});
    Frames(40);
    EXPECT_LT(glm::distance(a.transform().position(), socket.transform().position()), 0.05f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);
    EXPECT_TRUE(a.colocada);
}

// No ball is moved out here: the holder simply ceases to exist, and the socket must not stay
// occupied by it. The new ball at the same spot proves that the socket really catches again.
TEST_F(GravedadTest, ASocketWhoseBallIsDestroyedIsFreeAgain) {
    auto& socket = Socket("MAGNET_1", {0.0f, 0.0f, 0.0f});
    auto& a = Ball("bola_a", {0.1f, 0.0f, 0.0f});
    Frames(3);
    ASSERT_FALSE(socket.Libre());
    engine.scene().Destroy(&a.gameObject());
    Frames(3);
    EXPECT_TRUE(socket.Libre());
    auto& b = Ball("bola_b", {0.1f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_TRUE(b.colocada);
}

TEST_F(GravedadTest, VolumesWithoutTheMagnetTagCatchNothing) {
    auto& socket = Socket("SOCKET", {0.0f, 0.0f, 0.0f}, "");
    auto& a = Ball("bola_a", {0.1f, 0.0f, 0.0f});
    // A bare trigger volume without a ZonaGravedadRecuerdo, so the scene also holds a volume that
    // is no socket at all, next to the one whose tag is not MAGNET.
    auto& plain = engine.scene().CreateGameObject("volumen");
    plain.AddComponent<engine::SphereCollider>().isTrigger = true;
    Frames(2);
    EXPECT_FALSE(a.colocada);
    EXPECT_FALSE(socket.goObjetoAtraido);
}

}  // namespace
