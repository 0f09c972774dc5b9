// Music triggers (melodies right and wrong, the hint), triple triggers (sets solved in any order,
// switching sets, failures) and sound zones (their source and where it sits by depth).
#include <memory>
#include <string>
#include <vector>

#include "objects/ObjetoMusicTrigger.h"
#include "objects/ObjetoSoundZone.h"
#include "objects/ObjetoTripleTrigger.h"
#include "objects/ObjetosFixture.h"

using objetos_test::ObjetosTest;
using A = ActionData::ACTION_TYPE;

namespace {

// Music, Triple and Zone each hang a new object on the panel, hand it its services before Init and
// return the component. A trigger reports back through the record it was given (data.triggered and
// the like), so the record must be a local that outlives the component. The rest is read from the
// calls escenario has logged and from the cues.
class TriggersTest : public ObjetosTest {
protected:
    void SetUp() override {
        ObjetosTest::SetUp();
        // Long cues, so that every one started in a test is still sounding when it is read.
        sonido->sonidoPuzzleAciertaPosicion = Clip("acierto", 20.0f);
        sonido->sonidoPuzzleWin = Clip("win", 20.0f);
        sonido->sonidoSecuenciaFallo = Clip("fallo", 20.0f);
        sonido->sonidoSecuencia1 = Clip("sec1", 20.0f);
        sonido->sonidoSecuencia2 = Clip("sec2", 20.0f);
        sonido->sonidoSecuencia3 = Clip("sec3", 20.0f);
    }

    // The cues the sound manager has played on its effects source, oldest first.
    std::vector<std::string> Cues() const {
        std::vector<std::string> names;
        for (const auto& clip : sonido->sourceEfectos->oneShotClips()) names.push_back(clip->name());
        return names;
    }

    ObjetoMusicTrigger& Music(MusicTriggerData& data, int orden = 2) {
        auto& go = engine.scene().CreateGameObject("trigger", panel);
        auto& trigger = go.AddComponent<ObjetoMusicTrigger>();
        trigger.servicios = Servicios();
        trigger.Init(data, orden);
        return trigger;
    }
    ObjetoTripleTrigger& Triple(TripleTriggerData& data) {
        auto& go = engine.scene().CreateGameObject("triple", panel);
        auto& trigger = go.AddComponent<ObjetoTripleTrigger>();
        trigger.servicios = Servicios();
        trigger.Init(data, 2);
        return trigger;
    }
    ObjetoSoundZone& Zone(SoundZoneData& data, int orden = 2) {
        auto& go = engine.scene().CreateGameObject("zona", panel);
        auto& zone = go.AddComponent<ObjetoSoundZone>();
        zone.servicios = Servicios();
        zone.Init(data, orden);
        return zone;
    }
    // A note button of that name playing "do".
    ObjetoBoton& Nota(BotonData& data) {
        // Overwrites the caller's extraData. The note "do" is what makes the button's sprite read
        // btnotas/do_off or btnotas/do_on in the tests below, so two buttons built here differ
        // only by the name in their record.
        data.extraData = R"({"nota":"do"})";
        return Build(data);
    }
    // Zero for a button without a source, so a count can be taken before it has ever sounded.
    // Tests compare against such an earlier count, not against an absolute number.
    static std::size_t Shots(ObjetoBoton& b) { return b.audioSource() ? b.audioSource()->oneShotsStarted() : 0; }
};

// ---- Music trigger: melodies ----

struct MelodyCase {
    const char* what;
    std::vector<std::string> melodia;
    std::vector<std::string> notas;
    bool fires;
    int position;  // where the match stands after the notes (the melody's length once fired)
};

// After a wrong note the match falls to 1 if that note opens the melody, otherwise to 0. With A B
// C, the notes A B A leave it at 1, and B C then bring it to 3. A A B is the special row: the
// third A keeps the match at 2, since falling to 1 would make the B that follows wrong.
TEST_F(TriggersTest, MelodiesFireOnlyWhenPlayedInOrder) {
    const std::vector<MelodyCase> cases = {
        {"played straight", {"A", "B", "C"}, {"A", "B", "C"}, true, 3},
        {"a repeated opening note is kept", {"A", "A", "B"}, {"A", "A", "A", "B"}, true, 3},
        {"a wrong note that opens the melody counts", {"A", "B", "C"}, {"A", "B", "A", "B", "C"}, true, 3},
        {"a wrong note that does not open it restarts", {"A", "B", "C"}, {"A", "C"}, false, 0},
        {"after the restart the melody must start over", {"A", "B", "C"}, {"A", "C", "B", "C"}, false, 0},
        {"a note of no melody", {"A", "B"}, {"X"}, false, 0},
        {"half the melody", {"A", "B", "C"}, {"A", "B"}, false, 2},
        {"the opening note twice in A B", {"A", "B"}, {"A", "A", "B"}, true, 2},
    };
    for (const MelodyCase& c : cases) {
        // A new record for each case, because triggered stays set once a melody has fired.
        MusicTriggerData data;
        data.name = "melodia";
        data.conditions = c.melodia;
        data.actions = {Action(A::TURN_ON, "lampara")};
        auto& trigger = Music(data);
        escenario.calls.clear();
        for (const std::string& nota : c.notas) trigger.SetTrigger(nota, "");
        EXPECT_EQ(data.triggered, c.fires) << c.what;
        EXPECT_EQ(trigger.CurrentPosition(), c.position) << c.what;
        // The record holds a single action, so a fired melody shows as exactly one call.
        EXPECT_EQ(escenario.calls.size(), c.fires ? 1u : 0u) << c.what;
        // The old trigger goes, and a frame runs, before the next case builds another under the
        // same name.
        engine.scene().Destroy(&trigger.gameObject());
        Frames(1);
    }
}

// Six actions leave four calls, in the order of the record: PLAY_OFF_VOICE and TRIGGER_PUERTA add
// nothing to escenario.calls. The trigger passes its own record name, "melodia", along with the
// TRIGGER action.
TEST_F(TriggersTest, AFiredMelodyRunsItsActionsOnceAndCuesHalfASecondLater) {
    MusicTriggerData data;
    data.name = "melodia";
    data.conditions = {"do1", "do2"};
    data.actions = {Action(A::TURN_ON, "on"), Action(A::PLAY_OFF_VOICE, "3"), Action(A::TURN_OFF, "off"),
                    Action(A::TRIGGER, "tr"), Action(A::SET_INACTIVE, "in"),  Action(A::TRIGGER_PUERTA, "P")};
    auto& trigger = Music(data);
    Frames(1);
    escenario.calls.clear();
    trigger.SetTrigger("do1", "");
    trigger.SetTrigger("do2", "");
    EXPECT_EQ(escenario.calls, (std::vector<std::string>{"SetObject(on,1)", "SetObject(off,0)",
                                                         "SetTrigger(tr,melodia,1)", "SetObjectInactive(in)"}));
    // The calls are made within the last SetTrigger, while the cue is still to come. The two reads
    // that follow, at 0.4 and 0.6 s, enclose the half second with 0.1 s to spare on either side,
    // so the test does not hang on one exact frame.
    EXPECT_TRUE(Cues().empty());
    Seconds(0.4f);
    EXPECT_TRUE(Cues().empty());
    Seconds(0.2f);
    EXPECT_EQ(Cues(), std::vector<std::string>{"acierto"});

    // Solved for good: no note counts, nothing runs again.
    escenario.calls.clear();
    trigger.SetTrigger("do1", "");
    trigger.SetTrigger("do2", "");
    EXPECT_TRUE(escenario.calls.empty());
}

TEST_F(TriggersTest, EachNoteSoundsItsButtonWithoutLight) {
    BotonData notaData = Record("do1", BotonData::TIPO::NOTA_MUSICA);
    ObjetoBoton& nota = Nota(notaData);
    BotonData otraData = Record("do2", BotonData::TIPO::NOTA_MUSICA);
    ObjetoBoton& otra = Nota(otraData);
    MusicTriggerData data;
    data.name = "melodia";
    // The melody opens with do2, which makes do1 a wrong first note.
    data.conditions = {"do2", "do1"};
    auto& trigger = Music(data);
    const std::size_t before = Shots(nota), otraBefore = Shots(otra);

    trigger.SetTrigger("do1", "");  // a wrong note sounds as well
    EXPECT_EQ(Shots(nota), before + 1);
    EXPECT_EQ(Shots(otra), otraBefore);
    // When the hint plays a note, its light is already on 0.15 s after the sound, so a light lit
    // by this note would show by now.
    Seconds(0.2f);
    EXPECT_EQ(SpriteOf(nota.gameObject()), "Escenarios/elementos/btnotas/do_off");
}

// ---- Music trigger: the hint ----

TEST_F(TriggersTest, TheHintPlaysTheMelodyWithLightsInGameTimeAndCannotRestart) {
    BotonData d1 = Record("n1", BotonData::TIPO::NOTA_MUSICA), d2 = Record("n2", BotonData::TIPO::NOTA_MUSICA);
    ObjetoBoton& n1 = Nota(d1);
    ObjetoBoton& n2 = Nota(d2);
    MusicTriggerData data;
    data.name = "melodia";
    data.conditions = {"n1", "n2", "n1"};
    auto& trigger = Music(data);
    Frames(1);
    trigger.SetTrigger("n1", "");
    ASSERT_EQ(trigger.CurrentPosition(), 1);
    const std::size_t s1 = Shots(n1), s2 = Shots(n2);

    trigger.PlayTriggerMusic("pista");
    EXPECT_TRUE(trigger.PlayingSeq());
    // Asking for the hint drops the attempt under way: the one note matched above no longer
    // counts.
    EXPECT_EQ(trigger.CurrentPosition(), 0);
    Seconds(0.1f);
    EXPECT_EQ(Shots(n1), s1);
    Seconds(0.2f);  // 0.3 s: the first note
    EXPECT_EQ(Shots(n1), s1 + 1);
    EXPECT_EQ(Shots(n2), s2);
    Seconds(0.15f);  // its light is on
    EXPECT_EQ(SpriteOf(n1.gameObject()), "Escenarios/elementos/btnotas/do_on");
    // This request comes at 0.45 s. Had it restarted the hint, n1 would have sounded again 0.3 s
    // later, and the count of n1 at 0.9 s would be one too high.
    trigger.PlayTriggerMusic("pista");  // ignored while it plays
    Seconds(0.45f);                     // 0.9 s: the second
    EXPECT_EQ(Shots(n2), s2 + 1);
    EXPECT_EQ(Shots(n1), s1 + 1);
    Seconds(0.65f);  // 1.55 s: the third
    EXPECT_EQ(Shots(n1), s1 + 2);
    Seconds(0.35f);  // 1.9 s: still in the last wait
    EXPECT_TRUE(trigger.PlayingSeq());
    Seconds(0.3f);
    EXPECT_FALSE(trigger.PlayingSeq());
    // One more second shows that the ignored request was not kept for later either.
    Seconds(1.0f);
    EXPECT_EQ(Shots(n1), s1 + 2);
    EXPECT_EQ(Shots(n2), s2 + 1);
}

TEST_F(TriggersTest, TheHintWaitsWhileTheGameTimeStands) {
    BotonData d1 = Record("n1", BotonData::TIPO::NOTA_MUSICA);
    ObjetoBoton& n1 = Nota(d1);
    MusicTriggerData data;
    data.name = "melodia";
    data.conditions = {"n1"};
    auto& trigger = Music(data);
    Frames(1);
    const std::size_t s1 = Shots(n1);
    // Frames go on running during the next second, but the hint's wait does not advance. Once the
    // scale is back at 1, the first note still needs its usual 0.3 s.
    engine.time().timeScale = 0.0f;
    trigger.PlayTriggerMusic("pista");
    Seconds(1.0f);
    EXPECT_EQ(Shots(n1), s1);
    engine.time().timeScale = 1.0f;
    Seconds(0.3f);
    EXPECT_EQ(Shots(n1), s1 + 1);
}

TEST_F(TriggersTest, ASolvedMelodyGivesNoHint) {
    BotonData d1 = Record("n1", BotonData::TIPO::NOTA_MUSICA);
    ObjetoBoton& n1 = Nota(d1);
    MusicTriggerData data;
    data.name = "melodia";
    data.conditions = {"n1"};
    // Set before Init, as for a trigger solved in an earlier session.
    data.triggered = true;
    auto& trigger = Music(data);
    const std::size_t s1 = Shots(n1);
    trigger.PlayTriggerMusic("pista");
    EXPECT_FALSE(trigger.PlayingSeq());
    Seconds(1.0f);
    EXPECT_EQ(Shots(n1), s1);
}

// ---- Triple trigger ----

class TripleTest : public TriggersTest {
protected:
    // Sets 1 and 2 share "2", while set 3 has no name in common with them, so one record serves
    // for switching, failing and solving in any order. Two of its four actions are not TURN_ON, to
    // show that completing the trigger leaves them out.
    TripleTriggerData Record3() {
        TripleTriggerData d;
        d.name = "triple";
        d.png1 = "marca1_on";
        d.png2 = "marca2_on";
        d.png3 = "frag";
        d.position1 = {1.0f, 2.0f, 0.0f};
        d.position2 = {3.0f, 4.0f, 0.0f};
        d.position3 = {5.0f, 6.0f, 0.0f};
        d.conditions1 = {"1", "2"};
        d.conditions2 = {"2", "3"};
        d.conditions3 = {"4", "5", "6"};
        d.actions = {Action(A::TURN_ON, "on"), Action(A::TURN_OFF, "off"), Action(A::TRIGGER, "tr"),
                     Action(A::TURN_ON, "on2")};
        return d;
    }
    static void Enter(ObjetoTripleTrigger& t, const std::vector<std::string>& names) {
        for (const auto& n : names) t.SetTrigger(n);
    }
};

TEST_F(TripleTest, PicturesShowTheOpenSetsWhereTheRecordPutsThem) {
    TripleTriggerData data = Record3();
    // A set already solved at Init still has its picture object, only inactive. A set solved
    // during play loses it, and Png then returns null.
    data.triggered2 = true;
    auto& t = Triple(data);
    ASSERT_NE(t.Png(1), nullptr);
    EXPECT_EQ(t.Png(1)->name(), "Sequence_1");
    EXPECT_EQ(t.Png(3)->transform().localPosition(), glm::vec3(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(SpriteOf(*t.Png(1)), "Escenarios/elementos/marca1_on");
    EXPECT_TRUE(t.Png(1)->activeSelf());
    EXPECT_FALSE(t.Png(2)->activeSelf());
    EXPECT_TRUE(t.Png(3)->activeSelf());
}

// "2" belongs to sets 1 and 2 and opens the lower one, leaving "1" in ActiveSeq, the names still
// to come. "3" moves the attempt to set 2 with "2" kept, which completes that set at once and puts
// ActiveSeqInd back to 0.
TEST_F(TripleTest, ANameOfTwoSetsSwitchesToTheSetThatTakesTheWholeAttempt) {
    TripleTriggerData data = Record3();
    auto& t = Triple(data);
    t.SetTrigger("2");
    EXPECT_EQ(t.ActiveSeqInd(), 1);
    EXPECT_EQ(t.ActiveSeq(), std::vector<std::string>{"1"});
    t.SetTrigger("3");  // not in set 1; set 2 holds both 2 and 3
    EXPECT_TRUE(data.triggered2);
    EXPECT_FALSE(data.triggered1);
    EXPECT_EQ(t.ActiveSeqInd(), 0);
    EXPECT_EQ(t.Png(2), nullptr);
    ASSERT_NE(t.Png(1), nullptr);
    // The step cue follows the place in the attempt, not the set: the switch goes on with sec2.
    // The actions wait until all three sets are solved.
    EXPECT_EQ(Cues(), (std::vector<std::string>{"sec1", "sec2", "acierto"}));
    EXPECT_TRUE(escenario.calls.empty());
}

TEST_F(TripleTest, WhenTwoSetsCouldTakeTheAttemptTheLowerOneDoes) {
    TripleTriggerData data = Record3();
    data.conditions1 = {"A", "B"};
    data.conditions2 = {"A", "C"};
    data.conditions3 = {"A", "C", "D"};
    auto& t = Triple(data);
    // "A" opens set 1, then "C" is not in it. Sets 2 and 3 both hold A and C; set 2 takes them and
    // is complete, so nothing is left active.
    Enter(t, {"A", "C"});
    EXPECT_TRUE(data.triggered2);
    EXPECT_FALSE(data.triggered3);
    EXPECT_EQ(t.ActiveSeqInd(), 0);
    // The same attempt goes to set 3 once set 2 is solved.
    Enter(t, {"A", "C"});
    EXPECT_EQ(t.ActiveSeqInd(), 3);
    EXPECT_EQ(t.ActiveSeq(), std::vector<std::string>{"D"});
}

TEST_F(TripleTest, NamesOutsideTheOpenSetsFailTheAttempt) {
    TripleTriggerData data = Record3();
    auto& t = Triple(data);
    Enter(t, {"4", "5", "1"});  // set 3 started; 1 fits neither set 1 nor 2 with 4 and 5
    EXPECT_EQ(t.ActiveSeqInd(), 0);
    EXPECT_TRUE(t.CurrentSeq().empty());
    EXPECT_FALSE(data.triggered3);
    // The name that fails gets the failure cue in place of the step cue sec3.
    EXPECT_EQ(Cues(), (std::vector<std::string>{"sec1", "sec2", "fallo"}));

    // A name of a solved set only, as the first of an attempt, fails at once.
    Enter(t, {"1", "2"});
    ASSERT_TRUE(data.triggered1);
    t.SetTrigger("1");
    EXPECT_EQ(t.ActiveSeqInd(), 0);
    EXPECT_EQ(Cues().back(), "fallo");
    // A shared name now opens the set still open.
    t.SetTrigger("2");
    EXPECT_EQ(t.ActiveSeqInd(), 2);
}

TEST_F(TripleTest, AllThreeSetsInAnyOrderRunOnlyTheTurnOnActionsThenIgnoreNames) {
    const std::vector<std::vector<std::vector<std::string>>> orders = {
        {{"1", "2"}, {"3", "2"}, {"6", "4", "5"}},
        {{"5", "6", "4"}, {"2", "3"}, {"2", "1"}},
        {{"3", "2"}, {"4", "5", "6"}, {"1", "2"}},
    };
    for (const auto& order : orders) {
        // Each order needs a new record, since the solved flags are kept in it.
        TripleTriggerData data = Record3();
        auto& t = Triple(data);
        escenario.calls.clear();
        for (std::size_t i = 0; i < order.size(); ++i) {
            Enter(t, order[i]);
            EXPECT_EQ(int(data.triggered1) + int(data.triggered2) + int(data.triggered3), int(i) + 1);
            // The set that completes the trigger plays the win cue instead of acierto, not after
            // it.
            EXPECT_EQ(Cues().back(), i + 1 < order.size() ? "acierto" : "win");
        }
        EXPECT_EQ(escenario.calls, (std::vector<std::string>{"SetObject(on,1)", "SetObject(on2,1)"}));
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.Png(i), nullptr);

        escenario.calls.clear();
        // The cues of earlier orders are still in the list, so the check is that it stops growing.
        // On a trigger still open, "9", a name of no set, would add a failure cue.
        const std::size_t cues = Cues().size();
        Enter(t, {"1", "2", "9"});
        EXPECT_EQ(Cues().size(), cues);
        EXPECT_TRUE(escenario.calls.empty());
        engine.scene().Destroy(&t.gameObject());
        Frames(1);
    }
}

TEST_F(TripleTest, SavedSetsStaySolvedAndTheLastOneCompletesTheTrigger) {
    TripleTriggerData data = Record3();
    // With set 1 solved, "2" opens set 2 directly. The calls are not cleared in this test, so
    // building the trigger must make none of its own.
    data.triggered1 = data.triggered3 = true;
    auto& t = Triple(data);
    Enter(t, {"2", "3"});
    EXPECT_TRUE(data.triggered2);
    EXPECT_EQ(Cues().back(), "win");
    EXPECT_EQ(escenario.calls, (std::vector<std::string>{"SetObject(on,1)", "SetObject(on2,1)"}));
}

// ---- Sound zones ----

TEST_F(TriggersTest, SoundZonesLoopTheirClipWithTheMurmurHeardFarther) {
    struct Case {
        const char* name;
        float maxDistance;
    };
    // The two records differ only in their name, so the name alone decides between a reach of 8
    // and 16.
    for (const Case& c : {Case{"zona", 8.0f}, Case{"caras_23_murmullo", 16.0f}}) {
        SoundZoneData data;
        data.name = c.name;
        data.audioClipKey = "zumbido";
        data.audioLoop = true;
        data.posZ = 1.0f;
        auto& zone = Zone(data);
        engine::AudioSource* s = zone.audioSource().get();
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_TRUE(s->isPlaying()) << c.name;
        EXPECT_TRUE(s->loop()) << c.name;
        EXPECT_EQ(s->gameObject().name(), c.name);
        EXPECT_FLOAT_EQ(s->minDistance(), 3.7f) << c.name;
        EXPECT_FLOAT_EQ(s->maxDistance(), c.maxDistance) << c.name;
        EXPECT_EQ(s->rolloffMode(), engine::AudioRolloff::Linear) << c.name;
    }
}

TEST_F(TriggersTest, AZoneWithoutItsClipStaysSilentAndSaysSo) {
    // The capture has to exist before the zone is built, because the message is logged while Zone
    // runs.
    objetos_test::LogCapture log;
    SoundZoneData data;
    data.name = "zona";
    data.audioClipKey = "nada";
    auto& zone = Zone(data);
    // The zone gets a source even without a clip; it just never starts.
    ASSERT_NE(zone.audioSource().get(), nullptr);
    EXPECT_FALSE(zone.audioSource()->isPlaying());
    EXPECT_EQ(log.Count("SoundZone zona: no clip under 'nada'"), 1);
}

TEST_F(TriggersTest, ZoneSourcesFollowTheCharactersDepthUnlessPaused) {
    sonido->personaja = personaja;
    SoundZoneData data;
    data.name = "zona";
    data.audioClipKey = "zumbido";
    data.posZ = 0.5f;
    data.posX = -1.0f;
    auto& zone = Zone(data, 3);
    // Floor placement near the panel's front, on the left.
    const float a = 0.75f;
    EXPECT_NEAR(zone.transform().localPosition().x, -(5.7f * a + 2.6f), 1e-5f);
    EXPECT_NEAR(zone.transform().localPosition().y, -(7.0f * a + 3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(zone.transform().localScale().x, a + 0.4f);
    EXPECT_FLOAT_EQ(zone.GlobalZ(), 2.0f * 2 - 2.46f + 0.65f * (0.5f - 1.0f));

    engine::AudioSource* s = zone.audioSource().get();
    // Each unit of depth between zone and character moves the source five units, from a base of 5.
    // With GlobalZ 1.215, a character at 0 puts it at 11.075, one level with the zone at 5, and
    // one at 6 at -18.925. Its x stays fixed.
    for (const float cz : {0.0f, zone.GlobalZ(), 6.0f}) {
        personaja->z = cz;
        Frames(1);
        EXPECT_NEAR(s->transform().position().z, (zone.GlobalZ() - cz) * 5.0f + 5.0f, 1e-4f) << cz;
        EXPECT_FLOAT_EQ(s->transform().position().x, -2.5f);
    }
    // Taken with the character at 6. Moving it to 0 would carry the source from -18.925 to 11.075,
    // so a zone that still followed while paused could not pass.
    const float held = s->transform().position().z;
    escenario.paused = true;
    personaja->z = 0.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(s->transform().position().z, held);
}

TEST_F(TriggersTest, DestroyedZonesAndTriggersGiveTheirSourcesBack) {
    SoundZoneData zoneData;
    zoneData.name = "zona";
    zoneData.audioClipKey = "zumbido";
    auto& zone = Zone(zoneData);
    MusicTriggerData musicData;
    musicData.name = "melodia";
    auto& music = Music(musicData);
    // The references are taken while the owners live, since the components cannot be asked for
    // their sources after Destroy.
    engine::Ref<engine::AudioSource> zs = zone.audioSource(), ms = music.audioSource();
    ASSERT_TRUE(zs && ms);
    EXPECT_FALSE(ms->loop());
    EXPECT_EQ(ms->gameObject().name(), "melodia");
    engine.scene().Destroy(&zone.gameObject());
    engine.scene().Destroy(&music.gameObject());
    Frames(1);
    // The sources outlive their owners, but stopped and inactive. The zone's linear roll-off and
    // its 3.7 and 8 distances must be gone too, or the next user of that source would inherit
    // them.
    for (engine::AudioSource* s : {zs.get(), ms.get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->gameObject().activeSelf());
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->rolloffMode(), engine::AudioRolloff::Logarithmic);
        EXPECT_FLOAT_EQ(s->minDistance(), 5.0f);
        EXPECT_FLOAT_EQ(s->maxDistance(), 50.0f);
    }
}

}  // namespace
