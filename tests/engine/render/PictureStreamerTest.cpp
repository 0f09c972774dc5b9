// Large pictures decoded ahead on a worker into a bounded cache: the sprite comes at once with its
// size and metadata, the pixels are the file's whichever thread decoded them, pictures in use are
// never dropped, and a picture that let its copy go reads the same again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureStreamer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

class PictureStreamerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("inward_streamer_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Escenarios");
        for (int i = 0; i < 6; ++i) {
            // Each picture its own size and colour, so a mix-up shows.
            Texture t(4 + i, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4 + i; ++x) t.SetPixel(x, y, {float(i) / 8.0f, float(x) / 16.0f, float(y) / 4.0f, 1.0f});
            ASSERT_TRUE(ImageFile::SavePng(t, dir / "Escenarios" / ("p" + std::to_string(i) + ".png")));
        }
        std::ofstream(dir / "Escenarios" / "p0.sprite.json") << R"({"pixelsPerUnit": 2, "pivot": [0.25, 0.75]})";
        engine.Use<Resources>().setRoot(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string Path(int i) { return "Escenarios/p" + std::to_string(i); }
    std::vector<std::uint8_t> FilePixels(int i) const {
        int w = 0, h = 0;
        return ImageFile::DecodePixels(dir / "Escenarios" / ("p" + std::to_string(i) + ".png"), w, h);
    }

    std::filesystem::path dir;
    Engine engine;
    PictureStreamer& streamer = engine.Use<PictureStreamer>();
};

TEST_F(PictureStreamerTest, SpriteComesAtOnceAndItsPixelsOnlyWhenRead) {
    auto sprite = streamer.Load(Path(0));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, Path(0));
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 4, 3));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 2.0f);
    EXPECT_EQ(sprite->pivot, glm::vec2(0.25f, 0.75f));
    EXPECT_FALSE(sprite->texture->pixelsResident());
    EXPECT_EQ(streamer.stats().mainDecodes, 0) << "nothing read the pixels yet: nothing is decoded";

    EXPECT_EQ(sprite->texture->pixels(), FilePixels(0));
    EXPECT_EQ(streamer.stats().mainDecodes, 1);
    EXPECT_EQ(streamer.Load(Path(0)), sprite) << "the second load is the cached picture";
    EXPECT_EQ(streamer.stats().hits, 1);
}

TEST_F(PictureStreamerTest, PicturesAskedForAheadAreDecodedByTheWorker) {
    streamer.setBackgroundDecoding(true);
    for (int i : {1, 2, 3}) streamer.Prefetch(Path(i));
    streamer.WaitIdle();
    for (int i : {1, 2, 3}) {
        auto sprite = streamer.Load(Path(i));
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->texture->pixelsReady()) << i;
        EXPECT_EQ(sprite->texture->pixels(), FilePixels(i)) << i;
    }
    const auto stats = streamer.stats();
    EXPECT_EQ(stats.workerDecodes, 3);
    EXPECT_EQ(stats.mainDecodes, 0) << "the main thread only took the pixels";
    EXPECT_EQ(stats.mainWaits, 0);
    EXPECT_EQ(stats.hits, 3);
}

TEST_F(PictureStreamerTest, PicturesAskedForBeforeTheWorkerStartsAreDecodedWhenItDoes) {
    streamer.Prefetch(Path(4));
    auto held = streamer.Load(Path(5));
    streamer.setBackgroundDecoding(true);
    streamer.WaitIdle();
    EXPECT_EQ(streamer.stats().workerDecodes, 2);
    EXPECT_EQ(held->texture->pixels(), FilePixels(5));
    streamer.setBackgroundDecoding(false);
    EXPECT_FALSE(streamer.backgroundDecoding());
}

TEST_F(PictureStreamerTest, CacheIsBoundedButNeverDropsAPictureInUse) {
    streamer.setCapacity(3);
    for (int i = 0; i < 6; ++i) streamer.Prefetch(Path(i));
    EXPECT_EQ(streamer.cachedCount(), 3u);
    // The least recently asked for went first.
    EXPECT_FALSE(streamer.Cached(Path(2)));
    EXPECT_TRUE(streamer.Cached(Path(3)) && streamer.Cached(Path(4)) && streamer.Cached(Path(5)));

    std::vector<std::shared_ptr<Sprite>> held;
    for (int i = 0; i < 5; ++i) held.push_back(streamer.Load(Path(i)));
    EXPECT_EQ(streamer.cachedCount(), 5u) << "five pictures in use stay, over the capacity";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(streamer.Load(Path(i)), held[std::size_t(i)]) << i;
    held.clear();
    streamer.Prefetch(Path(5));
    EXPECT_EQ(streamer.cachedCount(), 3u) << "once let go, the cache is trimmed to its capacity";
    EXPECT_TRUE(streamer.Cached(Path(3)) && streamer.Cached(Path(4)) && streamer.Cached(Path(5)));
    EXPECT_FALSE(streamer.Cached(Path(0)));
}

TEST_F(PictureStreamerTest, APictureThatLetItsCopyGoReadsTheSameAgain) {
    streamer.setBackgroundDecoding(true);
    auto sprite = streamer.Load(Path(2));
    const Texture& reading = *sprite->texture;  // reading, not writing: the picture stays its file's
    const auto pixels = reading.pixels();
    ASSERT_EQ(pixels, FilePixels(2));
    const auto revision = sprite->texture->revision();
    ASSERT_TRUE(sprite->texture->ReleasePixels());
    EXPECT_FALSE(sprite->texture->pixelsResident());
    EXPECT_EQ(reading.pixels(), pixels);
    EXPECT_EQ(sprite->texture->revision(), revision) << "the same picture: no new upload";
    EXPECT_TRUE(sprite->texture->ReleasePixels()) << "read again, still its file's";

    // Once written to, a picture is no longer its file's: its copy stays.
    sprite->texture->SetPixel(0, 0, glm::vec4(1.0f));
    EXPECT_FALSE(sprite->texture->ReleasePixels());
    EXPECT_EQ(sprite->texture->GetPixel(0, 0), glm::vec4(1.0f));
}

TEST_F(PictureStreamerTest, OnlyTheLevelsAskedForAreDecodedAndAReaderOfThePixelsStillGetsThemAll) {
    // 1024 x 1024: 4 MB whole, its level 1 the renderer's small copy.
    Texture big(1024, 1024);
    for (int y = 0; y < 1024; y += 8)
        for (int x = 0; x < 1024; x += 8) big.SetPixel(x, y, {float(x) / 1024.0f, float(y) / 1024.0f, 0.5f, 1.0f});
    const auto file = dir / "Escenarios" / "big.png";
    ASSERT_TRUE(ImageFile::SavePng(big, file));
    int w = 0, h = 0;
    const auto all = ImageFile::DecodeLevels(file, 0, -1, w, h);
    ASSERT_EQ(all.size(), 11u);

    // Asked for as small, then wanted whole before the worker began: the whole picture is made.
    streamer.Prefetch("Escenarios/big", PictureStreamer::Ahead::Small);
    streamer.Prefetch("Escenarios/big", PictureStreamer::Ahead::Whole);
    streamer.setBackgroundDecoding(true);
    streamer.WaitIdle();
    auto sprite = streamer.Load("Escenarios/big");
    ASSERT_TRUE(sprite);
    const Texture& texture = *sprite->texture;
    EXPECT_EQ(texture.levelsFrom(), 0);
    EXPECT_EQ(texture.pixels(), all[0]);
    EXPECT_EQ(streamer.stats().workerDecodes, 1);

    // Made again from level 2 on: only those levels, as the whole decode makes them.
    ASSERT_TRUE(sprite->texture->ReleasePixels());
    ASSERT_TRUE(sprite->texture->RequestPixels(2));
    streamer.WaitIdle();
    EXPECT_EQ(texture.levelsFrom(), 2);
    const auto& levels = texture.mipLevels();
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_TRUE(levels[0].empty()) << "level 1 was not asked for";
    for (std::size_t l = 2; l < all.size(); ++l) EXPECT_EQ(levels[l - 1], all[l]) << "level " << l;
    EXPECT_EQ(streamer.stats().workerDecodes, 2);
    EXPECT_EQ(streamer.stats().mainDecodes, 0);
    // Whoever reads the pixels gets the whole picture, made again on the spot.
    EXPECT_EQ(texture.pixels(), all[0]);
    EXPECT_EQ(texture.levelsFrom(), 0);
    EXPECT_EQ(streamer.stats().mainDecodes, 1);

    // A picture asked for as small, nothing else: the worker makes the small copy's levels only.
    std::filesystem::copy_file(file, dir / "Escenarios" / "far.png");
    streamer.Prefetch("Escenarios/far", PictureStreamer::Ahead::Small);
    streamer.WaitIdle();
    auto far = streamer.Load("Escenarios/far");
    ASSERT_TRUE(far);
    EXPECT_EQ(std::as_const(*far->texture).levelsFrom(), 1);
    EXPECT_EQ(std::as_const(*far->texture).mipLevels()[0], all[1]);
    EXPECT_EQ(streamer.stats().mainDecodes, 1) << "the worker made them";
}

TEST_F(PictureStreamerTest, MissingAndDamagedPicturesFallBackSoundly) {
    EXPECT_FALSE(streamer.Load("Escenarios/none"));
    EXPECT_FALSE(streamer.Load("../outside"));
    std::ofstream(dir / "Escenarios" / "junk.png") << "not a picture";
    EXPECT_FALSE(streamer.Load("Escenarios/junk"));
    EXPECT_EQ(streamer.cachedCount(), 0u);

    // A good header over damaged data: the sprite keeps its size and shows nothing.
    std::string png;
    {
        std::ifstream in(dir / "Escenarios" / "p3.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    png.resize(png.size() / 2);
    std::ofstream(dir / "Escenarios" / "cut.png", std::ios::binary) << png;
    streamer.setBackgroundDecoding(true);
    auto cut = streamer.Load("Escenarios/cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->texture->width(), 7);
    EXPECT_EQ(cut->texture->pixels(), std::vector<std::uint8_t>(7 * 3 * 4, 0));
}

}  // namespace
