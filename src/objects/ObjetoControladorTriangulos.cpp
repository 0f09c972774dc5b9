/*
 * Opens a door when the right set of lights is lit. Init makes one dark light for each switch
 * named in the door record's two lists; TriggerPuerta toggles the sender's light or, on a false
 * status, has CheckTriggers compare the lights with the lists. The lights' own active flags are
 * the only puzzle state, so a new Init starts the puzzle over.
 */
#include "objects/ObjetoControladorTriangulos.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/ObjetoPuerta.h"

namespace {

// The corner of the triangle a switch lights: the number left of its name without "_TRIANG".
int NumeroDeLuz(std::string name) {
    // "3_TRIANG" and "_TRIANG3" both give 3. Text that is not entirely a number, such as "3b",
    // gives 0, which stands for no corner.
    const std::string marca = "_TRIANG";
    for (auto at = name.find(marca); at != std::string::npos; at = name.find(marca)) name.erase(at, marca.size());
    int value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    return ec == std::errc() && ptr == end && !name.empty() ? value : 0;
}

}  // namespace

ObjetoControladorTriangulos::ObjetoControladorTriangulos(engine::GameObject& owner) : engine::Behaviour(owner) {}

ObjetoControladorTriangulos::~ObjetoControladorTriangulos() = default;

void ObjetoControladorTriangulos::Init(PuertaData& puertaData) {
    // Must come before the loop: names left in the map would be taken for duplicates and get no
    // new light.
    DestruyeLuces();
    _puertaData = &puertaData;

    std::shared_ptr<engine::Sprite> sprite;
    if (engine::Engine* e = engine::Engine::Current())
        sprite = e->Use<engine::Resources>().Load<engine::Sprite>(SPRITE_LUZ);

    // Corner 1 is at the lower left; the numbers climb the left side, cross the top and come down
    // to 6 at the lower right.
    static const glm::vec3 kEsquinas[6] = {{-7.15f, -0.84f, 0.0f}, {-6.58f, 4.3f, 0.0f}, {-2.7f, 7.3f, 0.0f},
                                           {2.57f, 7.32f, 0.0f},   {6.45f, 4.3f, 0.0f},  {6.48f, -0.87f, 0.0f}};
    for (const auto* list : {&puertaData.triggerOn, &puertaData.triggerOff}) {
        for (const std::string& name : *list) {
            if (_lucesDic.count(name)) {
                spdlog::warn("Puerta {}: the switch {} is listed twice; it keeps one light", puertaData.name, name);
                continue;
            }
            engine::GameObject& luz = gameObject().CreateChild("LUZ_" + name);
            luz.transform().setLocalScale({0.9f, 1.2f, 1.0f});
            auto& renderer = luz.AddComponent<engine::SpriteRenderer>();
            renderer.setSprite(sprite);
            renderer.setSortingOrder(1);
            const int n = NumeroDeLuz(name);
            // A number outside 1 to 6 leaves the light where CreateChild put it, but it still
            // counts in the check.
            if (n >= 1 && n <= 6) luz.transform().setLocalPosition(kEsquinas[n - 1]);
            luz.SetActive(false);
            _lucesDic[name] = &luz;
        }
    }
}

// Ignored once the door is open. A true status only toggles, so a second one from the same switch
// darkens its light again; an unknown sender changes nothing.
void ObjetoControladorTriangulos::TriggerPuerta(const TriggerPuertaParameters& param) {
    if (!_puertaData || !_puertaData->cerrada) return;
    if (!param.status) {
        CheckTriggers();
        return;
    }
    if (engine::GameObject* luz = Luz(param.sender)) luz->SetActive(!luz->activeSelf());
}

// Every triggerOn light must be lit and every triggerOff light dark. With 1 and 4 in triggerOn and
// the rest in triggerOff, lighting 1, 4 and 5 fails on 5. Two empty lists pass at once.
void ObjetoControladorTriangulos::CheckTriggers() {
    if (!_puertaData) return;
    for (const std::string& name : _puertaData->triggerOn)
        if (!LuzEncendida(name)) return;
    for (const std::string& name : _puertaData->triggerOff)
        if (LuzEncendida(name)) return;

    if (SoundManager* sonido = servicios.sonido.get()) sonido->PlayEffect(sonido->sonidoPuzzleWin);
    if (ObjetoPuerta* puerta = Puerta())
        puerta->Abre(false, nullptr);
    else
        spdlog::warn("Puerta {}: the triangle controller has no door to open", _puertaData->name);
    // Darkened only after a match; a failed check returns earlier and leaves the player's pattern
    // as it was.
    for (auto& [name, luz] : _lucesDic)
        if (luz) luz->SetActive(false);
}

engine::GameObject* ObjetoControladorTriangulos::Luz(const std::string& switchName) const {
    auto it = _lucesDic.find(switchName);
    return it != _lucesDic.end() ? it->second.get() : nullptr;
}

// A missing light counts as dark, so it blocks a triggerOn name but satisfies a triggerOff one.
bool ObjetoControladorTriangulos::LuzEncendida(const std::string& switchName) const {
    const engine::GameObject* luz = Luz(switchName);
    return luz && luz->activeSelf();
}

std::vector<std::string> ObjetoControladorTriangulos::Luces() const {
    std::vector<std::string> names;
    for (const auto& [name, luz] : _lucesDic) names.push_back(name);
    return names;
}

// Looked up at each use, on the object the controller itself sits on.
ObjetoPuerta* ObjetoControladorTriangulos::Puerta() const {
    return gameObject().GetComponent<ObjetoPuerta>();
}

void ObjetoControladorTriangulos::DestruyeLuces() {
    for (auto& [name, luz] : _lucesDic)
        if (engine::GameObject* go = luz.get()) scene().Destroy(go);
    _lucesDic.clear();
}

void ObjetoControladorTriangulos::OnDestroy() {
    DestruyeLuces();
    // Makes any later TriggerPuerta or CheckTriggers return at once instead of reading the record.
    _puertaData = nullptr;
    if (engine::Engine* e = engine::Engine::Current()) e->Use<engine::Resources>().ReleaseUnused();
}
