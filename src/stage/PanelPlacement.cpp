/*
 * Computes an object's place in its panel from depth, side and edge. The overloads for the record
 * types choose the edge and layer and hand them to the general Place, which gets its sizes from
 * Nearness.
 */
#include "stage/PanelPlacement.h"

// Linear and not clamped: posZ 0 gives 1, posZ 1 gives 0.5, posZ 2 gives 0, and posZ 3 would give
// -0.5.
float PanelPlacement::Nearness(float posZ) {
    return (2.0f - posZ) * 0.5f;
}

PanelPlacement::Result PanelPlacement::Place(float posZ, float posX, BotonData::ROT_POS edge, float layer) {
    const float a = Nearness(posZ);
    // Summed as a + (6a + 3) on purpose: 7a + 3 rounds differently for some depths.
    const float r = a + (6.0f * a + 3.0f);
    const float side = 5.7f * a + 2.6f;
    // Only the sign of posX counts. At posZ 1 the side is 5.7 * 0.5 + 2.6 = 5.45, so posX 0.1 and
    // posX 3 both give 5.45.
    const float l = posX == 0.0f ? 0.0f : (posX < 0.0f ? -side : side);

    Result result;
    result.scale = a + 0.4f;
    // The cast drops the fraction: posZ 0.5 gives a = 0.75, then 2.5, then order 2.
    result.drawingOrder = static_cast<int>((1.0f - a) * 10.0f);
    result.placed = true;
    switch (edge) {
        case BotonData::ROT_POS::NORMAL:
            result.position = {l, -r, layer};
            break;
        case BotonData::ROT_POS::DERECHA:
            result.position = {r, l, layer};
            break;
        case BotonData::ROT_POS::BOCABAJO:
            result.position = {l, r, layer};
            break;
        case BotonData::ROT_POS::IZQUIERDA:
            result.position = {-r, l, layer};
            break;
        default:
            result.placed = false;
            break;
    }
    return result;
}

PanelPlacement::Result PanelPlacement::Place(const BotonData& data) {
    Result result = Place(data.posZ, data.posX, data.baseRotationZ, OBJECT_LAYER);
    // The edge's integer value is used directly as degrees, so the enumerators' values must stay
    // angles.
    result.rotationZ = static_cast<float>(data.baseRotationZ);
    return result;
}

PanelPlacement::Result PanelPlacement::Place(const PaloData& data) {
    Result result = Place(data.posZ, data.posX, data.rotation, POST_LAYER);
    result.rotationZ = static_cast<float>(data.rotation);
    return result;
}

PanelPlacement::Result PanelPlacement::Place(const LimiteData& data) {
    return Place(data.posZ, 0.0f, data.rotacion, OBJECT_LAYER);
}

PanelPlacement::Result PanelPlacement::Place(const MusicTriggerData& data) {
    return Place(data.posZ, data.posX, BotonData::ROT_POS::NORMAL, OBJECT_LAYER);
}

PanelPlacement::Result PanelPlacement::Place(const SoundZoneData& data) {
    return Place(data.posZ, data.posX, BotonData::ROT_POS::NORMAL, OBJECT_LAYER);
}
