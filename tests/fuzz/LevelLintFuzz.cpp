// The fuzz input is one level document ({"array": [records]}) as levellint reads it. Reading reports
// problems and normalises what it keeps, so every check after it must survive whatever was read.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "LevelLint.h"
#include "LevelReader.h"
#include "Problems.h"

using inward::levellint::LevelLint;
using inward::levellint::LevelReader;
using inward::levellint::Problems;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Problems problems;
    const std::string text(inward::fuzz::AsText(data, size));
    std::optional<nlohmann::json> records = LevelReader::ReadDocument(text, "dataf.json", problems);
    if (!records) {
        if (problems.Empty()) inward::fuzz::Fail("a document was refused without a problem");
        return 0;
    }
    // One input stands for both documents: read as panels and as puzzles, and checked as a level.
    LevelLint lint;
    lint.CheckLevel(*records, *records, problems);
    for (std::size_t i = 0; i < records->size() && i < 4; ++i)
        (void)LevelReader::PanelPlace("dataf.json", *records, i);
    return 0;
}
