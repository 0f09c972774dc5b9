/*
 * Exercises asset loading against a small folder built on disk for each test. The fixture makes
 * Resources part of an Engine and points it at that folder; tests then ask for assets by a
 * relative path without its extension. The cases cover sharing through the cache, release of
 * unheld assets, and requests that must come back null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("inward_res_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Textos");
        std::ofstream(root / "Textos" / "textos-en.xml") << "<textos/>";
        std::ofstream(root / "secret.txt") << "outside";
        resources = &engine.Use<Resources>();
        // The root is given with ".." in it and still names the fixture folder, so loading has to
        // work from a root that is not in its shortest form.
        resources->setRoot(root / "Textos" / "..");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    Engine engine;
    Resources* resources = nullptr;
    std::filesystem::path root;
};
}  // namespace

TEST_F(ResourcesTest, LoadsByPathAndCaches) {
    auto a = resources->Load<TextAsset>("Textos/textos-en");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "<textos/>");
    EXPECT_EQ(resources->Load<TextAsset>("Textos/textos-en").get(), a.get());
    // While a is held nothing may be released; after the reset only the cache holds the asset, so
    // one goes.
    EXPECT_EQ(resources->ReleaseUnused(), 0u);
    a.reset();
    EXPECT_EQ(resources->ReleaseUnused(), 1u);
    EXPECT_EQ(resources->cachedCount(), 0u);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsYieldNothing) {
    EXPECT_EQ(resources->Load<TextAsset>("Textos/textos-xx"), nullptr);
    EXPECT_EQ(resources->Load<TextAsset>("Textos/../../etc/passwd"), nullptr);
    EXPECT_EQ(resources->Load<TextAsset>("/etc/hostname"), nullptr);
    EXPECT_EQ(resources->Load<TextAsset>(""), nullptr);
    struct Unregistered {};
    // The file exists, but no loader is known for this type.
    EXPECT_EQ(resources->Load<Unregistered>("Textos/textos-en"), nullptr);
}

TEST_F(ResourcesTest, ATextFileBeyondTheSizeCapIsNotRead) {
    // Sparse: the size is there without the bytes.
    {
        std::ofstream(root / "Textos" / "textos-de.xml") << "<textos/>";
    }
    std::filesystem::resize_file(root / "Textos" / "textos-de.xml", 17u * 1024u * 1024u);
    EXPECT_EQ(resources->Load<TextAsset>("Textos/textos-de"), nullptr);
    // Just below the cap, a file still loads.
    std::filesystem::resize_file(root / "Textos" / "textos-de.xml", 1024u * 1024u);
    // This path was refused a moment ago, so a refusal must not stay in the cache.
    EXPECT_NE(resources->Load<TextAsset>("Textos/textos-de"), nullptr);
}
