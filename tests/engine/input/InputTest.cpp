/*
 * Feeds the input layer with pushed, scripted and recorded events and checks what a game would
 * read from it. Tests push events into Input, let a headless host run a frame, and then look at
 * the state. InputScript parses text into commands, and its Step performs them before a frame
 * until a wait holds it back. InputRecorder goes the other way and writes events in that same text
 * form; the last test joins the two by recording a run and playing it back on a fresh engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {
// The host holds on to the engine, so the engine has to be declared before it. A test calls Frame
// after its pushes to make them show in the state.
struct InputFixture : ::testing::Test {
    Engine engine;
    Input& input = engine.Use<Input>();
    HeadlessHost host{engine, 0};
    void Frame() { host.Run(1); }
};
}  // namespace

TEST_F(InputFixture, KeysAreHeldBetweenDownAndUpAndPressedOnlyOnce) {
    input.Push(InputEvent::Key(true, "Up"));
    Frame();
    // Key names are matched without regard to case: the event said "Up".
    EXPECT_TRUE(input.GetKey("up"));
    EXPECT_TRUE(input.GetKeyDown("Up"));
    EXPECT_TRUE(input.anyKeyDown());
    Frame();
    EXPECT_TRUE(input.GetKey("Up"));
    // The press itself is seen for one frame only, while GetKey stays true until the key-up event
    // arrives.
    EXPECT_FALSE(input.GetKeyDown("Up"));
    EXPECT_FALSE(input.anyKeyDown());
    input.Push(InputEvent::Key(false, "Up"));
    Frame();
    EXPECT_FALSE(input.GetKey("Up"));
    EXPECT_TRUE(input.GetKeyUp("Up"));
}

TEST_F(InputFixture, PointerIsFlippedToBottomLeftAndFeedsTheMotionAxes) {
    input.setScreenSize(1920, 1080);
    input.Push(InputEvent::PointerAt(100, 80));
    Frame();
    // Events count y from the top and the game reads it from the bottom: 1080 - 80 = 1000.
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 1000));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "no motion before a first position is known";
    input.Push(InputEvent::PointerAt(150, 60));
    input.Push(InputEvent::Pointer(true));
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 50 * Input::kMouseAxisScale);
    // The pointer went from y 80 to 60 in event terms, which is 1000 to 1020 after the flip, so
    // the motion is +20.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 20 * Input::kMouseAxisScale) << "moving up the screen is positive";
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Frame();
    // Motion belongs to the frame in which it happened; without a new event the axis falls back to
    // 0, though the button stays held.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST_F(InputFixture, TouchPhasesFollowTheFinger) {
    input.setScreenSize(1000, 500);
    input.Push(InputEvent::Touch(InputEvent::Type::TouchDown, 3, 0.25f, 0.1f));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    // Touch events carry fractions of the screen, with y again from the top: 0.25 * 1000 = 250 and
    // (1 - 0.1) * 500 = 450.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(250, 450));
    Frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    input.Push(InputEvent::Touch(InputEvent::Type::TouchMove, 3, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // The new position is (500, 250), so the step from (250, 450) is (250, -200).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(250, -200));
    input.Push(InputEvent::Touch(InputEvent::Type::TouchUp, 3));
    Frame();
    // A lifted finger stays in the list for one more frame, so that the game can see Ended, and is
    // gone in the next.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFixture, ATapWithinOneFrameStillBegins) {
    input.Push(InputEvent::Touch(InputEvent::Type::TouchDown, 1, 0.9f, 0.9f));
    input.Push(InputEvent::Touch(InputEvent::Type::TouchUp, 1));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    // Down and up arrived together. The up is held over to the next frame; applied at once, it
    // would hide the Began phase from the game.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputFixture, PadsCombine) {
    input.Push(InputEvent::PadButton(true, 0, "a"));
    input.Push(InputEvent::PadAxisValue(0, "leftx", 0.2f));
    input.Push(InputEvent::PadAxisValue(1, "leftx", -0.8f));
    Frame();
    EXPECT_TRUE(input.GetPadButton("a"));
    EXPECT_TRUE(input.GetPadButtonDown("a"));
    EXPECT_TRUE(input.anyKeyDown());
    // Over several pads the value furthest from zero wins and keeps its sign: -0.8 beats 0.2.
    EXPECT_FLOAT_EQ(input.GetPadAxis("leftx"), -0.8f);
    input.Push({InputEvent::Type::PadRemoved, {}, 0, {}});
    Frame();
    // The button was still held when its pad went away, and no button-up event came. Removal has
    // to release it, or it would stay pressed.
    EXPECT_FALSE(input.GetPadButton("a"));
}

TEST_F(InputFixture, ThePadInUseIsTheLastOneUsedUntilAKeyTheMouseOrATouchComes) {
    EXPECT_EQ(input.padInUse(), "");
    input.Push(InputEvent::PadConnected(0, "playstation"));
    input.Push(InputEvent::PadConnected(1, "xbox"));
    Frame();
    EXPECT_EQ(input.padInUse(), "") << "connected is not in use";
    input.Push(InputEvent::PadButton(true, 1, "a"));
    Frame();
    EXPECT_EQ(input.padInUse(), "xbox");
    // The two stick values bracket the threshold: 0.2 is too small to count as use, while 0.9 in
    // either direction of the axis is meant to, as the -0.9 below shows for one.
    input.Push(InputEvent::PadAxisValue(0, "leftx", 0.2f));
    Frame();
    EXPECT_EQ(input.padInUse(), "xbox") << "a stick at rest does not take over";
    input.Push(InputEvent::PadAxisValue(0, "leftx", -0.9f));
    Frame();
    EXPECT_EQ(input.padInUse(), "playstation");
    input.Push(InputEvent::Key(true, "Space"));
    Frame();
    EXPECT_EQ(input.padInUse(), "");
    input.Push(InputEvent::PadButton(true, 2, "b"));
    Frame();
    // Pad 2 sent a button without ever being announced, so there is no family name to report.
    EXPECT_EQ(input.padInUse(), "generic") << "a pad that never said its family";
    input.Push(InputEvent::Pointer(true));
    Frame();
    EXPECT_EQ(input.padInUse(), "");
    // Pad 0 is made the one in use first, so that its removal has something to clear.
    input.Push(InputEvent::PadButton(true, 0, "x"));
    Frame();
    input.Push({InputEvent::Type::PadRemoved, {}, 0, {}});
    Frame();
    EXPECT_EQ(input.padInUse(), "") << "a pad pulled out is in use no more";
}

TEST(InputScript, APadSaysItsFamilyAndAnUnknownOneIsRefusedWithItsLine) {
    std::string error;
    auto script = InputScript::Parse("pad added 3 nintendo\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands().size(), 1u);
    EXPECT_EQ(script->commands()[0].event.type, InputEvent::Type::PadAdded);
    EXPECT_EQ(script->commands()[0].event.id, 3);
    EXPECT_EQ(script->commands()[0].event.name, "nintendo");
    // The good first line does not save the script: Parse returns nothing, and the message names
    // the line that failed, counted from 1.
    EXPECT_FALSE(InputScript::Parse("wait 1\npad added 3 sega\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(InputScript, ParsesEveryCommand) {
    std::string error;
    auto script = InputScript::Parse(
        "# a comment\n"
        "wait 0.5\n"
        "key down Keypad Enter   # trailing comment\n"
        "key up Space\n"
        "pointer move 10 20.5\n"
        "pointer down\npointer up\n"
        "\n"
        "touch down 2 0.1 0.9\ntouch move 2 0.2 0.8\ntouch up 2\n"
        "screenshot out.png\n"
        "pad down 1 dpup\npad up 1 dpup\npad axis 0 lefty -0.75\npad removed 1\n"
        "state here.json\nsection walking\ndrawing every-frame\nquit\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    // Comments and blank lines yield no command, so an index into c is not a line number; each
    // command keeps its own.
    ASSERT_EQ(c.size(), 18u);
    // Waits are given in seconds and stored in frames at 60 a second: 0.5 * 60 = 30.
    EXPECT_EQ(c[0].frames, 30);
    // The name keeps its inner space but loses the trailing comment and the blanks before it.
    EXPECT_EQ(c[1].event.name, "Keypad Enter");
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[3].event.position, glm::vec2(10, 20.5f));
    EXPECT_EQ(c[6].event.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(c[6].event.id, 2);
    EXPECT_EQ(c[9].file, "out.png");
    EXPECT_EQ(c[10].event.type, InputEvent::Type::PadButtonDown);
    EXPECT_EQ(c[10].event.id, 1);
    EXPECT_EQ(c[10].event.name, "dpup");
    EXPECT_EQ(c[11].event.type, InputEvent::Type::PadButtonUp);
    EXPECT_EQ(c[12].event.type, InputEvent::Type::PadAxis);
    EXPECT_EQ(c[12].event.name, "lefty");
    // An axis event has one value, carried in the x of its position.
    EXPECT_FLOAT_EQ(c[12].event.position.x, -0.75f);
    EXPECT_EQ(c[13].event.type, InputEvent::Type::PadRemoved);
    EXPECT_EQ(c[13].event.id, 1);
    EXPECT_EQ(c[14].kind, InputScript::Command::Kind::State);
    EXPECT_EQ(c[14].file, "here.json");
    EXPECT_EQ(c[15].kind, InputScript::Command::Kind::Section);
    // The file field also holds the argument of commands that name no file: the section's name
    // here, the drawing mode below.
    EXPECT_EQ(c[15].file, "walking");
    EXPECT_EQ(c[16].kind, InputScript::Command::Kind::Drawing);
    EXPECT_EQ(c[16].file, "every-frame");
    EXPECT_EQ(c[17].kind, InputScript::Command::Kind::Quit);
}

TEST(InputScript, ReportsTheFirstBadLineByNumber) {
    // Each pair holds a script and the text its error must begin with. The cases include missing,
    // extra and unreadable arguments as well as unknown words. 100000 seconds would be 6,000,000
    // frames, which an int could hold, so waits have a limit well below overflow.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump\n", "line 2"},
        {"wait -1\n", "line 1"},
        {"wait soon\n", "line 1"},
        {"key press Up\n", "line 1"},
        {"key down\n", "line 1"},
        {"pointer move 10\n", "line 1"},
        {"pointer down now\n", "line 1"},
        {"touch down 1 0.5\n", "line 1"},
        {"touch up x\n", "line 1"},
        {"\n\nscreenshot\n", "line 3"},
        {"quit now\n", "line 1"},
        {"wait 1\nkey down Upp\n", "line 2: unknown key \"Upp\""},
        {"key up Space\nkey up Spacebar\n", "line 2: unknown key"},
        {"wait 100000\n", "line 1"},
        {"wait 1e30\n", "line 1"},
        {"pad down 1\n", "line 1"},
        {"pad press 1 a\n", "line 1"},
        {"pad axis 1 leftx\n", "line 1"},
        {"pad axis one leftx 0.5\n", "line 1"},
        {"pad removed 1 a\n", "line 1"},
        {"wait 1\nstate\n", "line 2"},
        {"state a.json b.json\n", "line 1"},
        {"wait 1\nsection\n", "line 2"},
        {"section standing still\n", "line 1"},
        {"drawing sometimes\n", "line 1"},
        {"drawing\n", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(error.rfind(where, 0), 0u) << text << " gave " << error;
    }
    // Key names are SDL's, in any case, spaces included.
    std::string error;
    EXPECT_TRUE(InputScript::Parse("key down keypad enter\nkey up Left Shift\nkey down up\n", error)) << error;
}

TEST(InputScript, AFileBeyondTheSizeCapIsRefusedUnread) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("inward_long_script_" + std::to_string(::getpid()) + ".txt");
    { std::ofstream(file) << "wait 1\n"; }
    // Sparse: the size is there without the bytes.
    std::filesystem::resize_file(file, 5u << 20);
    std::string error;
    EXPECT_FALSE(InputScript::Load(file.string(), error));
    EXPECT_NE(error.find("bytes a script may hold"), std::string::npos) << error;
    // Cut to 7 bytes, the file is exactly "wait 1" and its newline again, which shows that only
    // the size was at fault.
    std::filesystem::resize_file(file, 7);
    // Clears the earlier refusal, so that a failure below prints its own message.
    error.clear();
    EXPECT_TRUE(InputScript::Load(file.string(), error)) << error;
    std::filesystem::remove(file);
}

TEST(InputScript, PlaysEventsOnTheFramesTheWaitsName) {
    Engine engine;
    Input& input = engine.Use<Input>();
    std::string error;
    auto script = InputScript::Parse(
        "key down Up\nwait 0.05\nkey up Up\nscreenshot a.png\nstate s.json\nsection walking\nwait 1\nstate t.json\n"
        "drawing every-frame\ndrawing on-change\nquit\n",
        error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> shots;
    std::vector<std::string> states;
    HeadlessHost host(engine, 0);
    // The callback runs before each frame and gets the number already run, 0 at first. The limit
    // of 200 ends the run even if the script never quits.
    host.Run(200, [&](std::int64_t frame) {
        // The callbacks are, in order, for screenshots, states, sections and the drawing mode. The
        // last two share the states list so that their order among the states is checked too.
        script->Step(
            input, engine, [&](const std::string& f) { shots.push_back(f); },
            [&](const std::string& f) { states.push_back(f + "@" + std::to_string(frame)); },
            [&](const std::string& name) { states.push_back("section " + name + "@" + std::to_string(frame)); },
            [&](bool everyFrame) { states.push_back(std::string(everyFrame ? "every frame" : "on change") + "@" + std::to_string(frame)); });
    });
    // Frames are numbered from 1; quit lands on frame 1 + 3 + 60 and the run stops before the next.
    EXPECT_EQ(host.framesRun(), 64);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    // A state request runs before its frame, with the frames before it counted.
    EXPECT_EQ(states, (std::vector<std::string>{"s.json@3", "section walking@3", "t.json@63", "every frame@63", "on change@63"}));
    EXPECT_TRUE(script->finished());
}

TEST(InputRecorder, ARecordPlaysBackToTheSameFrames) {
    const auto file = std::filesystem::temp_directory_path() / "inward_record_test.txt";
    std::vector<std::string> original;
    {
        // This engine and its recorder live in a block of their own, so both are gone before the
        // file is read back.
        Engine engine;
        Input& input = engine.Use<Input>();
        InputRecorder recorder(input, file.string());
        ASSERT_TRUE(recorder.ok());
        HeadlessHost host(engine, 0);
        host.Run(40, [&](std::int64_t frame) {
            // The callback comes before the frame is run, so what is pushed at 0 belongs to frame
            // 1 in the lists below.
            if (frame == 0) input.Push(InputEvent::Key(true, "Up"));
            if (frame == 7) input.Push(InputEvent::PointerAt(12, 34));
            if (frame == 7) input.Push(InputEvent::Pointer(true));
            if (frame == 30) input.Push(InputEvent::Touch(InputEvent::Type::TouchDown, 1, 0.25f, 0.5f));
            // Down and up share a frame here on purpose: the up is held over, and the playback has
            // to show it one frame later, at 32.
            if (frame == 30) input.Push(InputEvent::Touch(InputEvent::Type::TouchUp, 1));
            if (frame == 33) input.Push(InputEvent::Key(false, "Up"));
            if (frame == 34) input.Push(InputEvent::PadButton(true, 3, "dpleft"));
            // What the window host makes of SDL's axis value -12345.
            if (frame == 34) input.Push(InputEvent::PadAxisValue(3, "leftx", -12345.0f / 32767.0f));
            if (frame == 35) input.Push(InputEvent::PadButton(false, 3, "dpleft"));
            if (frame == 35) input.Push({InputEvent::Type::PadRemoved, {}, 3, {}});
            if (frame == 36) input.Push(InputEvent::PointerAt(1919.25f, 0.125f));
        });
        // The run's last frame: the record waits for it and quits there.
        recorder.Finish(host.framesRun());
        // Pushed after Finish, this key must not get into the record; it is absent from the
        // expected list, and the two extra frames do not lengthen the playback.
        input.Push(InputEvent::Key(true, "Space"));
        host.Run(2);
    }
    std::string error;
    auto script = InputScript::Load(file.string(), error);
    ASSERT_TRUE(script) << error;

    Engine engine;
    Input& input = engine.Use<Input>();
    std::vector<std::string> seen;
    // The listener hears of an event with the frame that took it in. Line gives it the script's
    // wording, so the comparison covers type, id, name and values at once.
    input.setListener([&](const InputEvent& e, std::int64_t frame) {
        seen.push_back(std::to_string(frame) + " " + InputRecorder::Line(e));
    });
    float axis = 0.0f;
    HeadlessHost host(engine, 0);
    host.Run(100, [&](std::int64_t) {
        script->Step(input, engine, {});
        // The callback sees the state left by the frame before. The pad is removed on frame 36,
        // which sets its axis back to 0, so the last value other than 0 is kept for the check
        // after the run.
        if (input.GetPadAxis("leftx") != 0.0f) axis = input.GetPadAxis("leftx");
    });
    const std::vector<std::string> expected = {"1 key down Up",
                                               "8 pointer move 12 34",
                                               "8 pointer down",
                                               "31 touch down 1 0.25 0.5",
                                               "32 touch up 1",
                                               "34 key up Up",
                                               "35 pad down 3 dpleft",
                                               "35 pad axis 3 leftx -0.376751006",
                                               "36 pad up 3 dpleft",
                                               "36 pad removed 3",
                                               "37 pointer move 1919.25 0.125"};
    EXPECT_EQ(seen, expected);
    // The record writes -0.376751006, nine significant digits, which is enough to bring back any
    // float bit for bit; hence the exact comparison.
    EXPECT_EQ(axis, -12345.0f / 32767.0f) << "the axis value comes back exactly";
    EXPECT_EQ(host.framesRun(), 40) << "the playback quits on the recorded run's last frame";
    std::filesystem::remove(file);
}
