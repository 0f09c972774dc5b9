/*
 * Plays one stage sound from a spot on a panel's floor. Init takes a 3D source from the sound
 * manager, gives it the record's clip, starts it and places the object; after that Update passes
 * the source and the zone's floor position to the sound manager each frame, and OnDestroy gives
 * the source up. The stage's record is held by pointer, so it has to outlive the zone.
 */
#include "objects/ObjetoSoundZone.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoMusicTrigger.h"
#include "stage/PanelPlacement.h"

ObjetoSoundZone::ObjetoSoundZone(engine::GameObject& owner) : engine::Behaviour(owner) {}

ObjetoSoundZone::~ObjetoSoundZone() = default;

void ObjetoSoundZone::Init(SoundZoneData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
    gameObject().setName(data.name);

    // A second Init keeps the source already held, so no second one is taken.
    if (!_audioSource) _audioSource = (servicios.sonido ? servicios.sonido->getAudioSource3D() : nullptr);
    if (engine::AudioSource* source = _audioSource.get()) {
        auto* clips = (servicios.sonido ? servicios.sonido->SonidosObjetos() : nullptr);
        auto clip = clips ? clips->getAudioIfExists(data.audioClipKey) : nullptr;
        source->setClip(clip);
        source->setLoop(data.audioLoop);
        source->gameObject().setName(data.name);
        if (clip) {
            source->setMinDistance(MIN_DISTANCE);
            source->setMaxDistance(data.name == NOMBRE_MURMULLO ? MAX_DISTANCE_MURMULLO : MAX_DISTANCE);
            source->setRolloffMode(engine::AudioRolloff::Linear);
            source->Play();
        } else {
            spdlog::warn("SoundZone {}: no clip under '{}'; it stays silent", data.name, data.audioClipKey);
        }
    }

    const PanelPlacement::Result place = PanelPlacement::Place(data);
    transform().setLocalPosition(place.position);
    transform().setLocalScale(glm::vec3(place.scale));
}

float ObjetoSoundZone::Z() const {
    return _data ? _data->posZ : 0.0f;
}

float ObjetoSoundZone::GlobalZ() const {
    return ObjetoMusicTrigger::GlobalZSuelo(_ordenParent, _data ? _data->posZ : 0.0f);
}

void ObjetoSoundZone::Update() {
    if (!_data || !_audioSource) return;
    // A pause skips the update, so the source keeps the last values it was given.
    if (servicios.escenario && servicios.escenario->Paused()) return;
    if (servicios.sonido) servicios.sonido->Update3DSound(_audioSource.get(), _data->posX, GlobalZ());
}

void ObjetoSoundZone::OnDestroy() {
    ObjetoMusicTrigger::DevuelveFuente(_audioSource);
}
