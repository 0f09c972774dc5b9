#include "app/DataFiles.h"

#include <spdlog/spdlog.h>

#include "app/BuildSettings.h"
#include "app/QFCookie.h"
#include "app/SafeFileWriter.h"

namespace {

using Quillfen::Cookies::QFCookie;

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

}  // namespace

std::filesystem::path DataFiles::BackupPath(const std::filesystem::path& path) {
    return Quillfen::Files::SafeFileWriter::BackupPath(path);
}

std::optional<std::string> DataFiles::Load(const std::filesystem::path& path, const Accept& accept) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (auto text = LoadOne(path, accept)) {
            Quillfen::Files::SafeFileWriter::MarkGood(path);
            return text;
        }
    }
    const std::filesystem::path backup = BackupPath(path);
    if (!std::filesystem::exists(backup, ec)) return std::nullopt;
    spdlog::warn("Loading the backup copy {}", backup.string());
    return LoadOne(backup, accept);
}

void DataFiles::Save(const std::filesystem::path& path, std::string_view text, const Accept& accept) {
    QFCookie::SaveCookieToFile(path, text, true, true, BuildSettings::STORAGE_PASSWORD,
                               [&](const std::string& current) {
                                   if (!accept) return true;
                                   try {
                                       accept(current);
                                       return true;
                                   } catch (const std::exception&) {
                                       return false;
                                   }
                               });
}

bool DataFiles::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) || std::filesystem::exists(BackupPath(path), ec);
}

void DataFiles::Remove(const std::filesystem::path& path) {
    for (const auto& file : {path, BackupPath(path)}) {
        std::error_code ec;
        if (std::filesystem::remove(file, ec)) continue;
        if (ec) spdlog::error("Cannot delete {}: {}", file.string(), ec.message());
    }
}
