#include "objects/RotacionObjeto.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "stage/BotonData.h"

int RotacionObjeto::DePanel(const engine::Transform& panel) {
    float degrees = panel.localRotation().z == 0.0f ? 0.0f : engine::NormalizeAngle(panel.localEulerAngles().z);
    // Halves to even, as the default rounding mode does.
    const int rounded = static_cast<int>(std::nearbyint(degrees));
    switch (rounded) {
        // A turn that ends a hair below a whole circle is upright.
        case 0:
        case 360:
            return static_cast<int>(BotonData::ROT_POS::NORMAL);
        case 90:
            return static_cast<int>(BotonData::ROT_POS::IZQUIERDA);
        case 180:
            return static_cast<int>(BotonData::ROT_POS::BOCABAJO);
        case 270:
            return static_cast<int>(BotonData::ROT_POS::DERECHA);
        default:
            return static_cast<int>(BotonData::ROT_POS::NINGUNA);
    }
}

int RotacionObjeto::DeObjeto(const engine::Transform* panel, int edge) {
    const int panelRot = panel ? DePanel(*panel) : 0;
    int r = 360 - panelRot + edge;
    if (r >= 360) r -= 360;
    return r;
}
