// A live stage on a headless engine: a small level written into a temporary asset folder, an
// application controller saving into a temporary data folder, the object pools and a character
// whose feet stand where the level's objects are placed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DataFiles.h"
#include "app/MainController.h"
#include "app/UserRecords.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"
#include "objects/PoolManager.h"
#include "stage/Escenario.h"
#include "stage/FondoData.h"
#include "stage/FondoEscenario.h"
#include "stage/JsonHelper.h"
#include "stage/LogCapture.h"
#include "stage/PuzzleData.h"

namespace escenario_test {

inline FondoData Panel(const std::string& id) {
    FondoData data;
    data.id = id;
    return data;
}

// Panels "p1" to "pN".
inline std::vector<FondoData> Panels(int n) {
    std::vector<FondoData> panels;
    for (int i = 1; i <= n; ++i) panels.push_back(Panel("p" + std::to_string(i)));
    return panels;
}

inline ActionData Action(ActionData::ACTION_TYPE type, const std::string& target,
                         ActionData::REPEAT_TYPE repeat = ActionData::REPEAT_TYPE::ALWAYS) {
    ActionData action;
    action.type = type;
    action.target = target;
    action.repeat = repeat;
    return action;
}

// Depth and rotation for a saved progress record.
struct SavedStage : UserRecords::Stage {
    float z = 0.2f;
    float rotation = 0.0f;
    bool HasCharacter() const override { return true; }
    float GetCharacterDepth() const override { return z; }
    void SetCharacterDepth(float d) override { z = d; }
    float GetRotationAngle() const override { return rotation; }
};

class EscenarioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // The character's sprite height until its animator shows a frame.
    static constexpr float kAltura = 4.7f;

    std::filesystem::path root = MakeRoot();
    engine::Engine engine;
    engine::FrameLoop loop{engine};
    engine::Resources& resources = engine.Use<engine::Resources>();
    MainController* controller = nullptr;
    PoolManager* pool = nullptr;
    Personaja* personaja = nullptr;
    Escenario* escenario = nullptr;
    std::vector<FondoData> level = Panels(20);
    std::vector<PuzzleData> puzzles;

    static std::filesystem::path MakeRoot() {
        static std::atomic<int> counter{0};
        auto path = std::filesystem::temp_directory_path() /
                    ("inward_escenario_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "assets" / "Levels");
        return path;
    }

    void SetUp() override {
        resources.setRoot(root / "assets");
        engine::ImageFile::RegisterLoaders(resources);
        MainController::DATA_PATH = (root / "Saved").string();
        controller = &engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
        // Not started: its start-up would pick the data folder and start the whole game.
        controller->setEnabled(false);
        controller->dataPathOverride = MainController::DATA_PATH;
        MainController::instance = controller;
        pool = &engine.scene().CreateGameObject("PoolManager").AddComponent<PoolManager>();

        auto& character = engine.scene().CreateGameObject("Personaja");
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->rect = {0.0f, 0.0f, 100.0f, kAltura * 100.0f};
        character.AddComponent<engine::SpriteRenderer>().setSprite(sprite);
        character.transform().setLocalPosition({0.0f, 0.0f, 0.1f});
        personaja = &character.AddComponent<Personaja>();
        // The built sheet's clips, so that turns and stops play as in the game.
        std::ifstream sheetFile(std::string(INWARD_TEST_FIXTURES) + "/character/Personaja.sprite.json");
        auto sheet = engine::SpriteSheet::Parse(nlohmann::json::parse(sheetFile), resources, "Personaje/Personaja");
        ASSERT_TRUE(sheet);
        character.AddComponent<engine::Animator>().setSheet(sheet);

        escenario = &engine.scene().CreateGameObject("Escenario").AddComponent<Escenario>();
        escenario->personaja = personaja;
        escenario->aplicacion = controller;
        escenario->pool = pool;
        controller->hooks.stage = escenario;
        personaja->escenario = escenario;
        personaja->userGameData = &controller->userGameData;
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path DataFolder() const { return root / "Saved" / "data"; }

    void WriteLevel() {
        std::ofstream(root / "assets" / "Levels" / "dataf.json") << JsonHelper::recordsToJson(level);
        std::ofstream(root / "assets" / "Levels" / "datap.json") << JsonHelper::recordsToJson(puzzles);
    }

    // A saved progress record at that depth and stage angle, as a previous run leaves it.
    void SaveProgress(float z, float rotation = 0.0f) {
        SavedStage saved;
        saved.z = z;
        saved.rotation = rotation;
        UserGameData progress;
        progress.lastZ = z;
        UserRecords(DataFolder()).SaveUserGameData(progress, &saved);
    }

    // Writes the level, saves the depth and builds the stage.
    void Start(float z, float rotation = 0.0f) {
        WriteLevel();
        SaveProgress(z, rotation);
        bool done = false;
        escenario->Init([&done] { done = true; });
        ASSERT_TRUE(done);
    }

    // Starts play: input on, the stage advancing every physics step.
    void Play() {
        escenario->EnableGame();
        loop.Tick(kFrame);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }

    void Jump(float z) { escenario->GoToZ(z, nullptr, true, RotationQuarter::ROT_NINGUNA); }

    std::vector<int> Orders(int first, int last) const {
        std::vector<int> orders;
        for (int o = first; o <= last; ++o) orders.push_back(o);
        return orders;
    }

    void SetStageAngle(float degrees) { escenario->transform().setLocalEulerAngles({0.0f, 0.0f, degrees}); }
};

}  // namespace escenario_test
