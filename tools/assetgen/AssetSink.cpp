/*
 * Puts each file in place through a temporary sibling and keeps a map from resource to file and
 * size, next to a count of failures. Disk work runs outside the lock, which guards just the map
 * and the count, so threads can write different files side by side. File errors are logged and
 * counted, and callers learn of them from Failures().
 */
#include "AssetSink.h"

#include <spdlog/spdlog.h>

#include <fstream>

namespace inward::assetgen {

AssetSink::AssetSink(std::filesystem::path root) : root_(std::move(root)) {}

void AssetSink::Write(const std::string& resource, const std::string& file, const void* data, size_t size) {
    const auto path = root_ / file;
    std::error_code ec;
    // An error here is not checked by itself: without the folder the stream below does not open,
    // ok stays false and the write counts as failed.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Write beside and rename, so an interrupted build never leaves a half file under the final name.
    const auto temp = path.string() + ".part";
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            ok = static_cast<bool>(out);
        }
    }
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    std::lock_guard lock(mutex_);
    if (!ok) {
        spdlog::error("assetgen: cannot write {}", path.string());
        ++failures_;
        return;
    }
    // Writing the same resource again replaces its entry.
    entries_[resource] = ManifestEntry{file, size};
}

void AssetSink::Adopt(const std::string& resource, const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(root_ / file, ec);
    std::lock_guard lock(mutex_);
    if (ec) {
        spdlog::error("assetgen: missing output {}", file);
        ++failures_;
        return;
    }
    entries_[resource] = ManifestEntry{file, size};
}

void AssetSink::Restore(const std::map<std::string, ManifestEntry>& entries) {
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : entries) {
        entries_[k] = v;
    }
}

std::map<std::string, ManifestEntry> AssetSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int AssetSink::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

}  // namespace inward::assetgen
