#include "ResourceManifest.h"

#include <nlohmann/json.hpp>

#include "LevelReader.h"

namespace inward::levellint {

bool ResourceManifest::Load(const std::filesystem::path& path, Problems& problems) {
    const auto text = LevelReader::ReadFile(path, problems);
    return text && LoadText(*text, path.string(), problems);
}

bool ResourceManifest::LoadText(const std::string& text, const std::string& file, Problems& problems) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("resources") || !doc["resources"].is_object()) {
        problems.Add(file, "is no manifest of the form {\"resources\": {...}}");
        return false;
    }
    for (const auto& [path, entry] : doc["resources"].items()) {
        _paths.insert(path);
        const auto slash = path.find_last_of('/');
        _leaves.insert(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return true;
}

}  // namespace inward::levellint
