// An invisible trigger on a panel's floor that holds a melody (note-button names in order): playing
// the notes in that order runs its actions once; it can also play the melody itself as a hint.
// Buttons reach it through the stage's SetTriggerMusic and PlayTriggerMusic.
#pragma once

#include <string>

#include "audio/ObjetoSonoro.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routines.h"
#include "stage/MusicTriggerData.h"
#include "objects/ServiciosObjeto.h"

class ObjetoMusicTrigger : public engine::Behaviour, public ObjetoSonoro {
public:
    static constexpr float DELAY_SONIDO_COMPLETADO = 0.5f;  // real time, from the last note to the cue
    static constexpr float ESPERA_INICIO_PISTA = 0.2f;      // game time before the hint's first note
    static constexpr float ESPERA_NOTA_PISTA = 0.6f;        // game time after each note of the hint

    explicit ObjetoMusicTrigger(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoMusicTrigger() override;

    // The record stays the stage's and must outlive the trigger.
    void Init(MusicTriggerData& data, int orderParent);
    // One note pressed by the button named sender; data is not used.
    void SetTrigger(const std::string& sender, const std::string& data);
    // Plays the melody with lights, as a hint; not while it plays or once solved.
    void PlayTriggerMusic(const std::string& sender);
    void Reset() {}

    MusicTriggerData* Data() const { return _data; }
    int Orden() const { return _ordenParent; }
    float Z() const;
    float GlobalZ() const;
    int CurrentPosition() const { return currentPosition; }
    bool PlayingSeq() const { return playingSeq; }

    // The depth of a floor object in the character's coordinate, as buttons compute it.
    static float GlobalZSuelo(int ordenParent, float posZ);
    // Every active note button of that name under the topmost ancestor of from plays its note.
    static void PlayButtonNote(engine::GameObject& from, const std::string& target, bool withLight);
    // A lent source goes back to the pool with the pool's usual distances.
    static void DevuelveFuente(engine::Ref<engine::AudioSource>& source);

    // ObjetoSonoro
    engine::Ref<engine::AudioSource>& audioSource() override { return _audioSource; }

    void Update() override;
    void OnDestroy() override;

private:
    void Completado();

    MusicTriggerData* _data = nullptr;
    int _ordenParent = 0;
    engine::Ref<engine::AudioSource> _audioSource;
    int currentPosition = 0;
    bool playingSeq = false;
    engine::RoutineHandle _pista;
};
