/*
 * Turns a stick-and-ball model after the pointer and compares its orientation, as seen from the
 * puzzle camera, with two targets. ConstruirTablero sorts the model's parts into palos and bolas
 * and sets the first two balls blinking while their slots are empty. Once started is set,
 * UpdateJuego accumulates target angles, eases the model towards them and calls Check, which
 * records each half through ResolverMitad and resolves when both are recorded. The solved flags
 * live in _data, while palos and bolas point into the model and must be cleared with it.
 */
#include "puzzles/PuzzleRotation.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "puzzles/AparienciaPuzzle.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"

namespace {
PuzzleBase::Ajustes AjustesRotation() {
    PuzzleBase::Ajustes a;
    a.slots = 2;
    a.segundaPlantilla = false;
    a.colocarFlash = true;
    a.flashPosicion = {0.0f, 0.0f, 10.0f};
    a.flashEscala = 0.65f;
    a.revelado = PuzzleBase::Revelado::FAR_PLANE;
    a.flashback = 1;
    return a;
}

// The far end of the blink; the near end is the colour materialBolaMal brings.
const glm::vec4 kColorParpadeo(0.5f, 0.5f, 0.5f, 1.0f);

// Shortest-way normalised linear blend.
glm::quat Mezcla(const glm::quat& from, const glm::quat& to, float t) {
    // A slow frame can ask for more than the whole way: 0.2 s at lerpSpeed 5 and factor 2 gives t
    // = 2, which would overshoot the target.
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same orientation; flipping the sign when the dot product is negative avoids
    // blending the long way round.
    const glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + end * t);
}
}  // namespace

PuzzleRotation::PuzzleRotation(engine::GameObject& owner, ServiciosPuzzle servicios)
    : PuzzleRotation(owner, AjustesRotation(), std::move(servicios)) {}

// For derived kinds that bring their own settings; the public constructor goes through it too.
PuzzleRotation::PuzzleRotation(engine::GameObject& owner, Ajustes ajustes, ServiciosPuzzle servicios)
    : PuzzleBase(owner, ajustes, std::move(servicios)) {}

float PuzzleRotation::Angulo(const glm::quat& a, const glm::quat& b) {
    // abs makes q and -q count as equal, and min guards acos against a dot product rounded just
    // above 1, which would give NaN. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // The cut-off is about 0.16 degrees, far below TOLERANCIA.
    if (d > IGUALES) return 0.0f;
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat PuzzleRotation::Orientacion(float xDegrees, float yDegrees) {
    // The arguments swap places on purpose: horizontal dragging feeds xDeg, which turns about the
    // y axis, and yDeg turns about x.
    return engine::QuatFromEuler({yDegrees, xDegrees, 0.0f});
}

glm::quat PuzzleRotation::MediaVuelta() {
    // Half turns about x and y combine into a half turn about z.
    return engine::QuatFromEuler({180.0f, 180.0f, 0.0f});
}

bool PuzzleRotation::colocado1() const {
    return Colocado(SlotBase(0));
}
bool PuzzleRotation::colocado2() const {
    return Colocado(SlotBase(1));
}

void PuzzleRotation::ConstruirTablero(engine::GameObject& parent) {
    engine::Resources* resources = scene().engine().Find<engine::Resources>();
    const CameraPuzzle* camara = Servicios().camara.get();
    materialPaloMal = AparienciaPuzzle::Material(camara, resources, "materialPaloMal");
    materialBolaBien = AparienciaPuzzle::Material(camara, resources, "materialBolaBien");
    materialBolaMal = AparienciaPuzzle::Material(camara, resources, "materialBolaMal");

    const std::string path = "Puzzles/Rotation/" + _data->id;
    engine::GameObject* modelo = nullptr;
    if (resources && !resources->root().empty()) {
        const auto materiales = AparienciaPuzzle::Materiales(camara, resources);
        engine::PrefabOptions options;
        options.materials = &materiales;
        options.resources = resources;
        modelo = engine::Prefab::Instantiate(scene(), *resources, path, &parent, options);
    }
    // Without a model puzzOg stays null, so UpdateJuego returns early and never reaches Check.
    if (!modelo) {
        spdlog::error("No model {}: puzzle {} shows nothing to turn and can only be left", path, _data->id);
        return;
    }
    puzzOg = modelo;

    palos.clear();
    bolas.clear();
    engine::GameObject* grupo = nullptr;
    // Only direct children of the model are searched, and if several are named "grupo" the last
    // one is used.
    for (const auto& child : modelo->children())
        if (child->name() == "grupo") grupo = child.get();
    if (!grupo) {
        spdlog::error("Model {} has no \"grupo\"; it has no sticks or balls", path);
        return;
    }
    // The order of the children decides which balls become bolas[0] and bolas[1], and so which
    // ones take the collected balls.
    for (const auto& child : grupo->children()) {
        if (child->name().find("Cylinder") != std::string::npos)
            palos.push_back(child.get());
        else if (child->name().find("Sphere") != std::string::npos)
            bolas.push_back(child.get());
    }
    // Logged but not fatal: the loops over slots also stop at bolas.size().
    if (bolas.size() < 2) spdlog::error("Model {} has {} balls; its slots need two", path, bolas.size());

    PintaPalos(materialPaloMal);
    for (engine::GameObject* bola : bolas)
        if (auto* r = bola->GetComponent<engine::MeshRenderer>()) r->material() = materialBolaBien;
    // Has to follow the painting above, which would otherwise cover the bad look that Parpadear
    // sets.
    for (int i = 0; i < 2 && i < static_cast<int>(bolas.size()); ++i)
        if (!Colocado(SlotBase(i))) Parpadear(i);
}

void PuzzleRotation::Parpadear(int indiceBola) {
    auto* r = bolas[static_cast<std::size_t>(indiceBola)]->GetComponent<engine::MeshRenderer>();
    if (!r) return;
    r->material() = materialBolaMal;
    // Swings the material's colour back and forth without end, since -1 sets no loop limit. The
    // lambdas hold the raw renderer, so the tween is also given its life token and a Ref. The
    // handle is kept so that MostrarColocado can stop it.
    _parpadeos[indiceBola] =
        scene()
            .engine()
            .Use<engine::Tweener>()
            .Value<glm::vec4>(
                r->lifeToken().get(), engine::Ref<engine::Object>(r), [r] { return r->material().color; },
                [r](const glm::vec4& c) { r->material().color = c; }, kColorParpadeo, PARPADEO)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUnscaled();
}

bool PuzzleRotation::Parpadea(int indiceBola) const {
    return indiceBola >= 0 && indiceBola < 2 && _parpadeos[indiceBola].IsActive();
}

int PuzzleRotation::SlotDeHit(const engine::GameObject& hit) const {
    for (int i = 0; i < 2 && i < static_cast<int>(bolas.size()); ++i)
        if (!Colocado(SlotBase(i)) && hit.name() == bolas[i]->name()) return SlotBase(i);
    return 0;
}

void PuzzleRotation::MostrarColocado(int slot, engine::GameObject& /*hit*/) {
    const int i = SlotBase(slot);  // the mapping is its own inverse
    // Base slot 2 gives index 0 and slot 1 gives index 1; slot 3 would give -1 and slot 0 would
    // give 2, and both are turned away.
    if (i < 0 || i > 1 || i >= static_cast<int>(bolas.size())) return;
    // Stopped before the repaint, or the running blink would go on writing its colour into the
    // good material.
    _parpadeos[i].Kill();
    if (auto* r = bolas[static_cast<std::size_t>(i)]->GetComponent<engine::MeshRenderer>())
        r->material() = materialBolaBien;
}

void PuzzleRotation::UpdateJuego() {
    engine::GameObject* modelo = puzzOg.get();
    const GameInputManager* input = Servicios().input.get();
    if (!started || !modelo || !input) return;
    engine::Transform& t = modelo->transform();
    const float dt = scene().engine().time().deltaTime;
    // The drag that placed the last ball goes on carrying it; only a new press turns the model.
    if (input->GetPointerButton() && !PulsacionColocoBola()) {
        // The drag moves target angles, not the model: an axis value of 0.5 at speed 12 takes xDeg
        // from 200 to 194. The model then covers part of the gap each frame, t = 0.2 for a frame
        // of 0.02 s.
        xDeg -= input->GetPointerAxisX() * static_cast<float>(speed);
        yDeg += input->GetPointerAxisY() * static_cast<float>(speed);
        fromRotation = t.rotation();
        toRotation = Orientacion(xDeg, yDeg);
        t.setRotation(Mezcla(*fromRotation, *toRotation, dt * lerpSpeed * 2.0f));
    }
    // Still gliding after the pointer lets go, ever more slowly.
    if (fromRotation && toRotation && !(glm::dot(*toRotation, *fromRotation) > IGUALES)) {
        fromRotation = t.rotation();
        t.setRotation(Mezcla(*fromRotation, *toRotation, dt * lerpSpeed * 0.5f));
    }
    Check();
}

glm::quat PuzzleRotation::OrientacionModelo() const {
    const engine::GameObject* modelo = puzzOg.get();
    if (!modelo) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat mundo = modelo->transform().rotation();
    const CameraPuzzle* camara = Servicios().camara.get();
    if (!camara) return mundo;
    // Taking out the camera's rotation makes the solutions relative to the view, so they hold
    // whichever way the camera faces.
    return glm::normalize(glm::inverse(camara->gameObject().transform().rotation()) * mundo);
}

void PuzzleRotation::Check() {
    if (!started || exiting || !_data) return;
    const glm::quat q = OrientacionModelo();
    // The two targets lie 180 degrees apart, so their 5 degree tolerances cannot overlap. A half
    // already recorded falls through: resting at home with only solved1 set ends in the last
    // branch and repaints the sticks. With both set, the next Check away from an open half
    // resolves the puzzle.
    if (Angulo(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), q) <= TOLERANCIA && !_data->solved1) {
        ResolverMitad(1);
    } else if (Angulo(MediaVuelta(), q) <= TOLERANCIA && !_data->solved2) {
        ResolverMitad(2);
    } else if (_data->solved1 && _data->solved2) {
        Resolver();
    } else {
        PintaPalos(materialPaloMal);
    }
}

void PuzzleRotation::ResolverMitad(int mitad) {
    if (!_data || exiting) return;
    // Holds off turning and checking during the pause. Otherwise the next Check would repaint the
    // sticks at once, or resolve before the second half had been shown.
    started = false;
    PintaPalos(materialBolaBien);
    (mitad == 1 ? _data->solved1 : _data->solved2) = true;
    if (EscenarioPuzzle* escenario = Servicios().escenario.get())
        escenario->BroadcastObjetos(mitad == 1 ? "Puzzle1On" : "Puzzle2On", _data->id);
    if (SonidoPuzzle* sonido = Servicios().sonido.get()) sonido->OnPuzzle(3);
    Despues(PAUSA_MITAD, [this] {
        // An exit begun during the pause keeps the game stopped.
        if (!exiting) started = true;
    });
}

void PuzzleRotation::PintaPalos(const engine::Material& material) {
    for (engine::GameObject* palo : palos)
        if (auto* r = palo->GetComponent<engine::MeshRenderer>()) r->material() = material;
}

void PuzzleRotation::AlSalir() {
    DestruirModelo();
}

void PuzzleRotation::DestruirModelo() {
    // Both lists hold raw pointers to parts of the model, so they are emptied before it is
    // destroyed. A second call, from OnDestroy after AlSalir, finds puzzOg null and does nothing
    // more.
    palos.clear();
    bolas.clear();
    if (engine::GameObject* modelo = puzzOg.get()) scene().Destroy(modelo);
    puzzOg = nullptr;
}

void PuzzleRotation::OnDestroy() {
    DestruirModelo();
    PuzzleBase::OnDestroy();
}
