/*
 * Works out which save point several files have in common. Choose collects the generation numbers
 * of each file's readable texts through GenerationOf, then intersects them file by file and takes
 * the highest left.
 */
#include "app/SaveSet.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <spdlog/spdlog.h>

#include "app/DataFiles.h"

namespace {

// The writers put the generation first, so a short look at the start finds it without parsing
// the whole document.
constexpr std::size_t kLook = 64;

}  // namespace

// Gives 0 when the key, colon or number is missing from the first 64 bytes, or the number does not
// fit. For {"generation": 12, the key is found at 1, the colon at 13 and the digits at 15; parsing
// stops at the comma with 12.
std::uint64_t SaveSet::GenerationOf(std::string_view text) {
    const std::string_view head = text.substr(0, kLook);
    const std::string_view key = "\"generation\"";
    std::size_t at = head.find(key);
    if (at == std::string_view::npos) return 0;
    at = head.find_first_not_of(" \t\r\n", at + key.size());
    if (at == std::string_view::npos || head[at] != ':') return 0;
    at = head.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos) return 0;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(head.data() + at, head.data() + head.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

SaveSet::Choice SaveSet::Choose(const std::vector<std::filesystem::path>& files) {
    Choice choice;
    std::optional<std::set<std::uint64_t>> common;
    for (const auto& file : files) {
        const std::set<std::uint64_t> held = [&] {
            std::set<std::uint64_t> generations;
            for (const auto& text : DataFiles::Readable(file)) generations.insert(GenerationOf(text));
            return generations;
        }();
        // A file with no readable text has no say; otherwise it would empty the intersection.
        if (held.empty()) continue;
        choice.newest = std::max(choice.newest, *held.rbegin());
        if (!common) {
            common = held;
            continue;
        }
        // Files holding {7, 6} and {6, 5} leave {6}: newest is 7, generation 6.
        std::set<std::uint64_t> both;
        std::set_intersection(common->begin(), common->end(), held.begin(), held.end(),
                              std::inserter(both, both.begin()));
        common = std::move(both);
    }
    if (common && !common->empty()) choice.generation = *common->rbegin();
    if (common && common->empty()) spdlog::error("The saved files share no save point; each is loaded as it stands");
    return choice;
}
