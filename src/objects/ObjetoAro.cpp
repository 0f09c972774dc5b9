/*
 * Keeps a ring's transform, its record and the stage's triggers in step. Init puts the record's
 * angle on the transform; SaveRotation later reads the transform back, stores the quarter turn in
 * the record and reports it. Around a turn, CheckTriggersBeforeRotation has to run first, while
 * the old report can still be withdrawn, and SaveRotation after the ring has settled. Floating
 * tweens touch only the position, so they never alter the orientation. Rings with isNormal false
 * report at the end of the frame in which they were built and withdraw their reports on
 * destruction.
 */
#include "objects/ObjetoAro.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "app/RotationQuarter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/EscenarioAros.h"
#include "objects/EscenarioObjetos.h"
#include "stage/BotonData.h"
#include "stage/TriggerData.h"
#include "toolkit/tweens/Juggler.h"

namespace {

using ROT_POS = BotonData::ROT_POS;
using Quillfen::Tweens::Ease;
using Quillfen::Tweens::Juggler;

// Gives IdName something lasting to refer to before Init has set a record.
const std::string kSinNombre;
// The four orientations a non-normal ring reports, in the order they are withdrawn.
const char* const kOrientaciones[] = {"NORMAL", "IZQUIERDA", "DERECHA", "BOCABAJO"};

// A cast across to a second interface of the same stage object; a null stage, or one without that
// interface, gives null.
EscenarioAros* Aros(EscenarioObjetos* escenario) {
    return dynamic_cast<EscenarioAros*>(escenario);
}

bool EsTrigger(const ActionData& action) {
    return action.type == ActionData::ACTION_TYPE::TRIGGER;
}

}  // namespace

ObjetoAro::ObjetoAro(engine::GameObject& owner) : engine::Behaviour(owner) {
    OnMessage("TurnOffObject", [this](const std::string& n) { TurnOffObject(n); });
}

ObjetoAro::~ObjetoAro() = default;

// Every order is below the 0 that buttons normally draw at. A ring named aros_cara/aro_cara4 gets
// -4 and so lies behind aro_cara2 at -2; any name not listed gets -1.
int ObjetoAro::OrdenDibujo(const std::string& name) {
    if (name == "aros_cara/aro_cara2") return -2;
    if (name == "aros_cara/aro_cara3") return -3;
    if (name == "aros_cara/aro_cara4") return -4;
    return -1;
}

void ObjetoAro::Init(AroData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
    // Repaired in the record before the angle reaches the transform, since a NaN or an infinity
    // would spoil the whole rotation.
    if (!std::isfinite(data.rot)) {
        spdlog::warn("Aro {}: its saved rotation is not a number; it starts upside down", data.name);
        data.rot = 180.0f;
    }

    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<engine::SpriteRenderer>();
    if (engine::Engine* e = engine::Engine::Current())
        renderer->setSprite(e->Use<engine::Resources>().Load<engine::Sprite>(CARPETA_SPRITES + data.name));
    renderer->setSortingOrder(OrdenDibujo(data.name));
    transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    transform().setLocalScale(glm::vec3(1.0f));
    transform().setLocalEulerAngles({0.0f, 0.0f, data.rot});

    if (EscenarioObjetos* e = servicios.escenario) {
        const auto& states = e->ObjectsStatus();
        // Only a stored false switches the ring off. A missing name, or a stored true, leaves the
        // record's own inactive flag as it is, and the floating below depends on the result.
        if (auto it = states.find(data.name); it != states.end() && !it->second) data.inactive = true;
    }
    if (!data.inactive) PlayAnimacion();

    if (!data.isNormal) {
        // Once the whole stage is built, so that the controller has chosen the wanted trigger.
        scene().routines().Stop(_informeInicial);
        bool esperado = false;
        // The routine can resume after the ring is gone, so it holds a Ref and checks it instead
        // of relying on a bare pointer.
        engine::Ref<ObjetoAro> self(this);
        _informeInicial = scene().routines().Start(this, [self, esperado]() mutable {
            // The first step only waits for the end of the frame. The second withdraws all four
            // orientations before reporting the present one, because SaveRotation switches a
            // report on but never switches the others off.
            if (!esperado) {
                esperado = true;
                return engine::RoutineStep::EndOfFrame;
            }
            if (ObjetoAro* aro = self.get()) {
                aro->ResetTriggers();
                aro->SaveRotation();
            }
            return engine::RoutineStep::Done;
        });
    }
}

// ---- Orientation ----

int ObjetoAro::RotPosForAngle(float degrees) {
    // Converting a non-finite float to int is undefined, so it is answered before the rounding.
    if (!std::isfinite(degrees)) return static_cast<int>(ROT_POS::NINGUNA);
    // A turn that ends a hair short of upright rounds to 360, which is upright too.
    return RotationQuarter::RotPosDeAngulo(static_cast<int>(RotationQuarter::Nearest(degrees)));
}

int ObjetoAro::Rotacion() const {
    // For a turn about the view axis, a quaternion z of exactly 0 means upright, so the Euler
    // conversion can be skipped.
    if (transform().localRotation().z == 0.0f) return static_cast<int>(ROT_POS::NORMAL);
    return RotPosForAngle(transform().localEulerAngles().z);
}

// The four quarter names must stay spelled as in kOrientaciones: SaveRotation reports with these
// and ResetTriggers withdraws with those, so a change in one place alone would leave reports
// standing.
std::string ObjetoAro::RotPosText(int rotPos) {
    switch (static_cast<ROT_POS>(rotPos)) {
        case ROT_POS::NORMAL:
            return "NORMAL";
        case ROT_POS::DERECHA:
            return "DERECHA";
        case ROT_POS::IZQUIERDA:
            return "IZQUIERDA";
        case ROT_POS::BOCABAJO:
            return "BOCABAJO";
        default:
            return "NINGUNA";
    }
}

// ---- Reports ----

void ObjetoAro::SaveRotation() {
    if (!_data) return;
    // Read from the transform, not from the record, and snapped to a quarter: a ring left at 88
    // degrees reads IZQUIERDA and is stored as exactly 90.
    const int rotacion = Rotacion();
    // rot counts counterclockwise, as the transform does; ROT_POS counts the other way.
    if (rotacion == static_cast<int>(ROT_POS::IZQUIERDA))
        _data->rot = 90.0f;
    else if (rotacion == static_cast<int>(ROT_POS::DERECHA))
        _data->rot = 270.0f;
    else
        _data->rot = static_cast<float>(rotacion);

    EscenarioObjetos* e = servicios.escenario;
    if (!e) return;
    // A normal ring reports under its bare name and sends false as well as true, so any reading
    // other than 0 clears its trigger.
    if (_data->isNormal) {
        for (const ActionData& action : _data->actions)
            if (EsTrigger(action)) e->SetTrigger(action.target, _data->name, rotacion == 0);
        return;
    }
    EscenarioAros* aros = Aros(servicios.escenario);
    const std::string sender = _data->name + RotPosText(rotacion);
    for (const ActionData& action : _data->actions) {
        if (!EsTrigger(action)) continue;
        TriggerData* trigger = aros ? aros->GetTriggerData(action.target) : nullptr;
        // Unknown or inactive triggers get no report. For an active one, the ring
        // aros_cara/aro_cara2 at IZQUIERDA reports as "aros_cara/aro_cara2IZQUIERDA".
        if (trigger && trigger->active) e->SetTrigger(action.target, sender, true);
    }
}

void ObjetoAro::CheckTriggersBeforeRotation() {
    if (!_data || _data->inactive) return;
    if (!_data->isNormal) {
        ResetTriggers();
        return;
    }
    if (EscenarioObjetos* e = servicios.escenario)
        for (const ActionData& action : _data->actions)
            if (EsTrigger(action)) e->SetTrigger(action.target, _data->name, false);
}

// Withdraws all four because the last reported orientation is not remembered, and ignores the
// trigger's active flag, which may have changed since the report was made.
void ObjetoAro::ResetTriggers() {
    if (!_data || _data->isNormal) return;
    EscenarioObjetos* e = servicios.escenario;
    if (!e) return;
    for (const ActionData& action : _data->actions)
        if (EsTrigger(action))
            for (const char* orientacion : kOrientaciones)
                e->SetTrigger(action.target, _data->name + orientacion, false);
}

// ---- Floating ----

void ObjetoAro::PlayAnimacion() {
    if (!_data || !_data->isNormal || _isAnimating) return;
    StopAnimacion();
    _isAnimating = true;
    // The x and y tweens start half a second apart, which keeps the two axes out of step; together
    // they would only slide the ring along a diagonal.
    Juggler::TweenTo(&gameObject(), TIEMPO_FLOTAR, Ease::SineInOut, false,
                     {.repeatCount = 0, .reverse = true, .localPositionX = AMPLITUD_FLOTAR});
    Juggler::TweenTo(&gameObject(), TIEMPO_FLOTAR, Ease::SineInOut, false,
                     {.delay = 0.5f, .repeatCount = 0, .reverse = true, .localPositionY = -AMPLITUD_FLOTAR});
}

void ObjetoAro::StopAnimacion() {
    if (!_isAnimating) return;
    // Cancelling has to come before the tween back to the centre, or it would remove that one too.
    Juggler::CancelTweens(&gameObject());
    Juggler::TweenTo(&gameObject(), TIEMPO_FLOTAR, Ease::SineInOut, false,
                     {.localPositionX = 0.0f, .localPositionY = 0.0f});
    _isAnimating = false;
}

// Marks the saved record and ends the floating; reports already made to the triggers stay as they
// are.
void ObjetoAro::TurnOffObject(const std::string& objName) {
    if (!_data || objName != _data->name || _data->inactive) return;
    _data->inactive = true;
    StopAnimacion();
}

// ---- Derived values ----

const std::string& ObjetoAro::IdName() const {
    return _data ? _data->name : kSinNombre;
}

float ObjetoAro::GlobalZ() const {
    // Each step in panel order adds 2: order 3 gives 2 * 2 - 0.5 = 3.5.
    return 2.0f * static_cast<float>(_ordenParent - 1) - 0.5f;
}

const std::vector<ActionData>& ObjetoAro::Actions() const {
    static const std::vector<ActionData> sinAcciones;
    return _data ? _data->actions : sinAcciones;
}

// ---- Destruction ----

bool ObjetoAro::OtroAroConElRegistro() const {
    EscenarioAros* aros = Aros(servicios.escenario);
    engine::GameObject* root = aros ? aros->RaizEscenario() : nullptr;
    if (!root) return false;
    std::vector<ObjetoAro*> found;
    root->GetComponentsInChildren<ObjetoAro>(found, true);
    // Rings already due for destruction do not count; otherwise two dying rings with one record
    // would each leave the withdrawal to the other.
    for (const ObjetoAro* other : found)
        if (other != this && other->_data == _data && !other->gameObject().destroyPending()) return true;
    return false;
}

void ObjetoAro::OnDestroy() {
    scene().routines().Stop(_informeInicial);
    Juggler::CancelTweens(&gameObject());
    _isAnimating = false;
    // The panel may have been rebuilt with the same record within this frame: the new ring's
    // reports stand. After the stage's Reset the triggers are gone and there is nothing to withdraw.
    EscenarioAros* aros = Aros(servicios.escenario);
    if (!_data || OtroAroConElRegistro()) return;
    bool hayTriggers = false;
    for (const ActionData& action : _data->actions)
        if (EsTrigger(action) && aros && aros->GetTriggerData(action.target)) hayTriggers = true;
    // Withdraws only for a non-normal ring; for a normal one ResetTriggers returns at once and its
    // single report stays.
    if (hayTriggers) ResetTriggers();
}
