// Game events and the sounds the manager chooses for them.
#include "audio/SoundManagerFixture.h"

using namespace soundtest;
using engine::AudioSource;
using Clip = SoundManager::Clip;

namespace {
// Drives the sound manager with the events a game would send and checks which clip starts, on
// which source, and how volume and pitch move afterwards. The fixture supplies distinct clips, so
// comparing clip pointers is enough to tell sounds apart, and this helper looks for one among the
// one-shots a source is still playing. Time passes only when a test asks for it through the
// fixture; until then one-shots pile up on their source, which several counts below rely on. Fades
// are checked just before and just after their expected end, since the clock moves in whole
// frames.
bool Plays(const AudioSource* s, const Clip& clip) {
    for (const auto& c : s->oneShotClips())
        if (c == clip) return true;
    return false;
}
}  // namespace

TEST_F(SoundManagerTest, FootstepsPickTheHallClipOnABorrowedSourceAndGiveItBackAfterTheClip) {
    const FakeFondo open(FondoSonido::RESONANCE_OPEN), closed(0);
    manager->OnPaso(3, &open, 2);
    ASSERT_EQ(PoolChildren(), 1u);
    // The pointer stays good for the whole test because a returned source goes back to the pool
    // instead of being destroyed, which is how reuse is recognised below.
    AudioSource* step =
        &Must(Must(Must(SoundManager::poolParent.get()).FindDeep("PoolAudioSource")).GetComponent<AudioSource>());
    EXPECT_TRUE(Plays(step, manager->sonidoPasosEscenarioAbierto));
    EXPECT_GE(step->pitch(), 1.0f);
    EXPECT_LE(step->pitch(), 1.3f);
    EXPECT_FLOAT_EQ(step->spatialBlend(), 0.0f);
    // At pitch 1.3 the 0.3 s clip would run out after 0.23 s, yet the loan has to outlast 0.25 s
    // at any pitch: it is timed by the clip's length, not by the speed it plays at.
    Seconds(0.25);
    EXPECT_TRUE(SoundManager::poolAvailableAudioSources.empty());
    Seconds(0.1);  // the clip is 0.3 s
    EXPECT_EQ(SoundManager::poolAvailableAudioSources.size(), 1u);

    manager->OnPaso(3, &closed, 0);
    EXPECT_TRUE(Plays(step, manager->sonidoPasosEscenarioCerrado));  // the free source again
    EXPECT_EQ(PoolChildren(), 1u);

    // Landing is a footstep in the panel last recorded.
    Seconds(0.5);
    // OnSalto gets no stage, so the hall for the landing sound comes from the one recorded here.
    manager->UpdatePersonEscenayPos(3, &open);
    manager->OnSalto(2);
    EXPECT_TRUE(Plays(step, manager->sonidoPasosEscenarioAbierto));
    // Value 1 is the take-off, which uses the shared effects source and borrows nothing.
    manager->OnSalto(1);
    EXPECT_TRUE(Plays(manager->sourceEfectos, manager->sonidoIniciaSalto1));

    // No clip: nothing borrowed.
    Seconds(0.5);
    // The wait above lets the last loan come back first; otherwise a pool of one would not show
    // that nothing was borrowed.
    manager->sonidoPasosEscenarioCerrado = nullptr;
    manager->OnPaso(3, &closed, 0);
    EXPECT_EQ(SoundManager::poolAvailableAudioSources.size(), 1u);
}

TEST_F(SoundManagerTest, ButtonsAndDoorsSoundOnTheirOwnSourcesByKind) {
    SoundManager& m = *manager;
    // The clip is a pointer to member, so a row names the manager's field and m.*c.clip reads it
    // when compared. Note that PULSADOR uses an "Off" clip in both directions, two different ones.
    struct ButtonCase {
        int tipo;
        bool on;
        Clip SoundManager::*clip;
    } buttons[] = {{BotonSonido::PULSADOR, true, &SoundManager::sonidoBotonInterruptorOff2},
                   {BotonSonido::PULSADOR, false, &SoundManager::sonidoBotonInterruptorOff},
                   {BotonSonido::INTERRUPTOR, true, &SoundManager::sonidoBotonInterruptorOn},
                   {BotonSonido::INTERRUPTOR, false, &SoundManager::sonidoBotonInterruptorOff},
                   {BotonSonido::INTERRUPTOR_LUZ, true, &SoundManager::sonidoBotonLuzOn},
                   {BotonSonido::INTERRUPTOR_LUZ, false, &SoundManager::sonidoBotonLuzOff}};
    for (const auto& c : buttons) {
        // Every fake starts without a source, so each row borrows one of its own and finds exactly
        // one clip on it.
        FakeBoton boton(c.tipo);
        manager->OnButtonPressed(&boton, c.on);
        AudioSource& s = Must(boton.source.get());
        EXPECT_FLOAT_EQ(s.spatialBlend(), 1.0f);
        ASSERT_EQ(s.oneShotClips().size(), 1u) << c.tipo;
        EXPECT_EQ(s.oneShotClips()[0], m.*c.clip) << c.tipo << c.on;
    }
    // A floor tile borrows a source and stays silent; a source it keeps is reused.
    FakeBoton loseta(3);
    manager->OnButtonPressed(&loseta, true);
    AudioSource* kept = &Must(loseta.source.get());
    EXPECT_EQ(kept->oneShotsPlaying(), 0u);
    manager->OnButtonPressed(&loseta, false);
    EXPECT_EQ(loseta.source.get(), kept);
    // A source given back (inactive) is replaced by a new loan (here the same, first free, source).
    SoundManager::returnAudioSource(kept);
    // The button still points at a source that is back in the pool. Playing on it directly would
    // use an inactive object that the pool could lend to someone else, so it has to be borrowed
    // anew; the empty pool and the active object show that it was.
    FakeBoton again(BotonSonido::PULSADOR);
    again.source = kept;
    manager->OnButtonPressed(&again, true);
    EXPECT_TRUE(kept->gameObject().activeSelf());
    EXPECT_TRUE(SoundManager::poolAvailableAudioSources.empty());
    EXPECT_FLOAT_EQ(kept->spatialBlend(), 1.0f);
    EXPECT_EQ(kept->oneShotsPlaying(), 1u);

    struct DoorCase {
        int cierre;
        Clip SoundManager::*open;
        Clip SoundManager::*close;  // null: silent
    } doors[] = {{PuertaSonido::ARRIBA, &SoundManager::sonidoPuertaMaderaOpen, &SoundManager::sonidoPuertaMaderaClose},
                 {PuertaSonido::LADOS, &SoundManager::sonidoPuertaMaderaOpen, nullptr},
                 {PuertaSonido::ESCALA, &SoundManager::sonidoPuertaGiroOpen, &SoundManager::sonidoPuertaGiroClose},
                 {1, nullptr, nullptr}};
    for (const auto& c : doors) {
        FakePuerta puerta(c.cierre);
        AudioSource& s = Must(manager->getAudioSource3D());
        puerta.source = &s;
        // Set away from 1 so that the check below proves that opening a door restores full volume.
        s.setVolume(0.3f);
        manager->OnOpenDoor(&puerta, true);
        EXPECT_FLOAT_EQ(s.volume(), 1.0f);
        auto opened = s.oneShotClips();
        EXPECT_EQ(opened.size(), c.open ? 1u : 0u) << c.cierre;
        if (c.open && !opened.empty()) {
            EXPECT_EQ(opened.back(), m.*c.open);
        }
        manager->OnCloseDoor(&puerta);
        auto closed = s.oneShotClips();
        // ESCALA stops its source before each sound.
        const std::size_t expected = c.cierre == PuertaSonido::ESCALA ? 1u : opened.size() + (c.close ? 1u : 0u);
        EXPECT_EQ(closed.size(), expected) << c.cierre;
        if (c.close) {
            EXPECT_EQ(closed.back(), m.*c.close);
        }
    }
    // A door without a source and no door at all must both be accepted; there is nothing to check
    // but that the calls return.
    FakePuerta noSource(PuertaSonido::ARRIBA);
    manager->OnOpenDoor(&noSource, false);
    manager->OnCloseDoor(nullptr);
}

TEST_F(SoundManagerTest, BallLoopsOnThePostAndPickingItUpReturnsTheSource) {
    FakePalo palo;
    AudioSource* s = &Must(manager->getAudioSource3D());
    palo.source = s;
    manager->OnBola(0, &palo);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip(), manager->sonidoLoopBolaAzul);
    EXPECT_TRUE(s->loop());
    // Picking up the ball stops the loop, empties the post's reference and puts the source back in
    // the pool, while the pick-up sound goes to the effects source so that it does not depend on
    // the loan.
    manager->OnBola(2, &palo);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(palo.source);
    EXPECT_EQ(SoundManager::poolAvailableAudioSources.size(), 1u);
    EXPECT_TRUE(Plays(manager->sourceEfectos, manager->sonidoCogerItem));
    manager->OnBola(2, nullptr);  // pick-up without a post still sounds
    // Two, because the clock has not moved and the first pick-up sound is still playing.
    EXPECT_EQ(manager->sourceEfectos->oneShotsPlaying(), 2u);
    manager->OnBola(1, &palo);  // no source left: nothing
    manager->OnBola(0, nullptr);
}

TEST_F(SoundManagerTest, SequencePuzzleTeleportAndRotationEventsPlayTheirEffect) {
    SoundManager& m = *manager;
    // The events take different arguments, so each row wraps its call in a function. In
    // OnSecuencia(4, n), n picks the sound: 0 is the failure, 1 to 3 the three tones.
    struct Case {
        std::function<void()> event;
        Clip SoundManager::*clip;
    } cases[] = {
        {[&m] { m.OnSecuencia(2, 0); }, &SoundManager::sonidoPuzzleAciertaPosicion},
        {[&m] { m.OnSecuencia(3, 0); }, &SoundManager::sonidoPuzzleWin},
        {[&m] { m.OnSecuencia(4, 0); }, &SoundManager::sonidoSecuenciaFallo},
        {[&m] { m.OnSecuencia(4, 1); }, &SoundManager::sonidoSecuencia1},
        {[&m] { m.OnSecuencia(4, 2); }, &SoundManager::sonidoSecuencia2},
        {[&m] { m.OnSecuencia(4, 3); }, &SoundManager::sonidoSecuencia3},
        {[&m] { m.OnPuzzle(3); }, &SoundManager::sonidoPuzzleAciertaPosicion},
        {[&m] { m.OnPuzzle(4); }, &SoundManager::sonidoColocarBolaAzulPuzzle},
        {[&m] { m.OnTeletransporte(0); }, &SoundManager::sonidoTeleEntrar},
        {[&m] { m.OnTeletransporte(1); }, &SoundManager::sonidoTeleSalir},
        {[&m] { m.OnGiroAro(0, false); }, &SoundManager::sonidoGiroAro},
        {[&m] { m.OnGiro(1, true); }, &SoundManager::sonidoGiroEscenario},
        {[&m] { m.PlayEffect(m.sonidoPulsarTiles); }, &SoundManager::sonidoPulsarTiles},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Clears the one-shots of the row before, which would otherwise still be counted since no
        // time passes in this loop.
        m.sourceEfectos->Stop();
        cases[i].event();
        auto clips = m.sourceEfectos->oneShotClips();
        ASSERT_EQ(clips.size(), 1u) << i;
        EXPECT_EQ(clips[0], m.*cases[i].clip) << i;
    }
    m.sourceEfectos->Stop();
    manager->OnGiro(0, false);  // the character's own turn is silent
    // A value that is neither entering (0) nor leaving (1) must play nothing.
    manager->OnTeletransporte(7);
    EXPECT_EQ(m.sourceEfectos->oneShotsPlaying(), 0u);
}

TEST_F(SoundManagerTest, PuzzleMusicFadesInOnOpenAndOutOnCloseOrWin) {
    AudioSource* music = manager->sourceMusica;
    // OnPuzzle takes 0 for open, 1 for close and 2 for a win. The music starts at volume 0 and
    // rises only as frames pass.
    manager->OnPuzzle(0);
    EXPECT_EQ(music->clip(), manager->puzzle1);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(music->loop());
    // The bound halfway is loose so that the shape of the fade stays free; only its end is fixed.
    Seconds(1.0);
    EXPECT_GT(music->volume(), 0.2f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    manager->OnPuzzle(2);
    EXPECT_TRUE(Plays(manager->sourceEfectos, manager->sonidoPuzzleWin));
    Seconds(1.1);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(music->isPlaying());  // silent, still running
    manager->OnPuzzle(0);
    Seconds(0.5);
    // Closes while the fade-in is a quarter done. The wait after it runs past the point where that
    // fade would have reached 1, so a fade-in left running would show up in the volume.
    manager->OnPuzzle(1);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
}

TEST_F(SoundManagerTest, EffectsAndVoicesVolumeSetAtOnceOrTweened) {
    // The level runs in a straight line from -80 dB at 0 to 0 dB at 1, so 0.5 gives -40; voices
    // sit 3 dB higher, at -37. A duration of 0 applies at once, without a frame.
    manager->SetEffectsAndVoicesVolume(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(Mixer("effectsVolume"), -40.0f);
    EXPECT_FLOAT_EQ(Mixer("vocesVolume"), -37.0f);
    manager->SetEffectsAndVoicesVolume(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Mixer("effectsVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Mixer("vocesVolume"), -77.0f);
    // Starts from the -80 dB set above, so after one of the two seconds the level has to lie
    // strictly between the ends.
    manager->SetEffectsAndVoicesVolume(1.0f, 2.0f);
    Seconds(1.0);
    EXPECT_GT(Mixer("effectsVolume"), -80.0f);
    EXPECT_LT(Mixer("effectsVolume"), 0.0f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Mixer("effectsVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Mixer("vocesVolume"), 3.0f);
}

TEST_F(SoundManagerTest, MenuMusicAndStartToneFadeAsAsked) {
    manager->SetMenuMusic(true);
    AudioSource* music = manager->sourceMusica;
    EXPECT_EQ(music->clip(), manager->musicaMenu);
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    manager->SetMenuMusic(false);
    // Halfway through a 10 s fade from 0.7 the volume is about 0.35, with a wide margin for the
    // curve. Unlike the puzzle music, the source is stopped once the fade is over.
    Seconds(5.0);
    EXPECT_NEAR(music->volume(), 0.35f, 0.2f);
    Seconds(5.1);
    EXPECT_FALSE(music->isPlaying());

    AudioSource* tone = manager->sourceShepardStatic;
    manager->SetShepard(true);
    EXPECT_TRUE(tone->isPlaying());
    EXPECT_FLOAT_EQ(tone->volume(), 0.0f);
    Seconds(5.1);
    EXPECT_FLOAT_EQ(tone->volume(), 1.0f);
    // The tone rises over 5 s but falls over 3 s, so the two waits differ.
    manager->SetShepard(false);
    Seconds(3.1);
    EXPECT_FALSE(tone->isPlaying());
}

TEST_F(SoundManagerTest, WalkingToneRunsBackwardsTowardsTheViewerAndFadesInAfterADelay) {
    AudioSource* tone = manager->sourceShepardLoop;
    // Facing the viewer makes the pitch negative, which plays the tone backwards; only the sign
    // changes with the facing, not the 0.35.
    personaja.posicion = PersonajaSonido::FRENTE;
    manager->OnWalk(1);
    EXPECT_FLOAT_EQ(tone->pitch(), -0.35f);
    EXPECT_TRUE(SoundManager::shepardLoopPlaying);
    EXPECT_TRUE(tone->isPlaying());
    Seconds(1.4);
    EXPECT_FLOAT_EQ(tone->volume(), 0.0f);
    Seconds(3.2);  // 1.5 s delay + 3 s fade
    EXPECT_FLOAT_EQ(tone->volume(), 1.0f);
    personaja.posicion = PersonajaSonido::ESPALDAS;
    manager->OnWalk(5);  // only the pitch follows the facing
    EXPECT_FLOAT_EQ(tone->pitch(), 0.35f);
    EXPECT_EQ(SoundManager::walkStatus, 5);
    // The flag drops at once while the source plays on through its fade-out, so the two must not
    // be taken for the same thing.
    manager->OnWalk(0);
    EXPECT_FALSE(SoundManager::shepardLoopPlaying);
    Seconds(1.1);
    EXPECT_FALSE(tone->isPlaying());
}

TEST_F(SoundManagerTest, BreathingComesBackWhileWalkingAndStopsWithTheWalk) {
    AudioSource* breath = manager->sourceRespirar;
    manager->OnWalk(1);
    int starts = 0;
    bool wasPlaying = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Frames(1);
        // Counts only the change from silent to playing, so a breath that lasts many frames is one
        // start.
        if (breath->isPlaying() && !wasPlaying) ++starts;
        wasPlaying = breath->isPlaying();
        if (!breath->isPlaying()) {
            EXPECT_LT(breath->volume(), 1e-3f);
        }
    }
    // One breath takes 5-10 s + 1 s + 2-4 s + 2 s: two to four in 40 s.
    EXPECT_GE(starts, 2);
    EXPECT_LE(starts, 4);
    // A wait of the cycle already pending still ends in a 2 s fade-out, but starts no new breath.
    manager->OnWalk(0);
    // Outlasts the longest wait of 4 s and the 2 s fade after it.
    Seconds(6.1);
    EXPECT_FALSE(breath->isPlaying());
    // Longer than a full 17 s cycle, giving a cycle that had not ended the time to come round
    // again.
    Seconds(20.0);
    EXPECT_FALSE(breath->isPlaying());
}
