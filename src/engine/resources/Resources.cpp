/*
 * Turns a resource path and a type into a loaded object, reading the disk only when the cache has
 * no entry for that pair. A request passes through the cache, the loader registered for the type,
 * a path check with a search over that loader's extensions, and then the decoder. Only successful
 * loads are cached, so a failed one is tried again on the next request, while its missing or
 * unreadable warning is logged once per path.
 */
#include "engine/resources/Resources.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Text resources (level data, text tables, prefabs) are small; a huge file is damage, and reading it
// whole would take the memory.
constexpr std::uintmax_t kMaxTextBytes = 16u * 1024u * 1024u;

std::shared_ptr<TextAsset> LoadTextFile(const std::filesystem::path& file, const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxTextBytes) {
        spdlog::error("The text resource {} is {} bytes, more than the {} it may hold; it is not read", path, size,
                      kMaxTextBytes);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not the bad bit on in, so it still gives an asset
    // with empty text.
    if (in.bad()) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{path, ss.str()});
}
}  // namespace

Resources::Resources(Engine& engine) : EngineSystem(engine) {
    RegisterLoader<TextAsset>({".json", ".xml", ".txt", ""}, LoadTextFile);
}

bool Resources::SafePath(const std::string& path) {
    // Resource paths come from level data: keep them inside the asset folder.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path,
                                                        const std::vector<std::string>& extensions) const {
    if (!SafePath(path)) return std::nullopt;
    std::error_code ec;
    for (const auto& ext : extensions) {
        // The extension is appended, not substituted: for TextAsset, "x.json" is tried as
        // "x.json.json" first and matches only at the final empty extension.
        std::filesystem::path file = root_ / (path + ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    // The type is part of the key because Load casts the erased pointer back without a check.
    const Key key{type, path};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        spdlog::error("Resources: no loader for the type asked for \"{}\"", path);
        return nullptr;
    }
    const auto file = Resolve(path, loader->second.extensions);
    if (!file) {
        if (reportedMissing_.insert(path).second) spdlog::warn("Resource not found: {}", path);
        return nullptr;
    }
    std::shared_ptr<void> loaded;
    try {
        loaded = loader->second.load(*file, path);
    } catch (const std::exception& e) {
        // loaded stays null here, so a throwing decoder ends in the same branch as one that
        // returns null.
        spdlog::error("Resource {} could not be read: {}", path, e.what());
    }
    if (!loaded) {
        if (reportedMissing_.insert(path).second) spdlog::warn("Resource unreadable: {}", file->string());
        return nullptr;
    }
    cache_.emplace(key, loaded);
    return loaded;
}

std::size_t Resources::ReleaseUnused() {
    std::size_t released = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

void Resources::Release(const std::string& path) {
    std::erase_if(cache_, [&](const auto& entry) { return entry.first.path == path; });
}

}  // namespace engine
