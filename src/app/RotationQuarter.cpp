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
