/*
 * Checks the rules by which a scene calls its behaviours and finds, switches off and destroys its
 * objects. Most tests attach Journal behaviours that write their callbacks into one vector, run
 * frames through FrameLoop::Tick, and then compare or count the entries. Adding a component
 * already triggers Awake and OnEnable, while Start and the updates need a tick. The vector has to
 * be declared before the engine, because journals hold a reference to it and still write during
 * teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"

using namespace engine;

namespace {

// Writes every callback it receives into a shared journal.
class Journal : public Behaviour {
public:
    // The object and log are kept by reference and the tag is owned, so entries stay readable when
    // several journals share one log.
    Journal(GameObject& o, std::vector<std::string>& log, std::string tag)
        : Behaviour(o), log_(log), tag_(std::move(tag)) {}
    void Awake() override { log_.push_back(tag_ + ":Awake"); }
    void Start() override { log_.push_back(tag_ + ":Start"); }
    void OnEnable() override { log_.push_back(tag_ + ":OnEnable"); }
    void OnDisable() override { log_.push_back(tag_ + ":OnDisable"); }
    void Update() override { log_.push_back(tag_ + ":Update"); }
    void LateUpdate() override { log_.push_back(tag_ + ":LateUpdate"); }
    void OnDestroy() override { log_.push_back(tag_ + ":OnDestroy"); }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

// Counts exact matches, tag included: "c:Update" does not count "c:LateUpdate".
int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace

TEST(SceneGraph, LifecycleOrderAndExecutionOrder) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still writes OnDestroy into it
    Engine engine;
    FrameLoop loop(engine);
    auto& late = engine.scene().CreateGameObject("late").AddComponent<Journal>(log, "late");
    engine.scene().CreateGameObject("early").AddComponent<Journal>(log, "early").setExecutionOrder(-100);
    late.setExecutionOrder(5);
    // Drops the Awake and OnEnable entries written by AddComponent, so that only the tick's own
    // calls are compared.
    log.clear();
    loop.Tick(1 / 60.f);
    // The order value decides, not creation: -100 runs before 5 though "early" was made second.
    // Start comes directly before the same behaviour's first Update, and LateUpdate waits until
    // both updates are done.
    const std::vector<std::string> expected = {"early:Start", "early:Update", "late:Start", "late:Update",
                                               "early:LateUpdate", "late:LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST(SceneGraph, InactiveHierarchyStopsCallbacksAndNotifiesOnce) {
    std::vector<std::string> log;
    Engine engine;
    FrameLoop loop(engine);
    GameObject& root = engine.scene().CreateGameObject("root");
    GameObject& child = root.CreateChild("child");
    child.AddComponent<Journal>(log, "c");
    child.SetActive(false);
    root.SetActive(false);  // child already inactive: no second OnDisable
    root.SetActive(true);   // child still inactive itself: no OnEnable
    loop.Tick(1 / 60.f);
    EXPECT_EQ(Count(log, "c:OnDisable"), 1);
    EXPECT_EQ(Count(log, "c:OnEnable"), 1);  // the one from AddComponent
    EXPECT_EQ(Count(log, "c:Update"), 0);
    child.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    loop.Tick(1 / 60.f);
    // The earlier tick ran while the child was inactive, so this one update comes from the second
    // tick alone.
    EXPECT_EQ(Count(log, "c:Update"), 1);
}

TEST(SceneGraph, DestructionIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;
    Engine engine;
    FrameLoop loop(engine);
    GameObject& door = engine.scene().CreateGameObject("door");
    door.CreateChild("leaf").AddComponent<Journal>(log, "leaf");
    Ref<GameObject> ref(&door);
    // Destroy switches the object off and hides it from Find at once, but references stay valid
    // until the tick ends.
    engine.scene().Destroy(&door);
    EXPECT_TRUE(ref.alive());
    EXPECT_FALSE(door.activeInHierarchy());
    EXPECT_EQ(engine.scene().Find("door"), nullptr);
    loop.Tick(1 / 60.f);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(Count(log, "leaf:OnDestroy"), 1);
    // The leaf goes with its parent, and gets no update in the tick that removes it.
    EXPECT_EQ(Count(log, "leaf:Update"), 0);
    EXPECT_TRUE(engine.scene().roots().empty());
}

TEST(SceneGraph, FindByNameAndPath) {
    Engine engine;
    GameObject& stage = engine.scene().CreateGameObject("Escenario");
    GameObject& panel = stage.CreateChild("fondo_3");
    GameObject& button = panel.CreateChild("boton_A");
    button.SetActive(false);
    // Lookups from an object also return inactive descendants, by path or at any depth; the
    // scene's Find skips them.
    EXPECT_EQ(stage.Find("fondo_3/boton_A"), &button);
    EXPECT_EQ(stage.Find("fondo_3/missing"), nullptr);
    EXPECT_EQ(stage.FindDeep("boton_A"), &button);
    EXPECT_EQ(engine.scene().Find("boton_A"), nullptr);  // inactive
    EXPECT_EQ(engine.scene().FindIncludingInactive("boton_A"), &button);
}

TEST(SceneGraph, MessagesReachActiveDescendantsOnly) {
    Engine engine;
    GameObject& root = engine.scene().CreateGameObject("root");
    std::vector<std::string> received;
    auto listen = [&](GameObject& o) {
        std::vector<std::string> unused;
        auto& b = o.AddComponent<Behaviour>();
        b.OnMessage("TurnOnObject", [&received, &o](const std::string& arg) { received.push_back(o.name() + "<-" + arg); });
    };
    GameObject& a = root.CreateChild("a");
    GameObject& b = root.CreateChild("b");
    GameObject& bChild = b.CreateChild("b1");
    listen(a);
    listen(bChild);
    listen(root);
    b.SetActive(false);
    root.BroadcastMessage("TurnOnObject", "PUERTA_7");
    root.BroadcastMessage("Unknown", "x");
    // The receiver itself comes first, then its children. b1 is active itself but sits under the
    // inactive b, so it hears nothing, and a message without handlers is ignored.
    EXPECT_EQ(received, (std::vector<std::string>{"root<-PUERTA_7", "a<-PUERTA_7"}));
}

TEST(SceneGraph, BehaviourAddedDuringUpdateStartsNextFrame) {
    std::vector<std::string> log;
    Engine engine;
    FrameLoop loop(engine);
    struct Spawner : Behaviour {
        Spawner(GameObject& o, std::vector<std::string>& l) : Behaviour(o), log(l) {}
        void Update() override {
            // Without this flag a further child would be added on the second tick and spoil the
            // counts.
            if (!spawned) {
                spawned = true;
                gameObject().CreateChild("spawn").AddComponent<Journal>(log, "s");
            }
        }
        std::vector<std::string>& log;
        bool spawned = false;
    };
    engine.scene().CreateGameObject("spawner").AddComponent<Spawner>(log);
    loop.Tick(1 / 60.f);
    EXPECT_EQ(Count(log, "s:Update"), 0);
    // Awake ran inside AddComponent during the first tick; Start and Update wait for the second.
    EXPECT_EQ(Count(log, "s:Awake"), 1);
    loop.Tick(1 / 60.f);
    EXPECT_EQ(Count(log, "s:Start"), 1);
    EXPECT_EQ(Count(log, "s:Update"), 1);
}
