// The fuzz input is the content of a protected data file. Reading it must give a text, nothing, or a
// failure the caller can catch (StorageError or another std::exception); the decoded text then goes
// through the two record readers as a settings or progress file would.
#include <exception>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/BuildSettings.h"
#include "app/CompressString.h"
#include "app/QFCookie.h"
#include "app/QFSecurity.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "app/Utf8Text.h"

using Quillfen::Cookies::QFCookie;
using Quillfen::Security::QFSecurity;
using Quillfen::Textos::CompressString;

namespace {

constexpr std::string_view PASSWORD = BuildSettings::STORAGE_PASSWORD;

void ReadAsRecords(const std::string& text) {
    try {
        (void)UserData::Parse(text);
    } catch (const std::exception&) {
    }
    try {
        (void)UserGameData::Parse(text);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inward::fuzz::QuietLogs();
    const std::string_view content = inward::fuzz::AsText(data, size);

    // The way the game reads its four data files: both flags, the storage password.
    const auto file = inward::fuzz::ScratchFolder() / "dataugd.json";
    if (!inward::fuzz::WriteBytes(file, content)) inward::fuzz::Fail("cannot write the scratch file");
    std::optional<std::string> loaded;
    try {
        loaded = QFCookie::LoadCookieFromFile(file, true, true, PASSWORD);
    } catch (const std::exception&) {
    }
    if (loaded) ReadAsRecords(*loaded);

    // The backup judge must stay silent, and agree with the reader on what it accepts.
    std::optional<std::string> judged;
    try {
        judged = QFCookie::TryDecode(content, true, true, PASSWORD);
    } catch (...) {
        inward::fuzz::Fail("TryDecode let a failure escape");
    }
    if (judged && !content.empty() && loaded != judged) inward::fuzz::Fail("TryDecode accepts what the reader reads otherwise");

    // Each layer alone, as the other flag combinations and the toolkit's own callers use them.
    try {
        const std::string plain = QFSecurity::Decrypt(content, PASSWORD);
        ReadAsRecords(CompressString::UnZipString(plain));
    } catch (const std::exception&) {
    }
    try {
        ReadAsRecords(CompressString::UnZipString(content));
    } catch (const std::exception&) {
    }
    try {
        (void)QFCookie::Decode(content, false, true, PASSWORD);
    } catch (const std::exception&) {
    }
    try {
        (void)QFSecurity::Base64Decode(content);
    } catch (const std::exception&) {
    }

    // Whatever valid text the game saves, it reads back unchanged.
    if (size <= 4096 && Quillfen::Utf8Text::IsValid(content)) {
        const std::string saved = QFCookie::Encode(content, true, true, PASSWORD);
        if (QFCookie::Decode(saved, true, true, PASSWORD) != content) inward::fuzz::Fail("a saved text reads back changed");
    }
    return 0;
}
