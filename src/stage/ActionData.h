// One step of an object's behaviour: what to do, to whom, and whether it runs only once.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class ActionData {
public:
    enum class ACTION_TYPE : std::int32_t {
        TURN_ON = 0,
        TURN_OFF = 1,
        CAN_MOVE_SIDES = 2,
        TRIGGER_PUERTA = 3,
        CAN_ROTATE_LEFT = 4,
        CAN_ROTATE_RIGHT = 5,
        CAN_ROTATE_BOTH = 6,
        CHANGE_STATE = 7,
        CAN_MOVE_LEFT = 8,
        CAN_MOVE_RIGHT = 9,
        PICK_BALL = 10,
        START_PUZZLE = 11,
        CHECK_TUTORIAL = 12,
        TRIGGER_GROUP = 13,
        TURN_SCENERY = 14,
        TRIGGER_TRIPLE = 15,
        TRIGGER_MUSIC = 16,
        PLAY_TRIGGER_MUSIC = 17,
        TRIGGER = 18,
        SET_INACTIVE = 19,
        PLAY_OFF_VOICE = 20,
        TRIGGER_GOTO_PALO = 21,
        TURN_ARO = 22,
        ENABLE_TRIGGER = 23,
        TRIGGER_PUERTA_CARA = 24,
        PICK_FRAGMENT = 25,
        ENTER_LOOP = 26,
        END_LOOP = 27,
        EXIT_LOOP = 28,
        RESET_SUBSCREEN_CLONES = 29,
        PICK_BALL_CLONES = 30,
        PICK_FRAGMENTO_CLONES = 31,
        PALOBOLA_ENABLED_CLONES = 32,
        END_LETHE = 33,
        END_MNEMOSYNE = 34,
    };
    enum class REPEAT_TYPE : std::int32_t { ALWAYS = 0, ONCE = 1 };

    ACTION_TYPE type = ACTION_TYPE::TURN_ON;
    std::string target;  // object, trigger, door, puzzle or number
    REPEAT_TYPE repeat = REPEAT_TYPE::ALWAYS;
    std::string data;        // second argument: sequence text, loop direction
    bool triggered = false;  // a ONCE action has run; saved only for the actions of limits

    // Only the action's saved state.
    void CopyPersistentFrom(const ActionData& saved);

    nlohmann::ordered_json ToJson() const;
    static ActionData FromJson(const nlohmann::json& json);
    bool operator==(const ActionData&) const = default;
};
