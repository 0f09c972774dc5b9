// ItemCache: per-output stamps of one group. Each item (a panel, a sprite, a clip) is stored
// with a key made from everything that shapes it; an item whose key is unchanged and whose files
// are still in place is not built again.
#pragma once

#include "AssetSink.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace inward::assetgen {

class ItemCache {
public:
    explicit ItemCache(std::filesystem::path stampFile);

    // True (and the item's entries restored into sink) when the item is fresh.
    bool Restore(const std::string& item, const std::string& key, AssetSink& sink);
    // Records what building the item produced (every entry of itemSink).
    void Record(const std::string& item, const std::string& key, const AssetSink& itemSink);
    // The item's entries in sink: restored when fresh, else made by build(itemSink) and recorded.
    template <class Build>
    void Produce(const std::string& item, const std::string& key, AssetSink& sink, Build build) {
        if (Restore(item, key, sink)) return;
        AssetSink made(sink.Root());
        build(made);
        Record(item, key, made);
        sink.Restore(made.Entries());
    }
    // Writes the stamp; items not seen in this run are dropped.
    void Save();
    int Built() const { return built_; }
    int Reused() const { return reused_; }

private:
    struct Item {
        std::string key;
        std::map<std::string, ManifestEntry> entries;
    };
    std::filesystem::path file_;
    std::mutex mutex_;
    std::map<std::string, Item> old_, now_;
    int built_ = 0, reused_ = 0;
};

}  // namespace inward::assetgen
