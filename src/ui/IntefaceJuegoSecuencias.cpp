// The timed sequences of the in-game interface: the flashback pictures and the two end animations.
#include <spdlog/spdlog.h>

#include <array>

#include "app/PlatformManager.h"
#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/tweens/Juggler.h"
#include "ui/IntefaceJuego.h"

using Quillfen::Tweens::Ease;
using Quillfen::Tweens::Juggler;

namespace {

engine::CanvasGroup* GroupOf(engine::Image* image) {
    return image ? image->gameObject().GetComponent<engine::CanvasGroup>() : nullptr;
}

void SetAlpha(engine::Image* image, float alpha) {
    // An image that is null or has no CanvasGroup is skipped without a message.
    if (engine::CanvasGroup* group = GroupOf(image)) group->setAlpha(alpha);
}

void SetScale(engine::Image* image, float scale) {
    if (image) image->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
}

// The achievement each flashback unlocks when it ends (value 6 is never reported).
constexpr std::array<int, 6> kFlashBackAchievements = {2, 3, 4, 5, 7, 8};

// What happens when an end-animation ball reaches the centre: its effect (none when empty), the
// scale it grows to, and whether it is the last one, which shrinks away and ends the animation.
struct Llegada {
    const char* effect;
    float scale;
    bool last;
};
constexpr std::array<Llegada, 3> kLlegadasBolas = {
    {{"sonidoSecuencia1", 0.9f, false}, {"sonidoSecuencia2", 1.0f, false}, {"sonidoSecuencia3", 1.2f, true}}};
// Only the final row may have last set: the table's size gives the number of arrivals, and
// LlegadaFinal ignores positions past it.
constexpr std::array<Llegada, 7> kLlegadasRecuerdos = {{{"", 0.9f, false},
                                                        {"sonidoSecuencia1", 0.9f, false},
                                                        {"", 0.9f, false},
                                                        {"sonidoSecuencia2", 1.0f, false},
                                                        {"", 1.0f, false},
                                                        {"", 1.0f, false},
                                                        {"sonidoSecuencia3", 1.2f, true}}};

}  // namespace

// ---- Flashbacks ----

bool IntefaceJuego::FlashBackShown() const {
    return flashback && flashback->activeSelf();
}

// Plays in real time on one set of images. The flash clears in the first 0.2 seconds, the main
// picture grows to 1.5 times its size in 1.5 seconds, the inserted picture appears twice, and the
// flash comes back before the close at FLASHBACK_TIME. The closing step, not this method,
// schedules onComplete.
void IntefaceJuego::ShowFlashBack(int number, std::function<void()> onComplete) {
    if (_flashbackClose) {
        spdlog::warn("[InterfaceJuego] Flashback {} starts while another is shown: that one ends now", number);
        // The earlier flashback gets its whole ending, with achievement, voice, save and its own
        // onComplete. This has to come before the new pictures are set, because closing clears the
        // shared images.
        auto close = std::move(_flashbackClose);
        close();
    }
    if (hooks.showFlashBackSound)
        hooks.showFlashBackSound(number);
    else
        SinHook("showFlashBackSound");

    auto& resources = scene().engine().Use<engine::Resources>();
    // Number 3 loads FlashBacks/3 for the main picture and FlashBacks/3_i for the inserted one.
    const std::string path = "FlashBacks/" + std::to_string(number);
    _flashbackPicture = resources.Load<engine::Sprite>(path);
    _flashbackInserted = resources.Load<engine::Sprite>(path + "_i");
    if (!_flashbackPicture || !_flashbackInserted)
        spdlog::error("[InterfaceJuego] Flashback {} has no pictures", number);

    if (flashback) flashback->SetActive(true);
    for (engine::Image* image : {flimg1, flimg2, flimg3})
        if (image) image->gameObject().SetActive(true);
    // A missing picture draws nothing rather than a blank box.
    if (flimg1) {
        flimg1->setSprite(_flashbackPicture);
        flimg1->setEnabled(_flashbackPicture != nullptr);
    }
    if (flimg3) {
        flimg3->setSprite(_flashbackInserted);
        flimg3->setEnabled(_flashbackInserted != nullptr);
    }
    // An earlier flashback leaves the main picture enlarged and the flash layer opaque, so the
    // starting values are set again each time.
    SetAlpha(flimg1, 1.0f);
    SetAlpha(flimg3, 0.0f);
    SetScale(flimg1, 1.0f);
    SetAlpha(flimg2, 1.0f);

    engine::Tweener& tweens = Tweens();
    for (auto& step : _flashbackSteps) step.Kill();
    _flashbackSteps.clear();
    if (engine::CanvasGroup* flash = GroupOf(flimg2))
        _flashbackSteps.push_back(tweens.Fade(*flash, 0.0f, 0.2f).SetUnscaled());
    if (flimg1)
        _flashbackSteps.push_back(tweens.Scale(flimg1->transform(), glm::vec3(1.5f, 1.5f, 1.0f), 1.5f).SetUnscaled());

    const engine::Ref<IntefaceJuego> self(this);
    // Times count from the start of the flashback. Each handle is stored, so closing cancels the
    // steps that have not run yet.
    auto at = [&](float seconds, std::function<void(IntefaceJuego&)> step) {
        _flashbackSteps.push_back(tweens.DelayedCall(
            seconds,
            [self, step = std::move(step)] {
                if (self) step(*self);
            },
            true));
    };
    auto inserted = [](IntefaceJuego& ui, float scale, glm::vec2 position, float alpha) {
        SetScale(ui.flimg3, scale);
        if (auto* rect = ui.flimg3 ? ui.flimg3->gameObject().GetComponent<engine::RectTransform>() : nullptr)
            rect->setAnchoredPosition(position);
        SetAlpha(ui.flimg3, alpha);
    };
    // The inserted picture shows for a tenth of a second at 0.2, up and to the right, and again at
    // 0.9, larger and to the left. Both times only its alpha hides it.
    at(0.2f, [inserted](IntefaceJuego& ui) { inserted(ui, 1.2f, {100.0f, 100.0f}, 1.0f); });
    at(0.3f, [](IntefaceJuego& ui) { SetAlpha(ui.flimg3, 0.0f); });
    at(0.9f, [inserted](IntefaceJuego& ui) { inserted(ui, 1.7f, {-400.0f, 0.0f}, 1.0f); });
    at(1.0f, [](IntefaceJuego& ui) { SetAlpha(ui.flimg3, 0.0f); });
    // The flash is full again at 1.5 seconds, when the main picture stops growing, and covers it
    // until the close. Its handle joins the list so that an early close stops it too.
    at(1.3f, [](IntefaceJuego& ui) {
        if (engine::CanvasGroup* flash = GroupOf(ui.flimg2))
            ui._flashbackSteps.push_back(ui.Tweens().Fade(*flash, 1.0f, 0.2f).SetUnscaled());
    });

    // Run by the timer below or early by a new flashback. It is built after the steps are
    // scheduled and carries the number and onComplete, so it needs nothing from the call that made
    // it.
    _flashbackClose = [self, number, onComplete = std::move(onComplete)] {
        if (!self) return;
        IntefaceJuego& ui = *self;
        for (auto& step : ui._flashbackSteps) step.Kill();
        ui._flashbackSteps.clear();
        // The images and the two members must let go of the sprites before ReleaseUnused, or the
        // pictures would still count as used.
        for (engine::Image* image : {ui.flimg1, ui.flimg3})
            if (image) image->setSprite(nullptr);
        ui._flashbackPicture.reset();
        ui._flashbackInserted.reset();
        ui.scene().engine().Use<engine::Resources>().ReleaseUnused();
        if (ui.flashback) ui.flashback->SetActive(false);
        if (ui.hooks.stopFlashBackSound)
            ui.hooks.stopFlashBackSound(number);
        else
            ui.SinHook("stopFlashBackSound");
        // The table starts at flashback 1, so number 5 reads index 4 and reports 7. Numbers
        // outside 1 to 6 report nothing.
        if (number >= 1 && number <= int(kFlashBackAchievements.size()))
            PlatformManager::UnlockAchievement(kFlashBackAchievements[std::size_t(number - 1)]);
        // Flashbacks 1 to 3 are followed by voices 11 to 13, and onComplete waits for the voice's
        // length. The others wait a quarter of a second.
        const float wait = number >= 1 && number <= 3 ? ui.PlayVoiceOff(10 + number, false) : 0.25f;
        // This handle is not stored with the steps, so a new flashback does not cancel the
        // callback of the one before.
        if (onComplete) ui.Tweens().DelayedCall(wait, onComplete, true);
        ui.SaveLevelState();
    };
    at(FLASHBACK_TIME, [](IntefaceJuego& ui) {
        // Taken out and emptied before the call, so ShowFlashBack no longer finds a flashback
        // running. A moved-from std::function has no guaranteed state, hence the explicit null.
        auto close = std::move(ui._flashbackClose);
        ui._flashbackClose = nullptr;
        if (close) close();
    });
}

// ---- End animations ----

glm::vec2 IntefaceJuego::ScreenSize() const {
    const engine::Input* input = scene().engine().Find<engine::Input>();
    // Without an input service the size is taken as 1920 by 1080.
    return input ? glm::vec2(float(input->screenWidth()), float(input->screenHeight())) : glm::vec2(1920.0f, 1080.0f);
}

glm::vec2 IntefaceJuego::AnchoredAtScreenPoint(engine::RectTransform& rect, const glm::vec2& screenPoint) {
    engine::GameObject* parent = rect.gameObject().parent();
    const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!parentRect) return screenPoint;
    // The rectangle is moved to the point only to read the anchored position that results, then
    // put back, so callers see no movement. Without a parent rectangle the screen point is
    // returned unchanged.
    const glm::vec2 kept = rect.anchoredPosition();
    rect.SetLocalPointPosition(parentRect->ScreenToLocal(screenPoint));
    const glm::vec2 anchored = rect.anchoredPosition();
    rect.setAnchoredPosition(kept);
    return anchored;
}

void IntefaceJuego::RecogeBola(engine::RectTransform& ball) {
    ball.gameObject().SetActive(false);
    // CheckHuecos and CheckHuecosRecuerdos only switch balls on and off, so position and scale
    // have to be restored here for the next time the ball is shown.
    ball.setAnchoredPosition({0.0f, 0.0f});
    ball.transform().setLocalScale(glm::vec3(1.0f));
}

void IntefaceJuego::AnimabolasFinal(std::function<void()> onComplete) {
    AnimaFinal(false, std::move(onComplete));
}

void IntefaceJuego::AnimaRecuerdosFinal(std::function<void()> onComplete) {
    AnimaFinal(true, std::move(onComplete));
}

// Shows the panel, sends its balls to the centre one after another and leaves the ending to
// LlegadaFinal and TerminaFinal. With three balls the third leaves after 2.6 seconds, arrives at
// 3.6, has grown at 4.6, is gone at 4.9, and the animation ends at 5.9.
void IntefaceJuego::AnimaFinal(bool recuerdos, std::function<void()> onComplete) {
    if (recuerdos) {
        ShowBolasRecuerdos();
        // The panel has to stay out until TerminaFinal hides it, so no automatic hide may be
        // pending.
        _hidedelayCallbackRecuerdos.Kill();
    } else {
        ShowBolas();
        _hidedelayCallback.Kill();
    }
    // Several nested callbacks need onComplete, so they share one copy of it.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    Juggler::DelayCall(
        [self = engine::Ref<IntefaceJuego>(this), recuerdos, done] {
            if (!self) return;
            IntefaceJuego& ui = *self;
            // The balls that take part: every slot's ball, in panel order (a slot without one is skipped).
            std::vector<engine::RectTransform*> balls;
            for (const auto& slot : recuerdos ? ui.bolicasRecuerdos : ui.bolicas)
                if (engine::RectTransform* ball = Child(slot, recuerdos ? "bolaRecuerdo" : "bola"))
                    balls.push_back(ball);
            const int count = int(balls.size());
            const std::size_t lastStep = recuerdos ? kLlegadasRecuerdos.size() - 1 : kLlegadasBolas.size() - 1;
            if (count < int(lastStep) + 1)
                spdlog::warn("[InterfaceJuego] End animation over {} slots: it ends after the last one", count);
            // With no ball there is no tween to finish the animation, so it ends here and
            // onComplete still runs.
            if (count == 0) {
                ui.TerminaFinal(recuerdos, done);
                return;
            }
            const glm::vec2 screen = ui.ScreenSize();
            // Screen points count from the bottom-left, so this is 50 pixels above the middle:
            // (960, 590) on a 1920 by 1080 screen.
            const glm::vec2 centre(screen.x * 0.5f, screen.y * 0.5f + 50.0f);
            // The third ball starts 1.6 seconds after the first, the seventh memory 1.2 seconds
            // after the first.
            const float stagger = recuerdos ? 0.2f : 0.8f;
            for (int p = 0; p < count; ++p) {
                engine::RectTransform* ball = balls[std::size_t(p)];
                // Anchored positions are relative to each ball's own slot, so the same screen
                // point gives a different target for each ball.
                const glm::vec2 target = AnchoredAtScreenPoint(*ball, centre);
                Juggler::TweenTo(&ball->gameObject(), 1.0f, Ease::QuadOut, false,
                                 {.delay = float(p) * stagger,
                                  .anchoredX = target.x,
                                  .anchoredY = target.y,
                                  .onComplete = [self, recuerdos, p, count,
                                                 ballRef = engine::Ref<engine::RectTransform>(ball), done] {
                                      if (self) self->LlegadaFinal(recuerdos, p, count, ballRef, done);
                                  }});
            }
        },
        1.0f);
}

// Runs once for each ball that reaches the centre. The ball grows for a second; then an ordinary
// one is put away, while the last one shrinks to nothing and leads to TerminaFinal.
void IntefaceJuego::LlegadaFinal(bool recuerdos, int p, int count, engine::Ref<engine::RectTransform> ball,
                                 std::shared_ptr<std::function<void()>> onComplete) {
    const std::size_t steps = recuerdos ? kLlegadasRecuerdos.size() : kLlegadasBolas.size();
    if (!ball || p >= int(steps)) return;  // later positions have no arrival step
    const Llegada& llegada = recuerdos ? kLlegadasRecuerdos[std::size_t(p)] : kLlegadasBolas[std::size_t(p)];
    // Fewer slots than steps (never in play): the last slot present ends the animation.
    const bool endsHere = !llegada.last && p == count - 1;
    if (*llegada.effect) PlayEffect(llegada.effect);
    const engine::Ref<IntefaceJuego> self(this);
    Juggler::TweenTo(&ball->gameObject(), 1.0f, Ease::QuadOut, false,
                     {.scaleX = llegada.scale,
                      .scaleY = llegada.scale,
                      .onComplete = [self, recuerdos, ball, onComplete, last = llegada.last, endsHere] {
                          if (!self || !ball) return;
                          if (!last) {
                              // Put away as soon as it has grown, so the balls do not pile up at
                              // the centre.
                              RecogeBola(*ball);
                              if (endsHere)
                                  Juggler::DelayCall(
                                      [self, recuerdos, onComplete] {
                                          if (self) self->TerminaFinal(recuerdos, onComplete);
                                      },
                                      1.0f);
                              return;
                          }
                          self->PlayEffect("sonidoPuzzleWin");
                          const glm::vec2 screen = self->ScreenSize();
                          // Worked out again because the aim is now the exact middle: the ball
                          // drops the 50 pixels from 590 to 540 while it shrinks.
                          const glm::vec2 target = AnchoredAtScreenPoint(*ball, {screen.x * 0.5f, screen.y * 0.5f});
                          Juggler::TweenTo(&ball->gameObject(), 0.3f, Ease::QuadOut, false,
                                           {.anchoredX = target.x,
                                            .anchoredY = target.y,
                                            .scaleX = 0.0f,
                                            .scaleY = 0.0f,
                                            .onComplete = [self, recuerdos, ball, onComplete] {
                                                if (!self) return;
                                                // Only the ball animation calls this hook, and an
                                                // empty one is passed over without a log entry.
                                                if (!recuerdos && self->hooks.ponBlancos) self->hooks.ponBlancos();
                                                Juggler::DelayCall(
                                                    [self, recuerdos, ball, onComplete] {
                                                        if (!self) return;
                                                        // The shrink left the ball at scale 0, so without
                                                        // this it would be invisible the next time its slot
                                                        // is shown.
                                                        if (ball) RecogeBola(*ball);
                                                        self->TerminaFinal(recuerdos, onComplete);
                                                    },
                                                    1.0f);
                                            }});
                      }});
}

void IntefaceJuego::TerminaFinal(bool recuerdos, const std::shared_ptr<std::function<void()>>& onComplete) {
    if (recuerdos)
        HideBolasRecuerdos();
    else
        HideBolas();
    // Runs as soon as the panel starts to slide away, without waiting for the slide. Both the
    // shared pointer and the function in it may be empty.
    if (onComplete && *onComplete) (*onComplete)();
}
