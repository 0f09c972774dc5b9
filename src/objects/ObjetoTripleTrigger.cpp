/*
 * Matches entered button names against three sets, in any order, following one set at a time.
 * SetTrigger picks the set, strikes each name off activeSeq and keeps the attempt's history in
 * currentSeq; when activeSeq runs empty it calls CompleteSeq, while a name that fits nowhere ends
 * in Fail. The solved flags live in the stage's record, so they are not lost with this object,
 * whereas a half-entered attempt is dropped by Init. Init has to come first, since the set helpers
 * read the record without a null check.
 */
#include "objects/ObjetoTripleTrigger.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/EscenarioObjetos.h"

namespace {

const std::string kElementos = "Escenarios/elementos/";

bool Contiene(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Removes one occurrence only, so a name listed twice in a set must be entered twice; a name not
// in the list changes nothing.
void QuitaUno(std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) list.erase(it);
}

}  // namespace

ObjetoTripleTrigger::ObjetoTripleTrigger(engine::GameObject& owner) : engine::Behaviour(owner) {}

ObjetoTripleTrigger::~ObjetoTripleTrigger() = default;

void ObjetoTripleTrigger::Init(TripleTriggerData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
    activeSeqInd = 0;
    activeSeq.clear();
    currentSeq.clear();
    gameObject().setName(data.name);
    transform().setLocalPosition(glm::vec3(0.0f));
    transform().setLocalScale(glm::vec3(1.0f));

    const std::array<const std::string*, 3> pngs = {&data.png1, &data.png2, &data.png3};
    const std::array<const glm::vec3*, 3> positions = {&data.position1, &data.position2, &data.position3};
    engine::Engine* e = engine::Engine::Current();
    for (int i = 0; i < 3; ++i) {
        // A second Init rebuilds the pictures rather than stacking new ones.
        if (engine::GameObject* old = _pngs[i].get()) scene().Destroy(old);
        engine::GameObject& png = gameObject().CreateChild("Sequence_" + std::to_string(i + 1));
        png.transform().setLocalPosition(*positions[i]);
        png.transform().setLocalScale(glm::vec3(1.0f));
        auto& renderer = png.AddComponent<engine::SpriteRenderer>();
        if (e && !pngs[i]->empty())
            renderer.setSprite(e->Use<engine::Resources>().Load<engine::Sprite>(kElementos + *pngs[i]));
        // A set solved earlier still gets its picture, hidden, so _pngs has an entry for each set
        // after Init.
        if (Triggered(i + 1)) png.SetActive(false);
        _pngs[i] = &png;
    }
}

// ---- Names ----

void ObjetoTripleTrigger::SetTrigger(const std::string& sender) {
    if (!_data || AllTriggered()) return;

    if (activeSeqInd == 0) {
        currentSeq.clear();
        for (int i = 1; i <= 3 && activeSeqInd == 0; ++i) {
            // The lowest-numbered open set holding the name wins; a wrong guess can be corrected
            // by the switch of sets further down.
            if (!Triggered(i) && Contiene(Conditions(i), sender)) {
                activeSeqInd = i;
                // A working copy: striking names off must not touch the record's own list.
                activeSeq = Conditions(i);
            }
        }
        if (activeSeqInd == 0) {
            Fail();
            return;
        }
    }

    if (Contiene(activeSeq, sender)) {
        QuitaUno(activeSeq, sender);
        currentSeq.push_back(sender);
        if (servicios.sonido) servicios.sonido->OnSecuencia(4, int(currentSeq.size()));
    } else {
        // Another open set may take the whole attempt so far.
        currentSeq.push_back(sender);
        // Row n lists the sets other than n; row 0 is never read, as a set is active here. With
        // set 1 {A, B} and set 2 {A, C}, A opens set 1; C is not in it, so PuedeTomar(2, {A, C})
        // passes, set 2 takes over, both names are struck off and it is solved at once.
        static constexpr int kCandidatas[4][2] = {{0, 0}, {2, 3}, {1, 3}, {1, 2}};
        int nueva = 0;
        for (int candidata : kCandidatas[activeSeqInd]) {
            if (PuedeTomar(candidata, currentSeq)) {
                nueva = candidata;
                break;
            }
        }
        if (nueva == 0) {
            // The failing name is dropped with the rest of the attempt; it does not open a new
            // one.
            Fail();
            return;
        }
        activeSeqInd = nueva;
        if (servicios.sonido) servicios.sonido->OnSecuencia(4, int(currentSeq.size()));
        activeSeq = Conditions(nueva);
        for (const std::string& name : currentSeq) QuitaUno(activeSeq, name);
    }

    if (activeSeq.empty()) {
        CompleteSeq(activeSeqInd);
        activeSeqInd = 0;
    }
}

void ObjetoTripleTrigger::CompleteSeq(int numSeq) {
    if (!_data || numSeq < 1 || numSeq > 3) return;
    // Set before AllTriggered is asked, or solving the last open set would not count as the end.
    Triggered(numSeq) = true;
    if (engine::GameObject* png = _pngs[numSeq - 1].get()) scene().Destroy(png);
    _pngs[numSeq - 1] = nullptr;
    if (!AllTriggered()) {
        if (servicios.sonido) servicios.sonido->OnSecuencia(2, 0);
        return;
    }
    if (servicios.sonido) servicios.sonido->OnSecuencia(3, 0);
    EscenarioObjetos* escenario = servicios.escenario;
    if (!escenario) {
        spdlog::warn("TripleTrigger {}: no stage to turn its objects on", _data->name);
        return;
    }
    // Only TURN_ON actions run here, whatever else the record lists.
    const std::vector<ActionData> actions = _data->actions;
    for (const ActionData& action : actions)
        if (action.type == ActionData::ACTION_TYPE::TURN_ON) escenario->SetObject(action.target, true);
}

void ObjetoTripleTrigger::Fail() {
    activeSeqInd = 0;
    activeSeq.clear();
    currentSeq.clear();
    if (servicios.sonido) servicios.sonido->OnSecuencia(4, 0);
}

// ---- Sets ----

bool& ObjetoTripleTrigger::Triggered(int numSeq) const {
    // The reference leads into the stage's record, so assigning to it marks the set solved there.
    // Any number but 1 or 2 means set 3, which is why callers keep to 1 to 3.
    return numSeq == 1 ? _data->triggered1 : numSeq == 2 ? _data->triggered2 : _data->triggered3;
}

const std::vector<std::string>& ObjetoTripleTrigger::Conditions(int numSeq) const {
    return numSeq == 1 ? _data->conditions1 : numSeq == 2 ? _data->conditions2 : _data->conditions3;
}

bool ObjetoTripleTrigger::AllTriggered() const {
    return _data->triggered1 && _data->triggered2 && _data->triggered3;
}

bool ObjetoTripleTrigger::PuedeTomar(int numSeq, const std::vector<std::string>& names) const {
    if (numSeq < 1 || numSeq > 3 || Triggered(numSeq)) return false;
    const std::vector<std::string>& conditions = Conditions(numSeq);
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return Contiene(conditions, n); });
}

engine::GameObject* ObjetoTripleTrigger::Png(int numSeq) const {
    return numSeq >= 1 && numSeq <= 3 ? _pngs[numSeq - 1].get() : nullptr;
}
