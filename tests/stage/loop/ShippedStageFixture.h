// The live stage on the shipped level, at its far end: the loop room (order 161), the last corridor
// and the ending panels (orders 164 to 166). Pictures the loop room and the endings switch between are
// written as tiny files, so that a panel's picture can be told by its name.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/EscenarioFixture.h"
#include "stage/JsonHelper.h"

namespace escenario_test {

class ShippedStageTest : public EscenarioTest {
protected:
    static constexpr int kOrdenBucle = 161;
    // Time the tests have run the frame loop for.
    float clock = 0.0f;

    void SetUp() override {
        EscenarioTest::SetUp();
        std::ifstream file(std::string(INWARD_SOURCE_DIR) + "/assets/Levels/dataf.json");
        std::stringstream text;
        text << file.rdbuf();
        auto shipped = JsonHelper::getRecords<FondoData>(text.str());
        ASSERT_TRUE(shipped);
        level = std::move(*shipped);
        ASSERT_EQ(level[kOrdenBucle - 1].loopData.size(), 1u);
        auto dir = root / "assets" / "Escenarios";
        std::filesystem::create_directories(dir);
        for (const std::string name : {"escenario_final", "escenario_final_oscuro", "game_end_1", "game_end_1_M",
                                       "sala_bucle_161", "ultimo_pasillo_162", "ultimo_pasillo_163"}) {
            engine::Texture picture(2, 2);
            ASSERT_TRUE(engine::ImageFile::SavePng(picture, dir / (name + ".png")));
        }
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            loop.Tick(kFrame);
            clock += kFrame;
        }
    }

    // A saved game at that depth with that many memory fragments.
    void StartAt(float z, int recuerdos = 0) {
        WriteLevel();
        SavedStage saved;
        saved.z = z;
        UserGameData progress;
        progress.lastZ = z;
        progress.recuerdos = recuerdos;
        UserRecords(DataFolder()).SaveUserGameData(progress, &saved);
        bool done = false;
        escenario->Init([&done] { done = true; });
        ASSERT_TRUE(done);
    }

    FondoEscenario& Panel(int position) const { return *escenario->Fondos()[position]; }

    // The picture's name on a window position; empty without one.
    std::string Picture(int position) const {
        const auto* renderer = Panel(position).gameObject().GetComponent<engine::SpriteRenderer>();
        return renderer && renderer->sprite() ? renderer->sprite()->name : std::string();
    }

    // The object of that name directly below a window position's panel; null when there is none.
    engine::GameObject* Child(int position, const std::string& name) const {
        for (const auto& child : Panel(position).gameObject().children())
            if (child->name() == name && !child->destroyPending()) return child.get();
        return nullptr;
    }

    bool Shown(int position, const std::string& name) const {
        engine::GameObject* go = Child(position, name);
        return go && go->activeSelf();
    }

    int Position(const FondoEscenario* fondo) const {
        const auto& fondos = escenario->Fondos();
        for (std::size_t i = 0; i < fondos.size(); ++i)
            if (fondos[i] == fondo) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace escenario_test
