/*
 * Drives the stage's depth trips as chains of callbacks: a step starts a fade, a depth move, a
 * delay or a tween and leaves the next step as its completion. Those completions go through Guard,
 * which ties them to the current value of _generation, so raising that counter silences a whole
 * chain at once. Tweens and delays are also kept in _pending, so that they can be killed. What a
 * chain takes on the way, such as input, camera zoom and shadow, is given back by its last steps;
 * CancelPending gives back the zoom and the shadow when a chain is cut short.
 */
#include "stage/TeletransporteEscenario.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string>

#include "app/RotationQuarter.h"
#include "app/UserData.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetoSalidaTeletransporte.h"
#include "stage/CameraController.h"
#include "stage/FondoData.h"

TeletransporteEscenario::TeletransporteEscenario(EscenarioObjetos& escenario, engine::GameObject& stageRoot)
    : _escenario(escenario), _root(stageRoot) {}

// Only our own calls end here: the stage that would take the zoom back may be half destroyed.
TeletransporteEscenario::~TeletransporteEscenario() {
    // Raised before the kills, so a guarded callback that still arrives finds another number and
    // does nothing.
    ++*_generation;
    for (engine::TweenHandle& h : _pending) h.Kill();
}

void TeletransporteEscenario::SetLevel(std::vector<FondoData>* fondos) {
    _fondos = fondos;
}

// ---- Look at a depth and back ----

void TeletransporteEscenario::GotoZAndBack(float zz, std::function<void()> onComplete, bool withShake) {
    // Shared, because several steps pass the same callback along inside copyable lambdas. It may
    // hold an empty function, hence the test before each call.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    Personaja* personaja = _escenario.Character();
    if (!personaja) {
        spdlog::warn("[Escenario] GotoZAndBack: no character, no look at depth {}", zz);
        if (*done) (*done)();
        return;
    }
    const float z0 = personaja->z;
    // The limit itself counts as near: from depth 10, a look at 13 moves only the camera, while
    // one at 13.5 travels.
    if (std::abs(zz - z0) <= DISTANCIA_VIAJE) {
        MiradaCerca(done, withShake);
        return;
    }
    // A running move would swallow ours and leave the character hidden without input.
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] GotoZAndBack: a depth move is running, no look at depth {}", zz);
        if (*done) (*done)();
        return;
    }
    // Input stays off from here until MiradaFin, through the fade out, both moves and the wait.
    personaja->DisableButtons();
    personaja->Quieto(true);
    personaja->Hide(Guard([this, zz, z0, done] { MiradaLejos(zz, z0, done); }), FADE_PERSONAJA);
}

// Runs once the character is hidden. The running move is tested again because one may have started
// during the fade; the zoom goes off before that test, so MiradaFin has the same things to give
// back on either path.
void TeletransporteEscenario::MiradaLejos(float zz, float z0, std::shared_ptr<std::function<void()>> onComplete) {
    CameraZoom(false);
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] GotoZAndBack: a depth move is running, the look ends");
        MiradaFin(onComplete);
        return;
    }
    _escenario.GoToZ(zz, Guard([this, z0, onComplete] {
                         spdlog::info("EnMedio");
                         // The wait is tracked as well as guarded: CancelPending can then kill the
                         // call itself, not just silence it.
                         Track(Tweens().DelayedCall(
                             ESPERA_EN_MEDIO, Guard([this, z0, onComplete] { MiradaVuelta(z0, onComplete); }), true));
                     }),
                     false, RotationQuarter::ROT_NINGUNA);
}

// z0 is the depth read before leaving, not the current one. If another move is running the look
// ends without a return, but still through MiradaFin, so the character reappears and the caller is
// told.
void TeletransporteEscenario::MiradaVuelta(float z0, std::shared_ptr<std::function<void()>> onComplete) {
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] GotoZAndBack: a depth move is running, no way back");
        MiradaFin(onComplete);
        return;
    }
    _escenario.GoToZ(z0, Guard([this, onComplete] { MiradaFin(onComplete); }), false, RotationQuarter::ROT_NINGUNA);
}

// Common end of the far look, whether it came back or was cut short by another move.
void TeletransporteEscenario::MiradaFin(std::shared_ptr<std::function<void()>> onComplete) {
    Personaja* personaja = _escenario.Character();
    // A light switch under the feet on arrival would toggle again: it counts as entered already.
    if (personaja) {
        const int rotacion = _escenario.Rotacion();
        const Bounds feet = personaja->GetFeetBounds();
        for (ObjetoBoton* boton : _escenario.BotonesCercanos()) {
            auto* luz = dynamic_cast<ObjetoInterruptorLuz*>(boton);
            if (luz && luz->Rotacion() == rotacion && luz->GetBounds().Intersects(feet)) luz->dentro = true;
        }
    }
    // The caller's function runs last, when input and zoom are already back, so it can start
    // another trip from a restored state.
    auto fin = [this, onComplete] {
        if (Personaja* p = _escenario.Character()) p->EnableButtons();
        CameraZoom(true);
        if (*onComplete) (*onComplete)();
    };
    // Without a character there is no fade to wait for, so the end runs at once; otherwise it
    // waits until the character is visible.
    if (!personaja) {
        fin();
        return;
    }
    personaja->Show(Guard(std::move(fin)), FADE_PERSONAJA);
}

// Near look in two chained camera tweens: to ZOOM_MIRADA over 1.5, then back to the starting size
// over 2.5. Input returns between the two, but the zoom and onComplete wait for the second.
void TeletransporteEscenario::MiradaCerca(std::shared_ptr<std::function<void()>> onComplete, bool withShake) {
    CameraController* controller = _escenario.Camara();
    engine::Camera* camera = controller ? controller->camara() : nullptr;
    // Tested before anything is taken, so this exit has only the callback to run.
    if (!camera) {
        spdlog::warn("[Escenario] GotoZAndBack: no camera for the near look");
        if (*onComplete) (*onComplete)();
        return;
    }
    // Read before the tween changes it; this is the size the second tween returns to.
    const float s0 = camera->orthographicSize();
    if (Personaja* personaja = _escenario.Character()) {
        personaja->DisableButtons();
        personaja->Quieto(true);
    }
    CameraZoom(false);
    if (withShake && _escenario.Ajustes().cameraShake) {
        // In the picture's plane only: the camera's depth decides what it draws.
        Track(Tweens()
                  .Shake(camera->transform(), SHAKE_TIEMPO, glm::vec3(SHAKE_FUERZA, SHAKE_FUERZA, 0.0f), SHAKE_VIBRATO,
                         true)
                  .SetEase(engine::Ease::Linear));
    }
    // The camera may be destroyed while the first tween runs. The callback asks this reference
    // again and, on null, skips the way back but still ends the look.
    engine::Ref<engine::Camera> cameraRef(camera);
    Track(Tweens().CameraSize(*camera, ZOOM_MIRADA, ZOOM_IDA).OnComplete(Guard([this, cameraRef, s0, onComplete] {
        if (Personaja* p = _escenario.Character()) p->EnableButtons();
        engine::Camera* cam = cameraRef.get();
        auto fin = [this, onComplete] {
            CameraZoom(true);
            if (*onComplete) (*onComplete)();
        };
        if (!cam) {
            fin();
            return;
        }
        Track(Tweens().CameraSize(*cam, s0, ZOOM_VUELTA).OnComplete(Guard(std::move(fin))));
    })));
}

// ---- Teleport to an exit ----

std::optional<std::pair<int, BotonData*>> TeletransporteEscenario::BuscaSalida(int numSalida) const {
    if (!_fondos) return std::nullopt;
    // The number is compared as text, so 7 matches "7" but not "07".
    const std::string numero = std::to_string(numSalida);
    for (std::size_t i = 0; i < _fondos->size(); ++i)
        for (BotonData& objeto : (*_fondos)[i].objetos)
            if (objeto.tipo == BotonData::TIPO::SALIDA_TELETRANSPORTE && objeto.extraData == numero)
                return std::make_pair(int(i), &objeto);
    return std::nullopt;
}

// Panels lie 2 units apart. With b = posZ - 1, a negative b shrinks to 85%, one up to 0.7 to 70%,
// one above 7 to 90%, and the rest stay. For panel 3 and posZ 1.5, b goes from 0.5 to 0.35 and the
// result is 6 - 2.46 + 0.35 = 3.89.
float TeletransporteEscenario::ProfundidadLlegada(int posicionFondo, float posZ) {
    float b = posZ - 1.0f;
    const float c = std::abs(b);
    // Fitted so the character lands just before the exit, whichever end of the panel it is at.
    if (b < 0.0f)
        b += 0.15f * c;
    else if (b > 0.0f && b <= 0.7f)
        b -= 0.3f * c;
    else if (b > 7.0f)
        b -= 0.1f * c;
    return 2.0f * float(posicionFondo) - 2.46f + b;
}

int TeletransporteEscenario::RotacionLlegada(int rotacionFondo, int baseRotationZ) {
    // A panel without a rotation of its own stands as drawn.
    if (rotacionFondo == int(FondoData::ROT_POS::UNDEFINED)) rotacionFondo = 0;
    // Panel 90 with base 0 gives 270; panel 0 with base 90 gives 450, folded to 90; 0 with 0 gives
    // 360, folded to 0. One subtraction is enough as long as both angles are within 0..359.
    int rotacion = 360 - rotacionFondo + baseRotationZ;
    if (rotacion >= 360) rotacion -= 360;
    return rotacion;
}

// Sets the speed, finds the exit, then chains the entry animation, a near-instant hide, the depth
// move and the arrival. The failing paths put the normal speed back.
void TeletransporteEscenario::GotoObjetoSalidaTeletransporte(int numSalida, bool lento) {
    spdlog::info("[Escenario] GotoObjetoSalidaTeletransporte");
    SetSpeed(lento ? SPEED_TELETRANSPORTE_LENTO : SPEED_TELETRANSPORTE_NORMAL);
    if (numSalida == 0) {
        spdlog::info("no hemos podido extraer el numero de salida que quieres");
        TeletransporteFallido();
        return;
    }
    const auto salida = BuscaSalida(numSalida);
    if (!salida) {
        spdlog::info("Parece que no hemos encontrado ningun destino posible, buscabamos la salida nº{}", numSalida);
        TeletransporteFallido();
        return;
    }
    Personaja* personaja = _escenario.Character();
    if (!personaja) {
        spdlog::warn("[Escenario] GotoObjetoSalidaTeletransporte: no character to teleport");
        SetSpeed(SPEED_TELETRANSPORTE_NORMAL);
        return;
    }
    personaja->DisableButtons();
    const BotonData& exit = *salida->second;
    // Depth and rotation are worked out now and captured by value, so the later steps don't need
    // the exit's record.
    const float destino = ProfundidadLlegada(salida->first, exit.posZ);
    const int rotacion = RotacionLlegada(int((*_fondos)[std::size_t(salida->first)].rotation), int(exit.baseRotationZ));
    // Remembered only when there is a shadow to hide, so that CancelPending can show it again if
    // the chain is cut.
    if (engine::GameObject* sombra = personaja->sombra.get()) {
        sombra->SetActive(false);
        _sombraOculta = sombra;
    }
    personaja->EntraTeletrasporte(Guard([this, destino, rotacion] {
        spdlog::info("personaja.EntraTeletrasporte");
        Personaja* p = _escenario.Character();
        if (!p) return;
        p->Hide(Guard([this, destino, rotacion] { TeletransporteViaje(destino, rotacion); }), 0.01f);
    }));
}

// When another move is running the trip is skipped, yet the arrival still runs: it is what shows
// the character and returns shadow and input.
void TeletransporteEscenario::TeletransporteViaje(float destino, int rotacion) {
    spdlog::info("personaja.Hide");
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] GotoObjetoSalidaTeletransporte: a depth move is running, the teleport lands here");
        TeletransporteLlegada();
        return;
    }
    _escenario.GoToZ(destino, Guard([this] { TeletransporteLlegada(); }), false, rotacion);
}

void TeletransporteEscenario::TeletransporteLlegada() {
    spdlog::info("personaja.GoToZ");
    Personaja* personaja = _escenario.Character();
    if (!personaja) return;
    // The cast gives null when the nearby button is of another kind or there is none; then no drop
    // is played.
    if (auto* exit = dynamic_cast<ObjetoSalidaTeletransporte*>(personaja->GetBotonCercano(true))) exit->PlayGotita();
    // The exit animation starts only after the fade in, and shadow and input wait for its end. The
    // character is fetched again at each step, since it may be gone by then.
    personaja->Show(Guard([this] {
                        spdlog::info("personaja.Show");
                        Personaja* p = _escenario.Character();
                        if (!p) return;
                        p->SalTeletrasporte(Guard([this] {
                            spdlog::info("personaja.SalTeletransporte");
                            Personaja* q = _escenario.Character();
                            if (!q) return;
                            if (engine::GameObject* sombra = q->sombra.get()) sombra->SetActive(true);
                            // The shadow is back, so a later CancelPending has none to restore.
                            _sombraOculta = nullptr;
                            q->EnableButtons();
                        }));
                    }),
                    0.15f);
}

void TeletransporteEscenario::TeletransporteFallido() {
    // The entrance took input before asking; nothing moves, so the speed and input come back now.
    SetSpeed(SPEED_TELETRANSPORTE_NORMAL);
    if (Personaja* personaja = _escenario.Character()) personaja->EnableButtons();
}

// ---- Pending work ----

void TeletransporteEscenario::CancelPending() {
    ++*_generation;
    // Completed rather than stopped, so a shake leaves the camera where it was; the callbacks are
    // of the old generation and stay quiet.
    for (engine::TweenHandle& h : _pending) h.Kill(true);
    _pending.clear();
    // Only a zoom that a chain here switched off is switched on again; one disabled elsewhere
    // stays as it is.
    if (_zoomApagado) CameraZoom(true);
    if (engine::GameObject* sombra = _sombraOculta.get()) sombra->SetActive(true);
    _sombraOculta = nullptr;
}

// Calling an empty std::function would throw, so an unset callback is skipped.
void TeletransporteEscenario::SetSpeed(float speed) {
    if (setSpeedTeletransporte) setSpeedTeletransporte(speed);
}

void TeletransporteEscenario::CameraZoom(bool on) {
    _zoomApagado = !on;
    if (CameraController* camara = _escenario.Camara()) camara->zoomEnabled = on;
}

// Wraps fn so that it runs only while this object lives and no cancel has come since. A wrapper
// made at generation 4 does nothing once CancelPending has raised it to 5. The weak pointer makes
// the test possible without touching this, which may already be destroyed.
std::function<void()> TeletransporteEscenario::Guard(std::function<void()> fn) {
    std::weak_ptr<unsigned> generation = _generation;
    const unsigned current = *_generation;
    return [generation, current, fn = std::move(fn)] {
        const auto alive = generation.lock();
        if (alive && *alive == current && fn) fn();
    };
}

void TeletransporteEscenario::Track(engine::TweenHandle handle) {
    // Finished handles are dropped at each addition, so the list doesn't grow with every trip.
    std::erase_if(_pending, [](const engine::TweenHandle& h) { return !h.IsActive(); });
    _pending.push_back(handle);
}

engine::Tweener& TeletransporteEscenario::Tweens() const {
    return _root.scene().engine().Use<engine::Tweener>();
}
