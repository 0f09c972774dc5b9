/*
 * Plays the opening sequence and then polls the loading of the main scene. The phase in _fase
 * drives it: Start covers the screen, the cover fades away, the logo may follow, the video plays,
 * the cover returns and StartLoading hands over to Update, which destroys the object when loading
 * is done. Tween and player callbacks move it forward, and the methods test the phase so that a
 * late callback cannot move it back. _fade holds the running step, so that Saltar can stop it.
 */
#include "ui/VideoIntro.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "ui/MenuAutoria.h"

namespace {
template <class T>
T* ComponentOf(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}
// Used three times: the logo in, the logo out, its black container out.
constexpr float kPublisherFade = 0.5f;
constexpr float kPublisherShown = 2.0f;
constexpr float kSpinTime = 2.0f;
}  // namespace

VideoIntro::VideoIntro(engine::GameObject& owner) : engine::Behaviour(owner) {
    vp = owner.GetComponent<engine::VideoPlayer>();
    pantalla = ComponentOf<engine::Image>(owner.FindDeep("video"));
    loader = ComponentOf<engine::CanvasGroup>(owner.FindDeep("loader"));
    publisherLogoContainer = ComponentOf<engine::CanvasGroup>(owner.FindDeep("publisherLogoContainer"));
    publisherLogo = ComponentOf<engine::CanvasGroup>(owner.FindDeep("publisherLogo"));
    txtLoad = ComponentOf<engine::Text>(owner.FindDeep("txtLoad"));
    icon = owner.FindDeep("icon");
}

// The children are made from back to front: video, logo, cover, then label and icon, which have to
// show over the opaque cover while loading. The player and the children exist before VideoIntro is
// added, since its constructor looks them up.
VideoIntro& VideoIntro::Create(engine::Scene& scene) {
    using namespace MenuAutoria;
    engine::GameObject& root = scene.CreateGameObject("VideoIntro");
    root.AddComponent<engine::Canvas>().sortingOrder = 2000;
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    root.AddComponent<engine::Image>().setColor({0, 0, 0, 1});
    Relleno(root, "video").gameObject().AddComponent<engine::Image>().setRaycastTarget(false);
    auto& container = Relleno(root, "publisherLogoContainer");
    container.gameObject().AddComponent<engine::Image>().setColor({0, 0, 0, 1});
    container.gameObject().AddComponent<engine::CanvasGroup>();
    Imagen(container.gameObject(), "publisherLogo", {520, 260}, {0, 0}, Sprite("UI/logo"))
        .gameObject()
        .AddComponent<engine::CanvasGroup>()
        .setAlpha(0.0f);
    auto& cover = Relleno(root, "loader");
    cover.gameObject().AddComponent<engine::Image>().setColor({0, 0, 0, 1});
    cover.gameObject().AddComponent<engine::CanvasGroup>();
    auto& txt = Etiqueta(root, "txtLoad", {300, 60}, {820, -470}, 32.0f);
    txt.setText("");
    txt.gameObject().SetActive(false);
    Imagen(root, "icon", {80, 80}, {660, -470}, Sprite("UI/icono_carga")).gameObject().SetActive(false);
    root.AddComponent<engine::VideoPlayer>();
    return root.AddComponent<VideoIntro>();
}

void VideoIntro::Start() {
    // The sequence can only begin once.
    if (_fase != Fase::Inicio) return;
    if (loader) loader->setAlpha(1.0f);
    for (engine::GameObject* o :
         {txtLoad ? &txtLoad->gameObject() : nullptr, icon, publisherLogo ? &publisherLogo->gameObject() : nullptr,
          publisherLogoContainer ? &publisherLogoContainer->gameObject() : nullptr})
        if (o) o->SetActive(false);
    _fase = Fase::Cubierta;
    // Without the video the cover stays opaque and loading starts behind it at once.
    if (!conVideo) {
        spdlog::info("VideoIntro: the intro was seen before; straight to the loading");
        StartLoading();
        return;
    }
    engine::Ref<VideoIntro> self(this);
    if (!loader) {
        ContinueToVideo();
        return;
    }
    _fade = scene().engine().Use<engine::Tweener>().Fade(*loader, 0.0f, FADE).OnComplete([self] {
        VideoIntro* v = self.get();
        if (!v) return;
        if (v->conLogo)
            v->ShowPublisherLogo();
        else
            v->ContinueToVideo();
    });
}

// Chains four tweens: the logo fades in, stays, fades out, and then its container fades to uncover
// the video, 0.5 + 2 + 0.5 + 0.5 = 3.5 in all. Each step is stored in _fade as it starts, so one
// Kill stops the chain wherever it is. If either part is absent, the video follows directly.
void VideoIntro::ShowPublisherLogo() {
    if (!publisherLogo || !publisherLogoContainer) {
        ContinueToVideo();
        return;
    }
    publisherLogoContainer->gameObject().SetActive(true);
    publisherLogo->gameObject().SetActive(true);
    engine::Tweener& tweens = scene().engine().Use<engine::Tweener>();
    engine::Ref<VideoIntro> self(this);
    _fade = tweens.Fade(*publisherLogo, 1.0f, kPublisherFade).OnComplete([self] {
        VideoIntro* v = self.get();
        if (!v) return;
        engine::Tweener& t = v->scene().engine().Use<engine::Tweener>();
        v->_fade = t.DelayedCall(
            kPublisherShown,
            [self] {
                VideoIntro* w = self.get();
                if (!w) return;
                engine::Tweener& tw = w->scene().engine().Use<engine::Tweener>();
                w->_fade = tw.Fade(*w->publisherLogo, 0.0f, kPublisherFade).OnComplete([self] {
                    VideoIntro* x = self.get();
                    if (!x) return;
                    x->_fade = x->scene()
                                   .engine()
                                   .Use<engine::Tweener>()
                                   .Fade(*x->publisherLogoContainer, 0.0f, kPublisherFade)
                                   .OnComplete([self] {
                                       if (VideoIntro* y = self.get()) y->ContinueToVideo();
                                   });
                });
            },
            true);
    });
}

void VideoIntro::ContinueToVideo() {
    // Turns away a call that comes after a skip has already moved the phase on.
    if (_fase != Fase::Inicio && _fase != Fase::Cubierta) return;
    _fase = Fase::Video;
    // Without a player the phase is already Video, which OnCompleteVideo requires, so the sequence
    // goes on to the loading.
    if (!vp) {
        spdlog::error("VideoIntro: no video player; going on without the video");
        OnCompleteVideo();
        return;
    }
    engine::Ref<VideoIntro> self(this);
    // Set before Play, so an end reported during that call is not missed.
    vp->onEnd = [self] {
        if (VideoIntro* v = self.get()) v->OnCompleteVideo();
    };
    vp->Play(video);
    // The player's picture is taken only once it is really playing.
    if (pantalla && vp->isPlaying()) pantalla->setSprite(vp->sprite());
}

// The common end of the video, whether it ran out, was skipped or had no player. The phase test
// lets the first call through and stops later ones.
void VideoIntro::OnCompleteVideo() {
    if (_fase != Fase::Video) return;
    if (vp) vp->Stop();
    _fase = Fase::Descubierta;
    // The member is emptied before the call, so the callback runs at most once.
    if (onVideoVisto) std::exchange(onVideoVisto, nullptr)();
    engine::Ref<VideoIntro> self(this);
    if (!loader) {
        StartLoading();
        return;
    }
    // The cover closes over the last picture before loading begins; without a cover, loading
    // starts immediately.
    _fade = scene().engine().Use<engine::Tweener>().Fade(*loader, 1.0f, FADE).OnComplete([self] {
        if (VideoIntro* v = self.get()) v->StartLoading();
    });
}

// Sets the phase that makes Update poll the loading, and shows the icon and a label starting from
// 0%.
void VideoIntro::StartLoading() {
    _fase = Fase::Cargando;
    if (pantalla) pantalla->setSprite(nullptr);
    if (icon) icon->SetActive(true);
    if (txtLoad) {
        txtLoad->gameObject().SetActive(true);
        txtLoad->setText("0%");
    }
    if (icon) {
        // A continuous spin: each pass turns a further half round.
        engine::Ref<engine::GameObject> target(icon);
        _iconAngle = 0.0f;
        engine::Ref<VideoIntro> self(this);
        // Loops without end until Update kills it. Each pass adds -180 degrees to the last angle,
        // so three passes reach -540 and the icon turns on without jumping back.
        _spin = scene()
                    .engine()
                    .Use<engine::Tweener>()
                    .Value<float>(
                        icon, engine::Ref<engine::Object>(icon), [self] { return self ? self->_iconAngle : 0.0f; },
                        [self, target](const float& angle) {
                            if (!self || !target) return;
                            self->_iconAngle = angle;
                            target->transform().setLocalRotation(
                                glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
                        },
                        -180.0f, kSpinTime)
                    .SetLoops(-1, engine::LoopType::Incremental);
    }
}

// True for a touch that began in this frame or for a newly pressed key that is not one of the
// window's. A finger held down from before does not count.
bool VideoIntro::PideSaltar() const {
    const auto* in = scene().engine().Find<engine::Input>();
    if (!in) return false;
    const bool toque = std::any_of(in->touches().begin(), in->touches().end(),
                                   [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; });
    if (!in->anyKeyDown() && !toque) return false;
    // The window's own keys (full screen, screenshots) leave the video playing.
    const bool alt = in->GetKey("Left Alt") || in->GetKey("Right Alt");
    // Return belongs to the window only together with Alt; alone it skips.
    const bool ventana =
        in->GetKeyDown("F11") || in->GetKeyDown("F12") || in->GetKeyDown("PrintScreen") || (alt && in->GetKeyDown("Return"));
    // A touch skips even if a window key goes down in the same frame.
    return toque || !ventana;
}

// Stops the fade or logo step in progress, clears the cover so that it can fade in again, and sets
// the phase to Video, because OnCompleteVideo accepts no other. This holds even when the video has
// not started yet.
void VideoIntro::Saltar() {
    if (_fase != Fase::Cubierta && _fase != Fase::Video) return;
    spdlog::info("VideoIntro: the intro is skipped");
    _fade.Kill();
    if (loader) loader->setAlpha(0.0f);
    _fase = Fase::Video;
    OnCompleteVideo();
}

// Without a cover, a skip reaches the loading phase at once, and the loading is first polled in
// the same call.
void VideoIntro::Update() {
    // A key, a click, a touch or a pad button skips the video.
    if ((_fase == Fase::Cubierta || _fase == Fase::Video) && PideSaltar()) Saltar();
    if (_fase != Fase::Cargando) return;
    float progress = 1.0f;
    // Called once per frame until it returns 1 or more. With no function set, progress stays 1 and
    // the intro ends in this frame.
    if (cargarEscena)
        progress = cargarEscena();
    else
        spdlog::warn("VideoIntro: no main scene to load");
    if (progress < 1.0f) {
        // Rounded down, so 0.999 shows 99% and the full figure appears only at the end; a negative
        // progress shows 0%.
        if (txtLoad)
            txtLoad->setText(std::to_string(static_cast<int>(std::floor(std::max(0.0f, progress) * 100.0f))) + "%");
        return;
    }
    if (txtLoad) txtLoad->setText("100%");
    // The spin is stopped and the phase closed before the object is destroyed, so a further Update
    // would not ask for the scene again.
    _spin.Kill();
    _fase = Fase::Terminada;
    // The intro's own screen goes; the main scene's controller takes over.
    scene().Destroy(&gameObject());
}
