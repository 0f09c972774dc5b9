// What the character asks of a button (implemented by the stage's buttons; faked in tests). The
// character finds buttons as components under the stage, so an implementation must also be a
// component of its button object.
#pragma once

#include "character/Bounds.h"

class BotonPersonaja {
public:
    virtual ~BotonPersonaja() = default;
    // Initialised and not back in its pool.
    virtual bool IsInit() const = 0;
    // The record's `inactive`.
    virtual bool Inactive() const = 0;
    // The side of the stage the button is on, in BotonData.ROT_POS degrees.
    virtual int Rotacion() const = 0;
    // Depth of the button in the character's coordinate.
    virtual float GlobalZ() const = 0;
    // Hit box compared with the character's feet box.
    virtual Bounds GetBounds() const = 0;
    // The button's object is active in the scene.
    virtual bool ActivoEnEscena() const = 0;
    virtual void PulsaBoton(bool force) = 0;
};
