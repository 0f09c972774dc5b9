/*
 * Remembers what each item of a group produced, so that an unchanged item can be taken from the
 * previous run. The constructor loads the old stamp into old_, Restore and Record fill now_ under
 * the mutex, and Save writes now_ as the new stamp.
 */
#include "ItemCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <fstream>

namespace inward::assetgen {

ItemCache::ItemCache(std::filesystem::path stampFile) : file_(std::move(stampFile)) {
    std::ifstream in(file_);
    if (!in) {
        return;
    }
    // Parsing without exceptions turns a damaged stamp into a discarded value, which leaves old_
    // empty and makes the items build again.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        spdlog::warn("assetgen: stamp {} is damaged, its group is built again", file_.string());
        return;
    }
    for (const auto& [name, item] : j.items()) {
        if (!item.is_object() || !item.contains("key") || !item.contains("entries")) {
            continue;
        }
        Item it;
        it.key = item["key"].get<std::string>();
        for (const auto& [res, e] : item["entries"].items()) {
            it.entries[res] = ManifestEntry{e.value("file", ""), e.value("bytes", uint64_t{0})};
        }
        old_[name] = std::move(it);
    }
}

bool ItemCache::Restore(const std::string& item, const std::string& key, AssetSink& sink) {
    std::lock_guard lock(mutex_);
    const auto it = old_.find(item);
    // An item recorded with no entries also counts as stale, since there is no file to check.
    if (it == old_.end() || it->second.key != key || it->second.entries.empty()) {
        return false;
    }
    for (const auto& [res, e] : it->second.entries) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(sink.PathOf(e.file), ec);
        // One missing file or one different size rejects the whole item, before the sink has been
        // touched.
        if (ec || size != e.bytes) {
            return false;
        }
    }
    sink.Restore(it->second.entries);
    // Save writes now_ alone, so a reused item has to be carried over or it would be lost from the
    // stamp.
    now_[item] = it->second;
    ++reused_;
    return true;
}

void ItemCache::Record(const std::string& item, const std::string& key, const AssetSink& itemSink) {
    std::lock_guard lock(mutex_);
    now_[item] = Item{key, itemSink.Entries()};
    ++built_;
}

// Reads now_ without taking the mutex, so call it once no thread is still restoring or recording.
// The map's sorted order keeps the stamp's layout stable between runs.
void ItemCache::Save() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, item] : now_) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::object();
        for (const auto& [res, e] : item.entries) {
            entries[res] = {{"file", e.file}, {"bytes", e.bytes}};
        }
        j[name] = {{"key", item.key}, {"entries", entries}};
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::trunc);
    out << j.dump(1) << "\n";
}

}  // namespace inward::assetgen
