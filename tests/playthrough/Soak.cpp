// A seeded random player: key presses, pointer drags and pauses for a given stretch of game time,
// through the same start-up as the game (the intro, the title, the shipped level on the built assets,
// the headless host). It fails, with the state it saw, when the game gets stuck where input cannot
// get it out: input off for longer than any scripted sequence, a menu that Escape does not
// close, a puzzle the back key does not leave, a title that no key starts, a loading screen
// that never ends; and when memory still grows in the second half of the run. A crash or a sanitizer report fails it
// too.
//
//   inward_soak --seed N --minutes M [--data-dir DIR] [--record FILE]
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "playthrough/HeadlessGame.h"
#include "app/MainController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformRandom.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/window/HostRunner.h"
#include "toolkit/Random.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFps = 60;
// Longer than any sequence the game plays with the controls taken (the narrator's longest chain is
// about 25 s, the endings run on their own screens).
constexpr double kInputOffLimit = 60.0;
// How long the player lets a menu, a puzzle or the title be before trying to leave it.
constexpr double kPatience = 20.0;
// How long leaving may take once asked.
constexpr double kLeaveWithin = 8.0;
constexpr double kLoadingLimit = 45.0;
constexpr double kEndingLimit = 180.0;
// Resident memory may grow this much from the first sample after the warm-up to the last.
constexpr long kMemoryGrowthKb = 64 * 1024;

long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Options {
    std::int64_t seed = 1;
    double minutes = 2.0;
    std::string dataDir;
    std::string recordFile;
    std::string assets = INWARD_ASSET_DIR;
};

// The random player and the watch over what it reaches.
class Soak {
public:
    Soak(engine::Engine& engine, std::shared_ptr<const GameBuiltLater> game, std::int64_t seed)
        : engine_(engine),
          game_(std::move(game)),
          input_(engine.Use<engine::Input>()),
          random_(static_cast<std::uint32_t>(seed)) {}

    void Frame(std::int64_t frame) {
        frame_ = frame;
        if (failed_) return;
        if (frame % 10 == 0) Watch();
        if (frame % (10 * kFps) == 0) memory_.push_back(ResidentKb());
        if (leaving_ != Leave::None) {
            LeaveStep();
            return;
        }
        if (frame < nextAction_) return;
        Act();
    }

    bool failed() const { return failed_; }
    const std::vector<long>& memory() const { return memory_; }
    int leaves() const { return leavesDone_; }
    std::string lastScreen() const { return screen_; }

private:
    enum class Leave { None, Menu, Puzzle, Title };

    double Seconds(std::int64_t frames) const { return double(frames) / kFps; }
    std::int64_t Frames(double seconds) const { return static_cast<std::int64_t>(seconds * kFps); }
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

    void Fail(const std::string& why) {
        failed_ = true;
        const StateSnapshot state = CaptureGameState(engine_, game_->controller.get());
        std::fprintf(stderr, "soak: %s at %.1f s of game time\nsoak: state %s\n", why.c_str(), Seconds(frame_),
                     state.ToJson().dump().c_str());
        engine_.Quit();
    }

    void Release() {
        for (const std::string& key : held_)
            if (!key.empty()) input_.Push(engine::InputEvent::Key(false, key));
        held_.clear();
        if (pointerDown_) input_.Push(engine::InputEvent::Pointer(false));
        pointerDown_ = false;
    }

    void Tap(const char* key) {
        input_.Push(engine::InputEvent::Key(true, key));
        held_.push_back(key);
        releaseAt_ = frame_ + 6;
    }

    // One random action: a held key, a pointer drag, or a pause.
    void Act() {
        if (!held_.empty() || pointerDown_) {
            if (dragSteps_ > 0) {
                --dragSteps_;
                pointer_ += glm::vec2(Uniform(-120, 120), Uniform(-90, 90));
                pointer_ = glm::clamp(pointer_, glm::vec2(0), glm::vec2(1919, 1079));
                input_.Push(engine::InputEvent::PointerAt(pointer_.x, pointer_.y));
                nextAction_ = frame_ + Frames(Uniform(0.02, 0.15));
                return;
            }
            Release();
            nextAction_ = frame_ + Frames(Uniform(0.0, 0.3));
            return;
        }
        // Forward most often, so that the walk gets somewhere.
        static const std::array<const char*, 12> kKeys = {"Up",    "Up",    "Up",   "Up",    "Down",  "Left",
                                                          "Right", "Space", "Left", "Right", "Space", "Escape"};
        const double roll = Uniform(0, 1);
        if (roll < 0.65) {
            const char* key = kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(random_)];
            input_.Push(engine::InputEvent::Key(true, key));
            held_.push_back(key);
            const bool walk = std::string(key) == "Up" || std::string(key) == "Down";
            nextAction_ = frame_ + Frames(walk ? Uniform(0.2, 3.0) : Uniform(0.05, 0.4));
        } else if (roll < 0.85) {
            pointer_ = glm::vec2(Uniform(0, 1919), Uniform(0, 1079));
            input_.Push(engine::InputEvent::PointerAt(pointer_.x, pointer_.y));
            input_.Push(engine::InputEvent::Pointer(true));
            pointerDown_ = true;
            dragSteps_ = std::uniform_int_distribution<int>(0, 25)(random_);
            nextAction_ = frame_ + Frames(Uniform(0.02, 0.2));
        } else {
            nextAction_ = frame_ + Frames(Uniform(0.2, 4.0));
        }
    }

    // Asks the game to leave where it is stuck: Escape for a menu, the back key for a puzzle, a key
    // for the title; tries a few times, then fails.
    void StartLeaving(Leave what) {
        Release();
        leaving_ = what;
        leaveStart_ = frame_;
        leaveTries_ = 0;
        nextAction_ = frame_;
    }

    void LeaveStep() {
        if (!held_.empty() && frame_ >= releaseAt_) Release();
        const bool stillThere = (leaving_ == Leave::Menu && screen_ == "paused") ||
                                (leaving_ == Leave::Puzzle && inPuzzle_) ||
                                (leaving_ == Leave::Title && screen_ == "title");
        if (!stillThere) {
            Release();
            leaving_ = Leave::None;
            ++leavesDone_;
            nextAction_ = frame_ + Frames(0.5);
            return;
        }
        if (Seconds(frame_ - leaveStart_) > kLeaveWithin) {
            Fail(leaving_ == Leave::Menu     ? "a menu that Escape does not close"
                 : leaving_ == Leave::Puzzle ? "a puzzle that the back key does not leave"
                                             : "a title that a key does not start");
            return;
        }
        if (frame_ < nextAction_ || !held_.empty()) return;
        ++leaveTries_;
        nextAction_ = frame_ + Frames(1.5);
        // Escape goes back one screen at a time (a pop-up, the settings or credits, then the pause menu).
        const char* key = leaving_ == Leave::Puzzle ? "Down" : leaving_ == Leave::Title ? "Space" : "Escape";
        Tap(key);
    }

    void Watch() {
        const StateSnapshot state = CaptureGameState(engine_, game_->controller.get());
        if (state.screen != screen_) {
            screen_ = state.screen;
            screenSince_ = frame_;
        }
        if (state.inPuzzle != inPuzzle_) {
            inPuzzle_ = state.inPuzzle;
            puzzleSince_ = frame_;
        }
        const bool inputOff = state.screen == "play" && !state.buttonsEnabled && !state.inPuzzle;
        if (inputOff != inputOff_) {
            inputOff_ = inputOff;
            inputOffSince_ = frame_;
        }
        const double onScreen = Seconds(frame_ - screenSince_);
        if (inputOff_ && Seconds(frame_ - inputOffSince_) > kInputOffLimit)
            return Fail("input off in play for " + std::to_string(int(Seconds(frame_ - inputOffSince_))) + " s");
        if (screen_ == "loading" && onScreen > kLoadingLimit) return Fail("still loading");
        if ((screen_ == "ending" || screen_ == "credits") && onScreen > kEndingLimit)
            return Fail("an ending that does not end");
        if (leaving_ != Leave::None) return;
        if (screen_ == "paused" && onScreen > kPatience) return StartLeaving(Leave::Menu);
        if (inPuzzle_ && Seconds(frame_ - puzzleSince_) > kPatience) return StartLeaving(Leave::Puzzle);
        if (screen_ == "title" && onScreen > kPatience) return StartLeaving(Leave::Title);
    }

    engine::Engine& engine_;
    std::shared_ptr<const GameBuiltLater> game_;
    engine::Input& input_;
    std::mt19937 random_;
    std::int64_t frame_ = 0;
    std::int64_t nextAction_ = 0;
    std::int64_t releaseAt_ = 0;
    std::vector<std::string> held_;
    bool pointerDown_ = false;
    int dragSteps_ = 0;
    glm::vec2 pointer_{960, 540};
    std::string screen_ = "loading";
    std::int64_t screenSince_ = 0;
    bool inPuzzle_ = false;
    std::int64_t puzzleSince_ = 0;
    bool inputOff_ = false;
    std::int64_t inputOffSince_ = 0;
    Leave leaving_ = Leave::None;
    std::int64_t leaveStart_ = 0;
    int leaveTries_ = 0;
    int leavesDone_ = 0;
    bool failed_ = false;
    std::vector<long> memory_;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seed" && more)
            o.seed = std::atoll(argv[++i]);
        else if (a == "--minutes" && more)
            o.minutes = std::atof(argv[++i]);
        else if (a == "--data-dir" && more)
            o.dataDir = argv[++i];
        else if (a == "--record" && more)
            o.recordFile = argv[++i];
        else if (a == "--assets" && more)
            o.assets = argv[++i];
        else
            return false;
    }
    return o.minutes > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: inward_soak [--seed N] [--minutes M] [--data-dir DIR] [--record FILE] [--assets DIR]\n");
        return 2;
    }
    if (!fs::exists(fs::path(o.assets) / "Levels" / "dataf.json")) {
        std::fprintf(stderr, "soak: no asset build at %s\n", o.assets.c_str());
        return 2;
    }
    if (o.dataDir.empty()) o.dataDir = (fs::temp_directory_path() / ("inward_soak_" + std::to_string(o.seed))).string();
    fs::remove_all(o.dataDir);
    setenv("ALSOFT_DRIVERS", "null", 0);
    spdlog::set_level(spdlog::level::warn);

    const std::int64_t frames = static_cast<std::int64_t>(o.minutes * 60.0 * kFps);
    std::int64_t played = 0;
    int lives = 0;
    bool failed = false;
    std::vector<long> memory;
    // The game's own Exit ends a life; the next one resumes from the same folder.
    while (played < frames && !failed) {
        ++lives;
        engine::Engine engine;
        const auto game = playthrough::BuildHeadlessGame(engine, o.assets, o.seed, o.dataDir);

        Soak soak(engine, game, o.seed * 7919 + lives);
        engine::HostRunOptions run;
        run.headless = true;
        run.frames = frames - played;
        run.seed = o.seed;
        run.dataDir = o.dataDir;
        if (!o.recordFile.empty()) run.recordFile = o.recordFile + "." + std::to_string(lives);
        run.everyFrame = [&soak](std::int64_t frame) { soak.Frame(frame); };
        const int code = engine::HostRunner::Run(engine, run);
        if (MainController* controller = game->controller.get(); code == 0 && controller) controller->OnRunEnded();
        failed = soak.failed() || code != 0;
        played += engine.time().frameCount;
        memory.insert(memory.end(), soak.memory().begin(), soak.memory().end());
        std::printf("soak: life %d, %.1f s of game time, %d ways out taken, ended on %s\n", lives,
                    double(engine.time().frameCount) / kFps, soak.leaves(), soak.lastScreen().c_str());
    }
    // The first half loads the level's pictures and sounds as the walk meets them; the second half
    // stays flat.
    if (!failed && memory.size() >= 4) {
        const long settled = memory[memory.size() / 2];
        const long last = memory.back();
        std::printf("soak: resident memory %ld kB after warm-up, %ld kB at the end; every 10 s:", settled, last);
        for (long kb : memory) std::printf(" %ld", kb / 1024);
        std::printf(" MB\n");
        if (last - settled > kMemoryGrowthKb) {
            std::fprintf(stderr, "soak: memory grew by %ld kB\n", last - settled);
            failed = true;
        }
    }
    std::printf("soak: seed %lld, %.1f minutes, %d lives: %s\n", static_cast<long long>(o.seed),
                double(played) / kFps / 60.0, lives, failed ? "FAILED" : "passed");
    return failed ? 1 : 0;
}
