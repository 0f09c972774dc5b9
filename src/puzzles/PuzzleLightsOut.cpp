/*
 * Sets out a board of on and off balls and turns taps into moves until no ball is on. bolasStatus
 * holds the state and bolas the matching objects, both indexed row by row, so a position found in
 * one is used directly in the other. ConstruirTablero fills both and names random lit balls as
 * slots. UpdateJuego finds the tapped ball and passes its index to Pulsa, which flips the state,
 * redraws and tests for the end; neither acts until started is set.
 */
#include "puzzles/PuzzleLightsOut.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "character/GameInputManager.h"
#include "engine/core/GameObject.h"
#include "puzzles/InterfazPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "toolkit/Random.h"

namespace {
PuzzleBase::Ajustes AjustesLightsOut() {
    PuzzleBase::Ajustes a;
    a.slots = 3;
    a.segundaPlantilla = true;
    a.colocarFlash = true;
    a.flashPosicion = {0.0f, 0.0f, 10.0f};
    a.flashEscala = 0.65f;
    a.revelado = PuzzleBase::Revelado::FADE_SPRITES;
    a.flashback = 3;
    a.logHits = true;
    return a;
}
}  // namespace

PuzzleLightsOut::PuzzleLightsOut(engine::GameObject& owner, ServiciosPuzzle servicios)
    : PuzzleBase(owner, AjustesLightsOut(), std::move(servicios)) {}

PuzzleLightsOut::Estado PuzzleLightsOut::EstadoInicial() {
    Estado e;
    // Index 12 is row 2, column 2, so 24 balls start on. Some 5 x 5 patterns can never be cleared,
    // so a different start has to be checked for a solution first.
    e.fill(1);
    e[CENTRO] = 0;
    return e;
}

void PuzzleLightsOut::FlipInArray(Estado& estado, int p) {
    if (p < 0 || p >= NUM_BOLAS) return;
    const int c = p % LADO, r = p / LADO;
    auto flip = [&estado](int i) { estado[i] = estado[i] == 1 ? 0 : 1; };
    flip(p);
    // The edge tests stop a flip from wrapping round: p = 4 ends row 0 and index 5 already belongs
    // to row 1, so only 4, 3 and 9 change.
    if (c > 0) flip(p - 1);
    if (c < LADO - 1) flip(p + 1);
    if (r > 0) flip(p - LADO);
    if (r < LADO - 1) flip(p + LADO);
}

bool PuzzleLightsOut::Apagado(const Estado& estado) {
    return std::none_of(estado.begin(), estado.end(), [](std::int32_t s) { return s == 1; });
}

void PuzzleLightsOut::ConstruirTablero(engine::GameObject& parent) {
    // Go by use here, not by member name: sprBolaAzul is drawn for on, sprBolaBlanca for off and
    // sprBolaGris for a slot still waiting for its ball.
    sprBolaAzul = CargarSprite("Puzzles/LightsOut/bola_gris_puzzle3");
    sprBolaBlanca = CargarSprite("Puzzles/LightsOut/bola_azul_puzzle3");
    sprBolaGris = CargarSprite("Puzzles/LightsOut/bola_blanca_puzzle3");
    sprCuadriculaAzul = CargarSprite("Puzzles/LightsOut/cuadricula_azul_puzzle3");
    sprCuadriculaBlanca = CargarSprite("Puzzles/LightsOut/cuadricula_puzzle3");

    fondoCuadricula =
        &CrearSprite("FondoCuadricula", parent, sprCuadriculaBlanca, 1, {0.0f, 0.0f, 10.0f}, glm::vec3(1.5f));
    bolasStatus = EstadoInicial();
    // From the clock, unless the run was given a seed: then the same seed always gives the same slots.
    if (!SembrarTablero()) Quillfen::Math::Random::resetSeed();

    bolas.clear();
    for (int i = 0; i < NUM_BOLAS; ++i) {
        const int c = i % LADO, r = i / LADO;
        // Centred on x = 0 with row 0 at the top: ball 0 lands at (-1.65, 1.5) and ball 24 at
        // (1.65, -1.5).
        const glm::vec3 pos(c * SEPARACION_X - 2 * SEPARACION_X, 1.5f - r * SEPARACION_Y, 10.0f);
        engine::GameObject& bola =
            CrearSprite("bola(" + std::to_string(c) + "," + std::to_string(r) + ")", parent,
                        bolasStatus[i] == 1 ? sprBolaAzul : sprBolaBlanca, 100, pos, glm::vec3(1.5f));
        DarForma(bola);
        bolas.push_back(&bola);
    }

    // Free slots go to balls that are on.
    int libres = 0;
    for (int k = 1; k <= ajustes().slots; ++k) libres += Colocado(k) ? 0 : 1;
    std::vector<int> candidatos;
    for (int i = 0; i < NUM_BOLAS; ++i)
        if (bolasStatus[i] == 1) candidatos.push_back(i);
    // With one ball already placed, libres is 2 and the names given are ball2, then ball1. Erasing
    // each pick keeps two slots off the same ball.
    for (int k = libres; k >= 1 && !candidatos.empty(); --k) {
        const int pos = Quillfen::Math::Random::randRange(0, static_cast<int>(candidatos.size()) - 1);
        engine::GameObject& bola = *bolas[candidatos[pos]];
        candidatos.erase(candidatos.begin() + pos);
        bola.setName("ball" + std::to_string(k));
        MostrarSprite(bola, sprBolaGris);
    }
}

void PuzzleLightsOut::MostrarColocado(int /*slot*/, engine::GameObject& hit) {
    const auto it = std::find(bolas.begin(), bolas.end(), &hit);
    if (it == bolas.end()) return;
    const auto i = static_cast<std::size_t>(it - bolas.begin());
    // The waiting look gives way to the look of the ball's real state, which placing a ball does
    // not change.
    MostrarSprite(hit, bolasStatus[i] == 1 ? sprBolaAzul : sprBolaBlanca);
}

void PuzzleLightsOut::UpdateJuego() {
    const GameInputManager* input = Servicios().input.get();
    if (!input) return;
    if (input->GetPointerDown()) _pulsacionEmpezada = started;
    if (!input->GetPointerUp()) return;
    const bool tap = _pulsacionEmpezada;
    _pulsacionEmpezada = false;
    if (!started || !tap) return;
    // The ray is taken on release, and the first ball in its hits gets the move; hits on other
    // objects are passed over.
    for (const engine::PickHit& hit : RayoPuntero()) {
        const auto it = std::find(bolas.begin(), bolas.end(), hit.object);
        if (it == bolas.end()) continue;
        Pulsa(static_cast<int>(it - bolas.begin()));
        return;
    }
}

void PuzzleLightsOut::Pulsa(int p) {
    if (!started || exiting || p < 0 || p >= NUM_BOLAS) return;
    disableUpdate = true;
    if (SonidoPuzzle* sonido = Servicios().sonido.get()) sonido->PulsarTiles();
    FlipInArray(bolasStatus, p);
    MostrarBolas();
    disableUpdate = false;
    // Tested after the redraw, so the last balls already look off when the puzzle resolves.
    if (!Apagado(bolasStatus)) return;
    if (fondoCuadricula) MostrarSprite(*fondoCuadricula, sprCuadriculaAzul);
    Resolver();
}

void PuzzleLightsOut::MostrarBolas() {
    for (std::size_t i = 0; i < bolas.size(); ++i)
        MostrarSprite(*bolas[i], bolasStatus[i] == 1 ? sprBolaAzul : sprBolaBlanca);
}
