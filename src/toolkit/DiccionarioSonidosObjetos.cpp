/*
 * Fetches a clip through the base dictionary's TryGetValue, starting from a null pointer.
 */
#include "toolkit/DiccionarioSonidosObjetos.h"

namespace Quillfen {

std::shared_ptr<engine::AudioClip> DiccionarioSonidosObjetos::getAudioIfExists(const std::string& key) const {
    std::shared_ptr<engine::AudioClip> clip;
    TryGetValue(key, clip);
    return clip;
}

}  // namespace Quillfen
