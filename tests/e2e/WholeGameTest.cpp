// What the player meets, through the same bootstrap as main on the shipped level and the built assets:
// the side steps of panel 9 pressing their wall switches, a button's sound placed against the
// character, loop 1 starting in panel 12, the narrated lines taking the controls, the opening that
// ends in the walking tutorial, and every label of the game having its text in all eight languages.
#include <gtest/gtest.h>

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
#include "engine/ui/Text.h"
#include "objects/ObjetoBoton.h"
#include "stage/Escenario.h"
#include "toolkit/Textos.h"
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

// Holds Up until the character's depth reaches z (at most 10 s), then lets go and lets it settle.
void WalkTo(LiveGame& game, float z) {
    game.Key("Up", true);
    game.Until([&] { return Stage().Z() >= z; }, 600);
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
        SoundManager::PlayVoiceOff(c.line);
        game.Frames(1);
        EXPECT_FALSE(Character().ButtonsEnabled());
        EXPECT_EQ(Character().Speed(), 0.0f) << "stopped at once";
        const float z = Stage().Z();
        game.Seconds(1.0f);
        EXPECT_FLOAT_EQ(Stage().Z(), z) << "the held key walks nowhere";
        game.Key("Up", false);
        const int frames = game.Until([] { return Character().ButtonsEnabled(); }, int(c.chain * 60));
        EXPECT_GE(frames, 0) << "the controls never came back";
        SoundManager::CancelVoiceOff26Repeat(true);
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
