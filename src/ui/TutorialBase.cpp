/*
 * Runs the tutorial card from request to removal: ShowTuto picks a sequence and its place on the
 * screen, a fade brings the card in, Update flips the frames and counts the time, and HideTuto
 * fades it out. _activo is true only from the end of the fade-in until hiding starts, so during
 * the fades the frames stand still and CurrentTutorial reports none. ShowFrame is where sequence,
 * frame index and input device come together into one sprite and its key labels, so it has to run
 * after a change to one of them. Prepare builds the sprites and labels once, before the first use.
 */
#include "ui/TutorialBase.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/RectTransformUtils.h"
#include "toolkit/Textos.h"
#include "ui/AtlasUI.h"

using Quillfen::Transforms::RectTransformUtils;

TutorialBase* TutorialBase::instance = nullptr;

namespace {
// The frame counters add up 1/60 s steps in single precision; without a little slack a 0.5 s frame
// would now and then last one frame more.
constexpr float kSlack = 1e-4f;

// Where the asset build paints the blank keys on the 512 x 320 tutorial cards (unpressed), and the
// pad's south button on the jump's: centre and size in the card's pixels.
using Hueco = RotulosTeclas::Hueco;
// The actions listed here have to match those TeclaPulsada gives for the same sequence, or no
// label would sink with the painted key.
constexpr Hueco kAndar[] = {{MapaTeclas::ADELANTE, {145, 98}, {110, 84}}, {MapaTeclas::ATRAS, {145, 202}, {110, 84}}};
constexpr Hueco kSalto[] = {{MapaTeclas::SALTO, {190, 238}, {260, 76}}};
constexpr Hueco kLados[] = {{MapaTeclas::IZQUIERDA, {90, 162}, {100, 84}}, {MapaTeclas::DERECHA, {206, 162}, {100, 84}}};
constexpr glm::vec2 kSurSalto{222, 200};
constexpr glm::vec2 kCarta{512, 320};
constexpr float kLetra = 36.0f;
}  // namespace

TutorialBase::TutorialBase(engine::GameObject& owner) : engine::Behaviour(owner) {}

// The check leaves instance alone when a later component has already taken it over in Awake.
TutorialBase::~TutorialBase() {
    if (instance == this) instance = nullptr;
}

void TutorialBase::Awake() {
    instance = this;
}

void TutorialBase::OnDestroy() {
    StopTweens();
    if (instance == this) instance = nullptr;
}

void TutorialBase::Start() {
    Prepare();
}

engine::Tweener& TutorialBase::Tweens() const {
    return scene().engine().Use<engine::Tweener>();
}

// Null without a picture or without a CanvasGroup on it; the callers then show and hide without a
// fade.
engine::CanvasGroup* TutorialBase::Group() const {
    return imgTuto ? imgTuto->gameObject().GetComponent<engine::CanvasGroup>() : nullptr;
}

engine::RectTransform* TutorialBase::Rect() const {
    return imgTuto ? imgTuto->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

// Each entry lasts one FRAME_TIME, so the repeats set the rhythm: sequence 1 rests for 2 * 0.5 = 1
// s and presses for 6 * 0.5 = 3 s, while sequence 3 has 16 entries and loops every 8 s. Sprites,
// pad sprites and pressed keys are all looked up by an index into this list.
std::vector<std::string> TutorialBase::FrameNames(int sequence) {
    auto repeat = [](std::vector<std::string>& out, const char* name, int times) {
        for (int i = 0; i < times; ++i) out.emplace_back(name);
    };
    std::vector<std::string> names;
    switch (sequence) {
        case 1:
            repeat(names, "tuto1-1", 2);
            repeat(names, "tuto1-2", 6);
            break;
        case 2:
            repeat(names, "tuto2-1", 2);
            repeat(names, "tuto2-2", 4);
            break;
        case 3:
            repeat(names, "tuto3-1", 2);
            repeat(names, "tuto3-2", 6);
            repeat(names, "tuto3-1", 2);
            repeat(names, "tuto3-3", 6);
            break;
        case 4:
            repeat(names, "tuto4-1", 2);
            repeat(names, "tuto4-2", 4);
            break;
        default:
            break;
    }
    return names;
}

// ATRAS is not among the results, so the label of that cap stays at rest throughout the walking
// sequence.
std::optional<MapaTeclas::Accion> TutorialBase::TeclaPulsada(const std::string& frame) {
    if (frame == "tuto1-2") return MapaTeclas::ADELANTE;
    if (frame == "tuto2-2") return MapaTeclas::SALTO;
    if (frame == "tuto3-2") return MapaTeclas::IZQUIERDA;
    if (frame == "tuto3-3") return MapaTeclas::DERECHA;
    return std::nullopt;
}

void TutorialBase::BuildSequences() {
    if (!atlasUI) spdlog::error("[TutorialBase] No UI atlas: the tutorials show no picture");
    std::vector<std::shared_ptr<engine::Sprite>>* sequences[] = {&_tuto1, &_tuto2, &_tuto3, &_tuto4};
    for (int s = 0; s < 4; ++s) {
        sequences[s]->clear();
        if (s < 3) _mando[std::size_t(s)].clear();
        for (const std::string& name : FrameNames(s + 1)) {
            // A missing sprite is stored as null rather than left out, which keeps the indices in
            // step with FrameNames.
            sequences[s]->push_back(atlasUI ? atlasUI->GetSprite("m_" + name) : nullptr);
            if (s < 3) _mando[std::size_t(s)].push_back(atlasUI ? atlasUI->GetSprite("m_" + name + "_mando") : nullptr);
        }
        if (s < 3) {
            const auto& frames = _mando[std::size_t(s)];
            // One missing pad frame rules out the whole sequence, so that an animation does not
            // switch between pad and keyboard pictures. Without an atlas every entry is null and
            // the result is false.
            _mandoEntero[std::size_t(s)] = std::all_of(frames.begin(), frames.end(), [](const auto& f) { return f != nullptr; });
        }
    }
    if (!imgTuto) return;
    const std::span<const Hueco> huecos[] = {kAndar, kSalto, kLados};
    for (int s = 0; s < 3; ++s)
        _rotulos[std::size_t(s)] =
            RotulosTeclas(*imgTuto, kCarta, huecos[s], s == 1 ? std::optional(kSurSalto) : std::nullopt, kLetra);
    // The labels have no key names until this first write, which goes through because
    // _origenEscrito is still false.
    SeguirTeclas();
}

const RotulosTeclas* TutorialBase::CurrentRotulos() const {
    return _secuencia >= 1 && _secuencia <= 3 ? &_rotulos[std::size_t(_secuencia - 1)] : nullptr;
}

void TutorialBase::SeguirTeclas() {
    const RotulosTeclas::Origen now = RotulosTeclas::Ahora(scene().engine().Use<engine::Input>(), ajustes);
    // Called every frame, so it stops here unless the pad, the bindings or the texts changed. The
    // flag forces the first write whatever the default _origen compares equal to.
    if (_origenEscrito && now == _origen) return;
    _origenEscrito = true;
    _origen = now;
    for (std::size_t s = 0; s < _rotulos.size(); ++s) _rotulos[s].Escribir(_origen, _mandoEntero[s]);
    // A change of device can also change the sprite, and ShowFrame reads _origen, which is why it
    // runs after the assignment.
    ShowFrame();
}

void TutorialBase::Prepare() {
    // ShowTuto may come before Start; without this guard Start would then hide the card already on
    // screen.
    if (_prepared) return;
    _prepared = true;
    if (!imgTuto) spdlog::error("[TutorialBase] No tutorial picture: tutorials are not shown");
    if (engine::RectTransform* rect = Rect())
        RectTransformUtils::SetRectTransformAnchoredPosition(*rect, std::nullopt, REST_Y);
    if (engine::CanvasGroup* group = Group()) group->setAlpha(0.0f);
    if (imgTuto) imgTuto->gameObject().SetActive(false);
    BuildSequences();
}

const std::vector<std::shared_ptr<engine::Sprite>>& TutorialBase::CurrentSprites() const {
    // A lasting empty list, so that a reference can be returned before a sequence is chosen.
    static const std::vector<std::shared_ptr<engine::Sprite>> none;
    return _currentSprites ? *_currentSprites : none;
}

// Ends the fade under way and other tweens on the picture's rectangle, so that an old one does not
// work against the next.
void TutorialBase::StopTweens() {
    _fade.Kill();
    _fade = {};
    if (engine::RectTransform* rect = Rect()) Tweens().Kill(*rect);
}

void TutorialBase::ShowTuto(int num) {
    Prepare();
    if (!imgTuto) return;
    // Only a card that has finished fading in is faded out first, which delays the new one by 0.4
    // s. One still in a fade is replaced directly: Mostrar stops that fade and starts again from
    // alpha 0.
    if (_activo) {
        HideTuto(
            [self = engine::Ref<TutorialBase>(this), num] {
                if (self) self->Mostrar(num);
            },
            false);
        return;
    }
    Mostrar(num);
}

void TutorialBase::Mostrar(int num) {
    engine::RectTransform* rect = Rect();
    if (!imgTuto || !rect) return;
    _currentTuto = num;

    using P = RectTransformUtils::POSITION;
    const engine::RectTransform& picture = *rect;
    const glm::vec2 size = RectTransformUtils::RectSize(picture);
    auto out = [&](P side) { return RectTransformUtils::GetRectTransformOutPositionFloat(side, picture, uiRoot); };
    // Kept only for an unknown number; the known ones replace it. Their places start from the
    // position out() gives for a side and move inwards by the picture's unscaled size plus a gap
    // of 120 or 80, and Colocar then corrects for scale and screen.
    glm::vec2 position(0.0f, 375.0f);
    switch (num) {
        case TUTO_AVANZAR_RETROCEDER:
            _currentSprites = &_tuto1;
            _secuencia = 1;
            position = {out(P::LEFT) + size.x + 120.0f, 0.0f};
            break;
        case TUTO_SALTO:
            _currentSprites = &_tuto2;
            _secuencia = 2;
            position = {out(P::RIGHT) - size.x - 120.0f, 0.0f};
            break;
        // Both numbers share pictures and place, but _currentTuto keeps them apart for
        // CurrentTutorial.
        case TUTO_LADOS:
        case TUTO_GIRO:
            _currentSprites = &_tuto3;
            _secuencia = 3;
            position = {out(P::LEFT) + size.x + 120.0f, out(P::TOP) - size.y - 80.0f};
            break;
        case TUTO_RATON:
            _currentSprites = &_tuto4;
            _secuencia = 4;
            position = {0.0f, out(P::TOP) - size.y - 80.0f};
            break;
        default:
            // An unknown number keeps the previous pictures.
            spdlog::warn("[TutorialBase] No tutorial {}: showing the previous pictures", num);
            break;
    }
    // Stored before it is fitted, so that a later change of window starts again from the intended
    // place and not from one already moved in.
    _posicion = position;
    Colocar();

    engine::CanvasGroup* group = Group();
    // Made transparent before the object is activated, or the card could appear at its old opacity
    // before the fade begins.
    if (group) group->setAlpha(0.0f);
    imgTuto->gameObject().SetActive(true);
    _activo = false;
    _cnt = _tot = 0.0f;
    _currentIndex = 0;
    ShowFrame();
    // Has to come before the new fade, because it kills and clears whatever _fade holds.
    StopTweens();
    if (!group) {
        _activo = true;
        return;
    }
    _fade = Tweens().Fade(*group, 1.0f, FADE_TIME);
    _fade.OnComplete([self = engine::Ref<TutorialBase>(this)] {
        if (self) self->_activo = true;
    });
}

glm::vec2 TutorialBase::VisibleSize() const {
    // The screen as the tutorial's canvas sees it, in its reference pixels: wider or narrower than
    // 1920x1080 by the window's shape.
    const engine::GameObject* o = imgTuto ? imgTuto->gameObject().parent() : nullptr;
    const auto* canvasRect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    // The rectangle's z and w are its width and height on screen; dividing by the scale gives
    // canvas units, so 1280 x 720 at a scale of 2/3 is 1920 x 1080. The checks keep a canvas
    // without a layout from dividing by zero.
    if (canvasRect && canvasRect->screenScale() > 0.0f && canvasRect->screenRect().z > 0.0f)
        return glm::vec2(canvasRect->screenRect().z, canvasRect->screenRect().w) / canvasRect->screenScale();
    return {1920.0f, 1080.0f};
}

glm::vec2 TutorialBase::ZonaSegura() const {
    const glm::vec2 visible = VisibleSize();
    // The margin comes off both sides: at 1920 x 1080 it is 0.04 * 1080 = 43.2, which leaves
    // 1833.6 x 993.6. The lower bound of zero keeps the size from going negative.
    return glm::max(visible - 2.0f * SAFE_MARGIN * std::min(visible.x, visible.y), glm::vec2(0.0f));
}

glm::vec2 TutorialBase::DentroDeZonaSegura(glm::vec2 position, glm::vec2 drawnSize) const {
    // The placement against the screen's edges can leave part of the (scaled) picture off screen on
    // a narrow or a short window; it moves in until the whole picture lies inside the safe area.
    const glm::vec2 room = glm::max(ZonaSegura() * 0.5f - drawnSize * 0.5f, glm::vec2(0.0f));
    // Positions are offsets of the picture's centre from the screen's. With 1833.6 x 993.6 of room
    // and a picture drawn at 768 x 480, x may reach 916.8 - 384 = 532.8 either way, so -700
    // becomes -532.8. A picture larger than the area gets a range of zero and is centred.
    return glm::clamp(position, -room, room);
}

void TutorialBase::Colocar() {
    engine::RectTransform* rect = Rect();
    if (!imgTuto || !rect) return;
    // Update compares this with the current size to know when to place the card again.
    _colocadoEn = VisibleSize();
    const glm::vec2 size = RectTransformUtils::RectSize(*rect);
    const glm::vec2 safe = ZonaSegura();
    // A screen too small for the picture at its scale draws it smaller rather than past an edge.
    float scale = SCALE;
    // A safe width of 600 holds a 512 wide picture at 600 / 512 = 1.17 instead of 1.5, if the
    // height allows that much. A size of zero keeps SCALE and avoids the division.
    if (size.x > 0.0f && size.y > 0.0f) scale = std::min({SCALE, safe.x / size.x, safe.y / size.y});
    imgTuto->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
    rect->setAnchoredPosition(DentroDeZonaSegura(_posicion, size * scale));
}

void TutorialBase::ShowFrame() {
    if (!imgTuto) return;
    const auto& sprites = CurrentSprites();
    const std::size_t i = std::size_t(_currentIndex);
    std::shared_ptr<engine::Sprite> sprite = i < sprites.size() ? sprites[i] : nullptr;
    // While a pad is in use its own pictures, where the asset build has them all.
    if (!_origen.family.empty() && _secuencia >= 1 && _secuencia <= 3 && _mandoEntero[std::size_t(_secuencia - 1)]) {
        // Built from the same names as the keyboard's frames, so the same index shows the same
        // moment.
        const auto& frames = _mando[std::size_t(_secuencia - 1)];
        if (i < frames.size()) sprite = frames[i];
    }
    imgTuto->setSprite(sprite);
    // A missing frame draws nothing rather than a blank box.
    imgTuto->setEnabled(sprite != nullptr);
    // Only the running picture's keys carry names, and they sink with a pressed key.
    const std::vector<std::string> names = FrameNames(_secuencia);
    // Goes through all three sets so that the labels of the previous sequence disappear; for
    // sequence 4 none stay visible.
    for (int s = 1; s <= 3; ++s) {
        RotulosTeclas& r = _rotulos[std::size_t(s - 1)];
        r.Mostrar(s == _secuencia && sprite != nullptr);
        if (s == _secuencia) r.Pulsada(i < names.size() ? TeclaPulsada(names[i]) : std::nullopt);
    }
}

void TutorialBase::HideTuto(std::function<void()> onComplete, bool inmediate) {
    Prepare();
    if (!imgTuto) return;
    // Cleared before the fade, so CurrentTutorial reports none from the moment hiding starts.
    _activo = false;
    StopTweens();
    engine::CanvasGroup* group = Group();
    if (inmediate || !group) {
        if (group) group->setAlpha(0.0f);
        imgTuto->gameObject().SetActive(false);
        if (onComplete) onComplete();
        return;
    }
    _fade = Tweens().Fade(*group, 0.0f, FADE_TIME);
    _fade.OnComplete([self = engine::Ref<TutorialBase>(this), onComplete = std::move(onComplete)] {
        if (!self) return;
        // The object is switched off before the callback runs, because the callback may be
        // ShowTuto's, which calls Mostrar and switches it on again; the other way round the new
        // card would be hidden.
        if (self->imgTuto) self->imgTuto->gameObject().SetActive(false);
        if (onComplete) onComplete();
    });
}

void TutorialBase::Reset() {
    Prepare();
    _activo = false;
    // A fade left running would go on changing the alpha set below.
    StopTweens();
    if (engine::CanvasGroup* group = Group()) group->setAlpha(0.0f);
    if (engine::RectTransform* rect = Rect())
        RectTransformUtils::SetRectTransformAnchoredPosition(*rect, std::nullopt, REST_Y);
    if (imgTuto) imgTuto->gameObject().SetActive(false);
}

std::string TutorialBase::ClaveMando(int num, std::string_view family) {
    const bool nintendo = family == "nintendo";
    switch (num) {
        case TUTO_AVANZAR_RETROCEDER:
            return nintendo ? "txtMandoCrucetaNintendo" : "txtMandoCruceta";
        case TUTO_LADOS:
        case TUTO_GIRO:
            return nintendo ? "txtMandoCrucetaNintendoLados" : "txtMandoCrucetaLados";
        case TUTO_SALTO:
            // The south button: only PlayStation's has a name rather than a letter.
            return family == "playstation" ? "txtMandoCruz" : "";
        default:
            return {};
    }
}

std::string TutorialBase::BotonesMando(int num, std::string_view family) {
    const std::string clave = ClaveMando(num, family);
    // A key without a text is shown as the key itself.
    if (!clave.empty()) return Quillfen::Textos::Textos::getText(clave).value_or(clave);
    // An empty key means a printed letter only for the jump; for other numbers there is no pad
    // control to name.
    if (num != TUTO_SALTO) return {};
    return family == "nintendo" ? "B" : "A";
}

std::string TutorialBase::PistaMando(int num, std::string_view family) {
    if (family.empty()) return {};
    const std::string botones = BotonesMando(num, family);
    if (botones.empty()) return {};
    // Side steps and turns share the last text. The pointer's tutorial does not get this far,
    // since it has no button names.
    const char* accion = num == TUTO_SALTO ? "txtControlSaltar"
                         : num == TUTO_AVANZAR_RETROCEDER ? "txtControlCorrer"
                                                          : "txtControlEspecial";
    return Quillfen::Textos::Textos::getText(accion).value_or(accion) + ": " + botones;
}

void TutorialBase::MostrarPistaMando() {
    if (!txtMando) return;
    const bool shown = imgTuto && imgTuto->gameObject().activeSelf();
    // A hidden card counts as no tutorial, which empties the line and hides it. The count of text
    // reloads is included so that new texts rewrite the line even when card and pad stay the same.
    const PistaMostrada now{shown ? _currentTuto : TUTO_NINGUNO,
                            scene().engine().Use<engine::Input>().padInUse(),
                            Quillfen::Textos::Textos::labelUpdates()};
    if (now == _pista) return;
    _pista = now;
    const std::string text = PistaMando(now.tuto, now.family);
    txtMando->setText(text);
    txtMando->gameObject().SetActive(!text.empty());
}

void TutorialBase::Update() {
    MostrarPistaMando();
    SeguirTeclas();
    // Placed before the _activo test, as are the two calls above, so that a window resized during
    // a fade still gets the card fitted.
    if (imgTuto && imgTuto->gameObject().activeSelf() && VisibleSize() != _colocadoEn) Colocar();
    if (!_activo) return;
    const float dt = scene().engine().time().deltaTime;
    _cnt += dt;
    _tot += dt;
    // The walking card is exempt and stays until something else hides or replaces it.
    if (_tot >= MAX_TIME - kSlack && _currentTuto != TUTO_AVANZAR_RETROCEDER) {
        HideTuto(nullptr, false);
        return;
    }
    if (_cnt >= FRAME_TIME - kSlack) {
        // The excess over FRAME_TIME is dropped, so a long frame advances the picture by one step
        // at most.
        _cnt = 0.0f;
        const int count = int(CurrentSprites().size());
        // Wraps round at the end: with 8 frames, index 7 is followed by 0. An empty sequence stays
        // at 0 and avoids a modulo by zero.
        _currentIndex = count > 0 ? (_currentIndex + 1) % count : 0;
        ShowFrame();
    }
}
