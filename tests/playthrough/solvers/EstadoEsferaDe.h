// What the sphere of an open rotate-ball puzzle shows a player: its centre and spin, the small balls
// and the sockets. Read the same way by the puzzle's tests and by the route's solver.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "objects/RecuerdoGravedad.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "playthrough/solvers/SolverEsfera.h"
#include "puzzles/PuzzleRotateBall.h"

namespace puzzle_test {

inline EstadoEsfera EstadoEsferaDe(const PuzzleRotateBall& puzzle) {
    EstadoEsfera e;
    if (engine::GameObject* esfera = puzzle.bola.get()) e.centro = esfera->transform().position();
    if (const engine::RigidBody* body = puzzle.Cuerpo()) e.omega = body->angularVelocity();
    for (const auto& b : puzzle.Bolitas()) {
        e.bolas.push_back(b->transform().position());
        e.colocadas.push_back(b->colocada);
    }
    for (const auto& z : puzzle.Zonas()) {
        e.zonas.push_back(z->transform().position());
        e.zonasLibres.push_back(z->Libre());
    }
    return e;
}

}  // namespace puzzle_test
