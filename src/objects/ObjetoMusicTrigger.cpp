/*
 * Follows the notes pressed on a panel against a stored melody and runs the record's actions when
 * it is complete. SetTrigger moves currentPosition along the melody and calls Completado at its
 * end, which marks the record as triggered so that later notes and hints are ignored.
 * PlayTriggerMusic plays the melody back through a frame routine, guarded by playingSeq. The
 * object also holds a 3D audio source borrowed from the sound manager, moved with the trigger's
 * depth each frame and returned in OnDestroy.
 */
#include "objects/ObjetoMusicTrigger.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweener.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoBoton.h"
#include "stage/PanelPlacement.h"

ObjetoMusicTrigger::ObjetoMusicTrigger(engine::GameObject& owner) : engine::Behaviour(owner) {}

ObjetoMusicTrigger::~ObjetoMusicTrigger() = default;

void ObjetoMusicTrigger::Init(MusicTriggerData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
    currentPosition = 0;
    gameObject().setName(data.name);
    transform().setLocalPosition(glm::vec3(0.0f));
    transform().setLocalScale(glm::vec3(1.0f));

    // A repeated Init keeps the source it already borrowed; taking another would lose track of the
    // first.
    if (!_audioSource) {
        if (engine::AudioSource* source = (servicios.sonido ? servicios.sonido->getAudioSource3D() : nullptr)) {
            source->setLoop(false);
            source->gameObject().setName(data.name);
            _audioSource = source;
        }
    }

    const PanelPlacement::Result place = PanelPlacement::Place(data);
    transform().setLocalPosition(place.position);
    transform().setLocalScale(glm::vec3(place.scale));
}

// ---- Notes ----

void ObjetoMusicTrigger::SetTrigger(const std::string& sender, const std::string& /*data*/) {
    if (!_data || _data->triggered) return;
    // The note sounds before it is judged, so a wrong one is heard too.
    PlayButtonNote(gameObject(), sender, false);

    const std::vector<std::string>& melodia = _data->conditions;
    const int p = currentPosition;
    if (p >= 0 && p < int(melodia.size()) && melodia[p] == sender) {
        currentPosition = p + 1;
        if (currentPosition == int(melodia.size())) Completado();
        return;
    }
    // A wrong note restarts the melody, counting itself as the first note when it fits and keeping
    // a repeated opening note (A A B after A A A).
    const std::string prev = p > 0 && p <= int(melodia.size()) ? melodia[p - 1] : std::string();
    // With melody A A B and two notes matched, a third A fails against B; prev is A and melodia[1]
    // is A, so the position returns to 2 and a B still completes it. With A B C after one A,
    // another A gives 1.
    currentPosition = 0;
    if (!melodia.empty() && melodia[0] == sender) {
        currentPosition = 1;
        if (prev == sender && melodia.size() > 1 && melodia[1] == sender) currentPosition = 2;
    }
}

void ObjetoMusicTrigger::Completado() {
    // Set before the actions run, so a note that arrives because of them cannot complete the
    // melody a second time.
    _data->triggered = true;
    // The delayed call captures the sound service and not this object, so the cue does not depend
    // on the trigger still existing.
    if (engine::Engine* e = engine::Engine::Current())
        e->Use<engine::Tweener>().DelayedCall(
            DELAY_SONIDO_COMPLETADO, [sonido = servicios.sonido] {
                if (sonido) sonido->OnSecuencia(2, 0);
            }, true);

    EscenarioObjetos* escenario = servicios.escenario;
    if (!escenario) {
        spdlog::warn("MusicTrigger {}: no stage to run its actions on", _data->name);
        return;
    }
    using A = ActionData::ACTION_TYPE;
    // The name is copied for the same reason as the actions below: the record may not outlast the
    // first of them.
    const std::string name = _data->name;
    // A copy: an action may rebuild the panel that holds this trigger.
    const std::vector<ActionData> actions = _data->actions;
    for (const ActionData& action : actions) {
        switch (action.type) {
            case A::TURN_ON:
                escenario->SetObject(action.target, true);
                break;
            case A::TURN_OFF:
                escenario->SetObject(action.target, false);
                break;
            case A::TRIGGER:
                escenario->SetTrigger(action.target, name, true);
                break;
            case A::SET_INACTIVE:
                escenario->SetObjectInactive(action.target);
                break;
            default:
                break;
        }
    }
}

void ObjetoMusicTrigger::PlayTriggerMusic(const std::string& /*sender*/) {
    if (!_data || _data->triggered || playingSeq) return;
    // Starting the hint discards the notes the player has matched so far.
    currentPosition = 0;
    playingSeq = true;

    // Waits in game time, counted frame by frame; the routine ends with the object.
    struct Pista {
        bool empezada = false;
        std::size_t next = 0;
        float wait = ESPERA_INICIO_PISTA;
    };
    // The counters sit behind a shared pointer because the lambda is not mutable, yet they must
    // keep their values from one frame to the next.
    auto pista = std::make_shared<Pista>();
    engine::Ref<ObjetoMusicTrigger> self(this);
    _pista = scene().routines().Start(this, [self, pista]() -> engine::RoutineStep {
        ObjetoMusicTrigger* t = self.get();
        if (!t || !t->_data) return engine::RoutineStep::Done;
        // The first run is the start itself: nothing has elapsed yet.
        if (!pista->empezada) {
            pista->empezada = true;
            return engine::RoutineStep::NextFrame;
        }
        if (engine::Engine* e = engine::Engine::Current()) pista->wait -= e->time().deltaTime;
        if (pista->wait > 0.0f) return engine::RoutineStep::NextFrame;
        const std::vector<std::string>& melodia = t->_data->conditions;
        // This is reached after the wait that follows the last note, so playingSeq outlasts it:
        // three notes start at about 0.2, 0.8 and 1.4 seconds, and the hint ends at about 2.0.
        if (pista->next >= melodia.size()) {
            t->playingSeq = false;
            return engine::RoutineStep::Done;
        }
        PlayButtonNote(t->gameObject(), melodia[pista->next], true);
        ++pista->next;
        pista->wait = ESPERA_NOTA_PISTA;
        return engine::RoutineStep::NextFrame;
    });
}

void ObjetoMusicTrigger::PlayButtonNote(engine::GameObject& from, const std::string& target, bool withLight) {
    // The stage's note lookup: every button lives under the stage, the topmost ancestor here.
    engine::GameObject* root = &from;
    while (root->parent()) root = root->parent();
    std::vector<ObjetoBoton*> botones;
    root->GetComponentsInChildren<ObjetoBoton>(botones, false);
    for (ObjetoBoton* boton : botones)
        if (boton->Data() && boton->Type() == BotonData::TIPO::NOTA_MUSICA && boton->Data()->name == target)
            boton->PlayNote(withLight);
}

// ---- Derived values ----

float ObjetoMusicTrigger::Z() const {
    return _data ? _data->posZ : 0.0f;
}

float ObjetoMusicTrigger::GlobalZ() const {
    return GlobalZSuelo(_ordenParent, _data ? _data->posZ : 0.0f);
}

float ObjetoMusicTrigger::GlobalZSuelo(int ordenParent, float posZ) {
    // The order sets the base and posZ - 1 is scaled by its range: order 2 with posZ 1.5 gives
    // -0.46 + 0.9 * 0.5 = -0.01, while order 1 with posZ 0 gives -2.46 - 0.65 = -3.11.
    const float base = 2.0f * float(ordenParent - 1) - 2.46f;
    const float b = posZ - 1.0f;
    float f = b;
    if (b < 0.0f)
        f = 0.65f * b;
    else if (b > 0.0f && b <= 0.7f)
        f = 0.9f * b;
    else if (b > 7.0f)
        f = 1.1f * b;
    return base + f;
}

// ---- Frame and teardown ----

void ObjetoMusicTrigger::Update() {
    if (!_data || !_audioSource) return;
    if (servicios.escenario && servicios.escenario->Paused()) return;
    if (servicios.sonido) servicios.sonido->Update3DSound(_audioSource.get(), _data->posX, GlobalZ());
}

void ObjetoMusicTrigger::DevuelveFuente(engine::Ref<engine::AudioSource>& source) {
    // ObjetoPaloBola returns its source through here too, after Init may have set linear rolloff
    // and other distances, so these are put back before the next borrower gets it. An empty
    // reference is accepted.
    if (engine::AudioSource* s = source.get()) {
        s->setRolloffMode(engine::AudioRolloff::Logarithmic);
        s->setMinDistance(5.0f);
        s->setMaxDistance(50.0f);
        SoundManager::returnAudioSource(s);
    }
    source = nullptr;
}

void ObjetoMusicTrigger::OnDestroy() {
    scene().routines().StopAll(this);
    // The stopped routine can no longer clear this flag itself.
    playingSeq = false;
    DevuelveFuente(_audioSource);
}
