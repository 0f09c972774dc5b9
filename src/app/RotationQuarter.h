// The stage's rotation about the viewing axis as the quarter turn that the progress record keeps.
#pragma once

class RotationQuarter {
public:
    // 0, 90, 180 or 270 for an angle in degrees; angles outside [0, 360) are normalised first.
    // (0, 45] and (315, 360) give 0, (45, 135] 90, (135, 225] 180, (225, 315] 270.
    static float FromAngle(float degrees);
};
