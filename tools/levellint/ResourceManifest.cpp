/*
 * Reads a JSON manifest of resources into lookups of paths, last path parts and files, and answers
 * sprite size queries by opening the sprite's own metadata file at each call. Those files are
 * found relative to the manifest's directory, which only Load records; after LoadText alone,
 * Sprite returns nothing.
 */
#include "ResourceManifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "LevelReader.h"

namespace inward::levellint {

bool ResourceManifest::Load(const std::filesystem::path& path, Problems& problems) {
    const auto text = LevelReader::ReadFile(path, problems);
    if (!text || !LoadText(*text, path.string(), problems)) return false;
    _root = path.parent_path();
    return true;
}

bool ResourceManifest::LoadText(const std::string& text, const std::string& file, Problems& problems) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    // The order matters: operator[] on a const json object requires the key to exist, so contains
    // comes first.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("resources") || !doc["resources"].is_object()) {
        problems.Add(file, "is no manifest of the form {\"resources\": {...}}");
        return false;
    }
    for (const auto& [path, entry] : doc["resources"].items()) {
        _paths.insert(path);
        if (entry.is_object() && entry.contains("file") && entry["file"].is_string())
            _files[path] = entry["file"].get<std::string>();
        const auto slash = path.find_last_of('/');
        _leaves.insert(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return true;
}

std::optional<LevelGeometry::SpriteBox> ResourceManifest::Sprite(const std::string& resource) const {
    const auto file = _files.find(resource + ".sprite");
    if (_root.empty() || file == _files.end()) return std::nullopt;
    std::ifstream in(_root / file->second, std::ios::binary);
    // A file that could not be opened parses as discarded and ends in nullopt too.
    const auto meta = nlohmann::json::parse(in, nullptr, false);
    if (meta.is_discarded() || !meta.is_object()) return std::nullopt;
    const double ppu = meta.value("pixelsPerUnit", 0.0);
    const double height = meta.value("height", 0.0);
    const auto pivot = meta.value("pivot", nlohmann::json::array());
    if (ppu <= 0 || height <= 0) return std::nullopt;
    LevelGeometry::SpriteBox box;
    // Pixels become units here: a height of 256 at 100 pixels per unit gives 2.56.
    box.height = height / ppu;
    box.pivotY = pivot.is_array() && pivot.size() == 2 && pivot[1].is_number() ? pivot[1].get<double>() : 0.5;
    return box;
}

}  // namespace inward::levellint
