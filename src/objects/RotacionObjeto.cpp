#include "objects/RotacionObjeto.h"

#include <cmath>

#include "app/RotationQuarter.h"
#include "engine/core/Transform.h"

int RotacionObjeto::DePanel(const engine::Transform& panel) {
    float degrees = panel.localRotation().z == 0.0f ? 0.0f : engine::NormalizeAngle(panel.localEulerAngles().z);
    // Halves to even, as the default rounding mode does.
    const int rounded = static_cast<int>(std::nearbyint(degrees));
    // A turn that ends a hair below a whole circle is upright.
    return RotationQuarter::RotPosDeAngulo(rounded == 360 ? 0 : rounded);
}

int RotacionObjeto::DeObjeto(const engine::Transform* panel, int edge) {
    const int panelRot = panel ? DePanel(*panel) : 0;
    int r = 360 - panelRot + edge;
    if (r >= 360) r -= 360;
    return r;
}
