// Which edge of the view an object of a panel stands on, in BotonData.ROT_POS degrees: buttons and
// limits read it from their panel's rotation and their own edge.
#pragma once

namespace engine {
class Transform;
}

class RotacionObjeto {
public:
    // The panel's quarter turn read from its rotation about the viewing axis (90 and 270 exchanged,
    // as the stage reads its own); NINGUNA (181) between quarter turns.
    static int DePanel(const engine::Transform& panel);
    // 360 − panel + edge, below 360; a missing panel counts as unrotated.
    static int DeObjeto(const engine::Transform* panel, int edge);
};
