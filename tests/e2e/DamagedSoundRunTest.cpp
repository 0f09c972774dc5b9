// The real binary on a copy of the asset build whose sounds are spoiled: junk in place of the title
// music, the first loop cut off half-way, a missing effect. Each says so once in the log; the game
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

// The asset build linked file by file into dir, but for the sound folder, whose files are links too
// and can be replaced one by one.
fs::path LinkedAssets(const fs::path& dir) {
    const fs::path copy = dir / "assets";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(inward_test::Assets()))
        if (entry.path().filename() != "Sonidos") fs::create_symlink(entry.path(), copy / entry.path().filename());
    const fs::path from = inward_test::Assets() / "Sonidos";
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path to = copy / "Sonidos" / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(to);
        else fs::create_symlink(entry.path(), to);
    }
    return copy;
}

}  // namespace

TEST(DamagedSounds, EachSaysSoOnceAndTheGamePlaysOnWithTheRest) {
    if (!inward_test::HaveAssets()) GTEST_SKIP() << "no asset build at " << inward_test::Assets();
    const fs::path dir = inward_test::FolderForThisTest("inward_sound");
    const fs::path assets = LinkedAssets(dir);
    const fs::path sonidos = assets / "Sonidos";

    fs::remove(sonidos / "musicaMenu.ogg");
    std::ofstream(sonidos / "musicaMenu.ogg") << "not a sound at all";
    const fs::path loop1 = inward_test::Assets() / "Sonidos" / "loop1.ogg";
    std::vector<char> bytes(fs::file_size(loop1));
    std::ifstream(loop1, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    fs::remove(sonidos / "loop1.ogg");
    std::ofstream(sonidos / "loop1.ogg", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    fs::remove(sonidos / "sonidoCogerItem.ogg");

    inward_test::GameCommand command;
    command.args = "--headless --script " + (dir / "script.txt").string();
    command.data = dir / "data";
    command.out = dir;
    command.assets = assets;
    // From the title (its music is the junk one) into play, then a walk.
    std::ofstream(dir / "script.txt") << "wait 1\nkey down Return\nwait 0.2\nkey up Return\nwait 6\n"
                                         "key down Return\nwait 0.2\nkey up Return\nwait 4\n"
                                         "key down Up\nwait 3\nkey up Up\nwait 0.5\nquit\n";
    const inward_test::RunResult r = inward_test::RunGame(command);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(Count(r.log, "musicaMenu.ogg: "), 1u) << r.log;
    EXPECT_EQ(Count(r.log, "loop1.ogg does not say how long it is"), 1u) << r.log;
    EXPECT_GE(Count(r.log, "sonidoCogerItem"), 1u) << r.log;
    EXPECT_EQ(r.state["screen"], "play") << r.log;
    EXPECT_GT(r.state["z"].get<float>(), 1.0f) << r.log;
    if (!HasFailure()) fs::remove_all(dir);
}
