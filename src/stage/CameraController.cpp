/*
 * Eases the camera's orthographic size towards a requested size: Zoom stores the request, and
 * Update closes part of the gap each frame while zoomEnabled is set.
 */
#include "stage/CameraController.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

CameraController* CameraController::instance = nullptr;

CameraController::CameraController(engine::GameObject& owner) : engine::Behaviour(owner) { instance = this; }

CameraController::~CameraController() {
    // A newer controller may have taken the slot and must stay registered.
    if (instance == this) instance = nullptr;
}

engine::Camera* CameraController::camara() const { return gameObject().GetComponent<engine::Camera>(); }

float CameraController::_currentOrtoSize() const {
    const engine::Camera* camera = camara();
    return camera ? camera->orthographicSize() : _destOrtoSize;
}

void CameraController::Zoom(float value) {
    // Stored even with the zoom off, so the ease heads there once it is on again.
    _destOrtoSize = value;
    if (!zoomEnabled || !characterDepth || !sonido) return;
    const float z = characterDepth();
    // Depth 5 gives floor(3.2) + 1, panel number 4.
    sonido->OnZoom(static_cast<int>(std::floor((z + 1.4f) * 0.5f)) + 1);
}

void CameraController::Update() {
    engine::Camera* camera = camara();
    if (!zoomEnabled || !camera) return;
    // An exponential approach at rate 2 per second that never overshoots.
    const float t = scene().engine().time().deltaTime;
    const float size = camera->orthographicSize();
    // A 0.02 s frame covers 4% of the gap: 5 becomes 5.08 on the way to 7.
    camera->setOrthographicSize(size + (_destOrtoSize - size) * std::min(1.0f, std::max(0.0f, 2.0f * t)));
}
