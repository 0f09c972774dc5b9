// The program's first screen: fades its cover out, plays the intro video, fades the cover back in and
// builds the main scene while a spinning icon and a percentage show the progress; then removes itself.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tweener.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

class VideoIntro : public engine::Behaviour {
public:
    static constexpr const char* VIDEO = "Video/intro";
    static constexpr float FADE = 1.0f;

    enum class Fase { Inicio, Cubierta, Video, Descubierta, Cargando, Terminada };

    explicit VideoIntro(engine::GameObject& owner);

    // Builds the intro screen at the scene's root, as the first scene holds it.
    static VideoIntro& Create(engine::Scene& scene);

    // ---- Authored parts (found by name when the component comes to life) ----
    engine::VideoPlayer* vp = nullptr;  // on the same object
    engine::Image* pantalla = nullptr;  // shows the video's pictures
    engine::CanvasGroup* loader = nullptr;
    engine::CanvasGroup* publisherLogoContainer = nullptr;
    engine::CanvasGroup* publisherLogo = nullptr;
    engine::Text* txtLoad = nullptr;
    engine::GameObject* icon = nullptr;

    std::string video = VIDEO;
    // Shows the publisher logo between the first fade and the video (off: straight to the video).
    bool conLogo = false;
    // Off once the player has seen the intro: the cover stays and the loading starts at once.
    bool conVideo = true;
    // Runs once when the video has played to its end or was skipped.
    std::function<void()> onVideoVisto;
    // Builds the main scene a step at a time: each call does some work and reports the progress from
    // 0 to 1; 1 means done. Empty: there is nothing to load.
    std::function<float()> cargarEscena;

    // Optional: the publisher logo, then the video.
    void ShowPublisherLogo();
    // Plays the video (once); OnCompleteVideo runs at its end.
    void ContinueToVideo();
    void OnCompleteVideo();
    // Leaves the video (or the fade before it) for the loading: a key, a click or a pad button.
    void Saltar();
    Fase fase() const { return _fase; }

    void Start() override;
    void Update() override;

private:
    void StartLoading();
    bool PideSaltar() const;

    Fase _fase = Fase::Inicio;
    float _iconAngle = 0.0f;
    engine::TweenHandle _fade, _spin;
};
