// Replays files through a fuzz target without libFuzzer: every file of the folders (or the files)
// on the command line, in name order. Fails when it finds nothing to replay, so that a wrong corpus
// path cannot pass unnoticed. With --mutate-seconds S it then runs S seconds of random mutations
// of those inputs (seeded by --seed, so a run repeats), a short fuzzing pass for builds without
// libFuzzer; an input that breaks the target is written to ./crash-replay before the process ends.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

std::vector<std::uint8_t> g_current;

void WriteCrash(int signal) {
    if (FILE* out = std::fopen("crash-replay", "wb")) {
        if (!g_current.empty()) std::fwrite(g_current.data(), 1, g_current.size(), out);
        std::fclose(out);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Run(const std::vector<std::uint8_t>& input) {
    g_current = input;
    // Like libFuzzer, hand over a buffer of exactly the input's size, so ASan sees any overread.
    std::vector<std::uint8_t> exact(input);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

// Small edits that reach the readers' corners: bytes flipped, dropped or repeated, pieces of
// another input, and tokens of the formats (JSON, XML, scripts).
std::vector<std::uint8_t> Mutate(const std::vector<std::vector<std::uint8_t>>& inputs, std::mt19937_64& random) {
    static const char* const kTokens[] = {"{",   "}",    "[",     "]",     "\"",    ",",   ":",        "-1",
                                          "1e999", "0.5", "null", "true",  "<",     ">",   "</texto>", "<![CDATA[",
                                          "&amp;", "\n",  "wait ", "key down ", "9999999999999999999", "\xff\xfe"};
    std::vector<std::uint8_t> data = inputs[random() % inputs.size()];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = data.empty() ? 0 : random() % (data.size() + 1);
        switch (random() % 6) {
            case 0:
                if (!data.empty()) data[std::min(at, data.size() - 1)] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
                break;
            case 2: {
                const std::size_t n = std::min<std::size_t>(data.size() - std::min(at, data.size()), random() % 64);
                data.erase(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())),
                           data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size()) + n));
                break;
            }
            case 3: {
                if (data.empty()) break;
                const std::size_t from = random() % data.size();
                const std::size_t n = std::min<std::size_t>(data.size() - from, 1 + random() % 128);
                const std::vector<std::uint8_t> piece(data.begin() + static_cast<std::ptrdiff_t>(from),
                                                      data.begin() + static_cast<std::ptrdiff_t>(from + n));
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                break;
            }
            case 4: {
                const auto& other = inputs[random() % inputs.size()];
                if (other.empty()) break;
                const std::size_t from = random() % other.size();
                const std::size_t n = std::min<std::size_t>(other.size() - from, 1 + random() % 256);
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                            other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            default: {
                const char* token = kTokens[random() % std::size(kTokens)];
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), token, token + std::strlen(token));
                break;
            }
        }
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    double mutateSeconds = 0.0;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutate-seconds" && i + 1 < argc) {
            mutateSeconds = std::atof(argv[++i]);
            continue;
        }
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
            continue;
        }
        const std::filesystem::path path = arg;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "replay: no such file or folder %s\n", arg.c_str());
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "replay: nothing to replay\n");
        return 2;
    }
    std::signal(SIGABRT, WriteCrash);
    std::signal(SIGSEGV, WriteCrash);
    std::sort(files.begin(), files.end());
    std::vector<std::vector<std::uint8_t>> inputs;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
        inputs.emplace_back(bytes.begin(), bytes.end());
        Run(inputs.back());
    }
    std::fprintf(stderr, "replay: %zu inputs, all harmless\n", files.size());
    if (mutateSeconds <= 0.0) return 0;

    std::mt19937_64 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(mutateSeconds);
    std::size_t runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        Run(Mutate(inputs, random));
        ++runs;
    }
    std::fprintf(stderr, "replay: %zu mutated inputs in %.1f s (seed %llu), all harmless\n", runs, mutateSeconds,
                 static_cast<unsigned long long>(seed));
    return 0;
}
