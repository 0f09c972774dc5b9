// The puzzle visit fixture of tests/puzzles/base, plus what these kinds need: a recorder of the
// messages sent to the stage's objects, the camera's materials and sprites under telling names, the
// first door-flash template, and pointer helpers for points and drags.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "puzzles/base/PuzzleFixture.h"

namespace puzzle_test {

// Keeps each broadcast as a (message, argument) pair in the order it was sent. The override stores
// the pair and does not call the base version, so a test can check the count, the order and the
// content.
struct RecordingEscenario : FakeEscenario {
    std::vector<std::pair<std::string, std::string>> broadcasts;
    void BroadcastObjetos(const std::string& message, const std::string& argument) override {
        broadcasts.emplace_back(message, argument);
    }
};

class KindsFixture : public PuzzleFixture {
protected:
    // Runs after the base fixture is built, so its scene and progress are ready to assign. From
    // here stage points at difusor, which is why the tests set and read difusor.progreso and not
    // escenario.progreso.
    KindsFixture() {
        difusor.scene = &engine.scene();
        difusor.progreso = escenario.progreso;
        stage = &difusor;
        auto material = [](const char* name, glm::vec4 color) {
            engine::Material m;
            m.name = name;
            m.color = color;
            return m;
        };
        camaraPuzzle->materialBolaBien = material("materialBolaBien", {0.4f, 0.8f, 1.0f, 1.0f});
        camaraPuzzle->materialBolaMal = material("materialBolaMal", {0.3f, 0.3f, 0.3f, 1.0f});
        camaraPuzzle->materialPaloMal = material("materialPaloMal", {0.6f, 0.4f, 0.3f, 1.0f});
        auto sprite = [](const char* name) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = name;
            s->rect = {0, 0, 128, 128};
            // 128 pixels at 256 per unit make a picture half a unit wide, the same as the spacing
            // of the connect-lines dots.
            s->pixelsPerUnit = 256.0f;
            return s;
        };
        camaraPuzzle->spriteConnectLinesBallLlena = sprite("ballLlena");
        camaraPuzzle->spriteConnectLinesBallNormal = sprite("ballNormal");
        camaraPuzzle->spriteConnectLinesTileConectado = sprite("tileConectado");

        // The pose is deliberately unlike the one the rotation puzzle sets, (0, 0, 10) at scale
        // 0.65, so a test can tell a flash left as its template made it from one that was moved.
        plantillaUno = &engine.scene().CreateGameObject("FlashPuerta");
        plantillaUno->AddComponent<engine::SpriteRenderer>();
        plantillaUno->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
        plantillaUno->transform().setLocalScale(glm::vec3(2.0f));
        plantillaUno->SetActive(false);
        camaraPuzzle->templateFlashPuerta = plantillaUno;
    }

    // Two balls are needed, so ballsPositioned 2 means a puzzle with no free slot and 0 one with
    // both free. The door's name follows from the id: "puzzle_pulpo" gives "puerta_puzzle_pulpo".
    static PuzzleData Registro(PuzzleData::TYPE type, const std::string& id, int ballsPositioned) {
        PuzzleData data;
        data.id = id;
        data.type = type;
        data.requiredBalls = 2;
        data.puertaAsociada = "puerta_" + id;
        data.ballsPositioned = ballsPositioned;
        return data;
    }

    // The tests read the result of a visit back from data, so the record has to outlive the
    // puzzle. P may be a base of the behaviour made for data.type, as the cast is dynamic. The
    // null check is an EXPECT because a gtest ASSERT needs a function that returns void.
    template <class P>
    P& Abrir(PuzzleData& data) {
        engine::GameObject& go = engine.scene().CreateGameObject(data.id);
        auto* puzzle = dynamic_cast<P*>(AddPuzzleBehaviour(go, data.type, Servicios()));
        EXPECT_NE(puzzle, nullptr);
        difusor.currentPuzzle = &go;
        puzzle->Init(data);
        return *puzzle;
    }

    // The pointer over a world point (x, y), as the window reports it.
    void PointAtWorld(float x, float y) {
        // kCameraSize is half the height of the view. x = 0 lands at half the screen width; y =
        // kCameraSize gives yUp equal to the full height and so a pushed y of 0, the top row.
        const float aspect = float(input->screenWidth()) / float(input->screenHeight());
        const float px = (x / (kCameraSize * aspect) + 1.0f) * 0.5f * float(input->screenWidth());
        const float yUp = (y / kCameraSize + 1.0f) * 0.5f * float(input->screenHeight());
        input->Push(engine::InputEvent::PointerAt(px, float(input->screenHeight()) - yUp));
    }
    // Press and release each get a frame of their own, so the puzzle sees two separate changes of
    // the button.
    void TapAtWorld(float x, float y) {
        PointAtWorld(x, y);
        input->Push(engine::InputEvent::Pointer(true));
        Frames(1);
        input->Push(engine::InputEvent::Pointer(false));
        Frames(1);
    }

    // The pointer leads into the renderer and is valid only as long as that component lives.
    static const engine::Material* MaterialOf(const engine::GameObject& object) {
        const auto* r = object.GetComponent<engine::MeshRenderer>();
        return r ? &r->material() : nullptr;
    }
    static std::string MaterialName(const engine::GameObject& object) {
        const engine::Material* m = MaterialOf(object);
        return m ? m->name : std::string("(none)");
    }

    RecordingEscenario difusor;
    engine::GameObject* plantillaUno = nullptr;
};

}  // namespace puzzle_test
