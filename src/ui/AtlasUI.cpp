/*
 * Reads a JSON list of names and resource paths, loads each sprite once and keeps it in a map.
 * Lookups answer from that map alone, so a sprite that failed to load is not tried again.
 */
#include "ui/AtlasUI.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

std::shared_ptr<AtlasUI> AtlasUI::Load(engine::Resources& resources, const std::string& path) {
    auto text = resources.Load<engine::TextAsset>(path);
    if (!text) {
        spdlog::error("[AtlasUI] No atlas at {}", path);
        return nullptr;
    }
    // With exceptions turned off, malformed text gives a discarded value; is_object() is false for
    // it, so bad JSON leaves by the same error path as a list without sprites.
    const auto json = nlohmann::json::parse(text->text, nullptr, false);
    if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_object()) {
        spdlog::error("[AtlasUI] The atlas {} lists no sprites", path);
        return nullptr;
    }
    auto atlas = std::make_shared<AtlasUI>();
    for (const auto& [name, value] : json["sprites"].items()) {
        if (!value.is_string()) {
            spdlog::error("[AtlasUI] Sprite {} of {} names no resource", name, path);
            continue;
        }
        auto sprite = resources.Load<engine::Sprite>(value.get<std::string>());
        if (!sprite) {
            spdlog::error("[AtlasUI] Sprite {} of {} is missing ({})", name, path, value.get<std::string>());
            continue;
        }
        atlas->sprites_[name] = std::move(sprite);
    }
    return atlas;
}

std::shared_ptr<engine::Sprite> AtlasUI::GetSprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    // insert() reports true only the first time, so asking for a lost name every frame logs one
    // line.
    if (warned_.insert(name).second) spdlog::error("[AtlasUI] No sprite {}", name);
    return nullptr;
}
