/*
 * Feeds the input mapper made-up touch, key, pad and pointer events and checks the commands it
 * reports. A test pushes events into the engine's input state, runs a frame so that the mapper
 * turns them into commands, then reads the mapper directly or the behaviour that sampled it during
 * its own Update. Events pushed before the same frame are seen together, and it takes a further
 * frame to see a press edge or a jump end.
 */
#include <gtest/gtest.h>

#include "app/UserData.h"
#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"

using engine::InputEvent;

namespace {

// Records what the mapper it was handed answers during Update, as a behaviour of the default order
// would see it.
struct Reader : engine::Behaviour {
    explicit Reader(engine::GameObject& o) : engine::Behaviour(o) {}
    void Update() override {
        if (!mapper) return;
        jump = mapper->GetKeyJump();
        forward = mapper->GetKeyForward();
        back = mapper->GetKeyBack();
        left = mapper->GetKeyLeft();
        right = mapper->GetKeyRight();
        forwardDown = mapper->GetKeyForwardDown();
    }
    const GameInputManager* mapper = nullptr;
    bool jump = false, forward = false, back = false, left = false, right = false, forwardDown = false;
};

// Members are built from top to bottom, so the engine exists before the input state and the host
// that use it. The scene owns both components; the raw pointers only refer to them.
struct Mapper : ::testing::Test {
    engine::Engine engine;
    engine::Input& input = engine.Use<engine::Input>();
    engine::HeadlessHost host{engine, 0};
    UserData ajustes;
    Reader* reader = nullptr;
    GameInputManager* mapper = nullptr;

    void SetUp() override {
        // With 1000 pixels a side, a pointer at y 990 from the top is 10 from the bottom, and a
        // touch factor of 0.2 is pixel 200.
        input.setScreenSize(1000, 1000);
        // The reader is created first: the mapper must still run before it.
        reader = &engine.scene().CreateGameObject("reader").AddComponent<Reader>();
        mapper = &engine.scene().CreateGameObject("input").AddComponent<GameInputManager>(input, ajustes);
        reader->mapper = mapper;
    }
    void Frame() { host.Run(1); }
    // fx, fy as the mapper sees them: from the bottom-left corner.
    void Touch(InputEvent::Type t, int id, float fx, float fy) { input.Push(InputEvent::Touch(t, id, fx, 1.0f - fy)); }
};

}  // namespace

TEST_F(Mapper, RegistersItselfAsTheInstance) {
    EXPECT_EQ(GameInputManager::instance, mapper);
    auto& second = engine.scene().CreateGameObject("input2").AddComponent<GameInputManager>(input, ajustes);
    EXPECT_EQ(GameInputManager::instance, &second) << "the last one created wins";
}

// Both limits are exclusive: a touch jumps with fx above 0.5 and fy below 0.7. So (0.51, 0.69)
// jumps, (0.5, 0.3) fails the first limit and (0.51, 0.7) the second.
TEST_F(Mapper, JumpAreaIsTheRightHalfBelowTheTopThirtyPercent) {
    struct Case {
        float fx, fy;
        bool jump;
    };
    const Case cases[] = {{0.75f, 0.3f, true}, {0.5f, 0.3f, false}, {0.51f, 0.7f, false}, {0.51f, 0.69f, true}, {0.9f, 0.9f, false}};
    int id = 0;
    for (const Case& c : cases) {
        Touch(InputEvent::Type::TouchDown, ++id, c.fx, c.fy);
        Frame();
        EXPECT_EQ(reader->jump, c.jump) << c.fx << "," << c.fy;
        // The finger is still down in this frame, so the jump comes from the press and not from
        // the contact.
        Frame();
        EXPECT_FALSE(reader->jump) << "a jump lasts one frame";
        Touch(InputEvent::Type::TouchUp, id, 0, 0);
        Frame();
        Frame();
    }
}

TEST_F(Mapper, StickStartsInItsAreaAndSteersWithADeadZone) {
    Touch(InputEvent::Type::TouchDown, 1, 0.2f, 0.5f);
    Frame();
    EXPECT_TRUE(mapper->isDoingWalk);
    EXPECT_FLOAT_EQ(mapper->walkInitPosFactorX, 0.2f);
    EXPECT_FALSE(reader->forward || reader->back || reader->left || reader->right);
    struct Case {
        float fx, fy;
        bool forward, back, left, right;
    };
    const Case cases[] = {
        {0.2f, 0.56f, true, false, false, false},  {0.2f, 0.44f, false, true, false, false},
        {0.1f, 0.5f, false, false, true, false},   {0.3f, 0.5f, false, false, false, true},
        {0.14f, 0.56f, true, false, true, false},  {0.8f, 0.9f, true, false, false, true},
        {0.2f, 0.54f, false, false, false, false}, {0.16f, 0.46f, false, false, false, false},
        {0.2f, 0.5f, false, false, false, false},
    };
    for (const Case& c : cases) {
        Touch(InputEvent::Type::TouchMove, 1, c.fx, c.fy);
        Frame();
        EXPECT_EQ(reader->forward, c.forward) << c.fx << "," << c.fy;
        EXPECT_EQ(reader->back, c.back) << c.fx << "," << c.fy;
        EXPECT_EQ(reader->left, c.left) << c.fx << "," << c.fy;
        EXPECT_EQ(reader->right, c.right) << c.fx << "," << c.fy;
        // Two cases in a row, (0.14, 0.56) and (0.8, 0.9), hold forward, and the second still
        // reports forwardDown; a held key would not.
        EXPECT_EQ(reader->forwardDown, c.forward) << "the stick has no edge detection";
    }
    Touch(InputEvent::Type::TouchUp, 1, 0, 0);
    Frame();
    EXPECT_FALSE(mapper->isDoingWalk);
    EXPECT_FALSE(mapper->inputForwardPressed);
}

// The same start point is refused while the callback says true and accepted once it says false, so
// the mapper asks again for a new touch. The lambda reads the local flag by reference.
TEST_F(Mapper, StickAreaNarrowsInAPuzzle) {
    bool puzzle = true;
    mapper->inPuzzle = [&] { return puzzle; };
    Touch(InputEvent::Type::TouchDown, 1, 0.2f, 0.5f);
    Frame();
    EXPECT_FALSE(mapper->isDoingWalk);
    // The refused finger has to be gone first, because a touch that joins another one cannot start
    // the stick.
    Touch(InputEvent::Type::TouchUp, 1, 0, 0);
    Frame();
    Frame();
    puzzle = false;
    Touch(InputEvent::Type::TouchDown, 2, 0.2f, 0.5f);
    Frame();
    EXPECT_TRUE(mapper->isDoingWalk);
}

TEST_F(Mapper, OnlyTheFirstTouchStartsTheStickButAnyTouchJumps) {
    Touch(InputEvent::Type::TouchDown, 1, 0.8f, 0.9f);  // first: outside the stick area, no jump (top)
    Frame();
    Touch(InputEvent::Type::TouchDown, 2, 0.1f, 0.5f);  // second: in the stick area
    Touch(InputEvent::Type::TouchDown, 3, 0.9f, 0.2f);  // third: a jump
    Frame();
    EXPECT_FALSE(mapper->isDoingWalk);
    EXPECT_TRUE(reader->jump);
}

TEST_F(Mapper, KeyboardTouchAndPadCombineByOr) {
    input.Push(InputEvent::Key(true, "Up"));
    input.Push(InputEvent::Key(true, "Space"));
    Frame();
    EXPECT_TRUE(reader->forward);
    EXPECT_TRUE(reader->forwardDown);
    EXPECT_TRUE(reader->jump);
    Frame();
    EXPECT_TRUE(reader->forward);
    EXPECT_FALSE(reader->forwardDown) << "a held key is pressed only once";
    input.Push(InputEvent::Key(false, "Up"));
    input.Push(InputEvent::Key(false, "Space"));
    // Up on the pad's stick is a negative lefty. The key goes up in the same frame as the stick is
    // pushed, and forwardDown fires again for the pad, then ends on the next frame although the
    // stick is still held.
    input.Push(InputEvent::PadAxisValue(0, "lefty", -0.9f));
    input.Push(InputEvent::PadButton(true, 0, "dpleft"));
    input.Push(InputEvent::PadButton(true, 0, "a"));
    Frame();
    EXPECT_TRUE(reader->forward);
    EXPECT_TRUE(reader->forwardDown);
    EXPECT_TRUE(reader->left);
    EXPECT_TRUE(reader->jump);
    Frame();
    EXPECT_FALSE(reader->forwardDown);
    input.Push(InputEvent::PadButton(true, 0, "start"));
    Frame();
    EXPECT_TRUE(mapper->GetEscape());
}

TEST_F(Mapper, TheSettingsKeyMapDecidesTheKeysAndEscapeAlwaysPauses) {
    // The mapper reads the settings it was handed, as they change.
    ajustes.keys.Asignar(MapaTeclas::ADELANTE, "W");
    ajustes.keys.Asignar(MapaTeclas::SALTO, "Left Shift");
    ajustes.keys.Asignar(MapaTeclas::PAUSA, "Tab");
    input.Push(InputEvent::Key(true, "Up"));
    input.Push(InputEvent::Key(true, "Space"));
    Frame();
    EXPECT_FALSE(reader->forward) << "the default key no longer walks";
    EXPECT_FALSE(reader->jump);
    // The event says "w" and the map says "W": the letter's case does not matter for the match.
    input.Push(InputEvent::Key(true, "w"));
    input.Push(InputEvent::Key(true, "Left Shift"));
    Frame();
    EXPECT_TRUE(reader->forward);
    EXPECT_TRUE(reader->forwardDown);
    EXPECT_TRUE(reader->jump);
    EXPECT_FALSE(mapper->GetEscape());
    input.Push(InputEvent::Key(true, "Tab"));
    Frame();
    EXPECT_TRUE(mapper->GetEscape()) << "the bound pause key";
    input.Push(InputEvent::Key(true, "Escape"));
    Frame();
    EXPECT_TRUE(mapper->GetEscape()) << "Escape whatever the map";
}

// Positions come out with y counted from the bottom: (10, 990) becomes (10, 10) and (30, 980)
// becomes (30, 20). The move between the frames is 20 right and 10 up, and the axes report a tenth
// of it, 2.0 and 1.0.
TEST_F(Mapper, PointerCommands) {
    input.Push(InputEvent::PointerAt(10, 990));
    input.Push(InputEvent::Pointer(true));
    input.Push(InputEvent::Key(true, "Keypad Enter"));
    Frame();
    EXPECT_TRUE(mapper->GetPointerDown());
    EXPECT_TRUE(mapper->GetPointerButton());
    EXPECT_TRUE(mapper->GetSubmit());
    EXPECT_TRUE(mapper->GetAnyKeyDown());
    EXPECT_EQ(mapper->GetPointerPosition(), glm::vec2(10, 10));
    input.Push(InputEvent::PointerAt(30, 980));
    input.Push(InputEvent::Pointer(false));
    Frame();
    EXPECT_TRUE(mapper->GetPointerUp());
    EXPECT_FALSE(mapper->GetPointerButton());
    EXPECT_FLOAT_EQ(mapper->GetPointerAxisX(), 2.0f);
    EXPECT_FLOAT_EQ(mapper->GetPointerAxisY(), 1.0f);
    EXPECT_FALSE(mapper->GetPointerSecondaryButton());
}
