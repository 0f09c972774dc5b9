/*
 * Turns sheet metadata into sprites that share one texture, and into clips that refer to those
 * sprites by index. The registered loader reads the text through the resource system, parses it as
 * JSON and hands it to Parse, which loads the picture through the same resources. Sprites are
 * built before clips because the clips' frame numbers are checked against them. Broken input ends
 * in a log line and a null sheet, never a half-filled one.
 */
#include "engine/render/SpriteSheet.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<SpriteSheet> SpriteSheet::Parse(const nlohmann::json& meta, Resources& resources, const std::string& name) {
    try {
        auto sheet = std::make_shared<SpriteSheet>();
        sheet->name_ = name;
        auto texture = resources.Load<Texture>(meta.at("texture").get<std::string>());
        const float ppu = meta.value("pixelsPerUnit", 100.0f);
        glm::vec2 pivot(0.5f);
        if (meta.contains("pivot")) pivot = {meta["pivot"].at(0).get<float>(), meta["pivot"].at(1).get<float>()};
        const glm::vec2 frameSize(meta.value("frameWidth", 0.0f), meta.value("frameHeight", 0.0f));
        for (const auto& f : meta.at("frames")) {
            auto sprite = std::make_shared<Sprite>();
            // The suffix is the sprite's index, since it is taken before the push: the first is
            // "#0".
            sprite->name = name + "#" + std::to_string(sheet->sprites_.size());
            sprite->texture = texture;  // may be null: nothing is drawn, the clips still run
            sprite->rect = {f.at(0).get<float>(), f.at(1).get<float>(), f.at(2).get<float>(), f.at(3).get<float>()};
            sprite->pivot = pivot;
            if (f.size() >= 6) {
                // A part cut from its frame, at (x, y) from the frame's top-left: the pivot stays
                // where it is in the frame.
                if (frameSize.x <= 0.0f || frameSize.y <= 0.0f || sprite->rect.z <= 0.0f || sprite->rect.w <= 0.0f)
                    throw std::runtime_error("a cut frame needs the frame's size and its own");
                // The part's y counts down from the frame's top while pivots count up from the
                // bottom, hence the flip. In a 100 x 100 frame, a 40 x 20 part at (10, 30) has its
                // lower-left corner at (10, 50).
                const glm::vec2 from(f.at(4).get<float>(), frameSize.y - f.at(5).get<float>() - sprite->rect.w);
                // With a centred pivot that part gets (50 - 10, 50 - 50) / (40, 20) = (1, 0). The
                // result may fall outside 0 to 1 when the part doesn't cover the pivot.
                sprite->pivot = (pivot * frameSize - from) / glm::vec2(sprite->rect.z, sprite->rect.w);
                sprite->frameSize = frameSize;
                sprite->framePivot = pivot;
            }
            sprite->pixelsPerUnit = ppu;
            sheet->sprites_.push_back(std::move(sprite));
        }

        for (const auto& c : meta.value("clips", nlohmann::json::array())) {
            Clip clip;
            clip.name = c.at("name").get<std::string>();
            clip.frames = c.at("frames").get<std::vector<int>>();
            // One bad index rejects the whole sheet, so a clip's frames can index sprites()
            // unchecked.
            for (int f : clip.frames)
                if (f < 0 || f >= int(sheet->sprites_.size())) throw std::runtime_error("clip " + clip.name + " names a missing frame");
            // The floor keeps a zero or negative duration from giving a clip with frames no
            // length.
            clip.frameDuration = std::max(1e-4f, c.value("frameDuration", 1.0f / 12.0f));
            clip.loop = c.value("loop", false);
            for (const auto& e : c.value("events", nlohmann::json::array())) {
                Event ev;
                ev.frame = e.value("frame", 0);
                ev.function = e.value("function", "");
                // Tells an explicit 0 from a parameter that was left out.
                ev.hasInt = e.contains("intParameter");
                ev.intParameter = e.value("intParameter", 0);
                clip.events.push_back(std::move(ev));
            }
            sheet->clips_.push_back(std::move(clip));
        }
        return sheet;
    } catch (const std::exception& e) {
        spdlog::error("Sprite sheet {} is broken: {}", name, e.what());
        return nullptr;
    }
}

void SpriteSheet::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<SpriteSheet>({".json"}, [&resources](const std::filesystem::path&, const std::string& path) {
        auto text = resources.Load<TextAsset>(path);
        if (!text) return std::shared_ptr<SpriteSheet>();
        // With exceptions off, bad JSON comes back as a discarded value, tested next.
        const auto json = nlohmann::json::parse(text->text, nullptr, false);
        if (json.is_discarded()) {
            spdlog::error("Sprite sheet {} is not JSON", path);
            return std::shared_ptr<SpriteSheet>();
        }
        return Parse(json, resources, path);
    });
}

// The first clip wins when names repeat; the pointer lives no longer than the sheet.
const SpriteSheet::Clip* SpriteSheet::FindClip(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace engine
