// A panel's record as the sound manager reads it (the stage's FondoData provides it).
#pragma once

class FondoSonido {
public:
    // FondoData.HALL_RESONANCE: close 0, open 1.
    static constexpr int RESONANCE_OPEN = 1;

    virtual ~FondoSonido() = default;
    virtual int resonance() const = 0;
};
