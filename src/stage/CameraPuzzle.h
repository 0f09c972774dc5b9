// The puzzle camera: shows a running puzzle over the stage and holds the puzzles' shared pictures,
// templates and materials; Reset clears what the last puzzle left under it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "stage/FondoData.h"

namespace engine {
class Camera;
}

class CameraPuzzle : public engine::Behaviour {
public:
    static CameraPuzzle* instance;

    explicit CameraPuzzle(engine::GameObject& owner);
    ~CameraPuzzle() override;

    engine::Camera* camara() const;

    // Set by the scene: the two door-flash templates and the puzzles' shared looks.
    engine::GameObject* templateFlashPuerta = nullptr;
    engine::GameObject* templateFlashPuertaDos = nullptr;
    engine::Material materialBolaBien, materialBolaMal, materialPaloBien, materialPaloMal, bolaPuzzle5Bien;
    std::shared_ptr<engine::Sprite> spriteConnectLinesTileNormal, spriteConnectLinesTileConectado,
        spriteConnectLinesBallNormal, spriteConnectLinesBallLlena;
    // A panel record kept for testing; the game does not read it.
    FondoData dataTest;

    void EnableCamera();
    void DisableCamera();
    // Off, every tween on it stopped, every child object destroyed.
    void Reset();
};
