/*
 * Passes each call on to the sound manager while the reference still holds one, and otherwise does
 * nothing.
 */
#include "puzzles/SonidoPuzzle.h"

#include "audio/SoundManager.h"

SonidoPuzzle::SonidoPuzzle(SoundManager& manager) : _manager(&manager) {}

void SonidoPuzzle::OnPuzzle(int status) {
    if (_manager) _manager->OnPuzzle(status);
}

void SonidoPuzzle::PlayVoiceOff(int voice) {
    if (_manager) _manager->PlayVoiceOff(voice);
}

void SonidoPuzzle::PulsarTiles() {
    if (SoundManager* m = _manager.get()) m->PlayEffect(m->sonidoPulsarTiles);
}
