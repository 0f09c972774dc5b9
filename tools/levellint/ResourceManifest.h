// ResourceManifest: the asset build's list of resources (build/assets/manifest.json).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "LevelGeometry.h"
#include "Problems.h"

namespace inward::levellint {

class ResourceManifest {
public:
    // Reads {"resources": {"<path without extension>": {...}, ...}}; false (and a problem) if unusable.
    bool Load(const std::filesystem::path& path, Problems& problems);
    bool LoadText(const std::string& text, const std::string& file, Problems& problems);

    bool Has(const std::string& resource) const { return _paths.count(resource) != 0; }
    // A sound key is found under any folder: its resource's last path part is the key.
    bool HasSound(const std::string& key) const { return _leaves.count(key) != 0; }
    std::size_t Size() const { return _paths.size(); }
    // The drawn size of sprite `resource` from its sidecar "<file>.sprite.json" beside the manifest;
    // none when the manifest lists no sidecar or it cannot be read.
    std::optional<LevelGeometry::SpriteBox> Sprite(const std::string& resource) const;

private:
    std::filesystem::path _root;  // the manifest's folder; empty for a manifest given as text
    std::map<std::string, std::string> _files;
    std::set<std::string> _paths;
    std::set<std::string> _leaves;
};

}  // namespace inward::levellint
