/*
 * Loads a sphere model, attaches physics and gravity components to its parts, and lets pointer
 * drags add torque to it until every tracked small ball reports colocada. ProblemaEsfera vets the
 * model's JSON before ConstruirTablero builds it with the sockets disabled; StartGame later
 * enables them and UpdateJuego drives the drag and the test for the end. _bolitas and _zonas refer
 * into the sphere's tree and are emptied together with it in DestruirEsfera. Revelar and Ocultar
 * animate sprites and the camera's far plane, and the two duration methods have to agree with
 * them.
 */
#include "puzzles/PuzzleRotateBall.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsPrefab.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "objects/PlanetaGravedad.h"
#include "objects/RecuerdoGravedad.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "puzzles/AparienciaPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"

namespace {

// Values of the "behaviour" key in the sphere's JSON. Recorrer and AddBehaviour compare against
// the same constants, so what the check counts is what the build creates.
constexpr const char* kBehaviourBola = "RecuerdoGravedad";
constexpr const char* kBehaviourZona = "ZonaGravedadRecuerdo";
constexpr const char* kBehaviourPlaneta = "PlanetaGravedad";

PuzzleBase::Ajustes AjustesRotateBall() {
    PuzzleBase::Ajustes a;
    a.slots = 3;
    a.segundaPlantilla = false;
    a.colocarFlash = true;
    a.flashPosicion = {0.0f, -0.06f, 2.08f};
    a.flashEscala = 0.25f;
    a.revelado = PuzzleBase::Revelado::AMBOS;
    a.flashback = 5;
    a.logHits = true;
    a.arrastreSoloConHueco = true;
    return a;
}

// The behaviours a template object names, added once its physics keys are in place.
void AddBehaviour(engine::GameObject& o, const nlohmann::json& j) {
    engine::PhysicsPrefab::Apply(o, j);
    const std::string behaviour = j.value("behaviour", "");
    if (behaviour == kBehaviourBola) {
        o.AddComponent<RecuerdoGravedad>();
    } else if (behaviour == kBehaviourZona) {
        // A socket without a "tag" key gets an empty tag. It is still built, but Recorrer counts
        // only sockets tagged TAG_MAGNET.
        o.AddComponent<ZonaGravedadRecuerdo>().tag = j.value("tag", "");
    } else if (behaviour == kBehaviourPlaneta) {
        auto& planeta = o.AddComponent<PlanetaGravedad>();
        planeta.gravitationalPull = j.value("gravitationalPull", PlanetaGravedad::PULL_POR_DEFECTO);
    }
}

// Names of the template objects with `behaviour` (and, for sockets, the MAGNET tag), depth first.
void Recorrer(const nlohmann::json& j, std::set<std::string>& bolas, int& zonas) {
    // value() throws on anything that is not a JSON object, so stray entries in a children array
    // are dropped here.
    if (!j.is_object()) return;
    const std::string behaviour = j.value("behaviour", "");
    if (behaviour == kBehaviourBola) bolas.insert(j.value("name", ""));
    if (behaviour == kBehaviourZona && j.value("tag", "") == ZonaGravedadRecuerdo::TAG_MAGNET) ++zonas;
    if (j.contains("children") && j["children"].is_array())
        for (const auto& c : j["children"]) Recorrer(c, bolas, zonas);
}

}  // namespace

PuzzleRotateBall::PuzzleRotateBall(engine::GameObject& owner, ServiciosPuzzle servicios)
    : PuzzleBase(owner, AjustesRotateBall(), std::move(servicios)) {}

// Works on the JSON text alone and builds no objects, so it needs no scene. The checks run from
// the resource root down to the contents, and the first failure is returned as a phrase that
// ConstruirTablero puts into its log line.
std::string PuzzleRotateBall::ProblemaEsfera(engine::Resources* resources) {
    const std::string path = RECURSO_ESFERA;
    if (!resources || resources->root().empty()) return "there are no resources to load the sphere " + path + " from";
    const auto text = resources->Load<engine::TextAsset>(path);
    if (!text) return "the sphere " + path + " is missing";
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // and is caught on the next line.
    const auto json = nlohmann::json::parse(text->text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return "the sphere " + path + " is not a model";
    std::set<std::string> bolas;
    int zonas = 0;
    Recorrer(json, bolas, zonas);
    // Only the three slot balls are required by name. The total number of small balls is not
    // checked, and CheckBalls works with however many the model has.
    for (const char* slot : BOLA_SLOT)
        if (!bolas.count(slot)) return "the sphere " + path + " has no small ball " + slot;
    if (zonas == 0) return "the sphere " + path + " has no MAGNET socket";
    return {};
}

engine::RigidBody* PuzzleRotateBall::Cuerpo() const {
    engine::GameObject* esfera = bola.get();
    return esfera ? esfera->GetComponent<engine::RigidBody>() : nullptr;
}

int PuzzleRotateBall::Colocadas() const {
    int n = 0;
    // A reference whose ball is gone adds 0, just like a ball that is still rolling free.
    for (const auto& b : _bolitas) n += b && b->colocada;
    return n;
}

// ---- Board ----

void PuzzleRotateBall::ConstruirTablero(engine::GameObject& parent) {
    spdlog::debug("INIT PUZZLE ROTATE BALL");
    PulsarFlashPuerta();

    engine::Resources* resources = scene().engine().Find<engine::Resources>();
    CameraPuzzle* camara = Servicios().camara.get();
    materialBolaBien = AparienciaPuzzle::Material(camara, resources, "materialBolaBien");
    materialBolaMal = AparienciaPuzzle::Material(camara, resources, "materialBolaMal");
    bolaPuzzle5Bien = AparienciaPuzzle::Material(camara, resources, "bolaPuzzle5Bien");

    // Leaving here keeps bola and _bolitas empty. The later methods accept that: no torque is
    // applied and CheckBalls cannot resolve.
    if (const std::string problema = ProblemaEsfera(resources); !problema.empty()) {
        spdlog::error("Puzzle {}: {}; it shows nothing to spin and can only be left", _data->id, problema);
        return;
    }
    auto materiales = AparienciaPuzzle::Materiales(camara, resources);
    // The sphere's own looks, from the same list as the shared ones.
    for (const char* name : {"materialEsfera", "materialZona"})
        materiales[name] = AparienciaPuzzle::Material(camara, resources, name);
    engine::PrefabOptions options;
    options.materials = &materiales;
    options.resources = resources;
    // Attaches the gravity components while the tree is built, so the searches for small balls and
    // sockets below can find them.
    options.onObject = AddBehaviour;
    engine::GameObject* esfera = engine::Prefab::Instantiate(scene(), *resources, RECURSO_ESFERA, &parent, options);
    if (!esfera) {
        spdlog::error("Puzzle {}: the sphere {} could not be built; it can only be left", _data->id, RECURSO_ESFERA);
        return;
    }
    bola = esfera;
    esfera->transform().setLocalEulerAngles(ORIENTACION_INICIAL);

    std::vector<RecuerdoGravedad*> bolitas;
    esfera->GetComponentsInChildren<RecuerdoGravedad>(bolitas, true);
    std::vector<ZonaGravedadRecuerdo*> zonas;
    esfera->GetComponentsInChildren<ZonaGravedadRecuerdo>(zonas, true);
    _bolitas.assign(bolitas.begin(), bolitas.end());
    _zonas.assign(zonas.begin(), zonas.end());

    // Every visit starts with every small ball free and every socket off (holding and pulling nothing).
    for (RecuerdoGravedad* bolita : bolitas) {
        // Captures the sound reference rather than this and tests it at each call, so the callback
        // does not depend on the puzzle object.
        bolita->alColocar = [sonido = Servicios().sonido] {
            if (SonidoPuzzle* s = sonido.get()) s->PulsarTiles();
        };
        bolita->camara = camara;
        bolita->colocada = false;
        PintaBola(*bolita, materialBolaBien);
    }
    // Runs after every ball was painted good, and marks only the slots still empty. With slot 3
    // alone filled, bolica_6 and bolica_7 turn bad while bolica_4 stays good.
    for (int slot = 1; slot <= 3; ++slot)
        if (!Colocado(slot))
            for (RecuerdoGravedad* bolita : bolitas)
                if (bolita->gameObject().name() == BOLA_SLOT[slot - 1]) PintaBola(*bolita, materialBolaMal);
    for (ZonaGravedadRecuerdo* zona : zonas) {
        zona->goObjetoAtraido = nullptr;
        // Sockets stay disabled until StartGame, so none can take a ball while slots are still
        // being filled.
        zona->setEnabled(false);
    }
}

int PuzzleRotateBall::SlotDeHit(const engine::GameObject& hit) const {
    // Slots count from 1 and BOLA_SLOT from 0. A slot already filled no longer matches, so
    // dropping on its ball gives 0, the same as hitting something that is no slot.
    for (int slot = 1; slot <= 3; ++slot)
        if (!Colocado(slot) && hit.name() == BOLA_SLOT[slot - 1]) return slot;
    return 0;
}

void PuzzleRotateBall::MostrarColocado(int slot, engine::GameObject& /*hit*/) {
    // The ball is found by the slot's name, not through the object that was hit.
    for (const auto& b : _bolitas)
        if (b && b->gameObject().name() == BOLA_SLOT[slot - 1]) PintaBola(*b, materialBolaBien);
}

void PuzzleRotateBall::PintaBola(RecuerdoGravedad& bolita, const engine::Material& material) {
    std::vector<engine::MeshRenderer*> meshes;
    // Paints every mesh found in the search from the ball's object, not just a single renderer.
    bolita.gameObject().GetComponentsInChildren<engine::MeshRenderer>(meshes, true);
    for (engine::MeshRenderer* mesh : meshes) mesh->material() = material;
}

// ---- Game ----

void PuzzleRotateBall::Empezar() {
    StartGame();
}

void PuzzleRotateBall::StartGame() {
    started = true;
    // A pointer still held from placing the last ball must not spin the sphere; _moving becomes
    // true again only on a new press.
    _moving = false;
    for (const auto& b : _bolitas) {
        if (!b) continue;
        b->colocada = false;
        // The bad look changes meaning here: during placement it marked an empty slot, now it goes
        // on every ball because none is held yet.
        PintaBola(*b, materialBolaMal);
    }
    for (const auto& z : _zonas)
        if (z) z->setEnabled(true);
}

void PuzzleRotateBall::UpdateJuego() {
    if (!started || exiting) return;
    UpdateRotateBall();
    CheckBalls();
}

void PuzzleRotateBall::UpdateRotateBall() {
    const GameInputManager* input = Servicios().input.get();
    if (!input) return;
    const glm::vec2 pointer = input->GetPointerPosition();
    if (input->GetPointerDown() && !_moving) {
        // The press only marks where the drag starts; it turns nothing.
        _moving = true;
        _inputPointerLastPosition = pointer;
    } else if (input->GetPointerUp()) {
        _moving = false;
    } else if (_moving) {
        spdlog::trace("moving");
        // Movement since the previous frame, so a pointer held still adds no torque. Moving by
        // (10, -4) gives (-200, -500, 0): vertical movement acts about x, horizontal about y.
        const glm::vec2 d = pointer - _inputPointerLastPosition;
        _inputPointerLastPosition = pointer;
        if (engine::RigidBody* body = Cuerpo())
            body->AddTorque({d.y * TORQUE_POR_PIXEL, d.x * -TORQUE_POR_PIXEL, 0.0f});
    }
}

void PuzzleRotateBall::CheckBalls() {
    // The empty test matters: without a sphere the loop below would find no free ball and the
    // puzzle would resolve at once.
    if (!started || exiting || _bolitas.empty()) return;
    for (const auto& b : _bolitas)
        if (!b || !b->colocada) return;
    // The sphere's own mesh takes the solved look before Resolver starts the ending.
    if (engine::GameObject* esfera = bola.get())
        if (auto* mesh = esfera->GetComponent<engine::MeshRenderer>()) mesh->material() = bolaPuzzle5Bien;
    Resolver();
}

// ---- Reveal and exit ----

void PuzzleRotateBall::Revelar() {
    engine::Tweener& tweener = scene().engine().Use<engine::Tweener>();
    for (engine::SpriteRenderer* r : SpritesBajoCamara()) {
        // Alpha drops to 0 at once, not when the delay ends; otherwise the sprites would show
        // during the wait and then vanish.
        glm::vec4 c = r->color();
        c.a = 0.0f;
        r->setColor(c);
        tweener.Fade(*r, 1.0f, REVELADO_DURACION).SetDelay(REVELADO_RETARDO).SetUnscaled();
    }
    engine::Camera* camera = Camara();
    if (!camera) return;
    camera->setFarClipPlane(FAR_CERRADO);
    // The completion callback runs seconds later, when the camera may be gone, so it holds a Ref
    // and tests it instead of keeping the raw pointer.
    engine::Ref<engine::Camera> ref(camera);
    tweener.CameraFar(*camera, FAR_REVELADO, FAR_DURACION)
        .SetDelay(REVELADO_RETARDO)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .OnComplete([ref] {
            if (ref) ref->setFarClipPlane(FAR_ABIERTO);
        });
}

float PuzzleRotateBall::DuracionRevelado() const {
    // Mirrors the delay and length of the far plane tween in Revelar; change them together.
    return REVELADO_RETARDO + FAR_DURACION;
}

void PuzzleRotateBall::Ocultar(bool solved) {
    engine::Tweener& tweener = scene().engine().Use<engine::Tweener>();
    for (engine::SpriteRenderer* r : SpritesBajoCamara())
        tweener.Fade(*r, 0.0f, solved ? SALIDA_RESUELTO : SALIDA_SIN_RESOLVER).SetUnscaled();
    engine::Camera* camera = Camara();
    // Leaving unsolved only fades the sprites. The far plane closes just for a solved exit, so its
    // delay is counted only there.
    if (!solved || !camera) return;
    tweener.CameraFar(*camera, FAR_CERRADO, FAR_DURACION)
        .SetDelay(RETARDO_FAR_SALIDA)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled();
}

float PuzzleRotateBall::DuracionSalida(bool solved) const {
    // Solved, this is 1 + 2 = 3 seconds, the end of the far plane tween in Ocultar; unsolved, it
    // is the length of the sprite fade.
    return solved ? RETARDO_FAR_SALIDA + FAR_DURACION : SALIDA_SIN_RESOLVER;
}

void PuzzleRotateBall::AlSalir() {
    DestruirEsfera();
}

// Can run twice, from AlSalir and again from OnDestroy: the second call finds bola null and empty
// lists and destroys nothing.
void PuzzleRotateBall::DestruirEsfera() {
    _bolitas.clear();
    _zonas.clear();
    _moving = false;
    if (engine::GameObject* esfera = bola.get()) scene().Destroy(esfera);
    bola = nullptr;
}

void PuzzleRotateBall::OnDestroy() {
    // Covers a puzzle destroyed without going through AlSalir, and comes before the base's own
    // teardown.
    DestruirEsfera();
    PuzzleBase::OnDestroy();
}
