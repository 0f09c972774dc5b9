// Easing curves of the platform tweens (the usual Penner set), by value and by name.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The default of the platform's tweens.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 for every curve.
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
