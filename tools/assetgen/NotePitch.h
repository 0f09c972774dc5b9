// NotePitch: the pitch of a note name as the level writes it: solfege (do re mi fa sol la si)
// or letters (C D E F G A B), an optional sharp (#, s) or flat (b), an optional octave digit.
#pragma once

#include <optional>
#include <string>

namespace inward::assetgen {

struct Pitch {
    int midi = 60;         // MIDI note number; 60 = C4
    double frequency = 0;  // Hz, A4 = 440
};

class NotePitch {
public:
    // Octave 4 when the name has no digit. Empty or unknown names give no pitch.
    static std::optional<Pitch> Parse(const std::string& name);
};

}  // namespace inward::assetgen
