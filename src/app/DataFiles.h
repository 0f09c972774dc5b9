// The game's data files: protected files with both flags and the storage password, each with a
// backup copy ("<name>.bak") that the loaders try before falling back to fresh or shipped data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataFiles {
public:
    // Checks a loaded text (parses and validates it, say) and throws if it cannot be used; the
    // backup is tried next.
    using Accept = std::function<void(const std::string& text)>;

    // The text of the file, else of its backup copy; nothing when neither gives an accepted text.
    // Failures are logged as "Exception : " and the failure's text; none reaches the caller. A file
    // that gives no accepted text is kept aside as "<name>.damaged", so it can never become the
    // backup. With a generation, a copy of that save point (SaveSet) is taken over a newer one.
    static std::optional<std::string> Load(const std::filesystem::path& path, const Accept& accept = {},
                                           std::optional<std::uint64_t> generation = {});
    // The decoded texts of the file and of its backup copy that exist and decode, silently.
    static std::vector<std::string> Readable(const std::filesystem::path& path);
    // Writes crash-safely; the current file becomes the backup only if it loads and accept takes its
    // text. With lastWhole (the generation of the last whole save set, SaveSet), a current file of
    // another generation does not replace a backup of that one: however many save points are cut
    // short in a row, every file still holds the last whole set. A failure throws StorageError to the
    // caller. The log is flushed, so that a crash report reaches the last save.
    static void Save(const std::filesystem::path& path, std::string_view text, const Accept& accept = {},
                     std::optional<std::uint64_t> lastWhole = {});
    // Whether the file or its backup copy exists.
    static bool Exists(const std::filesystem::path& path);
    // Deletes the file and its backup copy, so that a deleted save cannot come back from the backup.
    static void Remove(const std::filesystem::path& path);
    // Renames a file that cannot be used to "<name>.damaged" (replacing an older one), for a person
    // to look at; false when it stays where it is.
    static bool SetAside(const std::filesystem::path& path);
    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    static std::filesystem::path DamagedPath(const std::filesystem::path& path);
};
