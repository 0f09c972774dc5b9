/*
 * Runs a 2D trigger system through the engine's own fixed-step loop and checks which Enter, Stay
 * and Exit callbacks reach which objects. The fixture builds scene objects with a box and a
 * recording behaviour, and every recorder appends to the one log the fixture owns. A case arranges
 * its boxes, ticks the loop a counted number of steps, then drains the log and compares it with
 * the expected lines. Draining matters, because entries left from an earlier step would otherwise
 * be counted in the next comparison. The last test leaves the scene out and calls the overlap test
 * on bare quads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/TriggerSystem2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Writes "tag:Event:other" for every trigger callback; flags calls that arrive after its OnDestroy and
// an `other` that is not the other object's collider.
class Recorder : public Behaviour {
public:
    // The log is kept by reference, so it has to outlive the recorder, including the callbacks
    // that come while the scene is being torn down.
    Recorder(GameObject& o, std::vector<std::string>& log) : Behaviour(o), log_(log) {}
    void OnTriggerEnter(Component& other) override { Write("Enter", other); }
    void OnTriggerStay(Component& other) override { Write("Stay", other); }
    void OnTriggerExit(Component& other) override { Write("Exit", other); }
    void OnDestroy() override { destroyed_ = true; }

    // Empty by default. A test sets it to change the scene from inside a callback, while the
    // system is still delivering the events of that step.
    std::function<void(Component& other)> onEnter;  // optional reaction inside the Enter callback

private:
    // The two suffixes turn a wrong call into a failed comparison: the tests match whole strings,
    // so "body:Exit:button:AFTER-DESTROY" fits none of the expected lines.
    void Write(const char* event, Component& other) {
        std::string entry = gameObject().name() + ":" + event + ":" + other.gameObject().name();
        if (!dynamic_cast<BoxCollider2D*>(&other)) entry += ":NOT-A-COLLIDER";
        if (destroyed_) entry += ":AFTER-DESTROY";
        log_.push_back(entry);
        // The reaction runs last, after the entry is in the log. It may destroy the object behind
        // `other`, so nothing here may touch `other` afterwards, and an Exit raised by the
        // reaction lands behind the Enter that caused it.
        if (onEnter && std::string(event) == "Enter") onEnter(other);
    }
    std::vector<std::string>& log_;
    bool destroyed_ = false;
};

// Moves its object in FixedUpdate, as the character's depth moves in the stage's fixed step.
class Mover : public Behaviour {
public:
    // The distance is per fixed step and is not multiplied by the step time: 0.5 means half a unit
    // each step, which lets a test list positions step by step.
    Mover(GameObject& o, glm::vec3 perStep) : Behaviour(o), perStep_(perStep) {}
    void FixedUpdate() override { transform().setLocalPosition(transform().localPosition() + perStep_); }

private:
    glm::vec3 perStep_;
};

// The sprite's size in world units is its pixels divided by 100, so 200 x 100 px gives 2 x 1
// units. The pivot is a fraction of the rect: {0.5, 0} puts the object's origin at the middle of
// the lower edge.
std::shared_ptr<Sprite> MakeSprite(float widthPx, float heightPx, glm::vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0.0f, 0.0f, widthPx, heightPx};
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = 100.0f;
    return sprite;
}

class TriggerTest : public ::testing::Test {
public:                            // the cases' lambdas reach the engine and the loop
    std::vector<std::string> log;  // declared before the engine: its teardown still reports exits
    Engine engine;
    // Declared after the engine because it is built from it; members are constructed in the order
    // they are declared.
    FrameLoop loop{engine};

    // The position is local to the parent when one is given. A size of {0, 0} asks for the box to
    // be taken from the object's sprite. Each volume starts with one Recorder, so a contact
    // between two volumes writes two lines per event, one from each side.
    GameObject& Volume(const std::string& name, glm::vec2 position, glm::vec2 size, bool trigger,
                       GameObject* parent = nullptr) {
        GameObject& o = engine.scene().CreateGameObject(name, parent);
        o.transform().setLocalPosition(glm::vec3(position, 0.0f));
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        o.AddComponent<Recorder>(log);
        return o;
    }
    // The default box is only 0.1 wide, so it works almost as a point: a body at x = 1.8 covers
    // 1.75 to 1.85. It is a trigger by default, so a test that needs a pair without triggers must
    // clear the flag on this side too.
    GameObject& Body(const std::string& name, glm::vec2 position, glm::vec2 size = {0.1f, 0.1f}, bool trigger = true) {
        GameObject& o = Volume(name, position, size, trigger);
        o.AddComponent<RigidBody2D>();
        return o;
    }
    // Each frame is given just one fixed step's time, so n frames make n steps and no time is left
    // over to shift later counts.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(Time::kFixedDeltaTime);
    }
    // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly.
    // The vector object itself stays in place, which keeps the recorders' references good.
    std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(log);
        log.clear();
        return out;
    }
    TriggerSystem2D& system() { return engine.Use<TriggerSystem2D>(); }
};

}  // namespace

TEST_F(TriggerTest, BodyCrossingATriggerEntersStaysAndExitsStepByStep) {
    // A 2x2 button at the origin; a 1x1 body moving +0.5 per fixed step from x = -2.5.
    Volume("button", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    // The half widths are 1 and 0.5, so the boxes overlap only while |x| < 1.5. Step 2 ends at x =
    // -1.5, where they merely touch; step 3 ends at -1 and enters; step 7 ends at 1 and still
    // stays; step 8 reaches 1.5 and exits.
    GameObject& body = Body("body", {-2.5f, 0.0f}, {1.0f, 1.0f});
    body.AddComponent<Mover>(glm::vec3(0.5f, 0.0f, 0.0f));
    loop.Tick(0.0f);  // Start, so FixedUpdate runs from the first step on
    const std::vector<std::string> enter = {"body:Enter:button", "button:Enter:body"};
    const std::vector<std::string> stay = {"body:Stay:button", "button:Stay:body"};
    const std::vector<std::string> exit = {"body:Exit:button", "button:Exit:body"};
    const std::vector<std::string> none;
    // x after each step's FixedUpdate: -2, -1.5 (edges touch: no contact), -1, -0.5, 0, 0.5, 1, 1.5, 2.
    const std::vector<std::vector<std::string>> expected = {none, none, enter, stay, stay, stay, stay, exit, none};
    for (std::size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        Steps(1);
        EXPECT_THAT(Take(), ::testing::UnorderedElementsAreArray(expected[step]));
    }
    EXPECT_EQ(system().contactCount(), 0u);
}

// Box a covers x from -1 to 1 and b from 0.5 to 2.5, so they overlap each other as well, yet no
// line names that pair because neither has a body. The body at 0.75 lies in both; at 2.0 it covers
// 1.95 to 2.05, which is past a and inside b. One contact ends while the other goes on in the same
// step.
TEST_F(TriggerTest, SeveralTriggersAreSeparateContacts) {
    Volume("a", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    Volume("b", {1.5f, 0.0f}, {2.0f, 2.0f}, true);
    GameObject& body = Body("body", {0.75f, 0.0f});
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("body:Enter:a", "a:Enter:body", "body:Enter:b", "b:Enter:body"));
    body.transform().setLocalPosition({2.0f, 0.0f, 0.0f});  // leaves a, still in b
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("body:Exit:a", "a:Exit:body", "body:Stay:b", "b:Stay:body"));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndABodyReport) {
    struct Case {
        const char* name;
        bool firstTrigger, firstBody, secondTrigger, secondBody;
        bool reports;
    };
    const Case cases[] = {
        {"trigger meets body", true, false, false, true, true},
        {"body's own trigger meets a plain box", false, false, true, true, true},
        {"two triggers, no body", true, false, true, false, false},
        {"two plain boxes with bodies", false, true, false, true, false},
        {"two trigger bodies: one contact", true, true, true, true, true},
    };
    // The boxes overlap in every case, so only the trigger and body flags decide. Two steps give
    // one Enter and one Stay per side; a pair reported twice, as might happen when both sides have
    // a body, would add lines and fail the match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        // Cleared after DestroyAll, because tearing down a live contact can itself write an Exit
        // from the previous case.
        log.clear();
        GameObject& first = Volume("first", {0.0f, 0.0f}, {1.0f, 1.0f}, c.firstTrigger);
        if (c.firstBody) first.AddComponent<RigidBody2D>();
        GameObject& second = Volume("second", {0.2f, 0.2f}, {1.0f, 1.0f}, c.secondTrigger);
        if (c.secondBody) second.AddComponent<RigidBody2D>();
        Steps(2);
        if (c.reports) {
            EXPECT_THAT(Take(), UnorderedElementsAre("first:Enter:second", "second:Enter:first", "first:Stay:second",
                                                     "second:Stay:first"));
        } else {
            EXPECT_THAT(Take(), IsEmpty());
        }
    }
}

// Both boxes are triggers, overlap and belong to an object with a body, so being on the same
// object is the only thing that keeps them from reporting.
TEST_F(TriggerTest, BoxesOnTheBodysOwnObjectIgnoreEachOther) {
    GameObject& body = Body("body", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& second = body.AddComponent<BoxCollider2D>();
    second.size = {2.0f, 2.0f};
    second.isTrigger = true;
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, WorldBoxesFollowPositionScaleRotationAndParents) {
    struct Case {
        const char* name;
        glm::vec3 parentPosition;
        float parentAngle;
        glm::vec3 parentScale;
        glm::vec3 localPosition;
        float localAngle;
        glm::vec2 size, offset;
        glm::vec2 probe;  // where a tiny body stands
        bool inside;
    };
    const glm::vec3 one(1.0f);
    // Some of the numbers: a child at (3, 0) under a parent turned by 90 and placed at (10, 0)
    // ends up at (10, 3). A 2 x 2 box turned by 45 reaches 1.414 along each axis and holds the
    // points with |x| + |y| < 1.414, so (1.3, 0) is inside. The probe at (1.1, 1.1) has its
    // nearest corner at (1.05, 1.05), sum 2.1, which is outside even though the axis-aligned
    // bounding box covers it.
    const Case cases[] = {
        {"plain box, inside", {}, 0, one, {}, 0, {4, 1}, {}, {1.8f, 0.0f}, true},
        {"plain box, beyond its end", {}, 0, one, {}, 0, {4, 1}, {}, {2.2f, 0.0f}, false},
        {"turned a quarter: long side up", {}, 0, one, {}, 90, {4, 1}, {}, {0.0f, 1.8f}, true},
        {"turned a quarter: no longer across", {}, 0, one, {}, 90, {4, 1}, {}, {1.8f, 0.0f}, false},
        {"parent scale doubles it", {}, 0, {2, 2, 1}, {}, 0, {4, 1}, {}, {3.8f, 0.0f}, true},
        {"parent scale, still beyond", {}, 0, {2, 2, 1}, {}, 0, {4, 1}, {}, {4.2f, 0.0f}, false},
        {"parent moves and turns the child's position",
         {10, 0, 0},
         90,
         one,
         {3, 0, 0},
         0,
         {1, 1},
         {},
         {10.0f, 3.0f},
         true},
        {"the offset turns with the object", {}, 0, one, {}, 90, {1, 1}, {2, 0}, {0.0f, 2.0f}, true},
        {"the offset, unturned spot is empty", {}, 0, one, {}, 90, {1, 1}, {2, 0}, {2.0f, 0.0f}, false},
        {"turned 45: inside the diamond", {}, 0, one, {}, 45, {2, 2}, {}, {1.3f, 0.0f}, true},
        {"turned 45: corner of the bounding box is outside", {}, 0, one, {}, 45, {2, 2}, {}, {1.1f, 1.1f}, false},
        {"negative scale mirrors", {}, 0, {-1, 1, 1}, {}, 0, {1, 1}, {2, 0}, {-2.0f, 0.0f}, true},
        {"zero scale has no inside", {}, 0, {0, 0, 0}, {}, 0, {4, 4}, {}, {0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        log.clear();
        GameObject& parent = engine.scene().CreateGameObject("parent");
        parent.transform().setLocalPosition(c.parentPosition);
        parent.transform().setLocalEulerAngles({0.0f, 0.0f, c.parentAngle});
        // A zero scale shrinks the volume to a single point at the origin. The probe covers that
        // point and must still get no contact: a box without area touches nothing.
        parent.transform().setLocalScale(c.parentScale);
        GameObject& volume = Volume("volume", {}, c.size, true, &parent);
        volume.transform().setLocalPosition(c.localPosition);
        volume.transform().setLocalEulerAngles({0.0f, 0.0f, c.localAngle});
        volume.GetComponent<BoxCollider2D>()->offset = c.offset;
        Body("probe", c.probe);
        Steps(1);
        if (c.inside) {
            EXPECT_THAT(Take(), UnorderedElementsAre("probe:Enter:volume", "volume:Enter:probe"));
        } else {
            EXPECT_THAT(Take(), IsEmpty());
        }
    }
}

// The two objects are 1.1 apart in z and still meet, since only x and y count. Depth can therefore
// be used for draw order without changing the contacts.
TEST_F(TriggerTest, DepthDoesNotSeparateBoxes) {
    GameObject& button = Volume("button", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    button.transform().setLocalPosition({0.0f, 0.0f, -1.0f});
    GameObject& body = Body("body", {0.0f, 0.0f});
    body.transform().setLocalPosition({0.0f, 0.0f, 0.1f});
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("body:Enter:button", "button:Enter:body"));
}

TEST_F(TriggerTest, ZeroSizeTakesTheSpriteAsDrawn) {
    struct Case {
        const char* name;
        glm::vec2 pivot;
        bool flipX;
        float scale;
        glm::vec2 probe;
        bool inside;
    };
    // A 200x100 px sprite at 100 px per unit: 2 x 1 units.
    const Case cases[] = {
        {"centred pivot, inside", {0.5f, 0.5f}, false, 1, {0.9f, 0.4f}, true},
        {"centred pivot, past the width", {0.5f, 0.5f}, false, 1, {1.1f, 0.0f}, false},
        {"feet pivot: the box stands on the origin", {0.5f, 0.0f}, false, 1, {0.0f, 0.9f}, true},
        {"feet pivot: nothing below the origin", {0.5f, 0.0f}, false, 1, {0.0f, -0.2f}, false},
        {"left pivot reaches right", {0.0f, 0.5f}, false, 1, {1.8f, 0.0f}, true},
        {"left pivot, flipped, reaches left", {0.0f, 0.5f}, true, 1, {-1.8f, 0.0f}, true},
        {"left pivot, flipped, right is empty", {0.0f, 0.5f}, true, 1, {1.8f, 0.0f}, false},
        {"object scale grows it", {0.5f, 0.5f}, false, 3, {2.9f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        log.clear();
        GameObject& button = Volume("button", {}, {0.0f, 0.0f}, true);
        button.transform().setLocalScale(glm::vec3(c.scale));
        auto& renderer = button.AddComponent<SpriteRenderer>();
        renderer.setSprite(MakeSprite(200.0f, 100.0f, c.pivot));
        renderer.setFlipX(c.flipX);
        Body("probe", c.probe);
        Steps(1);
        if (c.inside) {
            EXPECT_THAT(Take(), UnorderedElementsAre("probe:Enter:button", "button:Enter:probe"));
        } else {
            EXPECT_THAT(Take(), IsEmpty());
        }
    }
}

// The box is taken from the sprite shown at each step, not fixed when the collider is added. The
// probe stands at x = 1.5: a 100 px sprite reaches 0.5 and misses it, a 400 px one reaches 2 and
// covers it. Taking the sprite away ends the contact like any other separation.
TEST_F(TriggerTest, SpriteSizedBoxFollowsSpriteSwapsAndIgnoresAMissingSprite) {
    GameObject& button = Volume("button", {}, {0.0f, 0.0f}, true);
    auto& renderer = button.AddComponent<SpriteRenderer>();
    Body("probe", {1.5f, 0.0f});
    Steps(1);  // no sprite yet: no box, no contact, no crash
    EXPECT_THAT(Take(), IsEmpty());
    renderer.setSprite(MakeSprite(100.0f, 100.0f, {0.5f, 0.5f}));
    Steps(1);
    EXPECT_THAT(Take(), IsEmpty());
    renderer.setSprite(MakeSprite(400.0f, 100.0f, {0.5f, 0.5f}));  // the pressed sprite is wider
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("probe:Enter:button", "button:Enter:probe"));
    renderer.setSprite(nullptr);
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("probe:Exit:button", "button:Exit:probe"));
}

TEST_F(TriggerTest, ContactsEndWhenEitherSideLeavesThePlay) {
    // Each way of ending a contact, and who hears the Exit: both sides while both still exist; only the
    // survivor when an object is destroyed.
    struct Case {
        const char* name;
        // The fixture is passed in so that a case can reach the scene and the loop; the two
        // objects are made afresh for each case.
        std::function<void(TriggerTest&, GameObject& button, GameObject& body)> end;
        std::vector<std::string> heard;
        bool atOnce;  // heard inside the call, before any step
    };
    const std::vector<std::string> both = {"body:Exit:button", "button:Exit:body"};
    // The cases fall into two groups. Switching something off, or removing the rigid body, is
    // noticed when the next step looks at the pair again. Removing or destroying a collider, alone
    // or with its object, reports the Exit during the call, as there is nothing left to look at
    // later.
    const std::vector<Case> cases = {
        {"button deactivated", [](TriggerTest&, GameObject& b, GameObject&) { b.SetActive(false); }, both, false},
        {"body deactivated", [](TriggerTest&, GameObject&, GameObject& p) { p.SetActive(false); }, both, false},
        {"button's parent deactivated", [](TriggerTest&, GameObject& b, GameObject&) { b.parent()->SetActive(false); },
         both, false},
        {"button collider disabled",
         [](TriggerTest&, GameObject& b, GameObject&) { b.GetComponent<BoxCollider2D>()->enabled = false; }, both,
         false},
        {"body collider disabled",
         [](TriggerTest&, GameObject&, GameObject& p) { p.GetComponent<BoxCollider2D>()->enabled = false; }, both,
         false},
        {"button no longer a trigger (body's box is a trigger too)",
         [](TriggerTest&, GameObject& b, GameObject& p) {
             // Both flags have to go: a pair counts as long as either box is a trigger, so
             // clearing the button's alone would leave the contact running.
             b.GetComponent<BoxCollider2D>()->isTrigger = false;
             p.GetComponent<BoxCollider2D>()->isTrigger = false;
         },
         both, false},
        {"body loses its rigid body",
         [](TriggerTest&, GameObject&, GameObject& p) { p.RemoveComponent(p.GetComponent<RigidBody2D>()); }, both,
         false},
        {"button collider removed",
         [](TriggerTest&, GameObject& b, GameObject&) { b.RemoveComponent(b.GetComponent<BoxCollider2D>()); }, both,
         true},
        {"button collider destroyed at the end of the frame",
         [](TriggerTest& t, GameObject& b, GameObject&) {
             // Destroy waits for the end of the frame, so a frame is run to carry it out. Its time
             // is zero and no fixed step is owed, which shows that the Exit comes from the
             // destruction and not from a step.
             t.engine.scene().Destroy(b.GetComponent<BoxCollider2D>());
             t.loop.Tick(0.0f);
         },
         both, true},
        {"button object destroyed at the end of the frame",
         [](TriggerTest& t, GameObject& b, GameObject&) {
             t.engine.scene().Destroy(&b);
             t.loop.Tick(0.0f);
         },
         {"body:Exit:button"},
         true},
        {"button's parent destroyed at once",
         [](TriggerTest& t, GameObject& b, GameObject&) { t.engine.scene().DestroyImmediate(b.parent()); },
         {"body:Exit:button"},
         true},
        {"body destroyed at once",
         [](TriggerTest& t, GameObject&, GameObject& p) { t.engine.scene().DestroyImmediate(&p); },
         {"button:Exit:body"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        log.clear();
        // The button gets a parent so that some cases can end the contact from above it, by
        // deactivating or destroying the panel.
        GameObject& panel = engine.scene().CreateGameObject("panel");
        GameObject& button = Volume("button", {}, {1.0f, 1.0f}, true, &panel);
        GameObject& body = Body("body", {0.2f, 0.0f}, {0.5f, 0.5f});
        // The second step takes the contact past its Enter. The count is then asserted, because a
        // case that never made a contact would prove nothing about ending one.
        Steps(2);
        ASSERT_EQ(system().contactCount(), 1u);
        log.clear();
        // From here on `button` or `body` may refer to a destroyed object, so the rest of the loop
        // uses only the log and the system.
        c.end(*this, button, body);
        if (c.atOnce) {
            EXPECT_THAT(Take(), ::testing::UnorderedElementsAreArray(c.heard));
            // A further step must add nothing: an Exit already given during the call is not given
            // again when the system next compares its pairs.
            Steps(1);
            EXPECT_THAT(Take(), IsEmpty());
        } else {
            EXPECT_THAT(Take(), IsEmpty()) << "nothing before the next step";
            Steps(1);
            EXPECT_THAT(Take(), ::testing::UnorderedElementsAreArray(c.heard));
        }
        Steps(2);
        EXPECT_THAT(Take(), IsEmpty()) << "an ended contact stays quiet";
        EXPECT_EQ(system().contactCount(), 0u);
    }
}

// The boxes never move; only the active flag changes. The log is read once at the end, so it also
// pins the order: within each step the body's side hears first. The button hears its own Exit
// although it is inactive by then, and coming back gives a new Enter, not a Stay.
TEST_F(TriggerTest, ReactivatedVolumeEntersAgain) {
    GameObject& button = Volume("button", {}, {1.0f, 1.0f}, true);
    Body("body", {0.0f, 0.0f});
    Steps(1);
    button.SetActive(false);
    Steps(1);
    button.SetActive(true);
    Steps(1);
    EXPECT_THAT(Take(), ElementsAre("body:Enter:button", "button:Enter:body", "body:Exit:button", "button:Exit:body",
                                    "body:Enter:button", "button:Enter:body"));
}

TEST_F(TriggerTest, EveryEnabledBehaviourOfTheObjectHears) {
    GameObject& button = Volume("button", {}, {1.0f, 1.0f}, true);
    // The recorder made by Volume is switched off, leaving ten enabled ones out of eleven. Ten
    // lines from the button and one from the body make the 11 entries checked below; a twelfth
    // would mean that the disabled one was called.
    button.GetComponent<Recorder>()->setEnabled(false);
    // More behaviours than an object usually carries: all of them hear.
    for (int i = 0; i < 10; ++i) button.AddComponent<Recorder>(log);
    Body("body", {0.0f, 0.0f});
    Steps(1);
    const auto entries = Take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "button:Enter:body"), 10);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "body:Enter:button"), 1);
    EXPECT_EQ(entries.size(), 11u);
}

TEST_F(TriggerTest, CallbackDestroyingThePartnerEndsTheContactSafely) {
    GameObject& button = Volume("button", {}, {1.0f, 1.0f}, true);
    GameObject& body = Body("body", {0.0f, 0.0f});
    Ref<GameObject> buttonRef(&button);
    // The body hears its Enter before the button does, so the button is destroyed while its own
    // Enter is still due. The system must drop that call and not reach into the destroyed object.
    body.GetComponent<Recorder>()->onEnter = [&](Component& other) {
        other.scene().DestroyImmediate(&other.gameObject());
    };
    Steps(1);
    EXPECT_FALSE(buttonRef.alive());
    // The button went inside the body's Enter: it hears nothing, the body hears its Exit.
    EXPECT_THAT(Take(), ElementsAre("body:Enter:button", "body:Exit:button"));
    Steps(1);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(system().contactCount(), 0u);
}

TEST_F(TriggerTest, CallbackDeactivatingItsOwnObjectIsSeenNextStep) {
    GameObject& button = Volume("button", {}, {1.0f, 1.0f}, true);
    // By the time this runs the body has had its Enter as well, so both Enters stand. The second
    // step finds the button inactive and gives both Exits with no Stay between them.
    button.GetComponent<Recorder>()->onEnter = [&](Component&) { button.SetActive(false); };
    Body("body", {0.0f, 0.0f});
    Steps(2);
    EXPECT_THAT(Take(),
                UnorderedElementsAre("body:Enter:button", "button:Enter:body", "body:Exit:button", "button:Exit:body"));
}

TEST_F(TriggerTest, FramesWithoutAFixedStepReportNothing) {
    Volume("button", {}, {1.0f, 1.0f}, true);
    Body("body", {0.0f, 0.0f});
    // Three frames add up to 0.018 s, just short of the 0.02 s step, so overlapping boxes go
    // unnoticed. The fourth brings the total to 0.024 s, which pays for one step and leaves 0.004
    // s over.
    for (int i = 0; i < 3; ++i) {
        loop.Tick(0.006f);
        EXPECT_EQ(loop.fixedStepsLastFrame(), 0);
    }
    EXPECT_THAT(Take(), IsEmpty());
    loop.Tick(0.006f);  // 0.024 s owed: one step
    EXPECT_EQ(loop.fixedStepsLastFrame(), 1);
    EXPECT_THAT(Take(), UnorderedElementsAre("body:Enter:button", "button:Enter:body"));
    engine.time().timeScale = 0.0f;  // paused: frames go on, steps do not
    // Unpaused, these five frames would add about 0.083 s, enough for four steps and their Stays.
    // At time scale 0 they add nothing, so the contact is neither repeated nor ended.
    for (int i = 0; i < 5; ++i) loop.Tick(1 / 60.0f);
    EXPECT_THAT(Take(), IsEmpty());
}

// Events belong to steps, not frames: one frame of three steps gives an Enter and then two rounds
// of Stay, in the order the steps ran.
TEST_F(TriggerTest, SlowFrameReportsEveryStep) {
    Volume("button", {}, {1.0f, 1.0f}, true);
    Body("body", {0.0f, 0.0f});
    loop.Tick(0.06f);  // three steps in one frame
    EXPECT_EQ(loop.fixedStepsLastFrame(), 3);
    EXPECT_THAT(Take(), ElementsAre("body:Enter:button", "button:Enter:body", "body:Stay:button", "button:Stay:body",
                                    "body:Stay:button", "button:Stay:body"));
}

TEST(TriggerOverlap, ConvexQuads) {
    using Quad = std::array<glm::vec2, 4>;
    // `c` is the centre and `h` half the side; the corners run counter-clockwise.
    auto square = [](glm::vec2 c, float h) {
        return Quad{c + glm::vec2(-h, -h), c + glm::vec2(h, -h), c + glm::vec2(h, h), c + glm::vec2(-h, h)};
    };
    const Quad diamond = {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(0, -1)};
    struct Case {
        const char* name;
        Quad a, b;
        bool overlap;
    };
    // The diamond holds the points with |x| + |y| < 1. The square at 0.8 has its nearest corner at
    // (0.7, 0.7), sum 1.4, so it is outside though within the diamond's bounding box; the one at
    // 0.4 starts at (0.3, 0.3), sum 0.6, and is inside. Shared edges do not count as overlap, and
    // neither does a quad without area, even where it runs through the square.
    const Case cases[] = {
        {"same square", square({0, 0}, 1), square({0, 0}, 1), true},
        {"one inside the other", square({0, 0}, 2), square({0.5f, 0.5f}, 0.1f), true},
        {"edges touching", square({0, 0}, 1), square({2, 0}, 1), false},
        {"apart", square({0, 0}, 1), square({5, 5}, 1), false},
        {"diamond vs square in its bounding corner", diamond, square({0.8f, 0.8f}, 0.1f), false},
        {"diamond vs square on its side", diamond, square({0.4f, 0.4f}, 0.1f), true},
        {"flat quad", Quad{glm::vec2(0), glm::vec2(1, 0), glm::vec2(2, 0), glm::vec2(3, 0)}, square({1, 0}, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TriggerSystem2D::Overlap(c.a, c.b), c.overlap);
        // The answer must not depend on the order of the arguments, so each pair is tried both
        // ways round.
        EXPECT_EQ(TriggerSystem2D::Overlap(c.b, c.a), c.overlap);
    }
}
