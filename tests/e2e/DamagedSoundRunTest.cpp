// The real binary on a copy of the asset build whose sounds are spoiled: junk in place of the title
// music, the first loop cut off half-way, a missing effect. Each is named in the log; the game
// starts, plays and saves as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The asset build linked into dir, but for the sound folder, which is copied (5 MB) so that its files
// can be spoiled one by one.
fs::path LinkedAssets(const fs::path& dir) {
    const fs::path copy = dir / "assets";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(inward_test::Assets()))
        if (entry.path().filename() != "Sonidos") fs::create_symlink(entry.path(), copy / entry.path().filename());
    const fs::path from = inward_test::Assets() / "Sonidos";
    fs::create_directories(copy / "Sonidos");
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path to = copy / "Sonidos" / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(to);
        else fs::copy_file(entry.path(), to);
    }
    return copy;
}

}  // namespace

TEST(DamagedSounds, EachIsNamedInTheLogAndTheGamePlaysOnWithTheRest) {
    if (!inward_test::HaveAssets()) GTEST_SKIP() << "no asset build at " << inward_test::Assets();
    const fs::path dir = inward_test::FolderForThisTest("inward_sound");
    const fs::path assets = LinkedAssets(dir);
    const fs::path sonidos = assets / "Sonidos";

    std::ofstream(sonidos / "musicaMenu.ogg", std::ios::trunc) << "not a sound at all";
    const fs::path loop1 = inward_test::Assets() / "Sonidos" / "loop1.ogg";
    std::vector<char> bytes(fs::file_size(loop1));
    std::ifstream(loop1, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    std::ofstream(sonidos / "loop1.ogg", std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size() / 2));
    fs::remove(sonidos / "sonidoCogerItem.ogg");

    inward_test::GameCommand command;
    command.args = "--headless --skip-menu --script " + (dir / "script.txt").string();
    command.data = dir / "data";
    command.out = dir;
    command.assets = assets;
    std::ofstream(dir / "script.txt") << "wait 2\nkey down Up\nwait 2\nkey up Up\nwait 0.3\nquit\n";
    const inward_test::RunResult r = inward_test::RunGame(command);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_GE(Count(r.log, "Audio: cannot read " + (sonidos / "musicaMenu.ogg").string()), 1u) << r.log;
    EXPECT_EQ(Count(r.log, "Resource unreadable: " + (sonidos / "musicaMenu.ogg").string()), 1u) << r.log;
    EXPECT_EQ(Count(r.log, "loop1.ogg does not say how long it is"), 1u) << r.log;
    EXPECT_EQ(Count(r.log, "Resource not found: Sonidos/sonidoCogerItem"), 1u) << r.log;
    EXPECT_EQ(r.state["screen"], "play") << r.log;
    EXPECT_GT(r.state["z"].get<float>(), 1.5f) << r.log;
    if (!HasFailure()) fs::remove_all(dir);
}
