// The character's clips: one per animation state, the events the controller needs, a jump that
// clears about one depth unit when its events drive the stage's 0.02 s steps.
#include "CharacterPainter.h"

#include <gtest/gtest.h>

#include <map>

namespace inward::assetgen {
namespace {

// Builds the character's metadata once for the whole suite; the tests just read it.
class CharacterClips : public ::testing::Test {
protected:
    static void SetUpTestSuite() { meta_ = CharacterPainter::Character().Meta("Personaje/Personaja", 64, 0.5, 1.0); }
    // The pointer leads into meta_ and stays valid while meta_ is unchanged. An unknown name gives
    // nullptr, so check it before use.
    static const nlohmann::ordered_json* Clip(const std::string& name) {
        for (const auto& c : meta_["clips"]) {
            if (c["name"] == name) return &c;
        }
        return nullptr;
    }
    static inline nlohmann::ordered_json meta_;
};

TEST_F(CharacterClips, EveryStateHasAClipThatReportsItsEnd) {
    ASSERT_EQ(CharacterPainter::States().size(), 20u);
    for (const auto& s : CharacterPainter::States()) {
        const auto* clip = Clip(s.name);
        ASSERT_NE(clip, nullptr) << s.name;
        // Frames count from zero: a clip of 8 frames must report its end on frame 7.
        const int last = static_cast<int>((*clip)["frames"].size()) - 1;
        bool complete = false;
        for (const auto& e : (*clip)["events"]) {
            if (e["function"] == "OnComplete") {
                EXPECT_EQ(e["frame"].get<int>(), last) << s.name;
                // The event carries the state's number, which tells the receiver which clip has
                // ended.
                EXPECT_EQ(e["intParameter"].get<int>(), s.value) << s.name;
                complete = true;
            }
        }
        EXPECT_TRUE(complete) << s.name;
    }
}

TEST_F(CharacterClips, WalkingAndStepClipsHaveFootfalls) {
    for (const auto& s : CharacterPainter::States()) {
        const std::string n = s.name;
        // The name alone decides whether a state moves, so a walking state with none of these
        // words would be expected to have no footfalls.
        const bool moves = n.find("CORRER") != std::string::npos || n.find("ANDAR") != std::string::npos ||
                           n.find("PASITO") != std::string::npos;
        int steps = 0;
        for (const auto& e : (*Clip(n))["events"]) {
            steps += e["function"] == "OnPaso";
        }
        if (moves) {
            EXPECT_GE(steps, 2) << n;
        } else {
            EXPECT_EQ(steps, 0) << n;
        }
    }
}

// Simulates the controller: speed 1.65 from take-off, 0.15 from landing, 0 at the end, and the
// stage adding speed x 0.02 every fixed step while the clip plays.
double SimulatedJump(const nlohmann::ordered_json& clip) {
    // Keyed by time, so of two events at the same moment the later one in the list would replace
    // the other.
    std::map<double, std::string> events;
    for (const auto& e : clip["events"]) {
        events[e["time"].get<double>()] = e["function"].get<std::string>();
    }
    double z = 0, speed = 0, t = 0;
    const double length = clip["length"].get<double>();
    // Runs half a second past the clip, so an OnComplete at its very end is still reached.
    for (int step = 0; t < length + 0.5; ++step) {
        t = step * 0.02;
        for (const auto& [time, fn] : events) {
            // The window is open at the start and closed at the end, so neighbouring steps do not
            // fire an event twice: one at 0.05 s fires in the step at 0.06 s.
            if (time > t - 0.02 && time <= t) {
                if (fn == "OnBeginSalto") speed = CharacterPainter::kJumpSpeed;
                if (fn == "OnEndSalto") speed = CharacterPainter::kLandSpeed;
                if (fn == "OnComplete") speed = 0;
            }
        }
        // At speed 1.65 a step adds 0.033, so about 30 steps, or 0.6 s in the air, cover one unit.
        z += speed * 0.02;
    }
    return z;
}

TEST_F(CharacterClips, JumpsClearAboutOneDepthUnit) {
    for (const char* name : {"ANIM_SALTAR_ESPALDAS", "ANIM_SALTAR_FRENTE"}) {
        const auto& clip = *Clip(name);
        // -1 means the event was not found, which the first assertion below catches.
        double begin = -1, end = -1;
        for (const auto& e : clip["events"]) {
            if (e["function"] == "OnBeginSalto") begin = e["time"];
            if (e["function"] == "OnEndSalto") end = e["time"];
        }
        ASSERT_GE(begin, 0) << name;
        ASSERT_GT(end, begin) << name;
        EXPECT_NEAR(SimulatedJump(clip), 1.0, 0.1) << name;
    }
}

TEST(CharacterShadow, HasTheStageAndEndingAnimations) {
    const auto meta = CharacterPainter::Shadow().Meta("Personaje/sombra", 64, 0.5, 0.5);
    std::set<std::string> names;
    for (const auto& c : meta["clips"]) {
        names.insert(c["name"].get<std::string>());
        EXPECT_FALSE(c["frames"].empty());
    }
    // Comparing whole sets fails on an extra animation as well as on a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"anim_sombra", "anim_sombra_final", "anim_sombra_final_buen"}));
}

}  // namespace
}  // namespace inward::assetgen
