// A door as the sound manager sees it: its source and how it closes.
#pragma once

#include "audio/ObjetoSonoro.h"

class PuertaSonido : public ObjetoSonoro {
public:
    // PuertaData.CIERRE values that sound.
    static constexpr int ARRIBA = 0;
    static constexpr int ESCALA = 4;
    static constexpr int LADOS = 5;

    // The record's `cierre` (PuertaData.CIERRE).
    virtual int cierre() const = 0;
};
