// Frames of a picture and the animation clips over them, from the "<name>.sprite.json" the asset
// build writes beside the picture (texture, pixelsPerUnit, pivot, frames, clips with events).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace engine {

class Resources;

class SpriteSheet {
public:
    struct Event {
        int frame = 0;  // index within the clip
        std::string function;
        int intParameter = 0;
        bool hasInt = false;
    };
    struct Clip {
        std::string name;
        std::vector<int> frames;  // indices into sprites()
        float frameDuration = 1.0f / 12.0f;
        bool loop = false;
        std::vector<Event> events;
        float length() const { return frameDuration * float(frames.size()); }
    };

    // Null (and a log line) for broken metadata; the picture comes through resources.
    static std::shared_ptr<SpriteSheet> Parse(const nlohmann::json& meta, Resources& resources, const std::string& name);
    // Registers the loader of "<path>.json" sheets with resources.
    static void RegisterLoader(Resources& resources);

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
    const std::vector<Clip>& clips() const { return clips_; }
    const Clip* FindClip(const std::string& name) const;

private:
    std::string name_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::vector<Clip> clips_;
};

}  // namespace engine
