// AssetSink: writes the files of one output group under the asset folder and records
// each resource (path without extension) with its file and size for the manifest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace inward::assetgen {

struct ManifestEntry {
    std::string file;  // relative to the asset folder
    uint64_t bytes = 0;
};

class AssetSink {
public:
    explicit AssetSink(std::filesystem::path root);

    // Writes data to root/file (folders created) and records resource -> file. Thread-safe.
    void Write(const std::string& resource, const std::string& file, const void* data, size_t size);
    void Write(const std::string& resource, const std::string& file, const std::vector<uint8_t>& data) {
        Write(resource, file, data.data(), data.size());
    }
    void WriteText(const std::string& resource, const std::string& file, const std::string& text) {
        Write(resource, file, text.data(), text.size());
    }
    // Records a file that is already in place (written by an outside tool).
    void Adopt(const std::string& resource, const std::string& file);
    // Re-adds entries loaded from a group stamp.
    void Restore(const std::map<std::string, ManifestEntry>& entries);

    std::filesystem::path PathOf(const std::string& file) const { return root_ / file; }
    const std::filesystem::path& Root() const { return root_; }
    std::map<std::string, ManifestEntry> Entries() const;
    // Number of files that failed to write (logged).
    int Failures() const;

private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::map<std::string, ManifestEntry> entries_;
    int failures_ = 0;
};

}  // namespace inward::assetgen
