// A positioned, possibly looping sound on a panel's floor, heard nearer as the character walks to it.
#pragma once

#include <string>

#include "audio/ObjetoSonoro.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "stage/SoundZoneData.h"
#include "objects/ServiciosObjeto.h"

class ObjetoSoundZone : public engine::Behaviour, public ObjetoSonoro {
public:
    static constexpr float MIN_DISTANCE = 3.7f;
    static constexpr float MAX_DISTANCE = 8.0f;
    // The murmur of the faces carries farther than the other zones.
    static constexpr const char* NOMBRE_MURMULLO = "caras_23_murmullo";
    static constexpr float MAX_DISTANCE_MURMULLO = 16.0f;

    explicit ObjetoSoundZone(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoSoundZone() override;

    // The record stays the stage's. A key that names no clip leaves the zone silent.
    void Init(SoundZoneData& data, int orderParent);
    void Reset() {}

    SoundZoneData* Data() const { return _data; }
    int Orden() const { return _ordenParent; }
    float Z() const;
    float GlobalZ() const;

    // ObjetoSonoro
    engine::Ref<engine::AudioSource>& audioSource() override { return _audioSource; }

    void Update() override;
    void OnDestroy() override;

private:
    SoundZoneData* _data = nullptr;
    int _ordenParent = 0;
    engine::Ref<engine::AudioSource> _audioSource;
};
