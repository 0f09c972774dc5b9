// The sound calls of the puzzles, told to the sound manager it is given. The bootstrap installs the
// game's one through `instance`; without it (or without a manager) the puzzles are silent. Tests
// install a recorder.
#pragma once

#include "engine/core/Ref.h"

class SoundManager;

class SonidoPuzzle {
public:
    static SonidoPuzzle* instance;
    static SonidoPuzzle& Actual();

    SonidoPuzzle() = default;
    explicit SonidoPuzzle(SoundManager& manager);
    virtual ~SonidoPuzzle() = default;

    // 0 music in, 1 music out, 2 win, 3 right position, 4 ball placed / row locked.
    virtual void OnPuzzle(int status);
    virtual void PlayVoiceOff(int voice);
    // The tap on a lights-out ball (sonidoPulsarTiles).
    virtual void PulsarTiles();

private:
    engine::Ref<SoundManager> _manager;
};
