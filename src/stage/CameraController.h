// The main camera's zoom: the orthographic size eases towards the requested size every frame.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}
class SoundManager;

class CameraController : public engine::Behaviour {
public:
    static constexpr float ZOOM_CERCA = 5.0f;
    static constexpr float ZOOM_LEJOS = 7.0f;
    static CameraController* instance;

    explicit CameraController(engine::GameObject& owner);
    ~CameraController() override;

    // The zoom follows its target; parts that move the camera themselves switch it off meanwhile.
    bool zoomEnabled = true;
    // The character's depth, for the sound manager's panel number (set by the stage).
    std::function<float()> characterDepth;
    // The sound manager told of the character's panel at each zoom (set by the bootstrap).
    engine::Ref<SoundManager> sonido;

    engine::Camera* camara() const;
    float _currentOrtoSize() const;
    float destOrtoSize() const { return _destOrtoSize; }
    // Stores the target size; with the zoom on, also tells the sound manager the character's panel.
    void Zoom(float value);

    void Update() override;

private:
    float _destOrtoSize = ZOOM_CERCA;
};
