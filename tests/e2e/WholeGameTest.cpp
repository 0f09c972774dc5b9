// What the player meets, through the same bootstrap as main on the shipped level and the built assets:
// the side steps of panel 9 pressing their wall switches, a button's sound placed against the
// character, loop 1 starting in panel 12, the narrated lines taking the controls, the opening that
// ends in the walking tutorial, every label of the game having its text in all eight languages, and the
// pointer picture of the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "LevelLint.h"
#include "TextCatalog.h"
#include "Problems.h"
#include "app/MainController.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "objects/ObjetoBoton.h"
#include "stage/Escenario.h"
#include "toolkit/Textos.h"
#include "ui/AlwaysOnTopCustomMousePointer.h"
#include "ui/TutorialBase.h"

using namespace e2e;

namespace {

Escenario& Stage() { return *Escenario::instance; }
Personaja& Character() { return *Escenario::instance->personaja; }

// The live button of that record name, or null.
ObjetoBoton* Boton(const std::string& name) {
    std::vector<ObjetoBoton*> botones;
    Stage().gameObject().GetComponentsInChildren<ObjetoBoton>(botones, false);
    for (ObjetoBoton* b : botones)
        if (b->Data() && b->Data()->name == name) return b;
    return nullptr;
}

// Holds Up until the character's depth reaches z (at most 30 s), then lets go and lets it settle.
void WalkTo(LiveGame& game, float z) {
    game.Key("Up", true);
    game.Until([&] { return Stage().Z() >= z; }, 1800);
    game.Key("Up", false);
    game.Seconds(0.5f);
}

// A side step by its key: pressed for one frame, then the 1.5 s out and back.
void SideStep(LiveGame& game, const char* key) {
    game.Key(key, true);
    game.Frames(2);
    game.Key(key, false);
    game.Until([] { return !Character().Auto(); }, 180);
    game.Frames(2);
}

}  // namespace

TEST_F(GameRun, TheSideSwitchesOfPanelNineOpenItsDoorByInputAloneAndSoundBesideTheCharacter) {
    // Past the first door; the tile of panel 9 and its two wall switches lie at depth 13.54.
    SaveDepth(Saves(), 12.0f);
    LiveGame game(Data());
    game.Seconds(2.0f);
    ASSERT_TRUE(Escenario::instance && Character().ButtonsEnabled());
    WalkTo(game, 13.56f);
    ASSERT_TRUE(Character().can_move_left && Character().can_move_right)
        << "the tile grants the side steps, at z " << Stage().Z();

    // Left: the step reaches the left switch; its click is placed against the character, who stands
    // in the same (left) lane at the switch's depth.
    game.Key("Left", true);
    game.Frames(2);
    game.Key("Left", false);
    ObjetoBoton* izq = Boton("interruptor_izq_9");
    ASSERT_NE(izq, nullptr);
    ASSERT_GE(game.Until([&] { return Stage().GetObjectState("interruptor_izq_9"); }, 60), 0)
        << "pressed on the way out, at x " << Character().PosX();
    game.Frames(1);
    ASSERT_TRUE(izq->audioSource()) << "the click borrowed a positional source";
    const glm::vec3 at = izq->audioSource()->transform().position();
    EXPECT_LT(Character().PosX(), -3.0f) << "out on the left";
    EXPECT_FLOAT_EQ(at.x, 0.0f) << "same lane as the character";
    EXPECT_FLOAT_EQ(at.y, -2.5f);
    EXPECT_NEAR(at.z, (izq->GlobalZ() - Stage().Z()) * 5.0f + 5.0f, 1e-3f);
    EXPECT_NEAR(at.z, 5.0f, 1.0f) << "at the character's depth, not 13.5 units away";
    game.Until([] { return !Character().Auto(); }, 180);
    game.Frames(2);
    // The tile was pressed again at the end of the step: the next one works from where it stands.
    EXPECT_TRUE(Character().can_move_right) << "z " << Stage().Z();
    SideStep(game, "Right");
    EXPECT_TRUE(Stage().GetObjectState("interruptor_der_9"));
    EXPECT_TRUE(Stage().GetObjectState("interruptor_izq_9")) << "a switch keeps its state";

    // Both switches on: the door of panel 10 opens (its first opening is staged, the controls away
    // meanwhile), and its stop at 17.5 lets the character through.
    game.Seconds(0.5f);
    ASSERT_GE(game.Until([] { return Character().ButtonsEnabled(); }, 10 * 60), 0);
    game.Key("Up", true);
    game.Seconds(4.5f);
    game.Key("Up", false);
    game.Seconds(0.3f);
    EXPECT_GT(Stage().Z(), 17.6f) << "walked through puerta_lados_10";
}

TEST_F(GameRun, LoopOneStartsHalfWayIntoPanelTwelveWithItsSilentSecondLayer) {
    // Panel id 12 holds depths 20.6 to 22.6; the loop waits for the middle of it, then half a second.
    SaveDepth(Saves(), 20.7f);
    LiveGame game(Data());
    game.Seconds(2.0f);
    ASSERT_TRUE(Escenario::instance && Character().ButtonsEnabled());
    EXPECT_FALSE(SoundManager::audioSourceLoop1) << "no music before the middle of the panel";
    WalkTo(game, 21.3f);
    game.Seconds(0.6f);
    SoundManager& sound = *SoundManager::instance;
    engine::AudioSource* loop = SoundManager::audioSourceLoop1.get();
    engine::AudioSource* second = SoundManager::audioSourceLoop1b.get();
    ASSERT_NE(loop, nullptr) << "the depth inside the panel reached the sound manager, z " << Stage().Z();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SoundManager::loop1State, 1);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->clip(), sound.loop1);
    ASSERT_TRUE(sound.loop1) << "the clip of loop 1 is in the asset build";
    EXPECT_FLOAT_EQ(loop->volume(), 1.0f);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(second->clip(), sound.loop1b);
    EXPECT_FLOAT_EQ(second->volume(), 0.0f) << "the second layer waits for a light group";
    game.Seconds(3.0f);
    EXPECT_EQ(SoundManager::audioSourceLoop1.get(), loop);
    EXPECT_TRUE(loop->isPlaying() && loop->loop()) << "the loop plays on";
}

TEST_F(GameRun, TheNarratedChainsTakeTheControlsAndGiveThemBack) {
    // Each chain's first line stops the character and takes its input; its last step gives it back.
    struct Case {
        int line;
        float chain;  // seconds until the controls come back, at most
    };
    const Case cases[] = {{14, 40}, {18, 60}, {23, 60}, {29, 30}, {34, 50}};
    SaveDepth(Saves(), 40.0f);
    LiveGame game(Data());
    game.Seconds(2.0f);
    ASSERT_TRUE(Escenario::instance && Character().ButtonsEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        game.Key("Up", true);
        game.Frames(10);
        ASSERT_NE(Character().Speed(), 0.0f);
        Stage().sonido->PlayVoiceOff(c.line);
        game.Frames(1);
        EXPECT_FALSE(Character().ButtonsEnabled());
        EXPECT_EQ(Character().Speed(), 0.0f) << "stopped at once";
        const float z = Stage().Z();
        game.Seconds(1.0f);
        EXPECT_FLOAT_EQ(Stage().Z(), z) << "the held key walks nowhere";
        game.Key("Up", false);
        const int frames = game.Until([] { return Character().ButtonsEnabled(); }, int(c.chain * 60));
        EXPECT_GE(frames, 0) << "the controls never came back";
        Stage().sonido->CancelVoiceOff26Repeat(true);
        game.Seconds(0.5f);
    }
}

TEST_F(GameRun, TheOpeningLinesEndInTheWalkingTutorialOnceAndNotAfterIt) {
    LiveGame first(Data());
    first.Seconds(2.0f);
    TutorialBase* tutorial = TutorialBase::instance;
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(SoundManager::instance->text.get(), nullptr) << "--skip-menu still opens with line 1";
    EXPECT_EQ(SoundManager::instance->text->gameObject().name(), "subtitle_1");
    EXPECT_EQ(SoundManager::instance->text->text(), Quillfen::Textos::Textos::getText("subtitle_1").value_or("?"));
    const int frames =
        first.Until([&] { return tutorial->CurrentTutorial() == TutorialBase::TUTO_AVANZAR_RETROCEDER; }, 40 * 60);
    ASSERT_GE(frames, 0) << "lines 1 and 2 end in the walking tutorial";
    EXPECT_EQ(MainController::instance->userGameData.tutoAndar, false);
    // Walking dismisses it and marks it seen; the walk is saved at the end of the run.
    first.Key("Up", true);
    first.Seconds(0.5f);
    first.Key("Up", false);
    first.Seconds(2.0f);
    EXPECT_TRUE(MainController::instance->userGameData.tutoAndar);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    MainController::instance->OnRunEnded();
}

TEST_F(GameRun, WithTheWalkingTutorialSeenTheOpeningLinesAreNotPlayedAgain) {
    fs::create_directories(Saves());
    UserGameData progress;
    progress.lastZ = 0.2f;
    progress.tutoAndar = true;
    DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
    LiveGame game(Data());
    game.Seconds(6.0f);
    EXPECT_EQ(SoundManager::instance->text.get(), nullptr) << "no line 1";
    EXPECT_EQ(TutorialBase::instance->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
}

TEST_F(GameRun, EveryLabelOfTheGameHasItsTextInAllEightLanguagesAndLevellintChecksIt) {
    LiveGame game(Data());
    game.Frames(3);
    ASSERT_NE(MainController::instance, nullptr);
    // The refresh of the texts keys every label under the application's object by its name.
    std::vector<engine::Text*> labels;
    MainController::instance->gameObject().GetComponentsInChildren<engine::Text>(labels, true);
    ASSERT_FALSE(labels.empty());
    std::set<std::string> names;
    for (const engine::Text* label : labels) names.insert(label->gameObject().name());
    names.insert("txtEndLethe");  // the end line the stage asks for by key
    names.insert("creditos");     // and the credits

    inward::levellint::Problems problems;
    inward::levellint::TextCatalog texts;
    texts.Load(Assets() / "Textos", problems);
    const auto& required = inward::levellint::LevelLint::RequiredTextKeys();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const std::string& lang : inward::levellint::TextCatalog::Languages()) {
            const std::string* text = texts.Find(lang, name);
            EXPECT_TRUE(text && !text->empty()) << lang;
        }
        EXPECT_NE(std::find(required.begin(), required.end(), name), required.end()) << "levellint does not check it";
    }
}

namespace {

struct Picture {
    std::shared_ptr<engine::Texture> image;
    // Pixels of rows [top, bottom) brighter than `level` (mean of the channels), every 2nd pixel.
    int Bright(int top, int bottom, float level = 0.6f) const {
        int n = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < image->width(); x += 2) {
                const glm::vec4 c = image->GetPixel(x, y);
                n += (c.r + c.g + c.b) / 3.0f > level;
            }
        return n;
    }
    // Pixels of rows [top, bottom) that differ from the other picture by more than 0.25 in a channel.
    int Differ(const Picture& other, int top, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < image->width(); x += 2) {
                const glm::vec4 d = glm::abs(image->GetPixel(x, y) - other.image->GetPixel(x, y));
                n += std::max({d.r, d.g, d.b}) > 0.25f;
            }
        return n;
    }
};

Picture Load(const fs::path& file) {
    return Picture{engine::ImageFile::Load(file)};
}

}  // namespace

TEST_F(GameRun, TheSubtitleOfLineOneIsDrawnInTheLowerPartOfTheScreen) {
    // The same first start twice, the second with the walking tutorial already seen, so without the
    // opening narration: what differs is the subtitle.
    const fs::path with = dir / "with.png", without = dir / "without.png";
    const RunResult narrated = Headless("wait 2.2\nscreenshot " + with.string() + "\nquit\n");
    ASSERT_EQ(narrated.code, 0) << narrated.log;
    fs::remove_all(Data());
    fs::create_directories(Saves());
    UserGameData progress;
    progress.lastZ = 0.2f;
    progress.tutoAndar = true;
    DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
    const RunResult quiet = Headless("wait 2.2\nscreenshot " + without.string() + "\nquit\n");
    ASSERT_EQ(quiet.code, 0) << quiet.log;
    const Picture a = Load(with), b = Load(without);
    if (!a.image || !b.image) GTEST_SKIP() << "no headless GL for screenshots here\n" << narrated.log;
    ASSERT_EQ(a.image->height(), 1080);
    // The line stands in the lower part of the 1080 rows, above the ball panel's place.
    constexpr int kTop = 700, kBottom = 960;
    const int band = a.Differ(b, kTop, kBottom);
    EXPECT_GT(band, 800) << "no subtitle where it goes";
    EXPECT_GT(a.Bright(kTop, kBottom, 0.85f), b.Bright(kTop, kBottom, 0.85f) + 400) << "light text on the picture";
    EXPECT_LT(a.Differ(b, 0, kTop - 40) + a.Differ(b, kBottom + 40, 1080), band / 10) << "and nothing else differs";
}

TEST_F(GameRun, TheEndCardAndTheCreditsAreDrawnOverTheFadedStage) {
    // Past the first ending's depth: the walk into its limit starts the ending at once.
    SaveDepth(Saves(), 322.8f);
    const fs::path card = dir / "card.png", roll1 = dir / "roll1.png", roll2 = dir / "roll2.png";
    const RunResult r = Headless(std::string(kHastaJugar) + "key down Up\nwait 1.5\nkey up Up\nwait 10\nscreenshot " +
                                 card.string() + "\nwait 10\nscreenshot " + roll1.string() + "\nwait 4\nscreenshot " +
                                 roll2.string() + "\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["screen"], "credits") << r.log;
    const Picture c = Load(card), p1 = Load(roll1), p2 = Load(roll2);
    if (!c.image || !p1.image || !p2.image) GTEST_SKIP() << "no headless GL for screenshots here\n" << r.log;
    EXPECT_GT(c.Bright(0, 1080), 500) << "the end line on its card";
    EXPECT_GT(p1.Bright(0, 1080), 500) << "the credits' text";
    EXPECT_GT(p2.Bright(0, 1080), 500);
    EXPECT_GT(p1.Differ(p2, 0, 1080), 500) << "the credits roll";
}

TEST_F(GameRun, LeftTurnsAFaceRingCounterclockwiseAndRightClockwiseAsTheLevelGuideSays) {
    // Standing on the push button of face ring 1 (panel 30), Left and Right turn that ring; its
    // record counts counterclockwise quarter turns (the guide's IZQUIERDA, symbol left, is 90).
    SaveDepth(Saves(), 54.6f);
    LiveGame game(Data());
    game.Seconds(2.0f);
    ASSERT_TRUE(Escenario::instance && Character().ButtonsEnabled());
    WalkTo(game, 55.12f);
    ASSERT_EQ(Stage().TurnAro(), "aros_cara/aro_cara1") << "on the ring's button at z " << Stage().Z();
    AroData* ring = nullptr;
    for (AroData& a : Stage().GetDataAtOrder(31)->aroDatas)
        if (a.name == "aros_cara/aro_cara1") ring = &a;
    ASSERT_NE(ring, nullptr);
    struct Case {
        const char* key;
        float rot;  // after the turn
    };
    const float start = ring->rot;
    ASSERT_FLOAT_EQ(start, 90.0f);
    for (const Case& c : {Case{"Left", 180.0f}, Case{"Right", 90.0f}, Case{"Right", 0.0f}, Case{"Left", 90.0f}}) {
        SCOPED_TRACE(c.key);
        game.Key(c.key, true);
        game.Frames(2);
        game.Key(c.key, false);
        ASSERT_GE(game.Until([] { return Character().ButtonsEnabled(); }, 5 * 60), 0);
        game.Frames(5);
        EXPECT_FLOAT_EQ(ring->rot, c.rot);
        // The face controller may take the controls after a face; wait for them back.
        game.Until([] { return Character().ButtonsEnabled(); }, 8 * 60);
    }
}

namespace {

// Holds Down until the depth falls to z (the character turns round first when it faces inward).
void WalkBackTo(LiveGame& game, float z) {
    game.Key("Down", true);
    game.Until([&] { return Stage().Z() <= z; }, 900);
    game.Key("Down", false);
    game.Seconds(0.5f);
}

// Waits for the controls to come back (staged door openings, narrated chains, turns).
::testing::AssertionResult Controls(LiveGame& game, float seconds) {
    game.Frames(3);
    if (game.Until([] { return Character().ButtonsEnabled() && !Character().Auto(); }, int(seconds * 60)) < 0)
        return ::testing::AssertionFailure() << "no controls after " << seconds << " s at z " << Stage().Z();
    game.Frames(3);
    return ::testing::AssertionSuccess();
}

// A left or right command: a side step, a stage turn or a ring turn, whichever the place allows.
::testing::AssertionResult Press(LiveGame& game, const char* key) {
    game.Key(key, true);
    game.Frames(2);
    game.Key(key, false);
    return Controls(game, 10.0f);
}

float RingRot(const char* name) {
    for (AroData& a : Stage().GetDataAtOrder(31)->aroDatas)
        if (a.name == name) return a.rot;
    return -1.0f;
}

}  // namespace

TEST_F(GameRun, FromACleanStartTheKeysAloneLeadThroughTheSideStepsTheLightsTheEyeAndTheFacesIntoTheFirstPuzzle) {
    LiveGame game(Data());
    game.Seconds(2.0f);
    ASSERT_TRUE(Escenario::instance && Character().ButtonsEnabled());
    const auto on = [](const char* name) { return Stage().GetObjectState(name); };

    // 1-3. Awakening (the opening lines play on), the first door, the side steps of panel 9.
    WalkTo(game, 13.56f);
    ASSERT_TRUE(on("interruptor_7"));
    ASSERT_TRUE(Press(game, "Left"));
    ASSERT_TRUE(Press(game, "Right"));
    ASSERT_TRUE(on("interruptor_izq_9") && on("interruptor_der_9")) << "z " << Stage().Z();
    ASSERT_TRUE(Controls(game, 10.0f));

    // 4. Lights: the left switch of tile 14, the group LUCES_1 and its door.
    WalkTo(game, 24.01f);
    ASSERT_TRUE(on("interruptor_luz_1a"));
    ASSERT_TRUE(Press(game, "Left"));
    ASSERT_TRUE(on("interruptor_luz_1b")) << "z " << Stage().Z();
    WalkTo(game, 25.6f);
    ASSERT_TRUE(Controls(game, 10.0f));
    // The turn tile of panel 18: the left wall down, its switch, back onto the wall's tile, the floor.
    WalkTo(game, 31.30f);
    ASSERT_TRUE(Press(game, "Left"));
    ASSERT_NEAR(Stage().RotationDegrees(), 90.0f, 1.0f) << "turned a quarter counterclockwise: the left wall is down";
    WalkTo(game, 31.90f);
    ASSERT_TRUE(Controls(game, 10.0f));
    ASSERT_TRUE(on("interruptor_luz_2c"));
    WalkBackTo(game, 31.33f);
    ASSERT_TRUE(Press(game, "Right"));
    ASSERT_NEAR(Stage().RotationDegrees(), 0.0f, 1.0f) << "the floor is down again";
    WalkTo(game, 36.7f);
    ASSERT_TRUE(Controls(game, 10.0f));
    ASSERT_GT(Stage().Z(), 36.0f) << "through puerta_luces_19";

    // 5. The eye: the floor switch, then the left wall's and the right wall's, from the turn tiles.
    WalkTo(game, 46.05f);
    ASSERT_TRUE(on("boton_ojo_suelo"));
    WalkBackTo(game, 45.33f);
    ASSERT_TRUE(Press(game, "Left"));
    WalkTo(game, 46.05f);
    ASSERT_TRUE(on("boton_ojo_izq")) << "rotation " << Stage().RotationDegrees();
    WalkBackTo(game, 45.33f);
    ASSERT_TRUE(Press(game, "Right"));
    // Off the floor tile and on again, so that it grants the turn once more.
    WalkTo(game, 45.55f);
    WalkBackTo(game, 45.33f);
    ASSERT_TRUE(Press(game, "Right"));
    WalkTo(game, 46.05f);
    ASSERT_TRUE(Controls(game, 10.0f));
    ASSERT_TRUE(on("boton_ojo_der")) << "rotation " << Stage().RotationDegrees();
    WalkBackTo(game, 45.33f);
    ASSERT_TRUE(Press(game, "Left"));
    ASSERT_NEAR(Stage().RotationDegrees(), 0.0f, 1.0f);
    WalkTo(game, 50.0f);
    ASSERT_GT(Stage().Z(), 49.6f) << "through Puerta_Ojo";

    // 6. Faces: line 14 takes the controls for its chain, then three faces open the face door.
    WalkTo(game, 53.4f);
    ASSERT_TRUE(Controls(game, 40.0f));
    struct Ring {
        const char* name;
        float z;
    };
    const Ring rings[] = {{"aros_cara/aro_cara1", 55.12f},
                          {"aros_cara/aro_cara2", 56.02f},
                          {"aros_cara/aro_cara3", 57.12f},
                          {"aros_cara/aro_cara4", 58.02f}};
    const auto turn = [&](int ring, const char* key) {
        if (Stage().Z() < rings[ring].z)
            WalkTo(game, rings[ring].z);
        else
            WalkBackTo(game, rings[ring].z + 0.02f);
        ASSERT_EQ(Stage().TurnAro(), rings[ring].name) << "z " << Stage().Z();
        ASSERT_TRUE(Press(game, key));
    };
    // Face 1 from 90/180/270/0.
    turn(0, "Right");
    turn(1, "Left");
    turn(2, "Right");
    turn(3, "Left");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Controls(game, 10.0f));
    game.Seconds(1.0f);
    ASSERT_FLOAT_EQ(RingRot(rings[0].name), 0.0f) << "the controller set the rings for the next face";
    // Face 2: every ring a left turn; face 3: every ring a right turn (the door opens).
    for (int i = 3; i >= 0; --i) turn(i, "Left");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Controls(game, 10.0f));
    game.Seconds(1.0f);
    for (int i = 0; i < 4; ++i) turn(i, "Right");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Controls(game, 10.0f));
    game.Seconds(1.0f);
    WalkTo(game, 63.3f);
    ASSERT_TRUE(Stage().InPuzzle()) << "z " << Stage().Z();
    EXPECT_EQ(Stage().CurrentPuzzle()->name(), "puzzle_pulpo");

    // The same keys as an input script for the real binary from a clean start end there too.
    const std::string script = game.Script() + "wait 1\nquit\n";
    fs::remove_all(Data());
    const RunResult r = Headless(script);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["inPuzzle"], true) << "z " << r.state["z"] << "\n" << script;
    EXPECT_EQ(r.state["puzzles"]["puzzle_pulpo"], false) << "open, not solved";
}

// The jump and side-step tutorials where the level offers them: each shows as the character reaches
// its place, and goes when the move is made (marked done) or, left alone, after its 16 s.
TEST_F(GameRun, TheJumpAndSideStepTutorialsShowAtTheirPlacesAndGoWhenDoneOrInTime) {
    struct Case {
        const char* name;
        float from, to;  // saved depth, then walked to (the jump limit at 4.78; the side-step tile 13.30-14.00)
        int tuto;
        const char* key;  // the move made while it shows; null: left alone
    };
    const Case cases[] = {
        {"jump, jumped", 4.0f, 4.9f, TutorialBase::TUTO_SALTO, "Space"},
        {"jump, left alone", 4.0f, 4.9f, TutorialBase::TUTO_SALTO, nullptr},
        {"side step, stepped", 13.0f, 13.5f, TutorialBase::TUTO_LADOS, "Left"},
        {"side step, left alone", 13.0f, 13.5f, TutorialBase::TUTO_LADOS, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::create_directories(Saves());
        UserGameData progress;
        progress.lastZ = c.from;
        progress.tutoAndar = true;
        progress.tutoSalto = c.tuto != TutorialBase::TUTO_SALTO;
        DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
        LiveGame game(Data());
        game.Seconds(2.0f);
        TutorialBase* tutorial = TutorialBase::instance;
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO) << "nothing before its place";
        WalkTo(game, c.to);
        ASSERT_GE(game.Until([&] { return tutorial->CurrentTutorial() == c.tuto; }, 120), 0)
            << "not shown at z " << Stage().Z();
        const UserGameData& saved = MainController::instance->userGameData;
        if (c.key) {
            if (c.tuto == TutorialBase::TUTO_LADOS)
                SideStep(game, c.key);
            else {
                game.Key(c.key, true);
                game.Frames(2);
                game.Key(c.key, false);
            }
            game.Seconds(0.6f);
            EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO) << "the move dismisses it";
            EXPECT_TRUE(c.tuto == TutorialBase::TUTO_SALTO ? saved.tutoSalto : saved.tutoLados) << "and marks it done";
        } else {
            game.Seconds(15.0f);
            EXPECT_EQ(tutorial->CurrentTutorial(), c.tuto) << "still there before its 16 s";
            game.Seconds(1.5f);
            EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO) << "gone after its 16 s";
        }
    }
}

TEST_F(GameRun, ThePausePointerFollowsTheMouseOverEveryScreenAndGoesWithThePause) {
    SaveDepth(Saves(), 12.0f);
    LiveGame game(Data());
    game.Seconds(2.0f);
    ASSERT_TRUE(Escenario::instance && Character().ButtonsEnabled());
    engine::GameObject* puntero = game.engine.scene().FindIncludingInactive("puntero");
    ASSERT_NE(puntero, nullptr) << "the bootstrap builds the pointer";
    ASSERT_NE(puntero->GetComponent<AlwaysOnTopCustomMousePointer>(), nullptr);
    auto* imagen = puntero->GetComponent<engine::Image>();
    ASSERT_TRUE(imagen && imagen->sprite()) << "drawn with its picture";
    auto& screen = game.engine.Use<engine::Screen>();
    EXPECT_FALSE(puntero->activeInHierarchy()) << "no pointer while walking";
    EXPECT_TRUE(screen.cursorVisible());

    // The pause menu: the pointer shows, its tip where the mouse is, over every other screen.
    game.Key("Escape", true);
    game.Key("Escape", false);
    game.Frames(2);
    ASSERT_TRUE(Stage().Paused());
    EXPECT_TRUE(puntero->activeInHierarchy());
    EXPECT_FALSE(screen.cursorVisible()) << "the system cursor hides behind the picture";
    const auto* canvas = puntero->parent()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::Canvas*> canvases;
    for (const auto& root : game.engine.scene().roots()) root->GetComponentsInChildren<engine::Canvas>(canvases, false);
    for (const engine::Canvas* other : canvases) {
        if (other == canvas) continue;
        EXPECT_LT(other->sortingOrder, canvas->sortingOrder) << other->gameObject().name();
    }
    const auto* rect = puntero->GetComponent<engine::RectTransform>();
    for (const glm::vec2 at : {glm::vec2(400.0f, 300.0f), glm::vec2(1500.0f, 900.0f)}) {
        // Window pixels from the top-left, as the host reports them.
        game.engine.Use<engine::Input>().Push(engine::InputEvent::PointerAt(at.x, at.y));
        game.Frames(2);
        const glm::vec4 r = rect->screenRect();
        const glm::vec2 tip(r.x + rect->pivot().x * r.z, r.y + rect->pivot().y * r.w);
        EXPECT_NEAR(tip.x, at.x, 1.0f);
        EXPECT_NEAR(tip.y, 1080.0f - at.y, 1.0f) << "the UI measures from the bottom";
        EXPECT_GT(r.z, 10.0f);
    }
    EXPECT_EQ(puntero->parent()->children().back().get(), puntero);

    // A click goes through the picture to the button it points at: Continue, back to play; the
    // pointer goes and the system cursor is back.
    engine::GameObject* continuar = game.engine.scene().FindIncludingInactive("btContinuar");
    ASSERT_TRUE(continuar && continuar->activeInHierarchy());
    const glm::vec4 b = continuar->GetComponent<engine::RectTransform>()->screenRect();
    auto& input = game.engine.Use<engine::Input>();
    input.Push(engine::InputEvent::PointerAt(b.x + b.z * 0.5f, 1080.0f - (b.y + b.w * 0.5f)));
    game.Frames(2);
    input.Push(engine::InputEvent::Pointer(true));
    game.Frames(2);
    input.Push(engine::InputEvent::Pointer(false));
    game.Frames(3);
    ASSERT_FALSE(Stage().Paused()) << "the click reached Continue under the pointer";
    EXPECT_FALSE(puntero->activeInHierarchy());
    EXPECT_TRUE(screen.cursorVisible());
}
