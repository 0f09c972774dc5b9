// Resources by path ("Escenarios/x", "Textos/textos-en"): found under the asset folder by extension,
// decoded by a loader registered for the type, cached, and released explicitly when nothing uses them.
// A missing resource logs once and yields none.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

// Raw text or bytes of a resource file (JSON, XML, text).
struct TextAsset {
    std::string path;
    std::string text;
};

class Resources : public EngineSystem {
public:
    explicit Resources(Engine& engine);

    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    using Loader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& path)>;
    // Registers how to load type T: the file extensions tried in order (with the dot) and the decoder.
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions,
                        std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> load) {
        loaders_[std::type_index(typeid(T))] = LoaderEntry{
            std::move(extensions),
            [load = std::move(load)](const std::filesystem::path& f, const std::string& p) -> std::shared_ptr<void> {
                return load(f, p);
            }};
    }

    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }

    // The file of a resource path with one of the given extensions, if it exists.
    std::optional<std::filesystem::path> Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
    bool Exists(const std::string& path, const std::vector<std::string>& extensions) const {
        return Resolve(path, extensions).has_value();
    }

    // Drops every cached resource that only the cache still holds; returns how many.
    std::size_t ReleaseUnused();
    // Drops one path from the cache (the caller's references stay valid).
    void Release(const std::string& path);
    std::size_t cachedCount() const { return cache_.size(); }

private:
    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader load;
    };
    struct Key {
        std::type_index type;
        std::string path;
        bool operator==(const Key& o) const { return type == o.type && path == o.path; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return k.type.hash_code() ^ std::hash<std::string>()(k.path); }
    };
    std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
    static bool SafePath(const std::string& path);

    std::filesystem::path root_;
    std::unordered_map<std::type_index, LoaderEntry> loaders_;
    std::unordered_map<Key, std::shared_ptr<void>, KeyHash> cache_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
