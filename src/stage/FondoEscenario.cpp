/*
 * Builds the live objects of one panel from its record and takes them apart again when the panel
 * is recycled. Init stores the stage and record, sets picture, depth and rotation, then runs the
 * Build methods, which borrow buttons and limits from the stage's pools and create the other
 * objects as children. Each Build method files what it made in a list, and DoReset walks those
 * lists to return or destroy everything, so an object left out of them would outlive its record.
 * DoReset has to come between two calls of Init, because the Build methods only append.
 * SaveRotation carries the panel's turn back into the record.
 */
#include "stage/FondoEscenario.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "app/RotationQuarter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/ObjetoAro.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoLimite.h"
#include "objects/ObjetoMusicTrigger.h"
#include "objects/ObjetoPaloBola.h"
#include "objects/ObjetoPuerta.h"
#include "objects/ObjetoSoundZone.h"
#include "objects/ObjetoTripleTrigger.h"
#include "objects/PoolManager.h"
#include "stage/Escenario.h"
#include "stage/FondoData.h"
#include "stage/LevelGameEnd.h"
#include "stage/LevelLoopController.h"

namespace {

using TIPO = BotonData::TIPO;

// Id() returns a reference, so the case without a record needs a string that outlives the call.
const std::string kSinId;

// A pooled object for a button record's kind, with its provisional name; null for an unknown kind
// or when there is no pool.
engine::GameObject* BorrowFor(PoolManager* pool, int tipo, std::size_t j) {
    // The switch below must stay in step with the one in ReturnBoton: a kind borrowed from one
    // pool has to go back to that same pool.
    if (!pool) return nullptr;
    engine::GameObject* go = nullptr;
    std::string name;
    switch (static_cast<TIPO>(tipo)) {
        case TIPO::INTERRUPTOR_LUZ:
            go = pool->BorrowObjetoInterruptorLuz();
            name = "Interrruptor_luz_" + std::to_string(j);
            break;
        // This kind sets no name, so the borrowed object keeps the one it came with; the empty
        // check after the switch is there for it.
        case TIPO::ENTRADA_TELETRANSPORTE:
            go = pool->BorrowObjetoEntradaTeletransporte();
            break;
        case TIPO::SALIDA_TELETRANSPORTE:
            go = pool->BorrowObjetoSalidaTeletransporte();
            name = "SalidaTeletransporte_" + std::to_string(j);
            break;
        case TIPO::FRAGMENTO:
            go = pool->BorrowObjetoFragmento();
            name = "Fragmento: " + std::to_string(j);
            break;
        case TIPO::PULSADOR:
        case TIPO::INTERRUPTOR:
        case TIPO::LOSETA:
        case TIPO::NOTA_MUSICA:
            go = pool->BorrowObjetoBoton();
            name = "boton_" + std::to_string(j);
            break;
        default:
            return nullptr;
    }
    if (go && !name.empty()) go->setName(name);
    return go;
}

}  // namespace

FondoEscenario::FondoEscenario(engine::GameObject& owner) : engine::Behaviour(owner) {}

FondoEscenario::~FondoEscenario() = default;

engine::SpriteRenderer& FondoEscenario::Renderer() {
    // Adds the renderer on first use, so callers can rely on the reference. DoReset looks the
    // component up itself, so as not to create one just to clear it.
    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    return renderer ? *renderer : gameObject().AddComponent<engine::SpriteRenderer>();
}

float FondoEscenario::AngleForRecord(int rotation) {
    // FondoData::ROT_POS has the same degrees as the one scale (UNDEFINED reads as upright).
    return RotationQuarter::AnguloDeRotPos(rotation);
}

// The fields are stored before the null check, so after a call with null data the panel has a
// stage and an order but no record. Id, SaveRotation and ApplyRecordRotation allow for that; the
// Build methods do not, and run only past the check.
void FondoEscenario::Init(Escenario& escenario, int orden, float z, FondoData* data, bool isClone) {
    _escenario = &escenario;
    _orden = orden;
    _data = data;
    _isClone = isClone;
    if (!data) {
        spdlog::error("INIT WITH DATA NULL");
        return;
    }
    // Orders start at 1 and the name shows the index from 0: order 3 gives
    // "Escenario_(2)_Fondo_(...)".
    gameObject().setName("Escenario_(" + std::to_string(orden - 1) + ")_Fondo_(" + data->id + ")");
    gameObject().SetParent(&escenario.gameObject(), false);

    engine::SpriteRenderer& renderer = Renderer();
    // Must come before BuildPuerta, which copies this sprite into the door's mask.
    renderer.setSprite(escenario.GetSpriteAtOrder(orden));
    renderer.setSortingOrder(0);

    SetZ(z);
    ApplyRecordRotation();

    BuildBotones();
    if (!isClone) {
        BuildPuerta();
        BuildLimites();
    }
    // Posts show on clones too: the loop room's balls are picked there.
    BuildPalos();
    if (!isClone) {
        BuildTriggers();
        BuildAros();
    }
    // Zero entries or several give no loop controller. Clones are left out, so a repeated loop
    // room has a single controller, on the original panel.
    if (!isClone && data->loopData.size() == 1)
        gameObject().AddComponent<LevelLoopController>().InitResources(escenario, data->loopData[0]);
    // Unlike the loop controller, this depends on the id alone and so applies to clones as well.
    if (data->id.find("game_end_") != std::string::npos) gameObject().AddComponent<LevelGameEnd>().Init(escenario);

    // Comes last, when the panel already holds its new sprite and objects.
    if (auto* engine = engine::Engine::Current()) engine->Use<engine::Resources>().ReleaseUnused();
}

PoolManager* FondoEscenario::Pools() const {
    return _escenario ? _escenario->pool.get() : nullptr;
}

void FondoEscenario::ApplyRecordRotation() {
    if (!_data) return;
    transform().setLocalEulerAngles({0.0f, 0.0f, AngleForRecord(static_cast<int>(_data->rotation))});
}

void FondoEscenario::BuildBotones() {
    // Reported only when there are buttons to build; a panel without any passes through the loop
    // with nothing done.
    if (!Pools() && !_data->objetos.empty()) {
        spdlog::error("No object pools: panel {} is built without its buttons", _data->id);
        return;
    }
    for (std::size_t j = 0; j < _data->objetos.size(); ++j) {
        // A reference and not a copy, so that Init is handed the stage's own record.
        BotonData& record = _data->objetos[j];
        const int tipo = static_cast<int>(record.tipo);
        engine::GameObject* go = BorrowFor(Pools(), tipo, j);
        // Null means an unknown kind or nothing borrowed; the record is skipped and the rest are
        // still built.
        if (!go) continue;
        go->SetParent(&gameObject(), false);
        auto* boton = go->GetComponent<ObjetoBoton>();
        if (!boton) {
            spdlog::error("Pooled object {} has no button behaviour; record {} of panel {} is skipped", go->name(),
                          record.name, _data->id);
            // The object is in no list yet, so DoReset would not find it; it has to go back here.
            ReturnBoton(*go, tipo);
            continue;
        }
        // The services are set before Init and the object is activated after it, so the button
        // does not become active half set up.
        boton->servicios = _escenario->ServiciosObjetos();
        boton->Init(record, _orden);
        go->SetActive(true);
        // The two lists are parallel and must grow together, since DoReset reads the kind by the
        // same index. Skipped records leave no gap: if record 1 of 0, 1, 2 is skipped, _botones[1]
        // belongs to record 2. An index here is therefore not an index into objetos.
        _botones.emplace_back(go);
        _tiposBotones.push_back(tipo);
    }
}

void FondoEscenario::BuildPuerta() {
    if (_data->puerta.empty()) return;
    engine::GameObject& go = gameObject().CreateChild("puerta_" + std::to_string(_orden));
    auto& door = go.AddComponent<ObjetoPuerta>();
    door.servicios = _escenario->ServiciosObjetos();
    door.Init(_data->puerta[0], _orden);
    // The identity quaternion (w comes first). Set after Init so that the door ends up unrotated
    // relative to the panel and turns with it.
    go.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The plain pointer is for callers; the Ref beside it is what DoReset uses to destroy the
    // object, and it reads as null if the door has already gone.
    puerta = &door;
    _puertaObjeto = &go;
    // The door is drawn only inside the panel's picture.
    if (!gameObject().GetComponent<engine::SpriteMask>()) {
        auto& mask = gameObject().AddComponent<engine::SpriteMask>();
        mask.setAlphaCutoff(0.0f);
        mask.setSprite(Renderer().sprite());
    }
}

void FondoEscenario::BuildLimites() {
    if (_data->limites.empty()) return;
    PoolManager* pool = Pools();
    // Checked after the empty test, so a panel without limits logs no error when there is no pool.
    if (!pool) {
        spdlog::error("No object pools: panel {} is built without its limits", _data->id);
        return;
    }
    for (std::size_t j = 0; j < _data->limites.size(); ++j) {
        engine::GameObject* go = pool->BorrowObjetoLimite();
        if (!go) continue;
        // Final: the ending looks its limit up by this name.
        go->setName("Limite_" + std::to_string(_orden - 1) + "_" + std::to_string(j));
        go->SetParent(&gameObject(), false);
        auto* limite = go->GetComponent<ObjetoLimite>();
        if (!limite) {
            spdlog::error("Pooled object {} has no limit behaviour", go->name());
            pool->ReturnObjetoLimite(*go);
            continue;
        }
        limite->Init(_data->limites[j], _orden);
        go->SetActive(true);
        // Two lists for the same objects: the behaviours are what Limites() hands out, the Refs
        // are what DoReset returns to the pool. They are filled and cleared together.
        _limites.push_back(limite);
        _limitesObjetos.emplace_back(go);
    }
}

void FondoEscenario::BuildPalos() {
    for (std::size_t i = 0; i < _data->palos.size(); ++i) {
        engine::GameObject& go = gameObject().CreateChild("Palo" + std::to_string(_orden) + "_" + std::to_string(i));
        auto& palo = go.AddComponent<ObjetoPaloBola>();
        palo.servicios = _escenario->ServiciosObjetos();
        // The clone flag is passed on because posts are built on both originals and clones, and
        // the post itself has to tell which it is on.
        palo.Init(_data->palos[i], _orden, _isClone);
        _palos.emplace_back(&go);
    }
}

// Children of one kind share a name here, so they cannot be told apart by it; the Ref lists are
// what DoReset goes by.
void FondoEscenario::BuildTriggers() {
    for (TripleTriggerData& record : _data->tripleTrigger) {
        engine::GameObject& go = gameObject().CreateChild("tripletrigger");
        auto& objeto = go.AddComponent<ObjetoTripleTrigger>();
        objeto.servicios = _escenario->ServiciosObjetos();
        objeto.Init(record, _orden);
        _tripletriggers.emplace_back(&go);
    }
    for (MusicTriggerData& record : _data->musicTrigger) {
        engine::GameObject& go = gameObject().CreateChild("musictrigger");
        auto& objeto = go.AddComponent<ObjetoMusicTrigger>();
        objeto.servicios = _escenario->ServiciosObjetos();
        objeto.Init(record, _orden);
        _musicTriggers.emplace_back(&go);
    }
    for (SoundZoneData& record : _data->soundZones) {
        engine::GameObject& go = gameObject().CreateChild("soundZones");
        auto& objeto = go.AddComponent<ObjetoSoundZone>();
        objeto.servicios = _escenario->ServiciosObjetos();
        objeto.Init(record, _orden);
        _soundZones.emplace_back(&go);
    }
}

void FondoEscenario::BuildAros() {
    for (AroData& record : _data->aroDatas) {
        engine::GameObject& go = gameObject().CreateChild("Aro_" + record.name);
        auto& objeto = go.AddComponent<ObjetoAro>();
        objeto.servicios = _escenario->ServiciosObjetos();
        objeto.Init(record, _orden);
        _soundZones.emplace_back(&go);
    }
}

// tipo must be the kind the object was borrowed for, which is why _tiposBotones is kept. Without a
// pool, or for a kind no pool serves, the object is destroyed.
void FondoEscenario::ReturnBoton(engine::GameObject& go, int tipo) {
    PoolManager* pool = Pools();
    if (!pool) {
        scene().Destroy(&go);
        return;
    }
    switch (static_cast<TIPO>(tipo)) {
        case TIPO::INTERRUPTOR_LUZ:
            pool->ReturnObjetoInterruptorLuz(go);
            break;
        case TIPO::ENTRADA_TELETRANSPORTE:
            pool->ReturnObjetoEntradaTeletransporte(go);
            break;
        case TIPO::SALIDA_TELETRANSPORTE:
            pool->ReturnObjetoSalidaTeletransporte(go);
            break;
        case TIPO::FRAGMENTO:
            pool->ReturnObjetoFragmento(go);
            break;
        case TIPO::PULSADOR:
        case TIPO::INTERRUPTOR:
        case TIPO::LOSETA:
        case TIPO::NOTA_MUSICA:
            pool->ReturnObjetoBoton(go);
            break;
        default:
            scene().Destroy(&go);
            break;
    }
}

void FondoEscenario::DoReset() {
    // A Ref reads as null when its object was destroyed in the meantime; that entry is skipped,
    // and its kind still lines up with the index.
    for (std::size_t i = 0; i < _botones.size(); ++i)
        if (engine::GameObject* go = _botones[i].get()) ReturnBoton(*go, _tiposBotones[i]);
    _botones.clear();
    _tiposBotones.clear();

    // Pools() goes through _escenario, which DoReset leaves set, as it does _data and _orden; the
    // next Init overwrites all three.
    PoolManager* pool = Pools();
    for (auto& ref : _limitesObjetos) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        if (pool)
            pool->ReturnObjetoLimite(*go);
        else
            scene().Destroy(go);
    }
    _limitesObjetos.clear();
    _limites.clear();

    for (auto* list : {&_palos, &_tripletriggers, &_musicTriggers, &_soundZones}) {
        for (auto& ref : *list)
            if (engine::GameObject* go = ref.get()) scene().Destroy(go);
        list->clear();
    }

    if (engine::GameObject* go = _puertaObjeto.get()) scene().Destroy(go);
    _puertaObjeto = nullptr;
    // Cleared along with the Ref: the door is destroyed, and this plain pointer would otherwise
    // dangle for callers that test it.
    puerta = nullptr;

    // BuildPuerta adds a mask only when there is none, so one left behind would keep the old
    // panel's picture for the next door.
    if (auto* mask = gameObject().GetComponent<engine::SpriteMask>()) gameObject().RemoveComponent(mask);
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->setSprite(nullptr);

    // Init adds these two only for certain records. Left in place, they would go on acting on
    // whatever record the panel shows next.
    if (auto* loop = gameObject().GetComponent<LevelLoopController>()) gameObject().RemoveComponent(loop);
    if (auto* end = gameObject().GetComponent<LevelGameEnd>()) gameObject().RemoveComponent(end);
}

void FondoEscenario::ResetSprite() {
    if (!_escenario) return;
    Renderer().setSprite(_escenario->GetSpriteAtOrder(_orden));
}

std::vector<ObjetoBoton*> FondoEscenario::GetBotones() const {
    std::vector<ObjetoBoton*> botones;
    botones.reserve(_botones.size());
    for (const auto& ref : _botones) {
        engine::GameObject* go = ref.get();
        // Destruction is deferred, so an object can still be reachable while marked for it.
        // Inactive ones, including those under an inactive parent, are left out too.
        if (!go || go->destroyPending() || !go->activeInHierarchy()) continue;
        auto* boton = go->GetComponent<ObjetoBoton>();
        if (boton && boton->IsInit() && boton->Data()) botones.push_back(boton);
    }
    return botones;
}

// The engine's angle grows counterclockwise and the record's degrees clockwise, so the two side
// turns swap: an angle of 90 gives IZQUIERDA, which is 270 in the record, and 270 gives DERECHA,
// which is 90. Upright and upside down are the same both ways.
int FondoEscenario::Rotacion() const {
    const glm::quat q = transform().localRotation();
    float angle = engine::NormalizeAngle(transform().localEulerAngles().z);
    // With no z part in the quaternion there is no turn about the viewing axis, so the angle is
    // forced to exactly 0.
    if (q.z == 0.0f) angle = 0.0f;
    // Rounding absorbs small float errors, so 89.9999 still matches the case for 90, while 45
    // falls to the default.
    const int degrees = static_cast<int>(std::nearbyint(angle));
    switch (degrees) {
        case 0:
            return static_cast<int>(BotonData::ROT_POS::NORMAL);
        case 90:
            return static_cast<int>(BotonData::ROT_POS::IZQUIERDA);
        case 270:
            return static_cast<int>(BotonData::ROT_POS::DERECHA);
        case 180:
            return static_cast<int>(BotonData::ROT_POS::BOCABAJO);
        default:
            return static_cast<int>(BotonData::ROT_POS::NINGUNA);
    }
}

void FondoEscenario::SaveRotation() {
    if (!_data) return;
    const int rotacion = Rotacion();
    if (rotacion == static_cast<int>(BotonData::ROT_POS::NINGUNA)) {
        // A turn left half-way: keep the record's last quarter turn rather than write "none".
        spdlog::warn("Panel {} is not at a quarter turn; its saved rotation stays", _data->id);
    } else {
        // The cast relies on both ROT_POS enums using the same degrees; NINGUNA has been ruled out
        // above.
        _data->rotation = static_cast<FondoData::ROT_POS>(rotacion);
    }
    // Runs in both branches. After a good reading it removes the rounding error; after a failed
    // one it turns the panel back to the rotation still on record.
    ApplyRecordRotation();
}

const std::string& FondoEscenario::Id() const {
    return _data ? _data->id : kSinId;
}

float FondoEscenario::Z() const {
    return transform().localPosition().z;
}

void FondoEscenario::SetZ(float z) {
    glm::vec3 p = transform().localPosition();
    p.z = z;
    transform().setLocalPosition(p);
}

// Each order adds 2 to the depth: with a local z of 0, order 1 gives -0.5 and order 3 gives 0 + 2
// * 2 - 0.5 = 3.5.
float FondoEscenario::GlobalZ() const {
    return Z() + static_cast<float>(_orden - 1) * 2.0f - 0.5f;
}
