// SoundManager, second half: the narrator's lines with subtitles and their follow-ups, the opening
// narration, flashback ambience and the two heartbeat sequences.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "app/UserData.h"
#include "audio/AplicacionSonido.h"
#include "audio/EscenarioSonido.h"
#include "audio/PersonajaSonido.h"
#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/Random.h"
#include "toolkit/Textos.h"

using engine::Ref;
using engine::RoutineStep;

namespace {
constexpr glm::vec4 kColorBanda{0.0f, 0.0f, 0.0f, 0.65f};

// The first line of each sequence that ends in EnableGame. PlayVoiceOff stills the character and
// disables her buttons on these, and StartFollowUp calls the stage's EnableGame at the end: 14
// runs on to 16, 18 to 21, 23 to 26, 34 to 36, and 29 stands alone. A number added here needs a
// follow-up that reaches EnableGame.
bool TakesControls(int voice) { return voice == 14 || voice == 18 || voice == 23 || voice == 29 || voice == 34; }

// Lines that open the SFX1 and LOWPASS sends. A voice not listed gets both at silence level, so a
// new line is unfiltered until its number is added.
bool Filtered(int voice) {
    static constexpr int lines[] = {14, 15, 16, 18, 19, 20, 21, 27, 28, 30, 31, 34, 35, 36};
    return std::find(std::begin(lines), std::end(lines), voice) != std::end(lines);
}

}  // namespace

// Unscaled, so the heartbeats below keep their pace when the game's time scale changes.
double SoundManager::Now() const { return scene().engine().time().unscaledTime; }

// The pointer is cleared first: the end timer set in PlayVoiceOff compares it with its own label
// and does nothing when they differ. The group's fades are killed before the object they work on
// is destroyed.
void SoundManager::DestroySubtitle() {
    engine::Text* current = text.get();
    text = nullptr;
    if (!current) return;
    if (auto* group = current->gameObject().GetComponent<engine::CanvasGroup>()) tweener().Kill(*group);
    scene().Destroy(&current->gameObject());
}

// Returns the subtitle object still without its words, which PlayVoiceOff sets. Placement and
// style come from templateSubtitle when there is one; the player's size and band settings are
// applied on top.
engine::GameObject& SoundManager::MakeSubtitle(int voice) {
    engine::GameObject* parent = aplicacion ? aplicacion->InterfaceRoot() : nullptr;
    // Outside a canvas nothing draws it: the line is heard without its text.
    if (!parent) spdlog::error("No screen for the subtitles: the sound manager was given no application");
    // Named by its text key, so that a change of language re-texts a line on screen.
    engine::GameObject& object = scene().CreateGameObject("subtitle_" + std::to_string(voice), parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    auto& label = object.AddComponent<engine::Text>();
    object.AddComponent<engine::CanvasGroup>();
    if (templateSubtitle) {
        // Keeps the template's own local placement under the interface root.
        object.transform().setLocalPosition(templateSubtitle->transform().localPosition());
        object.transform().setLocalRotation(templateSubtitle->transform().localRotation());
        object.transform().setLocalScale(templateSubtitle->transform().localScale());
        if (const auto* r = templateSubtitle->GetComponent<engine::RectTransform>()) {
            rect.setAnchors(r->anchorMin(), r->anchorMax());
            rect.setPivot(r->pivot());
            rect.setAnchoredPosition(r->anchoredPosition());
            rect.setSizeDelta(r->sizeDelta());
        }
        if (const auto* t = templateSubtitle->GetComponent<engine::Text>()) {
            label.setFontSize(t->fontSize());
            label.setColor(t->color());
            label.setAlign(t->align());
            label.setVerticalAlign(t->verticalAlign());
        }
    } else {
        // No template authored: a line across the bottom of the screen.
        rect.setAnchors({0.1f, 0.0f}, {0.9f, 0.0f});
        rect.setPivot({0.5f, 0.0f});
        rect.setAnchoredPosition({0.0f, 60.0f});
        rect.setSizeDelta({0.0f, 120.0f});
    }
    static const UserData kPorDefecto;
    const UserData& ajustes = aplicacion ? aplicacion->Ajustes() : kPorDefecto;
    const float scale = ajustes.SubtitleScale();
    // Letters and box height grow by the same factor, so that larger text keeps its room: at a
    // scale of 1.5 the fallback box goes from 120 to 180 high. The width is left alone.
    label.setFontSize(label.fontSize() * scale);
    rect.setSizeDelta({rect.sizeDelta().x, rect.sizeDelta().y * scale});
    // Drawn under the text of the same object, and faded with it.
    if (ajustes.subtitleBand) object.AddComponent<engine::Image>().setColor(kColorBanda);
    return object;
}

// Starts a narrator line and returns its clip's length, which callers use to time what comes next;
// 0 means the number is out of range or the clip was not found. The sound itself starts when the
// subtitle's fade-in completes, while the follow-up is timed from this call.
float SoundManager::PlayVoiceOff(int voice, bool /*force*/) {
    // Voices count from 1; nVoices holds the number of takes of voice n at index n - 1.
    if (voice < 1 || voice > int(nVoices.size())) {
        spdlog::error("[VoiceOff] => {}: no such line", voice);
        return 0.0f;
    }
    sourceVocesOff->setVolume(1.0f);
    if (TakesControls(voice) && personaja) {
        personaja->Quieto(true);
        personaja->DisableButtons();
    }
    // Both sends are set for every line, filtered or not, so a line that cuts into another does
    // not inherit its filter.
    const float send = Filtered(voice) ? 1.0f : engine::AudioMixer::kSilenceDb;
    SetMixer("SFX1", send);
    SetMixer("LOWPASS", send);

    const int count = nVoices[std::size_t(voice - 1)];
    // Takes are numbered from 1 in the file name: voice 14 with a single take loads Voces/14_1
    // without a random draw.
    const int take = count > 1 ? Quillfen::Math::Random::randRange(1, count) : 1;
    spdlog::info("[VoiceOff] => {},{}", voice, take);

    const std::string path = "Voces/" + std::to_string(voice) + "_" + std::to_string(take);
    auto& resources = scene().engine().Use<engine::Resources>();
    Clip clip = resources.Load<engine::AudioClip>(path);
    if (!clip) spdlog::error("No hemos encontrado la voz, algo pasa ");
    // A missing voice counts as length 0, so its chain goes on.
    const float length = clip ? clip->length() : 0.0f;
    // A missing key logs in the lookup and shows an empty line; the voice still plays.
    const std::string subtitle =
        Quillfen::Textos::Textos::getText("subtitle_" + std::to_string(voice)).value_or(std::string());

    // The previous line's sound plays on under the new subtitle.
    DestroySubtitle();
    delayCallPlayVoiceOff.Kill();
    delayCallPlayVoiceOff = {};

    engine::GameObject& object = MakeSubtitle(voice);
    auto* label = object.GetComponent<engine::Text>();
    auto* group = object.GetComponent<engine::CanvasGroup>();
    label->setText(subtitle);
    group->setAlpha(0.0f);
    text = label;
    // The manager may be gone by the time the callbacks run.
    const Ref<SoundManager> self(this);
    // The end timer counts from the end of the 0.2 s fade-in. For a 3 s clip the sound runs from
    // 0.2 to 3.2 and the fade-out would finish at 3.4, but a chained line comes at 3.25 and takes
    // the subtitle away in mid-fade.
    tweener().Fade(*group, 1.0f, 0.2f).SetUnscaled().OnComplete([self, clip, length, path, line = Ref<engine::Text>(label)] {
        SoundManager* sm = self.get();
        if (!sm) return;
        sm->sourceVocesOff->PlayOneShot(clip);
        sm->delayCallPlayVoiceOff = sm->After(length, [self, path, line] {
            SoundManager* at = self.get();
            engine::Text* shown = line.get();
            // Goes on only if this label is still the current one; a newer line or a cancel will
            // have replaced or cleared the pointer.
            if (!at || !shown || at->text.get() != shown) return;
            auto* g = shown->gameObject().GetComponent<engine::CanvasGroup>();
            at->tweener().Fade(*g, 0.0f, 0.2f).SetUnscaled().OnComplete([self, path, line] {
                SoundManager* end = self.get();
                if (!end) return;
                if (engine::Text* t = line.get()) {
                    if (end->text.get() == t) end->text = nullptr;
                    end->scene().Destroy(&t->gameObject());
                }
                end->delayCallPlayVoiceOff = {};
                end->EndVoiceEffects();
                end->scene().engine().Use<engine::Resources>().Release(path);
            });
        });
    });
    StartFollowUp(voice, length);
    return length;
}

// Schedules what a line leads to: the next of its chain, EnableGame, a repeat, or nothing when it
// has no case. The extra 0.25 s covers the 0.2 s fade-in that comes before the sound, so a chained
// line starts 0.05 s after the previous sound ends.
void SoundManager::StartFollowUp(int voice, float length) {
    const float next = length + 0.25f;
    const Ref<SoundManager> self(this);
    auto chain = [self](int line) {
        return [self, line] {
            if (self) self->PlayVoiceOff(line);
        };
    };
    auto EnableGame = [self] {
        if (self && self->escenario) self->escenario->EnableGame();
    };
    switch (voice) {
        case 14: After(next, chain(15)); break;
        case 15: After(next, chain(16)); break;
        case 16: After(next, EnableGame); break;
        case 17:
            // PlayHeartBeatPostFlashBack repeats its first beat while this flag is up; the end of
            // voice 17 lets it move on.
            After(length, [self] {
                if (self) self->_keepLatidos = false;
            });
            break;
        case 18: After(next, chain(19)); break;
        case 19: After(next, chain(20)); break;
        case 20: After(next, chain(21)); break;
        case 21: After(next, EnableGame); break;
        case 23: After(next, chain(24)); break;
        case 24: After(next, chain(25)); break;
        case 25:
            // Voice 26 is started here rather than through chain because its length is needed to
            // time EnableGame. The repeat that case 26 sets up goes on after that.
            After(next, [self, EnableGame] {
                if (!self) return;
                const float d26 = self->PlayVoiceOff(26);
                self->After(d26, EnableGame);
            });
            break;
        case 26:
            // Held from the start of the line, so that a cancel while it plays also ends the repeats.
            _delayedCallVoice26.Kill();
            // Two timers use the handle in turn. With a 4 s clip the first runs out at 4.25 s and
            // sets the second, which replays the line at 19.25 s; the replay comes through this
            // case again, so the line repeats until it is cancelled.
            _delayedCallVoice26 = After(next, [self, chain] {
                _delayedCallVoice26.Kill();
                if (self) _delayedCallVoice26 = self->After(15.0f, chain(26));
            });
            break;
        case 27: After(next, chain(28)); break;
        case 29: After(next, EnableGame); break;
        case 30: After(next, chain(31)); break;
        case 31: After(length + 5.25f, chain(32)); break;
        case 33:
        case 40:
            // Counted from the start of the line, not its end: 33 brings 40 after 30 s, and 40
            // brings itself back every 30 s until CancelVoiceOff40Repeat. Killing first keeps a
            // single timer.
            _delayedCallVoice40.Kill();
            _delayedCallVoice40 = After(30.0f, chain(40));
            break;
        case 34: After(next, chain(35)); break;
        case 35: After(next, chain(36)); break;
        case 36: After(next, EnableGame); break;
        default: break;
    }
}

// Cuts the line at once, with no fade-out. The end timer that would have reset the mixer is
// killed, so the reset is done here.
void SoundManager::CancelCurrentVoiceOff() {
    DestroySubtitle();
    sourceVocesOff->Stop();
    delayCallPlayVoiceOff.Kill();
    delayCallPlayVoiceOff = {};
    EndVoiceEffects();
}

void SoundManager::EndVoiceEffects() {
    // The low-pass and the voice effect belong to the line: they end with it, not with the next line.
    SetMixer("SFX1", engine::AudioMixer::kSilenceDb);
    SetMixer("LOWPASS", engine::AudioMixer::kSilenceDb);
}

// Does nothing, stopcurrent included, unless a timer of voice 26 is pending. stopcurrent cuts
// whatever line is playing, not 26 in particular.
void SoundManager::CancelVoiceOff26Repeat(bool stopcurrent) {
    if (!_delayedCallVoice26.IsActive()) return;
    if (stopcurrent) CancelCurrentVoiceOff();
    _delayedCallVoice26.Kill();
    _delayedCallVoice26 = {};
}

void SoundManager::CancelVoiceOff40Repeat(bool stopcurrent) {
    if (!_delayedCallVoice40.IsActive()) return;
    if (stopcurrent) CancelCurrentVoiceOff();
    _delayedCallVoice40.Kill();
    _delayedCallVoice40 = {};
}

// ---- Opening ----

void SoundManager::InitGame() {
    // The heartbeat starts up to panel 6, the narration only up to panel 2 and only while
    // TutoAndar is false. A game that begins at panel 4 gets just the heart.
    const int id = escenario ? escenario->GetIdEscenarioPersonaja() : idEscenario;
    if (id <= 6) PlayHeartBeat();
    const bool tutoAndar = aplicacion && aplicacion->TutoAndar();
    if (id > 2 || tutoAndar) return;
    const float d1 = PlayVoiceOff(1);
    const Ref<SoundManager> self(this);
    // initTween holds whichever step is pending. If voice 1 lasts 6 s and voice 2 lasts 4 s, voice
    // 2 starts at 6.5 s and the walking tutorial is offered at 10.5 s.
    initTween = After(d1, [self] {
        if (!self) return;
        initTween = self->After(0.5f, [self] {
            if (!self) return;
            const float d2 = self->PlayVoiceOff(2);
            initTween = self->After(d2, [self] {
                initTween = {};
                if (self && self->personaja) self->personaja->CheckTuto(PersonajaSonido::TUTO_AVANZAR_RETROCEDER);
            });
        });
    });
}

// ---- Heartbeats ----

void SoundManager::PlayHeartBeat() {
    // A second start would beat twice on the same source.
    scene().routines().Stop(routinePlayHeartBeat_);
    struct State {
        int m = 0;
        double waitUntil = -1.0;
        engine::TweenHandle fade;
        bool fading = false;
    };
    auto st = std::make_shared<State>();
    routinePlayHeartBeat_ = scene().routines().Start(this, [this, st]() -> RoutineStep {
        if (st->fading) {
            if (st->fade.IsActive()) return RoutineStep::NextFrame;
            sourceLatidos->setClip(nullptr);
            sourceLatidos->Stop();
            return RoutineStep::Done;
        }
        if (Now() < st->waitUntil) return RoutineStep::NextFrame;
        // The panel counted here only goes up, so walking back does not bring an earlier beat:
        // after panel 4, a return to panel 2 still plays sonidoLatido90.
        st->m = std::max(st->m, idEscenario);
        Clip beat;
        if (st->m <= 2) beat = sonidoLatido160;
        else if (st->m == 3) beat = sonidoLatido120;
        else if (st->m == 4) beat = sonidoLatido90;
        else if (st->m == 5 && personajeZ < 0.5f) beat = sonidoLatido60;
        // Panel 5 is split by depth: below 0.5 sonidoLatido60 still beats, and from 0.5 on the
        // closing fade begins.
        if (st->m < 5 || (st->m == 5 && personajeZ < 0.5f)) {
            sourceLatidos->PlayOneShot(beat);
            st->waitUntil = Now() + (beat ? beat->length() : 0.0f);
            return RoutineStep::NextFrame;
        }
        // Past panel 5 the heart dies away.
        sourceLatidos->setClip(sonidoLatido60);
        sourceLatidos->setIgnoreListenerVolume(true);
        sourceLatidos->setVolume(1.0f);
        sourceLatidos->Play();
        st->fade = Fade(sourceLatidos, 0.0f, 2.0f);
        st->fading = true;
        return RoutineStep::NextFrame;
    });
}

// With keep false t goes from 0 to 4: two beats of sonidoLatido160, one of sonidoLatido120, one of
// sonidoLatido90, then sonidoLatido60 under a 2 s fade. With keep true t stays at 0 and the first
// beat repeats until voice 17 ends or DisableKeep is called.
void SoundManager::PlayHeartBeatPostFlashBack(bool keep) {
    spdlog::info("PlayHeartBeatPostFlashBack");
    _keepLatidos = keep;
    scene().routines().Stop(routineLatidos);
    sourceLatidos->setVolume(1.0f);
    struct State {
        int t = 0;
        double waitUntil = -1.0;
        bool waiting = false;
        engine::TweenHandle fade;
        bool fading = false;
    };
    auto st = std::make_shared<State>();
    routineLatidos = scene().routines().Start(this, [this, st]() -> RoutineStep {
        if (st->fading) {
            if (st->fade.IsActive()) return RoutineStep::NextFrame;
            sourceLatidos->setVolume(1.0f);
            sourceLatidos->setClip(nullptr);
            sourceLatidos->Stop();
            return RoutineStep::Done;
        }
        if (st->waiting) {
            if (Now() < st->waitUntil) return RoutineStep::NextFrame;
            st->waiting = false;
            if (!_keepLatidos) st->t += 1;
        }
        const int t = st->t;
        Clip beat;
        if (t <= 1) {
            spdlog::info("sourceLatidos.PlayOneShot(sonidoLatido160, volume); {}", t);
            beat = sonidoLatido160;
        } else if (t == 2) {
            spdlog::info("sourceLatidos.PlayOneShot(sonidoLatido120, volume); {}", t);
            beat = sonidoLatido120;
        } else if (t == 3) {
            spdlog::info("sourceLatidos.PlayOneShot(sonidoLatido90, volume); {}", t);
            beat = sonidoLatido90;
        } else {
            spdlog::info("FadeOut Latidos.... {}", t);
            sourceLatidos->setClip(sonidoLatido60);
            sourceLatidos->setIgnoreListenerVolume(true);
            sourceLatidos->setVolume(1.0f);
            sourceLatidos->Play();
            st->fade = Fade(sourceLatidos, 0.0f, 2.0f);
            st->fading = true;
            return RoutineStep::NextFrame;
        }
        // Set again for each beat, because a closing fade takes this shared source down to 0.
        sourceLatidos->setVolume(1.0f);
        sourceLatidos->PlayOneShot(beat);
        st->waitUntil = Now() + (beat ? beat->length() : 0.0f);
        st->waiting = true;
        return RoutineStep::NextFrame;
    });
}

void SoundManager::DisableKeep() { _keepLatidos = false; }

// ---- Flashbacks ----

void SoundManager::ShowFlashBack(int /*number*/) {
    Source* s = getAudioSource2D();
    asFlashBack = s;
    s->setClip(sonidoFlashBack.empty() ? nullptr : sonidoFlashBack.front());
    s->setVolume(1.0f);
    s->setLoop(true);
    s->Play();
}

// The heartbeat comes back before the ambience has gone, so the two overlap during the 1 s fade.
// Flashback 3 is the one that holds the first beat.
void SoundManager::StopFlashBack(int number) {
    PlayHeartBeatPostFlashBack(number == 3);
    Source* s = asFlashBack.get();
    if (!s) return;
    Fade(s, 0.0f, 1.0f).OnComplete([s] {
        returnAudioSource(s);
        // ShowFlashBack may have stored another source during the fade; that one must not be
        // forgotten.
        if (asFlashBack.get() == s) asFlashBack = nullptr;
    });
}
