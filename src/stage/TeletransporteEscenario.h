// The stage's depth trips built on its depth move (GoToZ): a look at a distant depth and back, or a
// camera gesture when the depth is near, and the teleport to a numbered exit, which turns the whole
// stage so that the exit's edge ends at the bottom of the view. It reaches the stage only through
// EscenarioObjetos and the stage's root object; the stage owns one and forwards to it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine {
class GameObject;
}

class BotonData;
class EscenarioObjetos;
class FondoData;

class TeletransporteEscenario {
public:
    static constexpr float SPEED_TELETRANSPORTE_NORMAL = 12.0f;
    static constexpr float SPEED_TELETRANSPORTE_LENTO = 4.0f;
    // Beyond this distance GotoZAndBack travels; nearer it only moves the camera.
    static constexpr float DISTANCIA_VIAJE = 3.0f;
    static constexpr float FADE_PERSONAJA = 0.5f;
    static constexpr float ESPERA_EN_MEDIO = 1.5f;  // real time at the far depth
    static constexpr float ZOOM_MIRADA = 2.5f;      // the camera's size at the height of a near look
    static constexpr float ZOOM_IDA = 1.5f;
    static constexpr float ZOOM_VUELTA = 2.5f;
    static constexpr float SHAKE_TIEMPO = 2.0f;
    static constexpr float SHAKE_FUERZA = 0.25f;
    static constexpr int SHAKE_VIBRATO = 10;

    TeletransporteEscenario(EscenarioObjetos& escenario, engine::GameObject& stageRoot);
    ~TeletransporteEscenario();
    TeletransporteEscenario(const TeletransporteEscenario&) = delete;
    TeletransporteEscenario& operator=(const TeletransporteEscenario&) = delete;

    // The merged panel records (owned by the stage); null after the stage's Reset.
    void SetLevel(std::vector<FondoData>* fondos);

    // Sets the stage's depth-move speed far from the target (set by the stage; may be empty).
    std::function<void(float)> setSpeedTeletransporte;

    // Looks at depth zz and comes back; onComplete runs at the very end.
    void GotoZAndBack(float zz, std::function<void()> onComplete, bool withShake);
    // Teleports the character to the exit whose record carries the number; lento moves at 4 units/s.
    void GotoObjetoSalidaTeletransporte(int numSalida, bool lento);
    // Ends every delayed call, tween and chain this object started (the stage's Reset calls it), and
    // gives back the camera zoom and the character's shadow if a chain had taken them.
    void CancelPending();

    // (panel position, record) of the first teleport exit carrying that number, panels in order.
    std::optional<std::pair<int, BotonData*>> BuscaSalida(int numSalida) const;
    // The depth the character lands at for an exit at posZ on the panel at that position.
    static float ProfundidadLlegada(int posicionFondo, float posZ);
    // The stage rotation (BotonData.ROT_POS degrees) that brings an exit's edge to the bottom.
    static int RotacionLlegada(int rotacionFondo, int baseRotationZ);

private:
    // The far look's steps.
    void MiradaLejos(float zz, float z0, std::shared_ptr<std::function<void()>> onComplete);
    void MiradaVuelta(float z0, std::shared_ptr<std::function<void()>> onComplete);
    void MiradaFin(std::shared_ptr<std::function<void()>> onComplete);
    void MiradaCerca(std::shared_ptr<std::function<void()>> onComplete, bool withShake);
    // The teleport's steps after the entry animation.
    void TeletransporteViaje(float destino, int rotacion);
    void TeletransporteLlegada();
    // Gives input back after a teleport that cannot happen.
    void TeletransporteFallido();
    void SetSpeed(float speed);
    void CameraZoom(bool on);
    std::function<void()> Guard(std::function<void()> fn);
    void Track(engine::TweenHandle handle);
    engine::Tweener& Tweens() const;

    EscenarioObjetos& _escenario;
    engine::GameObject& _root;
    std::vector<FondoData>* _fondos = nullptr;
    std::shared_ptr<unsigned> _generation = std::make_shared<unsigned>(0);
    std::vector<engine::TweenHandle> _pending;
    bool _zoomApagado = false;                      // a chain of ours switched the camera zoom off
    engine::Ref<engine::GameObject> _sombraOculta;  // the shadow a teleport of ours hid
};
