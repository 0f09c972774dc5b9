// A save point writes several data files one after the other (the progress and the level state).
// Each carries the save point's generation number as its first field, so that a load can take one
// whole set: the newest generation that every file holds, as itself or as its backup copy. A crash
// or a failed write between the files then costs the last save point, never the agreement between
// the rooms and the progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class SaveSet {
public:
    // One save point as it is written: its generation, and the generation of the last whole set,
    // whose copy each file keeps (as itself or as its backup) until this save point is whole too.
    struct Point {
        std::uint64_t generation = 0;
        std::optional<std::uint64_t> lastWhole;
    };

    struct Choice {
        // The generation to load from every file; none when the files share none (or none exists).
        std::optional<std::uint64_t> generation;
        // The highest generation found in any file: the next save point writes a higher one.
        std::uint64_t newest = 0;
    };

    // Reads every existing file of the set and its backup copy. Files that exist in neither form
    // (a first run, a file rebuilt from the shipped level) do not take part.
    static Choice Choose(const std::vector<std::filesystem::path>& files);

    // The generation written at the start of a saved text; 0 for a text without one (older saves).
    static std::uint64_t GenerationOf(std::string_view text);
};
