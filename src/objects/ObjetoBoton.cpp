/*
 * Runs a stage button over a record it does not own: Init dresses the object from the record,
 * PulsaBoton and DesPulsaBoton flip its pressed flag, and OnReturn gives back the shadow and sound
 * source so that Init can run again. A press or release writes the record and the stage's status
 * first, then runs the record's actions through the kEfectos table. Actions can reach buttons by
 * name, this one included, so _isInit is checked again after they run. Delayed sprite changes hold
 * a Ref and look at the state afresh when they fire.
 */
#include "objects/ObjetoBoton.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/BotonAnimController.h"
#include "objects/EscenarioObjetos.h"
#include "objects/PoolManager.h"
#include "objects/RotacionObjeto.h"
#include "stage/CameraController.h"
#include "stage/PanelPlacement.h"

namespace {

const std::string kElementos = "Escenarios/elementos/";
const std::string kNotas = "Escenarios/elementos/btnotas/";

// Null when no engine is running, so callers check it before they schedule anything.
engine::Tweener* Tweens() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Use<engine::Tweener>() : nullptr;
}

// Int32.TryParse: the whole text or nothing.
int ParseInt(const std::string& text) {
    // from_chars stops at the first character that does not fit, hence the check on ptr: "12"
    // gives 12, while "12a", an empty text or a number too large for an int gives 0.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// Screen height of a world point as the main camera sees it (its own y axis); world y without one.
float ScreenY(EscenarioObjetos* e, const glm::vec3& world) {
    // Going through the camera's inverse transform takes out its position and roll, so heights
    // compare as they look on a turned screen.
    CameraController* controller = e ? e->Camara() : nullptr;
    engine::Camera* camera = controller ? controller->camara() : nullptr;
    return camera ? camera->transform().InverseTransformPoint(world).y : world.y;
}

// What one action does on a press (on) and, where alSoltar is set, on the release (!on): one row
// per action, so a press and its undoing cannot drift apart.
struct ContextoAccion {
    // Lives for one action only: sender refers to a local string of RunActions and must not be
    // kept. The character may be null, so each row that uses it checks first.
    EscenarioObjetos& e;
    Personaja* p;
    const std::string& sender;
};

// aplica is a plain function pointer, so a row's lambda cannot capture and must take all it needs
// from its arguments. Rows with alSoltar false run on a press only and can ignore the last one.
struct EfectoAccion {
    ActionData::ACTION_TYPE type;
    bool alSoltar;
    void (*aplica)(const ContextoAccion& c, const ActionData& a, bool on);
};

using A = ActionData::ACTION_TYPE;

// clang-format off
constexpr EfectoAccion kEfectos[] = {
    {A::TURN_ON, false, [](const ContextoAccion& c, const ActionData& a, bool) { c.e.SetObject(a.target, true); }},
    {A::TURN_OFF, false, [](const ContextoAccion& c, const ActionData& a, bool) { c.e.SetObject(a.target, false); }},
    {A::CAN_MOVE_SIDES, true, [](const ContextoAccion& c, const ActionData&, bool on) {
        // Both flags take the same value: a press allows both sides, a release withdraws both,
        // whatever they held before.
        if (c.p) c.p->can_move_left = c.p->can_move_right = on; }},
    {A::TRIGGER_PUERTA, true, [](const ContextoAccion& c, const ActionData& a, bool on) {
        c.e.SetTriggerPuerta(a.target, on, c.sender); }},
    {A::CAN_ROTATE_LEFT, true, [](const ContextoAccion& c, const ActionData&, bool on) {
        if (c.p) c.p->can_rotate_left = on; }},
    {A::CAN_ROTATE_RIGHT, true, [](const ContextoAccion& c, const ActionData&, bool on) {
        if (c.p) c.p->can_rotate_right = on; }},
    {A::CAN_ROTATE_BOTH, true, [](const ContextoAccion& c, const ActionData&, bool on) {
        if (c.p) c.p->can_rotate_left = c.p->can_rotate_right = on; }},
    // A toggle: the release flips the target once more.
    {A::CHANGE_STATE, true, [](const ContextoAccion& c, const ActionData& a, bool) { c.e.ChangeState(a.target); }},
    {A::CAN_MOVE_LEFT, true, [](const ContextoAccion& c, const ActionData&, bool on) {
        if (c.p) c.p->can_move_left = on; }},
    {A::CAN_MOVE_RIGHT, true, [](const ContextoAccion& c, const ActionData&, bool on) {
        if (c.p) c.p->can_move_right = on; }},
    {A::CHECK_TUTORIAL, true, [](const ContextoAccion& c, const ActionData& a, bool on) {
        // The release hides the tutorial even without a character. On a press the target is a
        // number written as text, and one that does not parse counts as 0.
        if (!on) c.e.HideTuto();
        else if (c.p) c.p->CheckTuto(ParseInt(a.target)); }},
    {A::TURN_SCENERY, true, [](const ContextoAccion& c, const ActionData& a, bool on) {
        c.e.SetTurnTarget(on ? a.target : std::string()); }},
    {A::TRIGGER_TRIPLE, false, [](const ContextoAccion& c, const ActionData& a, bool) {
        c.e.SetTriggerTriple(a.target, c.sender); }},
    {A::TRIGGER_MUSIC, false, [](const ContextoAccion& c, const ActionData& a, bool) {
        c.e.SetTriggerMusic(a.target, c.sender, a.data); }},
    {A::PLAY_TRIGGER_MUSIC, false, [](const ContextoAccion& c, const ActionData& a, bool) {
        c.e.PlayTriggerMusic(a.target, c.sender); }},
    {A::TRIGGER, false, [](const ContextoAccion& c, const ActionData& a, bool) { c.e.SetTrigger(a.target, c.sender, true); }},
    {A::PLAY_OFF_VOICE, false, [](const ContextoAccion& c, const ActionData& a, bool) {
        c.e.PlayVoiceOff(a.target, c.sender); }},
    {A::TURN_ARO, true, [](const ContextoAccion& c, const ActionData& a, bool on) {
        c.e.SetTurnAro(on ? a.target : std::string()); }},
    {A::PICK_FRAGMENTO_CLONES, false, [](const ContextoAccion& c, const ActionData&, bool) {
        if (c.e.EnLoop()) c.e.PickFragmentoClones(); }},
    {A::PALOBOLA_ENABLED_CLONES, false, [](const ContextoAccion& c, const ActionData&, bool) {
        if (c.e.EnLoop()) c.e.PaloBolaEnabledClones(); }},
};
// clang-format on

const EfectoAccion* BuscaEfecto(ActionData::ACTION_TYPE type) {
    // The first row of that type wins, so a type should have one row; types without a row give
    // null and RunActions passes over them.
    for (const EfectoAccion& efecto : kEfectos)
        if (efecto.type == type) return &efecto;
    return nullptr;
}

}  // namespace

ObjetoBoton::ObjetoBoton(engine::GameObject& owner) : engine::Behaviour(owner) {
    // Every name is offered to every object; each handler acts only on its own.
    OnMessage("TurnOnObject", [this](const std::string& n) { TurnOnObject(n); });
    OnMessage("TurnOffObject", [this](const std::string& n) { TurnOffObject(n); });
    OnMessage("SetObjectInactiveZ", [this](const std::string& n) { SetObjectInactiveZ(n); });
}

ObjetoBoton::~ObjetoBoton() = default;

// ---- Set-up ----

void ObjetoBoton::Init(BotonData& data, int orderParent) {
    // A button in use ignores a second Init; OnReturn has to release it first.
    if (_isInit) return;
    _data = &data;
    _ordenParent = orderParent;
    // The parsed JSON belongs to the previous record and would otherwise be served for this one.
    _extraData.reset();
    gameObject().setName(data.name);

    if (data.tipo != BotonData::TIPO::LOSETA) {
        // The source is kept even when the record's clip is not found, and stays with the button
        // until OnReturn or OnDestroy gives it back.
        if (engine::AudioSource* source = (servicios.sonido ? servicios.sonido->getAudioSource3D() : nullptr)) {
            auto* clips = (servicios.sonido ? servicios.sonido->SonidosObjetos() : nullptr);
            auto clip = clips ? clips->getAudioIfExists(data.audioClipKey) : nullptr;
            source->setClip(clip);
            source->setLoop(data.audioLoop);
            source->gameObject().setName(data.name);
            if (clip) source->Play();
            _audioSource = source;
        }
    }

    // Rotation and scale are applied in every case, the position only when a place was found;
    // otherwise the object stays where it is.
    const PanelPlacement::Result place = PanelPlacement::Place(data);
    transform().setLocalEulerAngles({0.0f, 0.0f, place.rotationZ});
    if (place.placed) transform().setLocalPosition(place.position);
    transform().setLocalScale(glm::vec3(place.scale));

    // The character turns see-through while it overlaps a trigger volume; "cambiar" sprites take none.
    auto* box = gameObject().GetComponent<engine::BoxCollider2D>();
    if (data.spriteNormal.find("cambiar") == std::string::npos) {
        if (!box) box = &gameObject().AddComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
    } else if (box) {
        // A reused object can still carry the collider of its previous record.
        gameObject().RemoveComponent(box);
    }

    engine::SpriteRenderer& renderer = Renderer();
    // Holds only until LateUpdate finds a character; from then on the order is rewritten every
    // frame.
    renderer.setSortingOrder(place.drawingOrder);

    if (data.sombraAnimada && servicios.pool.get()) {
        if (engine::GameObject* sombra = servicios.pool->BorrowSombraAnimada()) {
            // Parented first, so that the scale, position and rotation set next are relative to
            // the button and replace whatever the shadow's last use left. glm::quat takes w first,
            // so (1, 0, 0, 0) is no rotation.
            sombra->SetParent(&gameObject(), false);
            sombra->transform().setLocalScale(glm::vec3(1.0f));
            sombra->transform().setLocalPosition(glm::vec3(0.0f));
            sombra->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            sombra->SetActive(true);
            _sombraAnimadaGo = sombra;
        }
    }

    // An inactive button looks pressed even when it is not, while the status store below receives
    // pulsado alone. A record loaded as pressed is only shown so: Init runs none of its actions.
    if (data.pulsado || data.inactive)
        ShowPressedSprite();
    else
        ShowNormalSprite();
    if (servicios.escenario) servicios.escenario->SetObjectState(data.name, data.pulsado);

    // Set last, so that handlers reached during set-up still do nothing.
    _isInit = true;
}

// ---- Press and release ----

void ObjetoBoton::PulsaBoton(bool force) {
    if (!_isInit) return;
    // force passes all three checks: a LOSETA that is already down, pressed again with force, runs
    // its actions a second time.
    if (!force && (_data->inactive || _data->pulsado || !ActivoEnEscena())) return;
    const BotonData::TIPO t = _data->tipo;
    // Push buttons and switches sound and act once per press, even when forced.
    if ((t == BotonData::TIPO::PULSADOR || t == BotonData::TIPO::INTERRUPTOR) && _data->pulsado) return;

    // Set before the actions run: if one of them turns this same button on by name, TurnOnObject
    // finds it pressed and stops there instead of pressing again without end.
    _data->pulsado = true;
    if (servicios.escenario) servicios.escenario->SetObjectState(_data->name, true);
    CancelDesPulsa();
    if (t != BotonData::TIPO::LOSETA && t != BotonData::TIPO::NOTA_MUSICA && servicios.sonido)
        servicios.sonido->OnButtonPressed(this, true);

    ShowPressedSprite();
    if (_data->sombraAnimada && _sombraAnimadaGo) {
        if (auto* anim = _sombraAnimadaGo->GetComponent<BotonAnimController>()) anim->Pulsar();
    }
    // Comes last because an action may send this button back to the pool, after which nothing more
    // may be done with it here.
    RunActions(true);
}

void ObjetoBoton::DesPulsaBoton() {
    // An inactive button cannot be released and keeps its pressed look.
    if (!_isInit || _data->inactive || !_data->pulsado) return;
    _data->pulsado = false;
    const BotonData::TIPO t = _data->tipo;
    if (t != BotonData::TIPO::LOSETA && t != BotonData::TIPO::NOTA_MUSICA && servicios.sonido)
        servicios.sonido->OnButtonPressed(this, false);
    if (servicios.escenario) servicios.escenario->SetObjectState(_data->name, false);
    RunActions(false);
    // One of the actions may have returned the button; a sprite change must not be scheduled for
    // it then.
    if (!_isInit) return;

    // This type goes back to its normal sprite at once, without the delay.
    if (t == BotonData::TIPO::INTERRUPTOR_LUZ) {
        DesPulsaInvoke();
        return;
    }
    // The normal sprite waits a moment, so that a release and a quick new press never flicker.
    CancelDesPulsa();
    if (engine::Tweener* tweens = Tweens()) {
        // The button can be destroyed during the delay; the Ref then reads as empty and the call
        // does nothing.
        engine::Ref<ObjetoBoton> self(this);
        _desPulsaCall = tweens->DelayedCall(DESPULSA_DELAY, [self] {
            if (self) self->DesPulsaInvoke();
        });
    }
}

void ObjetoBoton::RunActions(bool pressed) {
    EscenarioObjetos* e = servicios.escenario;
    if (!e) {
        spdlog::warn("Boton {}: no stage to {} its actions on", _data->name, pressed ? "run" : "undo");
        return;
    }
    // Copied, so that the sender's name stays valid even if an action returns the button or
    // changes its record.
    const std::string sender = _data->name;
    // The list is read afresh after every action: an action may change what it holds.
    for (std::size_t i = 0; _isInit && _data && i < _data->actions.size(); ++i) {
        // A copy too, since a reference into the list would dangle if the action made the list
        // grow or shrink.
        const ActionData action = _data->actions[i];
        const EfectoAccion* efecto = BuscaEfecto(action.type);
        // With the actions TURN_ON and CAN_MOVE_LEFT, a press runs both, but the release runs only
        // the second, with on false, because TURN_ON has alSoltar false.
        if (!efecto || (!pressed && !efecto->alSoltar)) continue;
        efecto->aplica(ContextoAccion{*e, e->Character(), sender}, action, pressed);
    }
}

void ObjetoBoton::DesPulsaInvoke() {
    // Asked again at the moment of firing, since the button may have been returned, made inactive
    // or pressed once more during the delay. _isInit comes first because _data is null before the
    // first Init.
    if (_isInit && !_data->inactive && !_data->pulsado) ShowNormalSprite();
}

void ObjetoBoton::CancelDesPulsa() {
    _desPulsaCall.Kill();
    _desPulsaCall = {};
}

// ---- Notes ----

void ObjetoBoton::PlayNote(bool withLight) {
    if (!_isInit) return;
    // Takes another source when the one held is gone or its object is no longer active in the
    // hierarchy.
    if (!_audioSource || !_audioSource->gameObject().activeInHierarchy())
        _audioSource = (servicios.sonido ? servicios.sonido->getAudioSource3D() : nullptr);
    if (engine::AudioSource* source = _audioSource.get()) {
        source->setVolume(1.0f);
        auto* clips = (servicios.sonido ? servicios.sonido->SonidosObjetos() : nullptr);
        if (auto clip = clips ? clips->getAudioIfExists(GetNota()) : nullptr) source->PlayOneShot(clip);
    }
    if (!withLight) return;
    // The handle holds first the wait and then the end of the light, so one Kill stops the
    // sequence at either step. Without it, the older sequence would put out the light of a note
    // played again.
    _delayCall.Kill();
    engine::Tweener* tweens = Tweens();
    if (!tweens) return;
    engine::Ref<ObjetoBoton> self(this);
    _delayCall = tweens->DelayedCall(
        NOTE_LIGHT_DELAY,
        [self, tweens] {
            if (!self || !self->_isInit) return;
            self->ShowSprite(kNotas + self->GetNota() + "_on");
            // Written straight to the record: no action runs and the stage's status is not told.
            // While the note is lit, a PulsaBoton without force is turned away.
            self->_data->pulsado = true;
            self->_delayCall = tweens->DelayedCall(
                NOTE_LIGHT_TIME,
                [self] {
                    if (!self || !self->_isInit) return;
                    self->_data->pulsado = false;
                    self->ShowSprite(kNotas + self->GetNota() + "_off");
                },
                true);
        },
        true);
}

std::string ObjetoBoton::GetNota() const {
    // A wrong type is only logged and the lookup still goes on. Extra data of {"nota":"do"} gives
    // "do"; a missing key, or a value that is not a string, gives an empty text.
    if (Type() != BotonData::TIPO::NOTA_MUSICA)
        spdlog::error("Llamando a GetNota en un boton que no es de tipo NOTA_MUSICA!");
    const nlohmann::json& extra = ExtraData();
    if (!extra.is_object()) return {};
    auto it = extra.find("nota");
    return it != extra.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const nlohmann::json& ObjetoBoton::ExtraData() const {
    // Parsed on first use and kept until Init or OnReturn clears it, so later changes to the
    // record's text are not seen in between. Empty or broken text is cached as a null JSON value,
    // which also limits the warning to once per use of the button.
    if (!_extraData) {
        _extraData = std::make_unique<nlohmann::json>();
        if (_data && !_data->extraData.empty()) {
            *_extraData = nlohmann::json::parse(_data->extraData, nullptr, false);
            if (_extraData->is_discarded()) {
                spdlog::warn("Boton {}: extraData is no JSON: {}", _data->name, _data->extraData);
                *_extraData = nullptr;
            }
        }
    }
    return *_extraData;
}

// ---- Named operations ----

void ObjetoBoton::TurnOnObject(const std::string& objName) {
    // Pressed without force, so an inactive or hidden button ignores the call.
    if (_isInit && objName == _data->name && !_data->pulsado) PulsaBoton(false);
}

void ObjetoBoton::TurnOffObject(const std::string& objName) {
    if (!_isInit || _data->inactive || objName != _data->name) return;
    // The release does not undo TRIGGER actions, whose row has alSoltar false, so the loop below
    // withdraws them, even when the button was not pressed.
    if (_data->pulsado) DesPulsaBoton();
    EscenarioObjetos* e = servicios.escenario;
    if (!e) return;
    // _isInit is tested on every pass because the release above, or a trigger, may have returned
    // the button.
    for (std::size_t i = 0; _isInit && i < _data->actions.size(); ++i) {
        const ActionData action = _data->actions[i];
        if (action.type == ActionData::ACTION_TYPE::TRIGGER) e->SetTrigger(action.target, _data->name, false);
    }
}

void ObjetoBoton::SetObjectInactiveZ(const std::string& objName) {
    if (!_isInit || _data->inactive || objName != _data->name) return;
    // The pressed flag and the stage's status stay as they were and no action runs. A normal
    // sprite still pending from a release is dropped, since DesPulsaInvoke checks this flag.
    _data->inactive = true;
    ShowPressedSprite();
}

// Only shows the sprite that fits the record again; flags, status and actions are left alone.
void ObjetoBoton::Reset() {
    if (!_isInit) return;
    if (_data->pulsado || _data->inactive)
        ShowPressedSprite();
    else
        ShowNormalSprite();
}

// ---- Derived values ----

float ObjetoBoton::Z() const {
    // OnReturn leaves _data pointing at the last record, so _isInit decides here whether there is
    // a depth to give.
    return _isInit ? _data->posZ : 0.0f;
}
bool ObjetoBoton::Pulsado() const {
    return _data && _data->pulsado;
}
bool ObjetoBoton::Inactive() const {
    return _data && _data->inactive;
}
BotonData::TIPO ObjetoBoton::Type() const {
    return _data ? _data->tipo : BotonData::TIPO::PULSADOR;
}
bool ObjetoBoton::ActivoEnEscena() const {
    return gameObject().activeInHierarchy();
}

int ObjetoBoton::Rotacion() const {
    // Works from the parent's transform and the record's base edge, cut to whole degrees, and not
    // from the button's own rotation, which Init took from its placement.
    const int edge = _data ? static_cast<int>(_data->baseRotationZ) : 0;
    return RotacionObjeto::DeObjeto(transform().parent(), edge);
}

float ObjetoBoton::GlobalZ() const {
    const float base = 2.0f * float(_ordenParent - 1) - 2.46f;
    // The depth inside the panel is measured from posZ 1 and scaled by band. For order 3 the base
    // is 2 * 2 - 2.46 = 1.54: posZ 1.5 gives b = 0.5 and 1.54 + 0.45 = 1.99, while posZ 0 gives b
    // = -1 and 1.54 - 0.65 = 0.89. The result jumps where the band changes, as from 0.63 to 0.7
    // just above b = 0.7. Without Init, posZ counts as 0.
    const float b = _isInit ? _data->posZ - 1.0f : -1.0f;
    float f = 0.0f;
    if (b < 0.0f)
        f = 0.65f * b;
    else if (b == 0.0f)
        f = 0.0f;
    else if (b <= 0.7f)
        f = 0.9f * b;
    else if (b <= 7.0f)
        f = b;
    else
        f = 1.1f * b;
    return base + f;
}

Bounds ObjetoBoton::GetBounds() const {
    const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    const float hitOffsetY = _data ? _data->hitOffsetY : 0.0f;
    const float heightMultiplier = _data ? _data->heightMultiplier : 1.0f;
    // With nothing drawn, the box shrinks to a point at the object's position, still shifted by
    // hitOffsetY.
    if (!renderer || !renderer->sprite()) {
        const glm::vec3 p = transform().position();
        return Bounds{{p.x, p.y + hitOffsetY, 0.1f}, {0.0f, 0.0f, 0.0f}};
    }
    // The drawn sprite's box in world space: its four corners through the object's matrix.
    const engine::Sprite& sprite = *renderer->sprite();
    const glm::vec2 size = sprite.worldSize();
    // The pivot is a fraction of the size: a 2 by 1 sprite with its pivot at (0.5, 0.5) runs from
    // (-1, -0.5) to (1, 0.5).
    const glm::vec2 lo = -sprite.pivot * size;
    const glm::vec2 hi = lo + size;
    const glm::mat4 m = transform().localToWorldMatrix();
    // Starts inside out, so that the first corner sets both limits.
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (const glm::vec2 c : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(c, 0.0f, 1.0f));
        mn = glm::min(mn, glm::vec2(w));
        mx = glm::max(mx, glm::vec2(w));
    }
    const glm::vec2 centre = (mn + mx) * 0.5f;
    const glm::vec2 extent = mx - mn;
    // The multiplier stretches the height on world axes, after rotation, and about the centre: a 2
    // by 1 sprite turned a quarter is 1 wide and 2 high, and a multiplier of 1.5 makes it 3 high.
    // hitOffsetY then moves the box without resizing it.
    return Bounds{{centre.x, centre.y + hitOffsetY, 0.1f}, {extent.x, extent.y * heightMultiplier, 0.0f}};
}

// ---- Frame ----

void ObjetoBoton::Update() {
    if (!_isInit || _data->inactive || !_audioSource) return;
    if (servicios.escenario && servicios.escenario->Paused()) return;
    // The sound is placed by the record's posX and the panel depth from GlobalZ, not by the
    // object's transform.
    if (servicios.sonido) servicios.sonido->Update3DSound(_audioSource.get(), _data->posX, GlobalZ());
}

void ObjetoBoton::LateUpdate() {
    if (!_isInit) return;
    EscenarioObjetos* e = servicios.escenario;
    Personaja* p = e ? e->Character() : nullptr;
    if (!p) return;
    // The feet box is in the character's parent space.
    glm::vec3 feet = p->GetFeetBounds().center;
    if (const engine::Transform* parent = p->transform().parent()) feet = parent->TransformPoint(feet);
    const BotonData::TIPO t = _data->tipo;
    // What lies on the floor she walks on is under her feet whatever its height on screen; only
    // what stands on a wall or the ceiling, lower on screen than her feet, is drawn over her.
    const bool enSuelo = Rotacion() == e->Rotacion();
    // For an unpressed button on a wall, with the feet at screen height 1.0, a centre at 0.4 is
    // drawn over her and one at 1.6 is not. A pressed button, a LOSETA or a NOTA_MUSICA never is.
    const bool over = !enSuelo && ScreenY(e, feet) > ScreenY(e, GetBounds().center) && !_data->pulsado &&
                      t != BotonData::TIPO::LOSETA && t != BotonData::TIPO::NOTA_MUSICA;
    Renderer().setSortingOrder(over ? ORDER_OVER_CHARACTER : 0);
}

// ---- Teardown ----

void ObjetoBoton::OnReturn() {
    if (!_isInit) return;
    // Cleared first, so that anything that calls back during the teardown finds the button out of
    // use.
    _isInit = false;
    scene().routines().StopAll(this);
    CancelDesPulsa();
    if (engine::GameObject* sombra = _sombraAnimadaGo.get()) {
        // Hidden before it goes back to the pool; when the pool is already gone the shadow is
        // destroyed instead, as nothing else would take it.
        sombra->SetActive(false);
        if (servicios.pool.get())
            servicios.pool->ReturnSombraAnimada(*sombra);
        else
            scene().Destroy(sombra);
    }
    _sombraAnimadaGo = nullptr;
    _delayCall.Kill();
    _delayCall = {};
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto* tweens = e->Find<engine::Tweener>()) {
            // Tweens can be tied to this component or to its object, and both kinds must end
            // before the object is used again.
            tweens->Kill(*this);
            tweens->Kill(gameObject());
        }
    }
    SoundManager::returnAudioSource(_audioSource.get());
    // Emptied once handed over, so that OnDestroy, which also returns the source, cannot give the
    // same one back twice.
    _audioSource = nullptr;
    _extraData.reset();
}

void ObjetoBoton::OnDestroy() {
    // A button destroyed in use (its panel gone without the pool) still gives its source back.
    CancelDesPulsa();
    _delayCall.Kill();
    SoundManager::returnAudioSource(_audioSource.get());
    _audioSource = nullptr;
    _isInit = false;
}

// ---- Sprites ----

engine::SpriteRenderer& ObjetoBoton::Renderer() {
    // Adds the renderer when it is missing, so callers can rely on the reference.
    auto* r = gameObject().GetComponent<engine::SpriteRenderer>();
    return r ? *r : gameObject().AddComponent<engine::SpriteRenderer>();
}

void ObjetoBoton::ShowSprite(const std::string& path) {
    // Stays null for an empty path or without an engine, and setting it then clears the picture;
    // GetBounds shrinks to a point with it.
    std::shared_ptr<engine::Sprite> sprite;
    engine::Engine* e = engine::Engine::Current();
    if (e && !path.empty()) sprite = e->Use<engine::Resources>().Load<engine::Sprite>(path);
    Renderer().setSprite(std::move(sprite));
}

std::string ObjetoBoton::NormalSpritePath() const {
    if (!_data) return {};
    // Notes build their path from the extra data and ignore the record's sprite names: the note
    // "do" gives "Escenarios/elementos/btnotas/do_off".
    if (_data->tipo == BotonData::TIPO::NOTA_MUSICA) return kNotas + GetNota() + "_off";
    return _data->spriteNormal.empty() ? std::string() : kElementos + _data->spriteNormal;
}

std::string ObjetoBoton::PressedSpritePath() const {
    if (!_data) return {};
    if (_data->tipo == BotonData::TIPO::NOTA_MUSICA) return kNotas + GetNota() + "_on";
    // An empty name must stay an empty path, which ShowSprite takes as no picture; with the folder
    // in front it would be loaded as a sprite.
    return _data->spritePulsado.empty() ? std::string() : kElementos + _data->spritePulsado;
}

void ObjetoBoton::ShowNormalSprite() {
    ShowSprite(NormalSpritePath());
}
void ObjetoBoton::ShowPressedSprite() {
    ShowSprite(PressedSpritePath());
}
