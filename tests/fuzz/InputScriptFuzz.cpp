// The fuzz input is an input script (--script). It either reads, every command with the number of
// the line it came from, or is refused with a message that names a line.
#include <string>

#include "FuzzSupport.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inward::fuzz::QuietLogs();
    const std::string text(inward::fuzz::AsText(data, size));
    std::string error;
    const auto script = engine::InputScript::Parse(text, error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) inward::fuzz::Fail("a refused script names no line: " + error);
        return 0;
    }
    int previous = 0;
    for (const auto& command : script->commands()) {
        if (command.line <= previous) inward::fuzz::Fail("commands out of line order");
        if (command.kind == engine::InputScript::Command::Kind::Wait && command.frames < 0)
            inward::fuzz::Fail("a negative wait");
        previous = command.line;
    }
    return 0;
}
