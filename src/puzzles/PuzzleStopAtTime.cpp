/*
 * Builds a square grid of balls and sticks and runs a timing game over it, one row at a time.
 * ConstruirTablero fills the ball and stick lists row by row, and StartMove cuts the running row
 * out of them by position, so that order must hold. Each frame UpdateJuego adds up time, lets
 * DoMove advance the gap, and then judges a press by moveIndex. A press on a complete row goes to
 * CheckBien, which starts the next row or solves the puzzle; any other press goes to RestartGame,
 * which wipes the board and begins again after a pause.
 */
#include "puzzles/PuzzleStopAtTime.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>
#include <string>

#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/PickShape.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/SonidoPuzzle.h"
#include "toolkit/Random.h"

namespace {
PuzzleBase::Ajustes AjustesStopAtTime() {
    PuzzleBase::Ajustes a;
    // ConstruirTablero reads this count back to work out how many places are still to be filled.
    a.slots = 3;
    a.segundaPlantilla = true;
    a.colocarFlash = true;
    a.flashPosicion = {0.0f, -0.28f, 5.41f};
    a.flashEscala = 0.65f;
    a.revelado = PuzzleBase::Revelado::FADE_SPRITES;
    a.flashback = 4;
    a.logHits = true;
    a.arrastreSoloConHueco = true;
    return a;
}

// Column 0 on the right, row 0 at the top; the grid's centre on its parent's origin.
constexpr float kBorde = 1.325f;
constexpr float kZ = 10.0f;

// Hidden by their renderer, so the reveal's fades still reach them.
void Mostrar(engine::GameObject& object, bool on) {
    if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) renderer->setEnabled(on);
}
}  // namespace

PuzzleStopAtTime::PuzzleStopAtTime(engine::GameObject& owner, ServiciosPuzzle servicios)
    : PuzzleBase(owner, AjustesStopAtTime(), std::move(servicios)) {}

void PuzzleStopAtTime::ConstruirTablero(engine::GameObject& parent) {
    sprBolaAzul = CargarSprite("Puzzles/Stop/bola_azul_puzzle4");
    sprBolaBlanca = CargarSprite("Puzzles/Stop/bola_blanca_puzzle4");
    sprBolaGris = CargarSprite("Puzzles/Stop/bola_gris_puzzle4");
    sprLineaNegra = CargarSprite("Puzzles/Stop/linea_puzzle4");
    sprLineaAzul = CargarSprite("Puzzles/Stop/linea_azul_puzzle4");

    fondoCuadricula = &parent.CreateChild("FondoCuadricula");
    fondoCuadricula->setLayer(engine::RenderLayers::kPuzzles);
    fondoCuadricula->transform().setLocalPosition({0.0f, -0.45f, 1.0f});
    fondoCuadricula->transform().setLocalScale({1.5f, 1.5f, 1.0f});

    palitosH.clear();
    palitosV.clear();
    bolas.clear();
    for (int r = 0; r < LADO; ++r)
        for (int c = 0; c < PALOS_POR_FILA; ++c) {
            // A horizontal stick lies midway between balls c and c + 1: for c = 0, x is 1.325 -
            // 0.265 = 1.06, between the balls at 1.325 and 0.795.
            const glm::vec3 pos(kBorde - PALO_HALF_WIDTH - c * PALO_WIDTH, kBorde - r * PALO_WIDTH, kZ);
            engine::GameObject& palo = CrearSprite("linea_" + std::to_string(c) + "_" + std::to_string(r),
                                                   *fondoCuadricula, sprBolaGris, 99, pos, glm::vec3(1.0f));
            // The sprite given here is never seen: PintaPalos sets a line sprite before it shows a
            // stick.
            Mostrar(palo, false);
            palitosH.push_back(&palo);
        }
    for (int r = 0; r < PALOS_POR_FILA; ++r)
        for (int c = 0; c < LADO; ++c) {
            // Stick r * LADO + c joins row r to row r + 1 in column c, so the sticks above row n
            // start at LADO * (n - 1).
            const glm::vec3 pos(kBorde - c * PALO_WIDTH, kBorde - PALO_HALF_WIDTH - r * PALO_WIDTH, kZ);
            engine::GameObject& palo = CrearSprite("linea_" + std::to_string(c) + "_" + std::to_string(r),
                                                   *fondoCuadricula, sprBolaGris, 99, pos, glm::vec3(1.0f));
            palo.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
            Mostrar(palo, false);
            palitosV.push_back(&palo);
        }
    for (int i = 0; i < NUM_BOLAS; ++i) {
        // Ball 8 is column 2, row 1, at x = 1.325 - 1.06 = 0.265 and y = 1.325 - 0.53 = 0.795.
        const int c = i % LADO, r = i / LADO;
        const glm::vec3 pos(kBorde - c * PALO_WIDTH, kBorde - r * PALO_WIDTH, kZ);
        bolas.push_back(&CrearSprite("bola(" + std::to_string(c) + "," + std::to_string(r) + ")", *fondoCuadricula,
                                     sprBolaGris, 100, pos, glm::vec3(1.0f)));
    }

    // Free slots: distinct balls, drawn from the puzzle's own seed so that a seeded run always offers
    // the same places; only they can be hit.
    SembrarTablero();
    int libres = 0;
    // Slots already filled need no place: with one of three filled, libres is 2 and only ball2 and
    // ball1 are named.
    for (int k = 1; k <= ajustes().slots; ++k) libres += Colocado(k) ? 0 : 1;
    std::set<int> tomadas;
    for (int k = libres; k >= 1; --k) {
        int i = Quillfen::Math::Random::randRange(0, NUM_BOLAS - 1);
        while (tomadas.count(i)) i = Quillfen::Math::Random::randRange(0, NUM_BOLAS - 1);
        tomadas.insert(i);
        bolas[i]->setName("ball" + std::to_string(k));
        MostrarSprite(*bolas[i], sprBolaBlanca);
        DarForma(*bolas[i]);
    }
}

// The filled place turns gray like the rest of the grid and loses its pick shape, so it cannot be
// hit again.
void PuzzleStopAtTime::MostrarColocado(int /*slot*/, engine::GameObject& hit) {
    MostrarSprite(hit, sprBolaGris);
    if (auto* shape = hit.GetComponent<engine::PickShape>()) hit.RemoveComponent(shape);
}

void PuzzleStopAtTime::Empezar() {
    StartMove(0);
}

// Selects the row's objects by slicing the full lists. Row 2 takes balls 12 to 17, horizontal
// sticks 10 to 14 and vertical sticks 6 to 11, which join it to row 1. The top row has no vertical
// sticks. A row out of range changes nothing.
void PuzzleStopAtTime::StartMove(int linea) {
    if (linea < 0 || linea >= LADO) return;
    enableMovelines = true;
    currentLinea = linea;
    moveIndex = INDICE_INICIAL;
    _currentLineList.assign(bolas.begin() + LADO * linea, bolas.begin() + LADO * (linea + 1));
    _currentPalosH.assign(palitosH.begin() + PALOS_POR_FILA * linea, palitosH.begin() + PALOS_POR_FILA * (linea + 1));
    if (linea > 0)
        _currentPalosV.assign(palitosV.begin() + LADO * (linea - 1), palitosV.begin() + LADO * linea);
    else
        _currentPalosV.clear();
}

void PuzzleStopAtTime::UpdateJuego() {
    const GameInputManager* input = Servicios().input.get();
    if (!started || !enableMovelines || !input) return;
    // The press of the frame is read first; it is judged on the row as this frame's step leaves it.
    const bool pulsado = input->GetPointerDown();
    // At most one step is taken per frame and the surplus is kept: a 0.4 s frame moves the gap
    // once and leaves 0.25 s, so the next frame steps again.
    _timerNextMove += scene().engine().time().deltaTime;
    if (_timerNextMove >= TIEMPO_PASO) {
        _timerNextMove -= TIEMPO_PASO;
        DoMove();
    }
    if (!pulsado) return;
    if (moveIndex == FILA_COMPLETA) {
        CheckBien();
    } else {
        // Turned off first, so that neither steps nor presses count until StartMove turns it on
        // again.
        enableMovelines = false;
        RestartGame();
    }
}

void PuzzleStopAtTime::DoMove() {
    // From 6 the index runs 5, 4, 3, 2, 1, 0, -1 and then back to 5, so a full sweep takes seven
    // steps, 1.05 s.
    moveIndex = moveIndex < 0 ? LADO - 1 : moveIndex - 1;
    for (int i = 0; i < static_cast<int>(_currentLineList.size()); ++i) {
        const auto& sprite = moveIndex == FILA_COMPLETA ? sprBolaAzul : (i == moveIndex ? sprBolaGris : sprBolaBlanca);
        MostrarSprite(*_currentLineList[i], sprite);
    }
    // No stick has index -1, so this shows them all; the ones touching the gap are hidden next. A
    // gap at 3 hides sticks 3 and 2, at 5 only stick 4, and at 0 only stick 0.
    PintaPalos(_currentPalosH, -1);
    if (moveIndex >= 0) {
        if (moveIndex == LADO - 1) {
            Mostrar(*_currentPalosH[PALOS_POR_FILA - 1], false);
        } else {
            Mostrar(*_currentPalosH[moveIndex], false);
            if (moveIndex > 0) Mostrar(*_currentPalosH[moveIndex - 1], false);
        }
    }
    PintaPalos(_currentPalosV, moveIndex);
}

// The colour follows moveIndex, so DoMove must update that before it calls here.
void PuzzleStopAtTime::PintaPalos(std::vector<engine::GameObject*>& palos, int hueco) {
    const auto& sprite = moveIndex == FILA_COMPLETA ? sprLineaAzul : sprLineaNegra;
    for (int i = 0; i < static_cast<int>(palos.size()); ++i) {
        MostrarSprite(*palos[i], sprite);
        Mostrar(*palos[i], i != hueco);
    }
}

void PuzzleStopAtTime::PonLineas() {
    for (engine::GameObject* palo : _currentPalosH) Mostrar(*palo, true);
    for (engine::GameObject* palo : _currentPalosV) Mostrar(*palo, true);
}

void PuzzleStopAtTime::CheckBien() {
    if (SonidoPuzzle* sonido = Servicios().sonido.get()) sonido->OnPuzzle(4);
    PonLineas();
    if (currentLinea < LADO - 1) {
        // The locked row stays blue, because from here on DoMove paints only the new row's lists.
        StartMove(currentLinea + 1);
        return;
    }
    enableMovelines = false;
    Resolver();
}

void PuzzleStopAtTime::RestartGame() {
    // The whole grid is repainted, not just the running row, since rows locked earlier are lost
    // too.
    for (engine::GameObject* bola : bolas) MostrarSprite(*bola, sprBolaGris);
    for (auto* palos : {&palitosH, &palitosV})
        for (engine::GameObject* palo : *palos) {
            MostrarSprite(*palo, sprLineaNegra);
            Mostrar(*palo, false);
        }
    Despues(TIEMPO_REINICIO, [this] {
        // Checked when the pause ends, as the puzzle may have been left meanwhile.
        if (started && !exiting) StartMove(0);
    });
}
