// PuzzleBuilder: the puzzles' resources: rotation/unravel models (sticks and balls), the
// connect-lines tile and dot templates with their line pictures, the lights-out and
// stop-at-time sprites, the rotate-ball sphere with its balls and sockets, the flash-door
// templates and the puzzle camera's materials and sprites.
#pragma once

#include "AssetSink.h"
#include "LevelNames.h"

#include <nlohmann/json.hpp>

#include <string>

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
    static nlohmann::ordered_json SphereModel();

    // Writes every puzzle resource the level's puzzles and the code need.
    static void Build(const LevelNames& names, AssetSink& sink);
};

}  // namespace inward::assetgen
