// The fuzz input is the decoded text of a settings or progress file. Parsing gives a record or throws a
// std::exception; a parsed record, saved and parsed again, must come back the same.
#include <exception>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/UserData.h"
#include "app/UserGameData.h"

namespace {

template <class Record>
std::optional<Record> TryParse(std::string_view text) {
    try {
        return Record::Parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class Record>
void CheckRoundTrip(std::string_view text, std::string_view kind) {
    std::optional<Record> record = TryParse<Record>(text);
    if (!record) return;
    const std::string saved = record->ToJson().dump();
    std::optional<Record> again = TryParse<Record>(saved);
    if (!again) inward::fuzz::Fail(std::string(kind) + ": a saved record does not parse");
    if (again->ToJson().dump() != saved) inward::fuzz::Fail(std::string(kind) + ": a saved record reads back changed");
    (void)record->ToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inward::fuzz::QuietLogs();
    const std::string_view text = inward::fuzz::AsText(data, size);
    CheckRoundTrip<UserData>(text, "UserData");
    CheckRoundTrip<UserGameData>(text, "UserGameData");
    return 0;
}
