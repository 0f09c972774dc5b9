/*
 * Turns a panel or a ring by a quarter while the player's control is suspended. Each turn takes
 * control away, starts a tween or a plain delay, and gives control back in the completion
 * callback, where a live panel or ring also saves its new rotation. Callbacks are wrapped by Guard
 * and their handles kept by Pending, so that CancelPending and the destructor can drop them all.
 * Every way out of a turn after QuitaControl therefore has to reach DevuelveControl, directly or
 * through a callback.
 */
#include "stage/GiroEscenario.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "app/RotationQuarter.h"
#include "app/UserData.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "objects/ObjetoAro.h"
#include "stage/AroData.h"
#include "stage/CameraController.h"
#include "stage/Escenario.h"
#include "stage/FondoData.h"
#include "stage/FondoEscenario.h"

GiroEscenario::GiroEscenario(Escenario& escenario) : _escenario(escenario) {}

GiroEscenario::~GiroEscenario() {
    // The generation moves on before the handles are killed, so a callback that still ran would
    // find its number out of date and not touch this object.
    ++*_generation;
    for (engine::TweenHandle& h : _pending) h.Kill();
}

// Positive angles are counterclockwise. A value that is neither direction gives 0, which plays no
// sound and leaves the angle as it was.
float GiroEscenario::Angulo(int sentido) {
    if (sentido == TO_LEFT) return 90.0f;
    if (sentido == TO_RIGHT) return -90.0f;
    return 0.0f;
}

float GiroEscenario::RotTrasGiro(float rot, float angulo) {
    return engine::NormalizeAngle(rot + angulo);
}

// ---- Panels ----

void GiroEscenario::RotateFondoEscenario(int sentido, const std::string& escenarioId) {
    QuitaControl();
    FondoEscenario* fondo = nullptr;
    for (FondoEscenario* f : _escenario.Fondos()) {
        // Data() is tested because Id() on a panel without a record returns a stand-by string that
        // must not count as a match. The first panel with the id wins.
        if (f && f->Data() && f->Id() == escenarioId) {
            fondo = f;
            break;
        }
    }
    if (!fondo) {
        spdlog::warn("No se ha encontrado el escenario para rotar!!! ({})", escenarioId);
        _escenario.SetTurnTarget("");
        // No tween starts on this path, so control has to be given back at once.
        DevuelveControl();
        return;
    }

    const float a = Angulo(sentido);
    if (a > 0.0f && sonido.onGiro) sonido.onGiro(1, true);
    if (a < 0.0f && sonido.onGiro) sonido.onGiro(0, true);
    const float b = engine::NormalizeAngle(fondo->transform().localEulerAngles().z);
    if (escenarioId.find(MARCA_RUEDA) == std::string::npos) ShakeCamera();

    engine::Tweener& tweens = _escenario.scene().engine().Use<engine::Tweener>();
    engine::Ref<FondoEscenario> ref(fondo);
    // Kept only to compare with the panel's record when the turn ends.
    FondoData* data = fondo->Data();
    // The tween runs to the raw sum and the callback then sets the quarter: a start of 89.9 turned
    // left runs to 179.9 and is put at 180.
    const float destino = RotationQuarter::Nearest(b + a);
    Pending(tweens.RotateLocalZ(fondo->transform(), b + a, TIEMPO_GIRO)
                .SetEase(engine::Ease::InOutSine)
                .OnComplete(Guard([this, ref, data, destino] {
                    // A panel recycled meanwhile shows another record: that one keeps its rotation.
                    if (FondoEscenario* f = ref.get(); f && f->Data() == data) {
                        // Exactly on the quarter, so that the reading cannot fall between two.
                        f->transform().setLocalEulerAngles({0.0f, 0.0f, destino});
                        f->SaveRotation();
                    }
                    // Outside the check, so the player gets control back even if the panel was
                    // recycled or destroyed during the turn.
                    DevuelveControl();
                })));
}

void GiroEscenario::ShakeCamera() {
    CameraController* controller = _escenario.Camara();
    engine::Camera* camera = controller ? controller->camara() : nullptr;
    if (!camera || !_escenario.Ajustes().cameraShake) return;
    engine::Tweener& tweens = _escenario.scene().engine().Use<engine::Tweener>();
    // No z strength, so the shake leaves the camera's depth alone. The handle is not passed to
    // Pending, as no callback hangs on this tween.
    tweens.Shake(camera->transform(), TIEMPO_TEMBLOR, glm::vec3(FUERZA_TEMBLOR, FUERZA_TEMBLOR, 0.0f), VIBRATO_TEMBLOR,
                 true);
}

// ---- Rings ----

ObjetoAro* GiroEscenario::AroVivo(const std::string& aroId) const {
    std::vector<ObjetoAro*> found;
    _escenario.gameObject().GetComponentsInChildren<ObjetoAro>(found, false);
    // A ring already marked for destruction can still be found among the children; skipping it
    // lets RotateAro fall back to the record.
    for (ObjetoAro* aro : found)
        if (!aro->gameObject().destroyPending() && aro->GetData() && aro->GetData()->name == aroId) return aro;
    return nullptr;
}

// Returns a pointer into the stage's base records, so changes made through it persist there; it
// holds only while those lists are not resized.
AroData* GiroEscenario::AroEnDatos(const std::string& aroId) const {
    for (FondoData& fondo : _escenario.FondosBase())
        for (AroData& aro : fondo.aroDatas)
            if (aro.name == aroId) return &aro;
    return nullptr;
}

// A ring that is built on a panel is animated and saves itself at the end. One that exists only as
// a record has its angle changed at once, and its triggers are fired from here.
void GiroEscenario::RotateAro(int sentido, const std::string& aroId) {
    // Tested before control is taken, so there is nothing to give back.
    if (aroId.empty()) return;
    QuitaControl();
    const float a = Angulo(sentido);

    if (ObjetoAro* aro = AroVivo(aroId)) {
        if (aro->Inactive()) {
            DevuelveControl();
            return;
        }
        // Has to run before the tween starts, while the ring is still at its old angle.
        aro->CheckTriggersBeforeRotation();
        if (a > 0.0f && sonido.onGiroAro) sonido.onGiroAro(1, false);
        if (a < 0.0f && sonido.onGiroAro) sonido.onGiroAro(0, false);
        const float angle = engine::NormalizeAngle(aro->transform().localEulerAngles().z);
        // Rounded before the tween, unlike the panel's turn: a ring read at 88 and turned left
        // gives 178 / 90 = 1.98, rounds to 2 and so runs to 180.
        const float destino = std::nearbyint((angle + a) / 90.0f) * 90.0f;
        engine::Tweener& tweens = _escenario.scene().engine().Use<engine::Tweener>();
        engine::Ref<ObjetoAro> ref(aro);
        Pending(tweens.RotateLocalZ(aro->transform(), destino, TIEMPO_GIRO)
                    .SetEase(engine::Ease::InOutSine)
                    .OnComplete(Guard([this, ref] {
                        if (ObjetoAro* r = ref.get()) {
                            const float end = r->transform().localEulerAngles().z;
                            r->transform().setLocalEulerAngles({0.0f, 0.0f, RotationQuarter::Nearest(end)});
                            r->SaveRotation();
                        }
                        DevuelveControl();
                    })));
        return;
    }

    AroData* record = AroEnDatos(aroId);
    if (!record || record->inactive) {
        spdlog::warn("No hemos encontrado el aro que hay que girar [{}]", aroId);
        DevuelveControl();
        return;
    }
    if (a > 0.0f && sonido.onGiro) sonido.onGiro(1, true);
    if (a < 0.0f && sonido.onGiro) sonido.onGiro(0, true);
    // A NaN would stay NaN through every later turn and never equal 0. From 180 a turn leads to
    // 270 or 90, so a repaired ring does not fire its triggers on this first turn.
    if (!std::isfinite(record->rot)) record->rot = 180.0f;
    record->rot = RotTrasGiro(record->rot, a);
    // Only a ring that lands upright fires: one recorded at 90 and turned right gives 90 - 90 = 0.
    // The exact comparison works because quarter turns are whole numbers in a float.
    if (record->rot == 0.0f) {
        // By copy: a trigger's actions may reach this record's list.
        const std::vector<ActionData> actions = record->actions;
        const std::string name = record->name;
        for (const ActionData& action : actions)
            if (action.type == ActionData::ACTION_TYPE::TRIGGER) _escenario.SetTrigger(action.target, name, true);
    }
    engine::Tweener& tweens = _escenario.scene().engine().Use<engine::Tweener>();
    // Nothing is animated here, so a timed wait stands in for the tween before control returns.
    Pending(tweens.DelayedCall(ESPERA_ARO_FUERA, Guard([this] { DevuelveControl(); }), true));
}

// ---- Input ----

void GiroEscenario::QuitaControl() {
    if (Personaja* p = _escenario.personaja) {
        p->DisableButtons();
        p->Quieto(true);
    }
}

void GiroEscenario::DevuelveControl() {
    if (Personaja* p = _escenario.personaja) p->EnableButtons();
}

// ---- Pending callbacks ----

std::function<void()> GiroEscenario::Guard(std::function<void()> fn) {
    // Ties a callback to the generation current when it was made. If that was 3 and CancelPending
    // has since raised it to 4, the callback does nothing. The counter is held weakly, so the
    // callback can also tell that its owner is gone before fn uses the captured this.
    std::weak_ptr<unsigned> weak = _generation;
    const unsigned generation = *_generation;
    return [weak, generation, fn = std::move(fn)] {
        auto current = weak.lock();
        if (!current || *current != generation) return;
        fn();
    };
}

void GiroEscenario::Pending(engine::TweenHandle handle) {
    // Finished handles are dropped on each new entry, so the list does not grow with every turn.
    _pending.erase(
        std::remove_if(_pending.begin(), _pending.end(), [](const engine::TweenHandle& h) { return !h.IsActive(); }),
        _pending.end());
    _pending.push_back(handle);
}

void GiroEscenario::CancelPending() {
    // Raised before the kills, as in the destructor. The dropped callbacks are the ones that
    // return control, so after this call the buttons stay disabled until something else enables
    // them.
    ++*_generation;
    for (engine::TweenHandle& h : _pending) h.Kill();
    _pending.clear();
}
