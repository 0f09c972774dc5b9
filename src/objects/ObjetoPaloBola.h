// A post on a panel that can hold a ball: an action lights it and puts the ball on it, another takes
// the ball off again, and "PickBall" collects it for good (the interface counts it). A post on a loop
// room's cloned panel makes no sound.
#pragma once

#include <string>

#include "audio/ObjetoSonoro.h"
#include "character/Bounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "stage/PaloData.h"
#include "objects/ServiciosObjeto.h"

namespace engine {
class SpriteRenderer;
}

class ObjetoPaloBola : public engine::Behaviour, public ObjetoSonoro {
public:
    static constexpr const char* SPRITE_APAGADO = "Escenarios/elementos/palo_bola2";
    static constexpr const char* SPRITE_ENCENDIDO = "Escenarios/elementos/palo_bola";
    // The ball drawn when the stage has no template.
    static constexpr const char* SPRITE_BOLA = "Escenarios/elementos/bola";
    static constexpr float ALTURA_BOLA = 4.7f;
    // Drawing order while the character's feet are above the post's foot on screen.
    static constexpr int ORDER_OVER_CHARACTER = 110;

    explicit ObjetoPaloBola(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoPaloBola() override;

    // The record stays the stage's; its activo and recogido are the saved state.
    void Init(PaloData& data, int orderParent, bool isClone);
    // Re-reads the saved state.
    void Reset();
    // Named operations: each acts only for this post's name and only in a state that allows it.
    void TurnOnObject(const std::string& targetName);
    void TurnOffObject(const std::string& targetName);
    void PickBall(const std::string& targetName);

    PaloData* Data() const { return _data; }
    int Orden() const { return _ordenParent; }
    bool IsClone() const { return _isClone; }
    float Z() const;
    float GlobalZ() const;
    // The drawn sprite's box in world space, its centre at depth 0.1.
    Bounds GetBounds() const;
    engine::GameObject* Bola() const { return bola.get(); }

    // ObjetoSonoro
    engine::Ref<engine::AudioSource>& audioSource() override { return _audioSource; }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::SpriteRenderer& Renderer();
    void ShowSprite(const std::string& path);
    void CreaBola();
    // Steps shared by Init and Reset: the saved state, the lit sprite, the ball's visibility.
    void AplicaEstado();
    void SetBolaVisible(bool visible);
    int OrdenFrenteAlPersonaje() const;

    PaloData* _data = nullptr;
    int _ordenParent = 0;
    bool _isClone = false;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::GameObject> bola;
};
