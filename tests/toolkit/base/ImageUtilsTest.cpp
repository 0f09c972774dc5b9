// Compositing pictures and reading and writing picture files.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "toolkit/ImageUtils.h"

using Quillfen::Graphics::ImageUtils;

namespace {

using Rgba = std::array<int, 4>;

// Pixels lie as four bytes in the order red, green, blue, alpha, and the index counts pixels, not
// bytes. Widening to int lets a failed comparison print plain numbers.
Rgba PixelAt(const engine::Texture& texture, std::size_t index) {
    const auto& px = texture.pixels();
    return {px[index * 4], px[index * 4 + 1], px[index * 4 + 2], px[index * 4 + 3]};
}

void SetPixelAt(engine::Texture& texture, std::size_t index, const Rgba& value) {
    auto& px = texture.pixels();
    // Values must lie between 0 and 255, as the cast to a byte would wrap others round.
    for (std::size_t c = 0; c < 4; ++c) px[index * 4 + c] = static_cast<std::uint8_t>(value[c]);
}

// Builds the path and nothing more; a test that creates the file also removes it.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("inward_imageutils_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name);
}

// Worked through for the second case: both alphas are 128 / 255 = 0.502, so the result covers
// 0.502 + 0.502 * 0.498 = 0.752, or 192. Red keeps 0.502 / 0.752 of 255, which is 170, and green
// gets the remaining 85. With both pixels clear there is no coverage to divide by, and the result
// is zero throughout, whatever colours they held.
TEST(ImageUtilsTest, CombineDrawsTheFirstPictureOverTheSecond) {
    struct Case {
        Rgba top, bottom, expected;
    };
    // Expected bytes worked out by hand from the compositing formula.
    const Case cases[] = {
        {{255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},      // opaque below
        {{255, 0, 0, 128}, {0, 255, 0, 128}, {170, 85, 0, 192}},       // both half covered
        {{100, 150, 200, 51}, {250, 10, 60, 102}, {192, 64, 114, 133}},
        {{12, 34, 56, 255}, {200, 200, 200, 77}, {12, 34, 56, 255}},   // opaque above
        {{0, 0, 0, 0}, {90, 100, 110, 200}, {90, 100, 110, 200}},      // clear above
        {{10, 20, 30, 0}, {40, 50, 60, 0}, {0, 0, 0, 0}},              // nothing at all
    };
    const std::size_t n = std::size(cases);
    // One pixel column per case, so a single call composes the whole table and the column number
    // names the case that failed.
    engine::Texture top(int(n), 1);
    engine::Texture bottom(int(n), 1);
    for (std::size_t i = 0; i < n; ++i) {
        SetPixelAt(top, i, cases[i].top);
        SetPixelAt(bottom, i, cases[i].bottom);
    }
    const auto combined = ImageUtils::CombineTextures(top, bottom);
    ASSERT_TRUE(combined);
    // Stops the test here, because the loop below indexes pixels by this width.
    ASSERT_EQ(combined->width(), int(n));
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(PixelAt(*combined, i), cases[i].expected) << "case " << i;
}

TEST(ImageUtilsTest, CombineTakesTheFirstSizeAndNeedsEnoughPixelsBelow) {
    engine::Texture small(2, 2);
    engine::Texture large(4, 3);
    const auto combined = ImageUtils::CombineTextures(small, large);
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->width(), 2);
    EXPECT_EQ(combined->height(), 2);
    // The result takes the first picture's size, so the second must supply that many pixels.
    // Above, 4 were needed and 12 were there; here 12 are needed and 4 are there, which gives
    // null.
    EXPECT_EQ(ImageUtils::CombineTextures(large, small), nullptr);
}

TEST(ImageUtilsTest, CombineImagesUsesTheirSpritesPictures) {
    engine::Engine engine;
    engine::GameObject& object = engine.scene().CreateGameObject("imagenes");
    auto& image1 = object.AddComponent<engine::Image>();
    auto& image2 = object.AddComponent<engine::Image>();
    // Neither image has a sprite yet, and that must give null instead of reaching through an empty
    // pointer.
    EXPECT_EQ(ImageUtils::CombineTextures(image1, image2), nullptr);

    auto sprite1 = std::make_shared<engine::Sprite>();
    sprite1->texture = std::make_shared<engine::Texture>(1, 1);
    // A fully clear first picture lets the second one's pixel through unchanged, so the expected
    // value needs no blending.
    SetPixelAt(*sprite1->texture, 0, {0, 0, 0, 0});
    auto sprite2 = std::make_shared<engine::Sprite>();
    sprite2->texture = std::make_shared<engine::Texture>(1, 1);
    SetPixelAt(*sprite2->texture, 0, {1, 2, 3, 255});
    image1.setSprite(sprite1);
    image2.setSprite(sprite2);
    const auto combined = ImageUtils::CombineTextures(image1, image2);
    ASSERT_TRUE(combined);
    EXPECT_EQ(PixelAt(*combined, 0), (Rgba{1, 2, 3, 255}));
}

TEST(ImageUtilsTest, PngSaveAndLoadRoundTrip) {
    engine::Texture picture(3, 2);
    // The third pixel is blue with alpha 0 and the last has alpha 1. Their colour bytes must
    // survive too, which would fail if colours were multiplied by alpha on the way to the file.
    const Rgba pixels[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                           {17, 34, 51, 68}, {255, 255, 255, 255}, {0, 0, 0, 1}};
    for (std::size_t i = 0; i < 6; ++i) SetPixelAt(picture, i, pixels[i]);
    const auto file = TempFile("roundtrip.png");
    ASSERT_TRUE(ImageUtils::SaveTextureToFile(file, picture));
    const auto loaded = ImageUtils::LoadTextureFromFile(file);
    // Removed before the check, so that a failed load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->pixels(), picture.pixels());
}

TEST(ImageUtilsTest, JpegLoadsAtItsOwnSize) {
    const auto loaded =
        ImageUtils::LoadTextureFromFile(std::filesystem::path(INWARD_TEST_FIXTURES) / "toolkit/rojo_8x4.jpg");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 8);
    EXPECT_EQ(loaded->height(), 4);
    // Row 2, column 4 of an 8 by 4 picture: pixel 20, close to the middle and away from the edges.
    const Rgba centre = PixelAt(*loaded, 2 * 8 + 4);
    // JPEG is lossy, so the colours get a margin of 6. It stores no alpha, so the loader has to
    // fill in exactly 255.
    EXPECT_NEAR(centre[0], 200, 6);
    EXPECT_NEAR(centre[1], 40, 6);
    EXPECT_NEAR(centre[2], 40, 6);
    EXPECT_EQ(centre[3], 255);
}

TEST(ImageUtilsTest, UnreadableFilesGiveNone) {
    const auto empty = TempFile("empty.png");
    // Opening the stream for writing is what creates the file, with no bytes in it; the temporary
    // closes it at the end of the statement.
    std::ofstream(empty, std::ios::binary).flush();
    const std::filesystem::path files[] = {
        TempFile("does_not_exist.png"),
        std::filesystem::path(INWARD_TEST_FIXTURES) / "toolkit/no_es_imagen.png",
        empty,
    };
    for (const auto& file : files) EXPECT_EQ(ImageUtils::LoadTextureFromFile(file), nullptr) << file;
    std::filesystem::remove(empty);
}

TEST(ImageUtilsTest, EmptyPictureIsNotWritten) {
    const auto file = TempFile("nothing.png");
    // A default texture has no pixels. The save must refuse it before the file is created, or an
    // empty file would remain.
    EXPECT_FALSE(ImageUtils::SaveTextureToFile(file, engine::Texture()));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
