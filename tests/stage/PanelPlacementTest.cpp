#include <gtest/gtest.h>

#include "stage/PanelPlacement.h"

namespace {

using Edge = BotonData::ROT_POS;

TEST(PanelPlacement, PositionScaleAndOrderFollowDepthSideAndEdge) {
    struct Case {
        float posZ, posX;
        Edge edge;
        float x, y;
        float scale;
        int order;
    };
    const Case cases[] = {
        {2.0f, 0.0f, Edge::NORMAL, 0.0f, -3.0f, 0.4f, 10},     // far edge of the floor
        {0.0f, -1.0f, Edge::NORMAL, -8.3f, -10.0f, 1.4f, 0},   // near edge, left
        {0.0f, 1.0f, Edge::NORMAL, 8.3f, -10.0f, 1.4f, 0},     // near edge, right
        {1.0f, 0.0f, Edge::NORMAL, 0.0f, -6.5f, 0.9f, 5},      // a = 0.5
        {1.0f, 0.25f, Edge::DERECHA, 6.5f, 5.45f, 0.9f, 5},    // right wall: (r, l)
        {1.0f, -3.0f, Edge::BOCABAJO, -5.45f, 6.5f, 0.9f, 5},  // ceiling: (l, r)
        {1.0f, 1.0f, Edge::IZQUIERDA, -6.5f, 5.45f, 0.9f, 5},  // left wall: (-r, l)
        {0.5f, -0.001f, Edge::IZQUIERDA, -8.25f, -6.875f, 1.15f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "posZ " << c.posZ << " posX " << c.posX << " edge "
                                        << static_cast<int>(c.edge));
        const auto placed = PanelPlacement::Place(c.posZ, c.posX, c.edge, PanelPlacement::OBJECT_LAYER);
        ASSERT_TRUE(placed.placed);
        EXPECT_NEAR(placed.position.x, c.x, 1e-5f);
        EXPECT_NEAR(placed.position.y, c.y, 1e-5f);
        EXPECT_EQ(placed.position.z, -1.0f);
        EXPECT_NEAR(placed.scale, c.scale, 1e-6f);
        EXPECT_EQ(placed.drawingOrder, c.order);
    }
}

TEST(PanelPlacement, AnEdgeThatIsNoQuarterTurnLeavesThePositionUnset) {
    for (const auto edge : {Edge::NINGUNA, static_cast<Edge>(45), static_cast<Edge>(360), static_cast<Edge>(-90)}) {
        SCOPED_TRACE(static_cast<int>(edge));
        const auto placed = PanelPlacement::Place(1.0f, 1.0f, edge, PanelPlacement::OBJECT_LAYER);
        EXPECT_FALSE(placed.placed);
        EXPECT_FLOAT_EQ(placed.scale, 0.9f);  // the scale is still set
    }
}

TEST(PanelPlacement, EachKindUsesItsEdgeLayerAndRotation) {
    BotonData boton;
    boton.posZ = 2.0f;
    boton.posX = 1.0f;
    boton.baseRotationZ = Edge::DERECHA;
    const auto b = PanelPlacement::Place(boton);
    EXPECT_EQ(b.position, glm::vec3(3.0f, 2.6f, -1.0f));
    EXPECT_EQ(b.rotationZ, 90.0f);

    PaloData palo;
    palo.posZ = 2.0f;
    palo.rotation = Edge::BOCABAJO;
    const auto p = PanelPlacement::Place(palo);
    EXPECT_EQ(p.position, glm::vec3(0.0f, 3.0f, -2.0f));
    EXPECT_EQ(p.rotationZ, 180.0f);

    // A button on an unknown edge is still turned by it, though not placed.
    boton.baseRotationZ = Edge::NINGUNA;
    EXPECT_FALSE(PanelPlacement::Place(boton).placed);
    EXPECT_EQ(PanelPlacement::Place(boton).rotationZ, 181.0f);

    // Limits have no side offset and are not turned.
    LimiteData limite;
    limite.posZ = 0.0f;
    limite.rotacion = Edge::IZQUIERDA;
    const auto l = PanelPlacement::Place(limite);
    EXPECT_EQ(l.position, glm::vec3(-10.0f, 0.0f, -1.0f));
    EXPECT_EQ(l.rotationZ, 0.0f);

    // Music triggers and sound zones always stand on the floor.
    MusicTriggerData musica;
    musica.posZ = 2.0f;
    musica.posX = -2.0f;
    EXPECT_EQ(PanelPlacement::Place(musica).position, glm::vec3(-2.6f, -3.0f, -1.0f));
    SoundZoneData zona;
    zona.posZ = 0.0f;
    EXPECT_EQ(PanelPlacement::Place(zona).position, glm::vec3(0.0f, -10.0f, -1.0f));
}

}  // namespace
