/*
 * Saves a picture to the sink as two entries, the PNG under the resource name and its metadata
 * under that name plus ".sprite", the JSON indented by two spaces and ended with a newline.
 */
#include "SpriteWriter.h"

#include "SpriteSheet.h"

namespace inward::assetgen {

void SpriteWriter::Write(AssetSink& sink, const std::string& resource, Image& image, double pixelsPerUnit, double pivotX,
                         double pivotY) {
    sink.Write(resource, resource + ".png", image.EncodePng());
    WriteJson(sink, resource + ".sprite",
              SpriteMeta(resource, image.Width(), image.Height(), pixelsPerUnit, pivotX, pivotY));
}

void SpriteWriter::WriteJson(AssetSink& sink, const std::string& resource, const nlohmann::ordered_json& json) {
    sink.WriteText(resource, resource + ".json", json.dump(2) + "\n");
}

}  // namespace inward::assetgen
