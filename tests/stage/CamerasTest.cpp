/*
 * Checks how the stage camera eases its zoom and how the puzzle camera is cleared, one fixed tick
 * at a time. Each test builds its own camera object in the fixture's scene, gives it a target or
 * some leftover state, and ticks the loop so that the components can act. The expected sizes
 * belong to a given number of ticks at 60 a second, so a change of step or frame count moves them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "stage/CameraController.h"
#include "stage/CameraPuzzle.h"

namespace {
class CamerasTest : public testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1 / 60.f);
    }
    engine::Engine engine;
    // Holds on to the engine, so it stays declared after it: members are built in declaration
    // order.
    engine::FrameLoop loop{engine};
};
}  // namespace

TEST_F(CamerasTest, ZoomEasesTowardsItsTargetWithoutOvershoot) {
    engine::GameObject& object = engine.scene().CreateGameObject("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.setOrthographicSize(CameraController::ZOOM_CERCA);
    auto& controller = object.AddComponent<CameraController>();
    EXPECT_EQ(CameraController::instance, &controller);
    Frames(1);  // Start
    controller.Zoom(CameraController::ZOOM_LEJOS);
    Frames(30);
    // The gap to 7 shrinks to about 0.36 of itself every 30 frames: 0.72 is left here and 0.26
    // after the next 30.
    EXPECT_NEAR(camera.orthographicSize(), 6.28f, 0.01f);
    Frames(30);
    EXPECT_NEAR(camera.orthographicSize(), 6.74f, 0.01f);
    Frames(600);
    EXPECT_LE(camera.orthographicSize(), 7.0f);
    EXPECT_NEAR(camera.orthographicSize(), 7.0f, 1e-3f);
}

TEST_F(CamerasTest, ZoomSwitchedOffKeepsTheTargetForLater) {
    engine::GameObject& object = engine.scene().CreateGameObject("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.setOrthographicSize(5.0f);
    auto& controller = object.AddComponent<CameraController>();
    int depthAsked = 0;
    controller.characterDepth = [&] {
        ++depthAsked;
        return 3.0f;
    };
    controller.zoomEnabled = false;
    controller.Zoom(7.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(controller.destOrtoSize(), 7.0f);
    EXPECT_EQ(depthAsked, 0);  // no sound manager notice while off
    controller.zoomEnabled = true;
    Frames(60);
    EXPECT_NEAR(camera.orthographicSize(), 6.74f, 0.01f);
}

TEST_F(CamerasTest, PuzzleCameraResetClearsWhatThePuzzleLeft) {
    engine::GameObject& object = engine.scene().CreateGameObject("CameraPuzzle");
    auto& camera = object.AddComponent<engine::Camera>();
    auto& puzzle = object.AddComponent<CameraPuzzle>();
    EXPECT_EQ(CameraPuzzle::instance, &puzzle);
    for (const char* name : {"board", "flash", "model"}) object.CreateChild(name);
    // Lasts a full second, so it is still running at the reset and cannot have ended by itself
    // when checked.
    auto tween = engine.Use<engine::Tweener>().CameraFar(camera, 50.0f, 1.0f);
    puzzle.EnableCamera();
    EXPECT_TRUE(camera.enabled());
    puzzle.Reset();
    Frames(1);
    EXPECT_FALSE(camera.enabled());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(object.childCount(), 0u);
}
