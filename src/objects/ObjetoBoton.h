// A button-like object on a panel, built from one BotonData record: push buttons, switches, floor
// tiles and note buttons; the base of the light switch, the teleport ends and the fragment. It
// places itself, shows its sprite by state, sounds, reports to the stage and runs its record's
// actions when pressed and released.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/BotonSonido.h"
#include "character/BotonPersonaja.h"
#include "character/Bounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "stage/BotonData.h"
#include "objects/ServiciosObjeto.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class ObjetoBoton : public engine::Behaviour, public BotonPersonaja, public BotonSonido {
public:
    // The normal sprite comes back this long after a release (unless pressed again meanwhile).
    static constexpr float DESPULSA_DELAY = 0.24f;
    // A note lights up this long after it sounds, and stays lit this long.
    static constexpr float NOTE_LIGHT_DELAY = 0.1f;
    static constexpr float NOTE_LIGHT_TIME = 0.4f;
    // Drawing order over the character while its feet are above the button on screen.
    static constexpr int ORDER_OVER_CHARACTER = 110;

    explicit ObjetoBoton(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoBoton() override;

    // Ignored while initialised; the record stays the stage's and must outlive the button's use.
    virtual void Init(BotonData& data, int orderParent);
    void PulsaBoton(bool force) override;
    virtual void DesPulsaBoton();
    virtual void DesPulsaInvoke();
    virtual void Reset();
    Bounds GetBounds() const override;
    virtual void TurnOnObject(const std::string& objName);
    virtual void TurnOffObject(const std::string& objName);
    virtual void SetObjectInactiveZ(const std::string& objName);
    // Sounds the note of a NOTA_MUSICA button; withLight also lights it briefly.
    void PlayNote(bool withLight);
    // The "nota" of the extra data; empty when there is none.
    std::string GetNota() const;
    // Teardown when the pool takes the object back.
    virtual void OnReturn();

    BotonData* Data() const { return _data; }
    int Orden() const { return _ordenParent; }
    float Z() const;
    bool Pulsado() const;
    BotonData::TIPO Type() const;
    // The record's extraData parsed once (null when empty or not JSON).
    const nlohmann::json& ExtraData() const;
    engine::GameObject* SombraAnimada() const { return _sombraAnimadaGo.get(); }

    // BotonPersonaja
    bool IsInit() const override { return _isInit; }
    bool Inactive() const override;
    int Rotacion() const override;
    float GlobalZ() const override;
    bool ActivoEnEscena() const override;

    // BotonSonido
    engine::Ref<engine::AudioSource>& audioSource() override { return _audioSource; }
    int tipo() const override { return static_cast<int>(Type()); }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    engine::SpriteRenderer& Renderer();
    // Sprite by path under the resources; an empty path or a missing sprite leaves none.
    void ShowSprite(const std::string& path);
    void ShowNormalSprite();
    void ShowPressedSprite();
    std::string NormalSpritePath() const;
    std::string PressedSpritePath() const;
    void CancelDesPulsa();
    // Runs the press (true) or release (false) side of every action in the record.
    void RunActions(bool pressed);

    BotonData* _data = nullptr;
    int _ordenParent = 0;
    bool _isInit = false;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::GameObject> _sombraAnimadaGo;
    engine::TweenHandle _delayCall;
    engine::TweenHandle _desPulsaCall;
    mutable std::unique_ptr<nlohmann::json> _extraData;
};
