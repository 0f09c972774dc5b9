// The player's own small files damaged, in the real binary on the asset build: an achievements file
// and a key map that do not read fall back to none and to the default keys, with a line in the log,
// and the settings beside the key map and the progress are kept.
#include <gtest/gtest.h>

#include <fstream>

#include "GameRunFixture.h"
#include "app/DataFiles.h"
#include "app/LocalAchievements.h"
#include "app/UserData.h"

using namespace e2e;

TEST_F(GameRun, ADamagedAchievementsFileAndKeyMapFallBackAndTheOtherSavesAreKept) {
    SaveDepth(Saves(), 12.0f);
    UserData settings;
    settings.lang = "de";
    settings.volume = 40;
    settings.subtitleBand = true;
    auto json = settings.ToJson();
    json["keys"] = {{"forward", "up"}, {"jump", 5}};  // a key that is no key name
    DataFiles::Save(Saves() / "datau.json", json.dump());
    // Not JSON at all, with the protection of a good save, so that only its content is wrong.
    DataFiles::Save(Saves() / std::string(LocalAchievements::FILE), "{\"unlocked\": [1, 2");
    const RunResult r = Headless(std::string(kHastaJugar) + "key down Up\nwait 1.5\nkey up Up\nwait 0.5\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("the key map is damaged; using the default keys"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("[Achievements]"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("starting with no achievements"), std::string::npos) << r.log;
    // Up, the default walk key, walked her on from the saved depth.
    ASSERT_TRUE(r.state.is_object()) << r.log;
    EXPECT_GT(r.state["z"].get<float>(), 12.8f) << "the default keys walk";
    // The settings beside the key map are the player's still.
    const auto saved = DataFiles::Load(Saves() / "datau.json");
    ASSERT_TRUE(saved);
    const UserData kept = UserData::Parse(*saved);
    EXPECT_EQ(kept.lang, "de");
    EXPECT_EQ(kept.volume, 40);
    EXPECT_TRUE(kept.subtitleBand);
    EXPECT_EQ(kept.keys.Tecla(MapaTeclas::SALTO), "space");
    EXPECT_TRUE(DataFiles::Exists(Saves() / "dataugd.json")) << "the progress is kept";
}
