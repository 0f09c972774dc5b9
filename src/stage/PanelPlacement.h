// Where an object stands inside its panel, from its depth in the panel (posZ 0 near, 2 far), the
// sign of posX and the edge it stands on. Pure arithmetic: the objects apply the result.
#pragma once

#include <glm/vec3.hpp>

#include "stage/BotonData.h"
#include "stage/LimiteData.h"
#include "stage/MusicTriggerData.h"
#include "stage/PaloData.h"
#include "stage/SoundZoneData.h"

class PanelPlacement {
public:
    // Drawing layers (local z): posts stand in front of the other objects.
    static constexpr float OBJECT_LAYER = -1.0f;
    static constexpr float POST_LAYER = -2.0f;

    struct Result {
        bool placed = false;                   // false for an edge that is no quarter turn: the position is left as is
        glm::vec3 position{0.0f, 0.0f, 0.0f};  // local position; z is the drawing layer
        float rotationZ = 0.0f;                // the object's own rotation about the viewing axis, degrees
        float scale = 0.0f;                    // uniform
        int drawingOrder = 0;                  // used by buttons and posts
    };

    // a: 1 at the panel's near edge (posZ 0), 0 at its far edge (posZ 2).
    static float Nearness(float posZ);
    // The rule itself; the rotation is left at 0.
    static Result Place(float posZ, float posX, BotonData::ROT_POS edge, float layer);

    // Buttons and posts also turn by their edge; limits lie on theirs without a side offset;
    // music triggers and sound zones always stand on the floor.
    static Result Place(const BotonData& data);
    static Result Place(const PaloData& data);
    static Result Place(const LimiteData& data);
    static Result Place(const MusicTriggerData& data);
    static Result Place(const SoundZoneData& data);
};
