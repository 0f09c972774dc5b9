/*
 * Keeps a ball and the socket that holds it in step. Entering a free socket records the ball in
 * the socket's goObjetoAtraido, swaps the material, sets colocada and calls alColocar; leaving
 * undoes the first three, without a callback. colocada also keeps a ball from taking a second
 * socket while it sits in one.
 */
#include "objects/RecuerdoGravedad.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "stage/CameraPuzzle.h"

RecuerdoGravedad::RecuerdoGravedad(engine::GameObject& owner) : engine::Behaviour(owner) {}

RecuerdoGravedad::~RecuerdoGravedad() = default;

ZonaGravedadRecuerdo* RecuerdoGravedad::Socket(engine::Component& other) {
    auto* socket = other.gameObject().GetComponent<ZonaGravedadRecuerdo>();
    return socket && socket->Magnet() ? socket : nullptr;
}

void RecuerdoGravedad::OnTriggerEnter(engine::Component& other) {
    ZonaGravedadRecuerdo* socket = Socket(other);
    // A socket switched off (before the puzzle's game starts) catches nothing.
    if (!socket || !socket->enabled() || colocada || !socket->Libre()) return;
    socket->goObjetoAtraido = &gameObject();
    SetMaterial(true);
    colocada = true;
    // Called last, so the callback already sees this ball as placed.
    if (alColocar) alColocar();
}

void RecuerdoGravedad::OnTriggerExit(engine::Component& other) {
    ZonaGravedadRecuerdo* socket = Socket(other);
    if (!socket || !colocada) return;
    // A placed ball may brush another socket's volume; leaving that one must not free it.
    if (socket->goObjetoAtraido.get() != &gameObject()) return;
    socket->goObjetoAtraido = nullptr;
    SetMaterial(false);
    colocada = false;
}

void RecuerdoGravedad::SetMaterial(bool bien) {
    const CameraPuzzle* materiales = camara.get();
    if (!materiales) return;
    std::vector<engine::MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren<engine::MeshRenderer>(meshes, true);
    for (engine::MeshRenderer* mesh : meshes)
        mesh->material() = bien ? materiales->materialBolaBien : materiales->materialBolaMal;
}
