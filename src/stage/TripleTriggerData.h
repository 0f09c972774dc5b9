// Three sender sequences on one object; completing all three runs the actions.
#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/ActionData.h"

class TripleTriggerData {
public:
    std::string name;
    std::string png1;  // mark of each sequence, under "Escenarios/elementos/"
    std::string png2;
    std::string png3;
    std::vector<std::string> conditions1;
    std::vector<std::string> conditions2;
    std::vector<std::string> conditions3;
    glm::vec3 position1{0.0f, 0.0f, 0.0f};  // local position of each mark
    glm::vec3 position2{0.0f, 0.0f, 0.0f};
    glm::vec3 position3{0.0f, 0.0f, 0.0f};
    std::vector<ActionData> actions;
    bool triggered1 = false;  // saved
    bool triggered2 = false;  // saved
    bool triggered3 = false;  // saved

    void CopyPersistentFrom(const TripleTriggerData& saved);

    nlohmann::ordered_json ToJson() const;
    static TripleTriggerData FromJson(const nlohmann::json& json);
    bool operator==(const TripleTriggerData&) const = default;
};
