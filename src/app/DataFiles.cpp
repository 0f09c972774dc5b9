/*
 * Keeps each saved file as a pair, the file and its backup, and decides which of the two a load
 * returns and which backup a save asks for. Both choices can rest on the generation read from the
 * decoded text, which ties the files of one save point together. Loading may rename a file that
 * fails, so the search for usable generations goes through a separate, silent decoding path that
 * moves and marks nothing.
 */
#include "app/DataFiles.h"

#include <spdlog/spdlog.h>

#include "app/BuildSettings.h"
#include "app/FilesUtils.h"
#include "app/QFCookie.h"
#include "app/SafeFileWriter.h"
#include "app/SaveSet.h"

namespace {

using Quillfen::Cookies::QFCookie;

// accept refuses a text by throwing, so a refusal and a decoding failure end alike: logged, with
// nothing returned.
std::optional<std::string> LoadOne(const std::filesystem::path& path, const DataFiles::Accept& accept) {
    try {
        auto text = QFCookie::LoadCookieFromFile(path, true, true, BuildSettings::STORAGE_PASSWORD);
        if (text && accept) accept(*text);
        return text;
    } catch (const std::exception& e) {
        spdlog::error("Exception : {}", e.what());
        return std::nullopt;
    }
}

// The error_code form does not throw for a path that cannot be examined; it counts as missing.
bool Present(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The decoded text of one copy, silently; nothing when it is missing or does not decode.
std::optional<std::string> Decoded(const std::filesystem::path& file) {
    if (!Present(file)) return std::nullopt;
    try {
        return QFCookie::TryDecode(Quillfen::Files::FilesUtils::ReadAll(file), true, true,
                                   BuildSettings::STORAGE_PASSWORD);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> GenerationIn(const std::filesystem::path& file) {
    const auto text = Decoded(file);
    if (!text) return std::nullopt;
    return SaveSet::GenerationOf(*text);
}

}  // namespace

std::filesystem::path DataFiles::BackupPath(const std::filesystem::path& path) {
    return Quillfen::Files::SafeFileWriter::BackupPath(path);
}

std::filesystem::path DataFiles::DamagedPath(const std::filesystem::path& path) {
    std::filesystem::path damaged = path;
    damaged += ".damaged";
    return damaged;
}

// Without a generation, the first copy that loads wins. accept can run on both copies, and the
// last one it saw need not be the one returned, so callers cannot take its last call as the
// result.
std::optional<std::string> DataFiles::Load(const std::filesystem::path& path, const Accept& accept,
                                           std::optional<std::uint64_t> generation) {
    std::optional<std::string> text;
    if (Present(path)) {
        text = LoadOne(path, accept);
        if (!text) {
            SetAside(path);
        } else if (!generation || SaveSet::GenerationOf(*text) == *generation) {
            Quillfen::Files::SafeFileWriter::MarkGood(path);
            return text;
        }
    }
    const std::filesystem::path backup = BackupPath(path);
    if (!Present(backup)) return text;
    if (text) {
        // The file is of a save point the others never reached: the backup holds the whole set's.
        auto older = LoadOne(backup, accept);
        if (older && SaveSet::GenerationOf(*older) == *generation) {
            spdlog::warn("{} is ahead of the other saved files; loading its backup copy of the last whole save",
                         path.string());
            return older;
        }
        // The backup does not match either, so the file itself is used after all, without being
        // marked good.
        return text;
    }
    spdlog::warn("Loading the backup copy {}", backup.string());
    return LoadOne(backup, accept);
}

std::vector<std::string> DataFiles::Readable(const std::filesystem::path& path) {
    std::vector<std::string> texts;
    // Unreadable here means not part of any set; the load says why.
    for (const auto& file : {path, BackupPath(path)})
        if (auto text = Decoded(file)) texts.push_back(std::move(*text));
    return texts;
}

void DataFiles::Save(const std::filesystem::path& path, std::string_view text, const Accept& accept,
                     std::optional<std::uint64_t> lastWhole) {
    using Backup = Quillfen::Files::SafeFileWriter::Backup;
    // The file is of a save point cut short and its backup is of the last whole set: pushing that
    // backup out would leave this file without the set the others fall back to.
    Backup backup = Backup::CurrentIfGood;
    // With lastWhole 7, a file of 8 and a backup of 7 select Older; a file of 7 and a backup of 6
    // stay with CurrentIfGood. A missing or undecodable file also counts as different from 7.
    if (lastWhole && GenerationIn(path) != lastWhole && GenerationIn(BackupPath(path)) == lastWhole) {
        backup = Backup::Older;
        spdlog::info("{} is of a save point cut short; its backup of save point {} stays", path.string(), *lastWhole);
    }
    // The callback turns accept's throw into a yes or no; without accept every current text
    // passes.
    QFCookie::SaveCookieToFile(path, text, true, true, BuildSettings::STORAGE_PASSWORD,
                               [&](const std::string& current) {
                                   if (!accept) return true;
                                   try {
                                       accept(current);
                                       return true;
                                   } catch (const std::exception&) {
                                       return false;
                                   }
                               },
                               backup);
    if (auto logger = spdlog::default_logger()) logger->flush();
}

// The backup alone is enough, since Load can serve it.
bool DataFiles::Exists(const std::filesystem::path& path) {
    return Present(path) || Present(BackupPath(path));
}

// Both copies must go, or Load would bring the deleted state back from the backup. A .damaged copy
// stays.
void DataFiles::Remove(const std::filesystem::path& path) {
    for (const auto& file : {path, BackupPath(path)}) {
        std::error_code ec;
        if (std::filesystem::remove(file, ec)) continue;
        // remove also returns false for a file that was not there, but leaves ec clear, so that
        // case is not logged.
        if (ec) spdlog::error("Cannot delete {}: {}", file.string(), ec.message());
    }
}

bool DataFiles::SetAside(const std::filesystem::path& path) {
    const std::filesystem::path damaged = DamagedPath(path);
    std::error_code ec;
    // rename replaces an earlier .damaged file, so only the latest one is kept.
    std::filesystem::rename(path, damaged, ec);
    if (ec) {
        spdlog::error("Cannot keep the damaged {} aside: {}", path.string(), ec.message());
        return false;
    }
    spdlog::warn("{} cannot be used; it is kept aside as {}", path.string(), damaged.string());
    return true;
}
