// Saves a text as a protected file or as a stored preference, and loads it back.
// Layers, inside out: UTF-8 text, zlib stream, Base64, AES-256-CBC, Base64 (both flags set).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/SafeFileWriter.h"

namespace Quillfen::Cookies {

class QFCookie {
public:
    // Judges the decoded text of the file about to be replaced: only a usable one becomes the backup.
    using UsableText = std::function<bool(const std::string& text)>;

    // Writes crash-safely (SafeFileWriter): the previous file stays as "<path>.bak" when it decodes
    // (and isUsable accepts its text), so a damaged file never replaces a good backup.
    // Any failure throws StorageError. With Backup::Older the backup stays as it is.
    static void SaveCookieToFile(const std::filesystem::path& path, std::string_view stringToSave, bool compressed,
                                 bool encrypted, std::string_view cryptPass, const UsableText& isUsable = {},
                                 Files::SafeFileWriter::Backup backup = Files::SafeFileWriter::Backup::CurrentIfGood);
    // The text; nothing when the file cannot be read or is empty; damaged content throws StorageError.
    static std::optional<std::string> LoadCookieFromFile(const std::filesystem::path& path, bool compressed,
                                                         bool encrypted, std::string_view cryptPass);

    // Stored preferences: a JSON object of encoded texts by name in the file prefsFile.
    static void SaveCookie(const std::filesystem::path& prefsFile, const std::string& cookieName,
                           std::string_view stringToSave, bool compressed, bool encrypted,
                           std::string_view cryptPass);
    static std::optional<std::string> LoadCookie(const std::filesystem::path& prefsFile,
                                                 const std::string& cookieName, bool compressed, bool encrypted,
                                                 std::string_view cryptPass);

    // Steps 2-3 of a save and 4-5 of a load, without logs or file access.
    static std::string Encode(std::string_view text, bool compressed, bool encrypted, std::string_view cryptPass);
    static std::string Decode(std::string_view content, bool compressed, bool encrypted,
                              std::string_view cryptPass);
    // The decoded text, or nothing when the content does not decode with these flags and password;
    // silent, for judging a file before it becomes a backup copy.
    static std::optional<std::string> TryDecode(std::string_view content, bool compressed, bool encrypted,
                                                std::string_view cryptPass);
};

}  // namespace Quillfen::Cookies
