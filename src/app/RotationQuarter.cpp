#include "app/RotationQuarter.h"

#include <cmath>

float RotationQuarter::FromAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float b = std::fmod(degrees, 360.0f);
    if (b < 0.0f) b += 360.0f;
    // Upper bounds are inclusive: a stage left exactly at 45 degrees keeps the lower quarter.
    if (b > 45.0f && b <= 135.0f) return 90.0f;
    if (b > 135.0f && b <= 225.0f) return 180.0f;
    if (b > 225.0f && b <= 315.0f) return 270.0f;
    return 0.0f;
}

float RotationQuarter::Nearest(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    // Rounding before normalising keeps the parity of the quarter, so halves go the same way either side of 0.
    float a = std::fmod(std::nearbyint(degrees / 90.0f) * 90.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod of a negative multiple of 360 gives -0.
    return a == 0.0f || a >= 360.0f ? 0.0f : a;
}

int RotationQuarter::RotPosDeAngulo(int degrees) {
    switch (degrees) {
        case 0:
            return static_cast<int>(ROT_POS::NORMAL);
        case 90:
            return static_cast<int>(ROT_POS::IZQUIERDA);
        case 180:
            return static_cast<int>(ROT_POS::BOCABAJO);
        case 270:
            return static_cast<int>(ROT_POS::DERECHA);
        default:
            return static_cast<int>(ROT_POS::NINGUNA);
    }
}

float RotationQuarter::AnguloDeRotPos(int rot) {
    switch (static_cast<ROT_POS>(rot)) {
        case ROT_POS::IZQUIERDA:
            return 90.0f;
        case ROT_POS::BOCABAJO:
            return 180.0f;
        case ROT_POS::DERECHA:
            return 270.0f;
        default:
            return 0.0f;
    }
}
