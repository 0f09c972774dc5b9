// SpriteWriter: writes a picture as "<resource>.png" with its "<resource>.sprite.json" metadata.
#pragma once

#include "AssetSink.h"
#include "Image.h"

#include <nlohmann/json.hpp>

#include <string>

namespace inward::assetgen {

class SpriteWriter {
public:
    static void Write(AssetSink& sink, const std::string& resource, Image& image, double pixelsPerUnit, double pivotX,
                      double pivotY);
    static void WriteJson(AssetSink& sink, const std::string& resource, const nlohmann::ordered_json& json);
};

}  // namespace inward::assetgen
