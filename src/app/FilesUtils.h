// Whole-file byte reads and crash-safe writes, and the MD5 checksum of a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quillfen::Files {

class FilesUtils {
public:
    // All bytes of an existing file, or nothing (logged) on failure.
    static std::optional<std::vector<std::uint8_t>> LoadBytesFromFile(const std::filesystem::path& path);
    // Replaces the file crash-safely (SafeFileWriter); false (logged) on failure.
    static bool SaveBytesToFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data);
    // MD5 of the file's bytes as 32 lowercase hexadecimal digits, or nothing (logged) on failure.
    static std::optional<std::string> GetCheckSumFromFile(const std::filesystem::path& path);

    // The largest file the game reads whole by default: far above any save, small enough that a
    // huge file cannot take the memory.
    static constexpr std::size_t MAX_READ_BYTES = 16u * 1024u * 1024u;
    // Pictures (LoadBytesFromFile) may be larger than saves.
    static constexpr std::size_t MAX_PICTURE_BYTES = 64u * 1024u * 1024u;

    // All bytes of a file in one piece; throws StorageError with the system's reason, or when the
    // file holds more than maxBytes (nothing of it is read then).
    static std::string ReadAll(const std::filesystem::path& path, std::size_t maxBytes = MAX_READ_BYTES);
};

}  // namespace Quillfen::Files
