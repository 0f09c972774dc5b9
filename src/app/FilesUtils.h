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

    // All bytes of a file in one piece; throws StorageError with the system's reason.
    static std::string ReadAll(const std::filesystem::path& path);
};

}  // namespace Quillfen::Files
