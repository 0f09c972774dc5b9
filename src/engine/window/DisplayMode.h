// One mode of a display, as the settings screen lists them.
#pragma once

namespace engine {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when the display does not say
    bool operator==(const DisplayMode&) const = default;
};

}  // namespace engine
