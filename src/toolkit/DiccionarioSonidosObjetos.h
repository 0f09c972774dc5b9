// The sound of each object kind, keyed by the audioClipKey of a level record.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "toolkit/SerializableDictionaryBase.h"

namespace Quillfen {

class DiccionarioSonidosObjetos : public SerializableDictionaryBase<std::string, std::shared_ptr<engine::AudioClip>> {
public:
    // The clip stored under key, or null when the key is absent.
    std::shared_ptr<engine::AudioClip> getAudioIfExists(const std::string& key) const;
};

}  // namespace Quillfen
