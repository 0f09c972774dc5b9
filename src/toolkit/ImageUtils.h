// Compositing of pictures and picture files (PNG or JPEG in, PNG out).
#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace Quillfen::Graphics {

class ImageUtils {
public:
    // texture1 drawn over texture2, pixel by pixel, at texture1's size; null (logged) when texture2 has
    // fewer pixels.
    static std::shared_ptr<engine::Texture> CombineTextures(const engine::Texture& texture1,
                                                            const engine::Texture& texture2);
    // The same with the pictures of two UI images; null (logged) when either shows no picture.
    static std::shared_ptr<engine::Texture> CombineTextures(const engine::Image& image1, const engine::Image& image2);
    // The decoded picture of a PNG or JPEG file, or null (logged) when it cannot be read or decoded.
    static std::shared_ptr<engine::Texture> LoadTextureFromFile(const std::filesystem::path& path);
    // Writes the picture as PNG; false (logged) on failure.
    static bool SaveTextureToFile(const std::filesystem::path& path, const engine::Texture& texture);
};

}  // namespace Quillfen::Graphics
