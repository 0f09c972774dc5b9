// The sound calls of the puzzles. The defaults are SoundManager's class operations (silent while no
// sound manager lives); tests install a recorder through `instance`.
#pragma once

class SonidoPuzzle {
public:
    static SonidoPuzzle* instance;
    static SonidoPuzzle& Actual();

    virtual ~SonidoPuzzle() = default;

    // 0 music in, 1 music out, 2 win, 3 right position, 4 ball placed / row locked.
    virtual void OnPuzzle(int status);
    virtual void PlayVoiceOff(int voice);
    // The tap on a lights-out ball (sonidoPulsarTiles).
    virtual void PulsarTiles();
};
