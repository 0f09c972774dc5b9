/*
 * Flattens the panel array into one list of entries and offers it to the checks by name, by kind
 * and by panel id. Build fills the entries and the name map in one pass, then collects the action
 * lists in a second pass that points at the finished entries. Entries point into the JSON passed
 * to Build, so that document must outlive the index and stay unchanged. Find and First then answer
 * lookups from the maps without touching the JSON.
 */
#include "LevelIndex.h"

#include <fmt/format.h>

#include "LevelReader.h"

namespace inward::levellint {

using nlohmann::json;

std::string LevelIndex::WhatName(What what) {
    switch (what) {
        case What::Button:
            return "object";
        case What::Door:
            return "door";
        case What::Post:
            return "post";
        case What::Ring:
            return "ring";
        case What::Trigger:
            return "trigger";
        case What::Triple:
            return "triple trigger";
        case What::Music:
            return "music trigger";
        case What::Zone:
            return "sound zone";
        case What::Limit:
            return "limit";
    }
    return "?";
}

// Clears the results of an earlier call first, so one index can be built again over another
// document.
void LevelIndex::Build(const json& panels, const std::string& file) {
    _panels = &panels;
    _file = file;
    _entries.clear();
    _byName.clear();
    _panelIds.clear();
    _lists.clear();
    struct Kind {
        const char* list;
        What what;
    };
    static const Kind kinds[] = {
        {"objetos", What::Button},     {"puerta", What::Door},      {"palos", What::Post},
        {"aroDatas", What::Ring},      {"triggers", What::Trigger}, {"tripleTrigger", What::Triple},
        {"musicTrigger", What::Music}, {"soundZones", What::Zone},  {"limites", What::Limit}};
    // Reserve first: entries are referred to by pointer from the action lists.
    std::size_t count = 0;
    for (const auto& panel : panels) {
        for (const auto& k : kinds) {
            count += panel.value(k.list, json::array()).size();
        }
    }
    _entries.reserve(count);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const auto& panel = panels[i];
        const int order = static_cast<int>(i) + 1;
        const auto id = panel.value("id", std::string());
        // Empty ids are not registered, and when two panels share an id the first one keeps it.
        if (!id.empty() && !_panelIds.count(id)) {
            _panelIds[id] = order;
        }
        for (const auto& k : kinds) {
            const auto it = panel.find(k.list);
            if (it == panel.end()) {
                continue;
            }
            for (std::size_t j = 0; j < it->size(); ++j) {
                const auto& rec = (*it)[j];
                Entry e;
                e.what = k.what;
                e.order = order;
                e.index = j;
                e.record = &rec;
                // Limits get a name from their position, with the panel counted from zero: item 9
                // of the panel at order 161 becomes Limite_160_9.
                std::string name = k.what == What::Limit ? fmt::format("Limite_{}_{}", order - 1, j)
                                                         : rec.value("name", std::string());
                e.place = fmt::format("{} {}[{}] {}", LevelReader::PanelPlace(file, panels, i), k.list, j,
                                      name.empty() ? "(no name)" : name);
                _entries.push_back(e);
                // Equal keys in a multimap keep their insertion order, so lookups meet the records
                // of a repeated name in level order. Records without a name are filed under the
                // empty string.
                _byName.emplace(name, _entries.size() - 1);
            }
        }
    }
    // Runs after the last push_back, so the addresses stored here are final.
    for (const auto& e : _entries) {
        ActionList l;
        l.entry = &e;
        switch (e.what) {
            case What::Button:
                l.owner = ActionRules::Owner::Button;
                l.tipo = e.record->value("tipo", 0);
                break;
            case What::Limit:
                l.owner = ActionRules::Owner::Limit;
                break;
            case What::Trigger:
                l.owner = ActionRules::Owner::Trigger;
                break;
            case What::Music:
                l.owner = ActionRules::Owner::MusicTrigger;
                break;
            case What::Triple:
                l.owner = ActionRules::Owner::TripleTrigger;
                break;
            case What::Ring:
                l.owner = ActionRules::Owner::Ring;
                break;
            // Doors, posts and sound zones contribute no action list.
            default:
                continue;
        }
        const auto it = e.record->find("actions");
        // Only arrays are recorded, so code that walks ActionLists never meets a null pointer.
        if (it != e.record->end() && it->is_array()) {
            l.actions = &*it;
            _lists.push_back(l);
        }
    }
}

std::vector<const LevelIndex::Entry*> LevelIndex::Find(const std::string& name) const {
    std::vector<const Entry*> out;
    const auto [lo, hi] = _byName.equal_range(name);
    for (auto it = lo; it != hi; ++it) {
        out.push_back(&_entries[it->second]);
    }
    return out;
}

// Returns null when the name exists only on records of another kind.
const LevelIndex::Entry* LevelIndex::First(const std::string& name, What what) const {
    for (const auto* e : Find(name)) {
        if (e->what == what) {
            return e;
        }
    }
    return nullptr;
}

bool LevelIndex::HasPanelId(const std::string& id) const {
    return _panelIds.count(id) != 0;
}

// Orders start at 1, which leaves 0 free to mean that no panel has this id.
int LevelIndex::OrderOfPanelId(const std::string& id) const {
    const auto it = _panelIds.find(id);
    return it == _panelIds.end() ? 0 : it->second;
}

}  // namespace inward::levellint
