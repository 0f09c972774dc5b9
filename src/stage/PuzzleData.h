// One puzzle of the puzzle document.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class PuzzleData {
public:
    enum class TYPE : std::int32_t {
        ROTATION = 0,
        UNRAVEL = 1,
        CONNECT_LINES = 2,
        LIGHTS_OUT = 3,
        STOP_AT_TIME = 4,
        ROTATE_BALL = 5,
    };

    std::string id;  // scene object name and target of START_PUZZLE
    TYPE type = TYPE::ROTATION;
    std::int32_t requiredBalls = 0;
    std::string puertaAsociada;  // turned on when the puzzle is solved
    bool solved = false;         // saved, as is everything below
    bool solved1 = false;        // the two halves of a ROTATION puzzle
    bool solved2 = false;
    std::string pos1Off;  // marks the guarded door shows per half, unsolved and solved
    std::string pos1On;
    std::string pos2Off;
    std::string pos2On;
    std::int32_t ballsPositioned = 0;

    void CopyPersistentFrom(const PuzzleData& saved);

    nlohmann::ordered_json ToJson() const;
    static PuzzleData FromJson(const nlohmann::json& json);
    // Compact JSON, for the log.
    std::string ToString() const;
    bool operator==(const PuzzleData&) const = default;
};
