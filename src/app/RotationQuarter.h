// The game's one rotation vocabulary: the quarter-turn scale every record, object and depth move uses,
// the rounding of a transform's angle to a quarter turn, and the mapping between the two.
#pragma once

#include <cstdint>

class RotationQuarter {
public:
    // Degrees clockwise. NINGUNA is "none" wherever a rotation is computed rather than read; it is 181
    // so that it never equals a real turn. BotonData::ROT_POS names this scale in the level records.
    enum class ROT_POS : std::int32_t { NORMAL = 0, DERECHA = 90, IZQUIERDA = 270, BOCABAJO = 180, NINGUNA = 181 };
    static constexpr int ROT_NINGUNA = static_cast<int>(ROT_POS::NINGUNA);

    // 0, 90, 180 or 270 for an angle in degrees; angles outside [0, 360) are normalised first.
    // (0, 45] and (315, 360) give 0, (45, 135] 90, (135, 225] 180, (225, 315] 270.
    static float FromAngle(float degrees);
    // The nearest quarter turn of an angle, in [0, 360); a half quarter goes to the even one.
    static float Nearest(float degrees);
    // The ROT_POS of a transform angle (counterclockwise) of exactly 0, 90, 180 or 270: the picture turns
    // clockwise when the transform turns counterclockwise, so 90 and 270 trade places. NINGUNA otherwise.
    static int RotPosDeAngulo(int degrees);
    // The transform angle of a ROT_POS; 0 for NINGUNA and any value off the scale.
    static float AnguloDeRotPos(int rot);
};
