// The pool of spare sources, positional placement and the single-instance rule.
#include "audio/SoundManagerFixture.h"

using namespace soundtest;
using engine::AudioSource;

// Checks how the manager lends, takes back and destroys audio sources, and how it places them
// around the character. 2D and 3D requests draw on one static list of free sources: returning a
// source deactivates it and adds it at the end, and lending takes the first and resets it. A new
// source is made only when the list is empty. Further tests cover a second manager, delayed calls
// that outlive their manager, and clips loaded by name or from a table.
TEST_F(SoundManagerTest, PoolLendsFreeSourcesFirstResetToDefaultsAndCreatesOnlyWhenEmpty) {
    AudioSource* a = &Must(manager->getAudioSource3D());
    EXPECT_FLOAT_EQ(a->spatialBlend(), 1.0f);
    // Made from the template: logarithmic roll-off between 5 and 50.
    EXPECT_EQ(a->rolloffMode(), engine::AudioRolloff::Logarithmic);
    EXPECT_FLOAT_EQ(a->minDistance(), 5.0f);
    EXPECT_FLOAT_EQ(a->maxDistance(), 50.0f);
    // Each value differs from the default expected after the next loan, so a setting that was not
    // reset would show: pitch 2 must become 1, loop false must become true.
    a->setPitch(2.0f);
    a->setVolume(0.2f);
    a->setLoop(false);
    a->setClip(manager->sonidoCogerItem);
    a->setPanStereo(0.5f);
    a->setDopplerLevel(1.0f);
    SoundManager::returnAudioSource(a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    SoundManager::returnAudioSource(a);  // already free: listed once
    SoundManager::returnAudioSource(nullptr);
    EXPECT_EQ(SoundManager::poolAvailableAudioSources.size(), 1u);

    AudioSource* b = &Must(manager->getAudioSource2D());
    // A source first lent as 3D comes back as 2D, so the blend has to be set on each loan and not
    // just at creation.
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(b->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(b->volume(), 1.0f);
    EXPECT_TRUE(b->loop());
    EXPECT_EQ(b->clip(), nullptr);
    EXPECT_FLOAT_EQ(b->panStereo(), 0.0f);
    EXPECT_FLOAT_EQ(b->spatialBlend(), 0.0f);
    EXPECT_FLOAT_EQ(b->dopplerLevel(), 0.0f);
    EXPECT_FLOAT_EQ(b->reverbZoneMix(), 0.0f);
    EXPECT_TRUE(SoundManager::poolAvailableAudioSources.empty());

    AudioSource* c = &Must(manager->getAudioSource2D());  // the list is empty: a new one
    EXPECT_NE(c, b);
    // Counts children of the pool object, lent or free, so it tells a reused source from a new
    // one.
    EXPECT_EQ(PoolChildren(), 2u);
    EXPECT_EQ(c->gameObject().parent(), SoundManager::poolParent.get());
    EXPECT_EQ(Must(SoundManager::poolParent.get()).name(), "Pool");

    // Free sources go out oldest first.
    SoundManager::returnAudioSource(c);
    SoundManager::returnAudioSource(b);
    // c went back before b, so c is lent first.
    EXPECT_EQ(manager->getAudioSource2D(), c);
}

TEST_F(SoundManagerTest, ResetAllDestroysEveryPooledSourceLentOrFree) {
    // Refs are used because they turn empty when their object is destroyed; raw pointers would
    // dangle after ResetAll.
    engine::Ref<AudioSource> lent = manager->getAudioSource3D();
    engine::Ref<AudioSource> free = manager->getAudioSource2D();
    SoundManager::returnAudioSource(free.get());
    manager->ResetAll();
    EXPECT_FALSE(lent);
    EXPECT_FALSE(free);
    EXPECT_TRUE(SoundManager::poolAvailableAudioSources.empty());
    EXPECT_EQ(PoolChildren(), 0u);
    // The pool still works after a reset and creates a fresh source, since nothing is left to
    // reuse.
    EXPECT_NE(manager->getAudioSource2D(), nullptr);
    EXPECT_EQ(PoolChildren(), 1u);
    EXPECT_EQ(Logged("SoundManager - ResetAll"), 2);  // at the start and now
}

TEST_F(SoundManagerTest, Update3DSoundPlacesBySignOfLanesAndDepthDifference) {
    // The expected x is 2.5 * (sign(x) - sign(cx)), y is fixed at -2.5, and z is 5 * (1 + z - cz).
    // For x 0.7 against cx -0.1 that is 2.5 * (1 + 1) = 5, so only the side counts and not the
    // distance. For z 1 against cz 3 it is 5 * (1 - 2) = -5.
    struct Case {
        float x, z, cx, cz;
        glm::vec3 expected;
    } cases[] = {
        {-1.0f, 3.0f, 1.0f, 3.0f, {-5.0f, -2.5f, 5.0f}},   // object left, character right
        {0.0f, 3.0f, 0.0f, 3.0f, {0.0f, -2.5f, 5.0f}},     // both in the centre lane
        {0.0f, 4.0f, 0.0f, 3.0f, {0.0f, -2.5f, 10.0f}},    // one ahead in depth
        {2.0f, 1.0f, 0.0f, 3.0f, {2.5f, -2.5f, -5.0f}},    // right lane, two behind
        {0.7f, 3.0f, -0.1f, 3.0f, {5.0f, -2.5f, 5.0f}},
        {-3.0f, 3.5f, 0.0f, 3.0f, {-2.5f, -2.5f, 7.5f}},
    };
    AudioSource* s = &Must(manager->getAudioSource3D());
    for (const auto& c : cases) {
        personaja.x = c.cx;
        personaja.z = c.cz;
        manager->Update3DSound(s, c.x, c.z);
        const glm::vec3 p = s->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.x << "," << c.z;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.x << "," << c.z;
    }
    // A null source is accepted and ignored.
    manager->Update3DSound(nullptr, 1.0f, 1.0f);
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstStaysInCharge) {
    engine::GameObject& other = engine.scene().CreateGameObject("SoundManager2");
    auto& second = other.AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::instance, manager);
    EXPECT_NE(&second, manager);
    // The second manager must not build a pool of its own.
    EXPECT_EQ(other.FindDeep("Pool"), nullptr);
    // The object goes away only once a frame has run, and second must not be used after that.
    Frames(1);
    EXPECT_EQ(engine.scene().FindIncludingInactive("SoundManager2"), nullptr);
    EXPECT_EQ(SoundManager::instance, manager);
    EXPECT_NE(manager->getAudioSource2D(), nullptr);
}

TEST_F(SoundManagerTest, WhatAGoneManagerLeftPendingDoesNothing) {
    // A narrated chain, the opening, the breathing and a footstep all wait on delayed calls that hold
    // the manager; destroyed meanwhile, they run into nothing.
    Voice(14, 1, 0.5f);
    Voice(1, 1, 0.5f);
    Subtitles({{14, "catorce"}, {1, "uno"}});
    escenario.id = 1;
    manager->PlayVoiceOff(14);
    manager->InitGame();
    manager->OnWalk(1);
    FakeFondo open(FondoSonido::RESONANCE_OPEN);
    manager->OnPaso(1, &open, 0);
    Seconds(0.3);
    engine.scene().DestroyImmediate(managerObject);
    ASSERT_EQ(SoundManager::instance, nullptr);
    // Read after the destruction, so any later increase could only come from a leftover call.
    const int before = escenario.enableGameCalls;
    // Far longer than the chain and the opening need to finish.
    Seconds(20.0);
    EXPECT_EQ(escenario.enableGameCalls, before) << "the chain of line 14 ended with the manager";
    EXPECT_TRUE(personaja.tutos.empty()) << "the opening never reached its walking tutorial";
}

TEST_F(SoundManagerTest, ObjectClipsComeFromTheDictionaryByKey) {
    EXPECT_EQ(manager->SonidosObjetos(), nullptr);  // none authored yet
    manager->_SonidosObjetos = std::make_shared<Quillfen::DiccionarioSonidosObjetos>();
    manager->_SonidosObjetos->Set("puerta_madera", manager->sonidoPuertaMaderaOpen);
    auto* clips = manager->SonidosObjetos();
    ASSERT_EQ(clips, manager->_SonidosObjetos.get());
    EXPECT_EQ(Must(clips).getAudioIfExists("puerta_madera"), manager->sonidoPuertaMaderaOpen);
    // An unknown key gives null and not an error, so callers have to check.
    EXPECT_EQ(Must(clips).getAudioIfExists("no_such_key"), nullptr);
}

TEST_F(SoundManagerTest, LoadClipsFillsTheFieldsByNameAndLeavesMissingOnesEmpty) {
    std::filesystem::create_directories(dir / "Sonidos");
    // One clip is saved as ogg and the next as wav: names are looked up without their extension.
    ASSERT_TRUE(audiotest::Tone(440.0f, 0.2f)->Save(dir / "Sonidos" / "sonidoCogerItem.ogg"));
    ASSERT_TRUE(audiotest::Tone(440.0f, 0.4f)->Save(dir / "Sonidos" / "respirar.wav"));
    ASSERT_TRUE(audiotest::Tone(440.0f, 0.3f)->Save(dir / "Sonidos" / "sonidoFlashBack.wav"));
    manager->LoadClips(engine.Use<engine::Resources>(), "Sonidos/");
    ASSERT_NE(manager->sonidoCogerItem, nullptr);
    EXPECT_NEAR(manager->sonidoCogerItem->length(), 0.2f, 0.01f);
    // This clip goes straight onto its source and not into a field of the manager.
    ASSERT_NE(manager->sourceRespirar->clip(), nullptr);
    EXPECT_NEAR(manager->sourceRespirar->clip()->length(), 0.4f, 0.01f);
    // The flashback clips form a list, and a single file gives a list of one.
    EXPECT_EQ(manager->sonidoFlashBack.size(), 1u);
    EXPECT_EQ(manager->sonidoPuzzleWin, nullptr);
    EXPECT_EQ(manager->sourceShepardLoop->clip(), nullptr);
    // Nothing to play is no fault.
    manager->OnSecuencia(3, 0);
    manager->OnTeletransporte(0);
    EXPECT_EQ(manager->sourceEfectos->oneShotsPlaying(), 0u);
}

TEST_F(SoundManagerTest, TheObjectSoundTableLoadsEveryClipItCanFind) {
    std::filesystem::create_directories(dir / "Sonidos" / "Objetos");
    ASSERT_TRUE(audiotest::Tone(300.0f, 0.2f)->Save(dir / "Sonidos" / "Objetos" / "puerta.ogg"));
    // Three kinds of entry: one with a file, one whose file does not exist, and one whose value is
    // not a path. Only the first is counted, and the second is logged by its path.
    std::ofstream(dir / "Sonidos" / "DiccionarioSonidosObjetos.json")
        << R"({"puerta": "Sonidos/Objetos/puerta", "grifo": "Sonidos/Objetos/grifo", "raro": 7})";
    manager->LoadSonidosObjetos(engine.Use<engine::Resources>(), "Sonidos/DiccionarioSonidosObjetos");
    auto& clips = Must(manager->SonidosObjetos());
    EXPECT_EQ(clips.Count(), 1u);
    ASSERT_NE(clips.getAudioIfExists("puerta"), nullptr);
    EXPECT_NEAR(clips.getAudioIfExists("puerta")->length(), 0.2f, 0.01f);
    EXPECT_EQ(clips.getAudioIfExists("grifo"), nullptr);
    EXPECT_EQ(Logged("Sonidos/Objetos/grifo"), 1);

    std::ofstream(dir / "Sonidos" / "roto.json") << "{ not json";
    manager->LoadSonidosObjetos(engine.Use<engine::Resources>(), "Sonidos/roto");
    // A broken table replaces the earlier one with an empty table: puerta is gone, but the pointer
    // is still valid.
    EXPECT_EQ(Must(manager->SonidosObjetos()).Count(), 0u);
    EXPECT_EQ(Logged("is not a table of object sounds"), 1);
}
