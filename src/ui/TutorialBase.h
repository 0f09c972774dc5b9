// The tutorial overlay: one small animated picture at a time that teaches a control (walking, jumping,
// side steps, turns, the pointer in puzzles). Its frames flip every 0.5 s; every tutorial but the
// walking one removes itself after 16 s. The character decides when the first four show and hide.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "character/TutorialPersonaja.h"
#include "engine/core/Component.h"
#include "engine/tween/Tweener.h"
#include "ui/RotulosTeclas.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

class AtlasUI;
class UserData;

class TutorialBase : public engine::Behaviour, public TutorialPersonaja {
public:
    static constexpr float FRAME_TIME = 0.5f;  // seconds per frame
    static constexpr float MAX_TIME = 16.0f;   // seconds shown before hiding itself (not the walking one)
    static constexpr float FADE_TIME = 0.4f;
    static constexpr float REST_Y = 250.0f;  // anchored y of the hidden picture
    // Clear space kept between a picture and every screen edge, as a share of the screen's shorter
    // side, so that no card touches an edge on any shape of window (the safe area is what remains).
    static constexpr float SAFE_MARGIN = 0.04f;
    static constexpr float SCALE = 1.5f;  // the picture's drawn scale where the safe area holds it

    // Set when the component comes to life; null when none lives.
    static TutorialBase* instance;

    explicit TutorialBase(engine::GameObject& owner);
    ~TutorialBase() override;

    // ---- Set by the authoring ----
    std::shared_ptr<AtlasUI> atlasUI;
    // The picture; its object carries a RectTransform and a CanvasGroup.
    engine::Image* imgTuto = nullptr;
    // The screen rectangle the picture is placed against; null: RectTransformUtils' reference.
    engine::RectTransform* uiRoot = nullptr;
    // Under the picture: while a pad is in use, the action and the pad's own names for its buttons.
    engine::Text* txtMando = nullptr;
    // The settings whose key map the pictures' keys show (the application's, set by the bootstrap);
    // null: the default keys.
    const UserData* ajustes = nullptr;

    // ---- TutorialPersonaja ----
    int CurrentTutorial() const override { return _activo ? _currentTuto : TUTO_NINGUNO; }
    // Replaces a shown tutorial (fading it out first).
    void ShowTuto(int num) override;
    // Fades out over 0.4 s (at once when inmediate), hides, then calls onComplete when given.
    void HideTuto(std::function<void()> onComplete, bool inmediate) override;

    // Hides at once without callback and puts the picture back to its resting place.
    void Reset();

    // The text key of the pad's names for the controls tutorial num teaches, for a pad of that family
    // (Input::padInUse); empty where the name is the letter printed on the button, or where a pad has no
    // control for it (the pointer's).
    static std::string ClaveMando(int num, std::string_view family);
    // Those names in the current language, or the button's printed letter; empty where there is none.
    static std::string BotonesMando(int num, std::string_view family);
    // The line under the picture for that pad: "Jump: Cross"; empty when there is none.
    static std::string PistaMando(int num, std::string_view family);

    // The atlas names of a sequence's frames (1 to 4), in order; empty for another number.
    static std::vector<std::string> FrameNames(int sequence);
    // The key drawn pressed in that frame ("tuto2-2": the jump's); none where no key is down.
    static std::optional<MapaTeclas::Accion> TeclaPulsada(const std::string& frame);

    // ---- Read by tests ----
    bool Activo() const { return _activo; }
    int CurrentIndex() const { return _currentIndex; }
    // The frames of the running sequence; empty before any was shown.
    const std::vector<std::shared_ptr<engine::Sprite>>& CurrentSprites() const;
    // The names written on the running sequence's keys (and its pad's south button); null for the
    // pointer's, which has no keys, and before any was shown.
    const RotulosTeclas* CurrentRotulos() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The visible screen in the canvas's reference pixels (1920x1080 before any layout).
    glm::vec2 VisibleSize() const;
    // The visible screen less the safe margin on every side, in the same pixels.
    glm::vec2 ZonaSegura() const;
    // position moved in, if need be, so that a picture of drawnSize there lies inside the safe area.
    glm::vec2 DentroDeZonaSegura(glm::vec2 position, glm::vec2 drawnSize) const;

private:
    // The resting state and the sequences, once, on the first of Start, ShowTuto, HideTuto, Reset.
    void Prepare();
    void BuildSequences();
    void Mostrar(int num);
    // Scale and place the shown picture at its edge position inside the safe area of the screen now.
    void Colocar();
    void ShowFrame();
    void StopTweens();
    engine::CanvasGroup* Group() const;
    engine::RectTransform* Rect() const;
    engine::Tweener& Tweens() const;

    std::vector<std::shared_ptr<engine::Sprite>> _tuto1, _tuto2, _tuto3, _tuto4;
    // The pad's versions of the first three sequences, frame for frame, and whether each is whole (a
    // sequence missing one of them keeps the keyboard's pictures, with the keys' names, for a pad too).
    std::array<std::vector<std::shared_ptr<engine::Sprite>>, 3> _mando;
    std::array<bool, 3> _mandoEntero{};
    const std::vector<std::shared_ptr<engine::Sprite>>* _currentSprites = nullptr;
    int _secuencia = 0;  // 1 to 4 while one runs
    // The keys' names on the first three sequences' pictures, and what they were last written from.
    std::array<RotulosTeclas, 3> _rotulos;
    RotulosTeclas::Origen _origen;
    bool _origenEscrito = false;
    void SeguirTeclas();
    int _currentIndex = 0;
    bool _activo = false;
    float _cnt = 0.0f;
    float _tot = 0.0f;
    void MostrarPistaMando();

    int _currentTuto = TUTO_NINGUNO;
    bool _prepared = false;
    // Where the edges put the shown picture, and the screen it was fitted to (placed again when the
    // window changes shape while it shows).
    glm::vec2 _posicion{0.0f};
    glm::vec2 _colocadoEn{0.0f};
    // What the pad line was last written from: the tutorial, the pad's family, the texts' reloads.
    struct PistaMostrada {
        int tuto = -1;
        std::string family;
        std::uint64_t textos = 0;
        bool operator==(const PistaMostrada&) const = default;
    };
    PistaMostrada _pista;
    engine::TweenHandle _fade;
};
