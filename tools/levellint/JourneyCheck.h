// JourneyCheck: the level as the character walks it. Where each object is met, whether it can be
// met at all, whether every door has an opener that comes before it, whether each puzzle finds
// enough balls before its limit, and whether the panel window exists at every saved depth.
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "LevelIndex.h"
#include "Problems.h"

namespace inward::levellint {

class JourneyCheck {
public:
    JourneyCheck(const LevelIndex& index, const nlohmann::json& puzzles, std::string datapName);

    void Run(Problems& problems);

    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // Earliest depth at which the named object does its part (press, contact, firing); kNever if never.
    double DepthOf(const std::string& name);

private:
    double EntryDepth(const LevelIndex::Entry& e);
    double SenderDepth(const std::string& sender);
    double TriggerDepth(const LevelIndex::Entry& e);
    // Earliest depth at which some action of `type` names `target`, from any executor.
    double ActionDepth(int type, const std::string& target);

    void CheckReach(Problems& problems);
    void CheckDoors(Problems& problems);
    void CheckBalls(Problems& problems);
    void CheckWindow(Problems& problems);
    void CheckEdges(Problems& problems);
    void CheckLightGroups(Problems& problems);

    const LevelIndex& _index;
    const nlohmann::json& _puzzles;
    std::string _datapName;
    double _maxZ = 0;
    int _depthGuard = 0;  // stops cycles of triggers that fire each other
};

}  // namespace inward::levellint
