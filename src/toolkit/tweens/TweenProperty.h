// The 28 animatable properties in the order a tween visits them, and how each is interpolated.
#pragma once

#include <cstdint>

namespace Quillfen::Tweens {

enum class TweenProperty : std::uint8_t {
    Alpha,
    AnchoredX,
    AnchoredY,
    SizeDelta,
    FillAmount,
    ScaleX,
    ScaleY,
    RotationX,
    RotationY,
    RotationZ,
    TrRotationX,
    TrRotationY,
    TrRotationZ,
    MaterialColor,
    SpriteRendererColor,
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    TrPositionVector,
    TrLocalPositionVector,
    TrRotationQuaternion,
    TrLocalRotationQuaternion,
};

inline constexpr int kTweenPropertyCount = 28;

enum class TweenPropertyKind : std::uint8_t {
    Scalar,  // start + range * e
    Angle,   // an Euler axis, start normalised to [0, 360), no shortest way
    Vector,  // moved toward the target by a distance, never past it
    Quat,    // turned toward the target by an angle, never past it
    Color,   // component-wise, progress clamped to [0, 1]
};

}  // namespace Quillfen::Tweens
