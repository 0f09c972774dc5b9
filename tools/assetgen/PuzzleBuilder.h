// PuzzleBuilder: the puzzles' resources: rotation/unravel models (sticks and balls), the
// connect-lines tile and dot templates with their line pictures, the lights-out and
// stop-at-time sprites, the rotate-ball sphere with its balls and sockets, the flash-door
// templates and the puzzle camera's materials and sprites.
#pragma once

#include "AssetSink.h"
#include "LevelNames.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace inward::assetgen {

struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

class PuzzleBuilder {
public:
    // Euler angles in degrees composed as about z, then x, then y, all about fixed axes.
    static Quat FromEuler(double x, double y, double z);
    // Angle between two orientations in degrees (2 acos |dot|).
    static double AngleBetween(const Quat& a, const Quat& b);

    // The model "Puzzles/Rotation/<id>"; unravel puzzles get a different figure.
    static nlohmann::ordered_json RotationModel(const std::string& id, bool unravel);
    // The rotate-ball sphere "Puzzles/RotateBall/SpherePuzz": its seven small balls and seven sockets,
    // the attractor and the physics settings.
    static nlohmann::ordered_json SphereModel();
    static constexpr double kSphereEuler[3] = {412, 131, 569};  // the orientation the puzzle opens with
    static constexpr int kSphereBalls = 7;
    static constexpr double kSphereRadius = 1.9;
    static constexpr double kSphereBallRadius = 0.19;
    static constexpr double kSocketScale = 0.5;
    // Where the balls and sockets sit, as directions from the centre in the sphere's own axes.
    struct SphereSpot {
        std::string name;
        bool socket;
        double x, y, z;
    };
    static std::vector<SphereSpot> SphereSpots();

    // Writes every puzzle resource the level's puzzles and the code need.
    static void Build(const LevelNames& names, AssetSink& sink);
};

}  // namespace inward::assetgen
