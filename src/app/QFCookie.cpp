/*
 * Stores texts either as a whole file or as named entries of one JSON preferences file, optionally
 * compressed and encrypted. Saving passes the text through Encode and hands the result to
 * SafeFileWriter with a test for usable content; loading reads it back and passes it through
 * Decode. The flags and the password are not stored by this code, so a load must be given the same
 * ones as the save. Missing content comes back as nullopt, while an exception from decoding
 * reaches the caller.
 */
#include "app/QFCookie.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/CompressString.h"
#include "app/FilesUtils.h"
#include "app/QFSecurity.h"
#include "app/SafeFileWriter.h"
#include "app/StorageError.h"
#include "app/Utf8Text.h"

namespace Quillfen::Cookies {
namespace {

using Clock = std::chrono::steady_clock;
using Security::QFSecurity;
using Textos::CompressString;

// Measured on the steady clock, so a change of the system time during a save does not distort the
// figure.
float SecondsSince(Clock::time_point start) {
    return std::chrono::duration<float>(Clock::now() - start).count();
}

// The preferences object, from the file or else its backup copy; empty when neither reads.
nlohmann::json ReadPreferences(const std::filesystem::path& prefsFile) {
    // The main file comes first; the backup is tried when that one is missing, unparsable or not
    // an object.
    for (const auto& candidate : {prefsFile, Files::SafeFileWriter::BackupPath(prefsFile)}) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) continue;
        try {
            auto prefs = nlohmann::json::parse(Files::FilesUtils::ReadAll(candidate));
            if (prefs.is_object()) return prefs;
            spdlog::error("Preferences {} are not an object", candidate.string());
        } catch (const std::exception& e) {
            spdlog::error("Preferences {} unreadable -> {}", candidate.string(), e.what());
        }
    }
    return nlohmann::json::object();
}

}  // namespace

std::string QFCookie::Encode(std::string_view text, bool compressed, bool encrypted, std::string_view cryptPass) {
    std::string out(text);
    // Compression has to come first, because encrypted data hardly shrinks. Decoding undoes the
    // steps in the opposite order.
    if (compressed) out = CompressString::ZipString(out);
    if (encrypted) out = QFSecurity::Encrypt(out, cryptPass);
    return out;
}

std::string QFCookie::Decode(std::string_view content, bool compressed, bool encrypted,
                             std::string_view cryptPass) {
    // Text bound for a Base64 decoder skips the UTF-8 pass: anything outside ASCII fails there anyway.
    if (encrypted && compressed) return CompressString::UnZipString(QFSecurity::DecryptToBytes(content, cryptPass));
    if (encrypted) return QFSecurity::Decrypt(content, cryptPass);
    if (compressed) return CompressString::UnZipString(content);
    return Utf8Text::Decode(std::string(content));
}

// Answers whether content can be read at all: an exception from a step becomes nullopt.
// SaveCookieToFile uses it to judge content, where Decode would throw.
std::optional<std::string> QFCookie::TryDecode(std::string_view content, bool compressed, bool encrypted,
                                               std::string_view cryptPass) {
    try {
        std::string text = Utf8Text::Decode(std::string(content));
        if (encrypted) text = QFSecurity::DecryptStrict(text, cryptPass);
        if (compressed) text = CompressString::UnZipString(text);
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void QFCookie::SaveCookieToFile(const std::filesystem::path& path, std::string_view stringToSave, bool compressed,
                                bool encrypted, std::string_view cryptPass, const UsableText& isUsable,
                                Files::SafeFileWriter::Backup backup) {
    const auto start = Clock::now();
    spdlog::info("Saving cookie...");
    const std::string content = Encode(stringToSave, compressed, encrypted, cryptPass);
    // The test accepts content that decodes with the flags and password of this save and, if
    // isUsable is given, passes that check as well. Content written with another password may
    // therefore count as unusable.
    Files::SafeFileWriter::Write(path, content, [&](std::string_view current) {
        const auto text = TryDecode(current, compressed, encrypted, cryptPass);
        return text.has_value() && (!isUsable || isUsable(*text));
    }, backup);
    spdlog::info("Cookie processed and saved in {} seconds", SecondsSince(start));
}

std::optional<std::string> QFCookie::LoadCookieFromFile(const std::filesystem::path& path, bool compressed,
                                                        bool encrypted, std::string_view cryptPass) {
    const auto start = Clock::now();
    spdlog::info("Loading cookie...");
    std::string text;
    try {
        text = Files::FilesUtils::ReadAll(path);
    } catch (const std::exception& e) {
        spdlog::error("Exception loading cookie -> {}", e.what());
        return std::nullopt;
    }
    // An empty file is treated as a failed load and never reaches the decoder.
    if (text.empty()) {
        spdlog::error("Error loading cookie ");
        return std::nullopt;
    }
    // Outside the try above, so a decoding exception goes to the caller instead of becoming
    // nullopt.
    text = Decode(text, compressed, encrypted, cryptPass);
    spdlog::info("Cookie loaded and processed in {} seconds", SecondsSince(start));
    return text;
}

void QFCookie::SaveCookie(const std::filesystem::path& prefsFile, const std::string& cookieName,
                          std::string_view stringToSave, bool compressed, bool encrypted,
                          std::string_view cryptPass) {
    const auto start = Clock::now();
    spdlog::info("Saving cookie...");
    // The whole object is read, changed in one entry and written back, which keeps the other
    // cookies. If neither the file nor its backup reads, it starts from an empty object and holds
    // this cookie alone.
    nlohmann::json prefs = ReadPreferences(prefsFile);
    prefs[cookieName] = Encode(stringToSave, compressed, encrypted, cryptPass);
    // By default dump throws on a string that is not valid UTF-8; with replace, the bad bytes
    // become replacement characters and the save goes on. The test asks only for a JSON object and
    // does not decode the entries.
    Files::SafeFileWriter::Write(prefsFile, prefs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), [](std::string_view current) {
        try {
            return nlohmann::json::parse(current).is_object();
        } catch (const std::exception&) {
            return false;
        }
    });
    spdlog::info("Cookie processed and saved in {} seconds", SecondsSince(start));
}

std::optional<std::string> QFCookie::LoadCookie(const std::filesystem::path& prefsFile,
                                                const std::string& cookieName, bool compressed, bool encrypted,
                                                std::string_view cryptPass) {
    const auto start = Clock::now();
    spdlog::info("Loading cookie...");
    const nlohmann::json prefs = ReadPreferences(prefsFile);
    const auto entry = prefs.find(cookieName);
    // The type is checked here because get<std::string> throws on a value that is not a string;
    // such an entry is reported as not found.
    if (entry == prefs.end() || !entry->is_string()) {
        spdlog::error("Error loading cookie -> not found");
        return std::nullopt;
    }
    std::string text = Decode(entry->get<std::string>(), compressed, encrypted, cryptPass);
    spdlog::info("Cookie loaded and processed in {} seconds", SecondsSince(start));
    return text;
}

}  // namespace Quillfen::Cookies
