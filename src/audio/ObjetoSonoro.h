// A stage object with a positional source lent by the sound manager: buttons, doors, posts, triggers.
// The object keeps the handle; the manager fills it, plays on it and may give it back.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

class ObjetoSonoro {
public:
    virtual ~ObjetoSonoro() = default;
    virtual engine::Ref<engine::AudioSource>& audioSource() = 0;
};
