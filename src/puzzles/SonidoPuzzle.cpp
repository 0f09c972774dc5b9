#include "puzzles/SonidoPuzzle.h"

#include "audio/SoundManager.h"

SonidoPuzzle* SonidoPuzzle::instance = nullptr;

SonidoPuzzle& SonidoPuzzle::Actual() {
    static SonidoPuzzle live;
    return instance ? *instance : live;
}

void SonidoPuzzle::OnPuzzle(int status) {
    SoundManager::OnPuzzle(status);
}

void SonidoPuzzle::PlayVoiceOff(int voice) {
    SoundManager::PlayVoiceOff(voice);
}

void SonidoPuzzle::PulsarTiles() {
    if (SoundManager* m = SoundManager::instance) SoundManager::PlayEffect(m->sonidoPulsarTiles);
}
