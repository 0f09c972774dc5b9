// A live stage (the stage tests' fixture) with a camera to shake, the key mapper and the toolkit's
// tween engine, for turns of panels and rings and the face door.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "character/GameInputManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "objects/ObjetoAro.h"
#include "stage/CameraController.h"
#include "stage/EscenarioFixture.h"
#include "stage/GiroEscenario.h"
#include "stage/LogCapture.h"
#include "stage/TriggerData.h"
#include "toolkit/tweens/Juggler.h"

namespace giros_test {

inline AroData Aro(const std::string& name, float rot, bool isNormal, std::vector<std::string> triggers) {
    AroData aro;
    aro.name = name;
    aro.rot = rot;
    aro.isNormal = isNormal;
    for (const std::string& t : triggers)
        aro.actions.push_back(escenario_test::Action(ActionData::ACTION_TYPE::TRIGGER, t));
    return aro;
}

inline TriggerData Trigger(const std::string& name, std::vector<std::string> conditions, bool active = true) {
    TriggerData trigger;
    trigger.name = name;
    trigger.conditions = std::move(conditions);
    trigger.active = active;
    return trigger;
}

class GirosTest : public escenario_test::EscenarioTest {
protected:
    stage_test::LogCapture log;
    engine::Camera* camera = nullptr;
    std::vector<std::string> sonidos;  // "OnGiro(1,true)", "OnGiroAro(0,false)"

    void SetUp() override {
        Quillfen::Tweens::Juggler::ResetForTests();
        escenario_test::EscenarioTest::SetUp();
        auto& mando = engine.scene().CreateGameObject("input").AddComponent<GameInputManager>(
            engine.Use<engine::Input>(), controller->userSettingsData);
        personaja->input = &mando;
        auto& cam = engine.scene().CreateGameObject("Main Camera");
        camera = &cam.AddComponent<engine::Camera>();
        escenario->camara = &cam.AddComponent<CameraController>();
        escenario->Giros().sonido.onGiro = [this](int s, bool e) {
            sonidos.push_back("OnGiro(" + std::to_string(s) + "," + (e ? "true" : "false") + ")");
        };
        escenario->Giros().sonido.onGiroAro = [this](int s, bool e) {
            sonidos.push_back("OnGiroAro(" + std::to_string(s) + "," + (e ? "true" : "false") + ")");
        };
    }

    void TearDown() override {
        escenario_test::EscenarioTest::TearDown();
        Quillfen::Tweens::Juggler::ResetForTests();
    }

    void Key(const char* name, bool down) { engine.Use<engine::Input>().Push(engine::InputEvent::Key(down, name)); }

    // Frames for a turn of TIEMPO_GIRO and a little more.
    void TurnFrames() { Frames(static_cast<int>(GiroEscenario::TIEMPO_GIRO * 60.0f) + 3); }

    FondoEscenario* Fondo(const std::string& id) const {
        for (FondoEscenario* f : escenario->Fondos())
            if (f->Id() == id) return f;
        return nullptr;
    }

    // The live ring of that record name, skipping rings on their way out.
    ObjetoAro* AroVivo(const std::string& name) const {
        std::vector<ObjetoAro*> found;
        escenario->gameObject().GetComponentsInChildren<ObjetoAro>(found, false);
        for (ObjetoAro* aro : found)
            if (!aro->gameObject().destroyPending() && aro->IdName() == name) return aro;
        return nullptr;
    }

    static float AnguloLocal(const engine::Component& c) {
        return engine::NormalizeAngle(c.transform().localEulerAngles().z);
    }

    // The store's flag for a trigger's sender; absent reads as "none".
    std::string Informe(const std::string& trigger, const std::string& sender) const {
        const auto& store = escenario->ObjectsStatus();
        auto it = store.find(trigger + "_" + sender);
        if (it == store.end()) return "none";
        return it->second ? "on" : "off";
    }
};

}  // namespace giros_test
