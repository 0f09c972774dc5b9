// LevelIndex: every named record of the panel array, found by name, with its place.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ActionRules.h"

namespace inward::levellint {

class LevelIndex {
public:
    enum class What { Button, Door, Post, Ring, Trigger, Triple, Music, Zone, Limit };

    struct Entry {
        What what = What::Button;
        int order = 0;          // panel order, 1-based
        std::size_t index = 0;  // position in its panel's list
        const nlohmann::json* record = nullptr;
        std::string place;  // "dataf.json: panel 7 (primera_puerta_07) objetos[0] interruptor_7"
    };

    // One action list that an executor may walk.
    struct ActionList {
        ActionRules::Owner owner = ActionRules::Owner::Button;
        int tipo = -1;  // BotonData.TIPO for buttons
        const Entry* entry = nullptr;
        const nlohmann::json* actions = nullptr;
    };

    void Build(const nlohmann::json& panels, const std::string& file);

    std::vector<const Entry*> Find(const std::string& name) const;
    const Entry* First(const std::string& name, What what) const;
    bool HasPanelId(const std::string& id) const;
    int OrderOfPanelId(const std::string& id) const;  // 0 when absent

    const std::vector<Entry>& Entries() const { return _entries; }
    const std::vector<ActionList>& ActionLists() const { return _lists; }
    const nlohmann::json& Panels() const { return *_panels; }
    int PanelCount() const { return static_cast<int>(_panels->size()); }
    const std::string& File() const { return _file; }

    static std::string WhatName(What what);

private:
    const nlohmann::json* _panels = nullptr;
    std::string _file;
    std::vector<Entry> _entries;
    std::multimap<std::string, std::size_t> _byName;
    std::map<std::string, int> _panelIds;
    std::vector<ActionList> _lists;
};

}  // namespace inward::levellint
