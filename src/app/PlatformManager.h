// The achievement hook: the game reports achievements here, and a platform's achievement service (none
// in this build) may be connected through the two service functions.
// Header only, at the bottom of the game's libraries, so that every part may report without linking more.
#pragma once

#include <spdlog/spdlog.h>

#include <functional>

class PlatformManager {
public:
    enum class Achievement {
        NEW_ACHIEVEMENT_1_0 = 0,
        NEW_ACHIEVEMENT_1_1,
        NEW_ACHIEVEMENT_1_2,
        NEW_ACHIEVEMENT_1_3,
        NEW_ACHIEVEMENT_1_4,
        NEW_ACHIEVEMENT_1_5,
        NEW_ACHIEVEMENT_1_6,
        NEW_ACHIEVEMENT_1_7,
        NEW_ACHIEVEMENT_1_8,
        NEW_ACHIEVEMENT_1_9,
        NEW_ACHIEVEMENT_1_10,
        NEW_ACHIEVEMENT_1_11,
    };
    static constexpr int ACHIEVEMENT_COUNT = 12;

    // A platform's service; both empty in a build without one.
    static inline std::function<void()> startService;
    static inline std::function<void(int)> unlockService;

    // Once at start-up.
    static void StartPlatform() {
        if (startService) startService();
    }
    // Reports an achievement; a number that names none is logged and dropped.
    static void UnlockAchievement(int achievementNumber) {
        if (achievementNumber < 0 || achievementNumber >= ACHIEVEMENT_COUNT) {
            spdlog::error("[PlatformManager] No achievement {}", achievementNumber);
            return;
        }
        spdlog::debug("[PlatformManager] Achievement {}", achievementNumber);
        if (unlockService) unlockService(achievementNumber);
    }
    static void UnlockAchievement(Achievement achievement) { UnlockAchievement(static_cast<int>(achievement)); }

    // Disconnects the service (tests).
    static void ResetForTests() {
        startService = nullptr;
        unlockService = nullptr;
    }
};
