/*
 * Runs the on-screen notice on a bare engine and reads back its visible text as time passes. SetUp
 * registers the UI system, builds a 1920x1080 root and ticks once before a test touches the
 * notice. Time then moves only through Tick, in steps of 1/60 s or one long step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "ui/AvisoPantalla.h"

namespace {

struct AvisoPantallaTest : ::testing::Test {
    engine::Engine engine;
    engine::FrameLoop loop{engine};
    AvisoPantalla* avisos = nullptr;

    void SetUp() override {
        engine.Use<engine::UISystem>();
        auto& root = engine.scene().CreateGameObject("Avisos");
        root.AddComponent<engine::RectTransform>().setSizeDelta({1920.0f, 1080.0f});
        avisos = &AvisoPantalla::Create(root);
        loop.Tick(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
    }
};

TEST_F(AvisoPantallaTest, ANoticeOutlastsTheStartUpsLongFrameThenGoesByItself) {
    EXPECT_EQ(avisos->TextoVisible(), "");
    avisos->MostrarAviso("Progress cannot be saved right now.");
    // Loading the stage takes seconds in one frame: the notice must still be there afterwards.
    loop.Tick(8.0f);
    Frames(60);
    EXPECT_EQ(avisos->TextoVisible(), "Progress cannot be saved right now.");
    // The 60 frames above are a second of slack on top of the notice's own time, so the fraction
    // cut off by int() cannot matter.
    Frames(int(AvisoPantalla::AVISO_SEGUNDOS * 60.0f));
    EXPECT_EQ(avisos->TextoVisible(), "");
    // A later notice replaces an earlier one and has its own time.
    avisos->MostrarAviso("first");
    Frames(200);
    avisos->MostrarAviso("second");
    Frames(200);
    EXPECT_EQ(avisos->TextoVisible(), "second");
}

TEST_F(AvisoPantallaTest, AnErrorCoversTheScreenAndStays) {
    avisos->MostrarAviso("a notice");
    avisos->MostrarError("The game cannot start");
    // Twenty seconds: the earlier notice's expiry must not clear the error.
    Frames(60 * 20);
    EXPECT_EQ(avisos->TextoVisible(), "The game cannot start");
}

}  // namespace
