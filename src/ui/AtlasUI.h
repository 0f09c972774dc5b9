// The UI sprite atlas: the pictures the interface finds by a short name ("m_tuto1-1"), listed in the
// asset build's "UI/atlasUI" (name to sprite resource). Every listed sprite is loaded and held, so
// releasing unused resources after a flashback never drops one.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class Resources;
struct Sprite;
}  // namespace engine

class AtlasUI {
public:
    static constexpr const char* RESOURCE = "UI/atlasUI";

    // Null (and a log line) when the list is missing or is no list of names; a listed sprite whose
    // picture is missing is logged and left out.
    static std::shared_ptr<AtlasUI> Load(engine::Resources& resources, const std::string& path = RESOURCE);

    // Null for a name the atlas does not hold (logged once per name).
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
    bool Has(const std::string& name) const { return sprites_.count(name) != 0; }
    std::size_t size() const { return sprites_.size(); }

private:
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
    std::set<std::string> warned_;
};
