// ReachWindows: the depths in which each object the character touches reacts (buttons from their
// drawn sprites, limits from their fixed box, doors at their stop), the check that every object that
// grants a side step or a turn reacts over a depth a person can stop in, and the table the level
// guide prints.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LevelGeometry.h"
#include "LevelIndex.h"
#include "Problems.h"

namespace inward::levellint {

class ReachWindows {
public:
    // About half a second of walking: a player who walks, stops roughly and presses a side key.
    static constexpr double kMinGrantWindow = 0.6;

    using SpriteLookup = std::function<std::optional<LevelGeometry::SpriteBox>(const std::string& resource)>;

    struct Row {
        double lo = 0;  // the window; a door's stop has lo == hi
        double hi = 0;
        bool known = false;  // false when the sprite's size is unknown
        int order = 0;
        int edge = 0;  // the panel edge it acts on, with its panel's own rotation
        std::string kind;    // "obj", "limit", "door"
        std::string name;
        std::string details;
        std::string grants;  // what Left/Right do on it: "side step", "turn", "panel turn", "ring turn" or ""
        const LevelIndex::Entry* entry = nullptr;

        double Mid() const { return 0.5 * (lo + hi); }
        double Depth() const { return hi - lo; }
    };

    // sprites may be empty: then no button's window is known.
    ReachWindows(const LevelIndex& index, SpriteLookup sprites);

    // Every button, limit and door, by the start of its window.
    const std::vector<Row>& Rows() const { return _rows; }

    // Windows too shallow for a person and grants that overlap on one edge; notes every grant's window.
    void Check(Problems& problems) const;

    // The table: lo, hi, middle, order, kind, name, details.
    static void Print(const std::vector<Row>& rows, std::ostream& out);

    // The resource whose drawn box the stage tests for a button record.
    static std::string SpriteResource(const nlohmann::json& button);
    // What Left/Right do on a button with these actions ("" when nothing).
    static std::string Grants(const nlohmann::json& actions);

private:
    std::vector<Row> _rows;
    bool _spritesKnown = false;
};

}  // namespace inward::levellint
