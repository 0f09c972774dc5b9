// A clean engine and Juggler per test, stepped at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "toolkit/tweens/Juggler.h"

class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    TweenFixture() {
        Quillfen::Tweens::Juggler::ResetForTests();
        // One frame first, so that a tween started between frames sees a real delta, as in the game.
        loop.Tick(kFrame);
    }
    ~TweenFixture() override { Quillfen::Tweens::Juggler::ResetForTests(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }
    engine::GameObject& Object(const char* name = "target") { return engine.scene().CreateGameObject(name); }
    float LocalX(const engine::GameObject& go) const { return go.transform().localPosition().x; }

    engine::Engine engine;
    engine::FrameLoop loop{engine};
};
