// What the sound manager asks of the stage (implemented by the stage; faked in tests).
#pragma once

class EscenarioSonido {
public:
    virtual ~EscenarioSonido() = default;
    // Index of the background panel the character stands in.
    virtual int GetIdEscenarioPersonaja() const = 0;
    // Gives the controls back at the end of a narrated chain.
    virtual void EnableGame() = 0;
};
