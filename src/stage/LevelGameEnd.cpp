#include "stage/LevelGameEnd.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/ObjetoBoton.h"
#include "stage/Escenario.h"
#include "stage/FondoData.h"
#include "stage/FondoEscenario.h"

namespace {

void Quita(std::string& text, const std::string& part) {
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part)) text.erase(pos, part.size());
}

}  // namespace

LevelGameEnd::LevelGameEnd(engine::GameObject& owner) : engine::Behaviour(owner) {}

FondoEscenario* LevelGameEnd::Panel() const {
    return gameObject().GetComponent<FondoEscenario>();
}

FondoData* LevelGameEnd::Data() const {
    FondoEscenario* panel = Panel();
    return panel ? panel->Data() : nullptr;
}

int LevelGameEnd::Recuerdos() const {
    return Escenario::instance ? Escenario::instance->ProgresoJuego().recuerdos : 0;
}

void LevelGameEnd::Init() {
    FondoData* data = Data();
    std::string number = data ? data->id : std::string();
    Quita(number, "game_end_");
    Quita(number, "_M");
    int value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc() && ptr == number.data() + number.size()) {
        _nEnd = value;
    } else {
        spdlog::error("Ending panel {} has no number; it is taken as ending panel 1", data ? data->id : "");
        _nEnd = 1;
    }
    _modeL = Recuerdos() < RECUERDOS_MNEMOSYNE;
    ResetMode();
}

void LevelGameEnd::ResetMode() {
    std::string path = "Escenarios/game_end_" + std::to_string(_nEnd);
    const bool mnemosyne = Recuerdos() >= RECUERDOS_MNEMOSYNE;
    _modeL = !mnemosyne;
    if (mnemosyne) path += "_M";
    for (const auto& child : gameObject().children()) {
        if (child->destroyPending() || !child->GetComponent<ObjetoBoton>()) continue;
        child->SetActive(mnemosyne);
    }
    auto sprite = scene().engine().Use<engine::Resources>().Load<engine::Sprite>(path);
    if (!sprite)
        spdlog::error("The ending picture {} is missing; the panel keeps its picture", path);
    else if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        renderer->setSprite(sprite);
    if (_nEnd == 1 && mnemosyne) {
        for (const auto& child : gameObject().children())
            if (child->name() == LIMITE_LETHE && !child->destroyPending()) child->SetActive(false);
    }
}
