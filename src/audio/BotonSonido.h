// A button as the sound manager sees it: its source and its record's kind.
#pragma once

#include "audio/ObjetoSonoro.h"

class BotonSonido : public ObjetoSonoro {
public:
    // BotonData.TIPO values that sound.
    static constexpr int PULSADOR = 0;
    static constexpr int INTERRUPTOR = 1;
    static constexpr int INTERRUPTOR_LUZ = 2;

    // The record's `tipo` (BotonData.TIPO).
    virtual int tipo() const = 0;
};
