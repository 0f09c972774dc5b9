// The sound calls of the puzzles, told to the sound manager it is given. The game's one is handed to
// every puzzle in its ServiciosPuzzle; tests hand a recorder, benches a silent one (no manager).
#pragma once

#include "engine/core/Ref.h"

class SoundManager;

// An engine object so that a puzzle can hold it checked (ServiciosPuzzle).
class SonidoPuzzle : public engine::Object {
public:
    // Silent: no manager.
    SonidoPuzzle() = default;
    explicit SonidoPuzzle(SoundManager& manager);
    ~SonidoPuzzle() override = default;

    // 0 music in, 1 music out, 2 win, 3 right position, 4 ball placed / row locked.
    virtual void OnPuzzle(int status);
    virtual void PlayVoiceOff(int voice);
    // The tap on a lights-out ball (sonidoPulsarTiles).
    virtual void PulsarTiles();

private:
    engine::Ref<SoundManager> _manager;
};
