// SoundBank: every sound of the game, synthesised: the sound manager's own clips (by field name),
// music loops, heartbeats, note clips by pitch and object clips chosen by keywords of their key.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace inward::assetgen {

struct MusicSpec {
    std::string name;
    double bpm;
    int bars;  // 4 beats each
};

class SoundBank {
public:
    // Field names of the sound manager's clips (and the scene clips of its dedicated sources).
    static const std::vector<std::string>& ManagerClips();
    static Audio ManagerClip(const std::string& field);
    // The music loops share a bar grid so that loop1 and loop1b run in step.
    static const std::vector<MusicSpec>& Music();
    static Audio MusicLoop(const std::string& name);
    static Audio Heartbeat(int bpm);
    // A note button's sound; frequency from the note name.
    static Audio Note(double frequency, uint64_t seed);
    // A stage object's clip for an audioClipKey; kind says which drawing of sound was chosen.
    static Audio ObjectClip(const std::string& key, std::string& kind);
};

}  // namespace inward::assetgen
