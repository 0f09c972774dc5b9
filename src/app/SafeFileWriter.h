// Crash-safe replacement of a file: at every instant either the file or its backup copy
// ("<name>.bak") is a complete good file, so a crash or power cut mid-save loses no save.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Quillfen::Files {

class SafeFileWriter {
public:
    // Judges whether the bytes of the file about to be replaced are worth keeping as its backup.
    using IsGood = std::function<bool(std::string_view bytes)>;
    // Which copy is the backup after the write.
    enum class Backup {
        // The file being replaced, when it is good; otherwise the older backup stays.
        CurrentIfGood,
        // The backup there is: the file being replaced is of a save that never became whole, and the
        // backup holds the last one that did.
        Older,
    };

    // Writes bytes to a temporary file in the same folder, checks every write, syncs it, keeps the
    // current file as the backup when isGood accepts it (a damaged one never replaces a good backup),
    // renames the new file into place and syncs the folder. Throws StorageError on any failure,
    // leaving the current file as it was. Without isGood every non-empty current file counts as good.
    // Bytes that this process wrote or marked good, still unchanged, are taken as good without asking isGood.
    // With Backup::Older the current file is replaced and the backup left as it is.
    static void Write(const std::filesystem::path& path, std::string_view bytes, const IsGood& isGood = {},
                      Backup backup = Backup::CurrentIfGood);

    // Notes the file's current bytes as good (a loader read and accepted them), so that the next
    // Write need not decode them again to judge them.
    static void MarkGood(const std::filesystem::path& path);

    static std::filesystem::path BackupPath(const std::filesystem::path& path);
};

}  // namespace Quillfen::Files
