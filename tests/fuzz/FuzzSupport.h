// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace inward::fuzz {

// Readers log every bad input; at thousands of inputs a second that is only noise.
// INWARD_FUZZ_LOG=1 keeps the log (to see which line an input gives).
void QuietLogs();

// A folder of this process under the system's temporary one, removed at exit.
const std::filesystem::path& ScratchFolder();

// Writes bytes to file (creating its folders); false when that fails.
bool WriteBytes(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the process with a message: a reader broke a promise it makes (libFuzzer keeps the input).
[[noreturn]] void Fail(std::string_view what);

}  // namespace inward::fuzz
