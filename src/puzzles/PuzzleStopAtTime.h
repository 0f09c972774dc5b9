// Stop-at-time (STOP_AT_TIME): a 6 x 6 grid of balls joined by sticks, completed row by row from the
// top. In the running row a gap sweeps across the balls, one step every 0.15 s; the moment it has
// left the row the row shows complete for one step, and a tap then locks it. A tap at any other
// moment wipes the board back to the top row. Solved when all six rows are locked. Three collected
// balls go onto three free places of the grid first.
#pragma once

#include <memory>
#include <vector>

#include "puzzles/PuzzleBase.h"

class PuzzleStopAtTime : public PuzzleBase {
public:
    static constexpr int LADO = 6;
    static constexpr int NUM_BOLAS = LADO * LADO;
    static constexpr int PALOS_POR_FILA = LADO - 1;
    static constexpr int NUM_PALOS_H = LADO * PALOS_POR_FILA;
    static constexpr int NUM_PALOS_V = PALOS_POR_FILA * LADO;
    static constexpr float PALO_WIDTH = 0.53f;
    static constexpr float PALO_HALF_WIDTH = 0.265f;
    static constexpr float TIEMPO_PASO = 0.15f;
    static constexpr float TIEMPO_REINICIO = 0.5f;
    // moveIndex before a row's first step, and once the gap has left the row.
    static constexpr int INDICE_INICIAL = LADO;
    static constexpr int FILA_COMPLETA = -1;

    PuzzleStopAtTime(engine::GameObject& owner, ServiciosPuzzle servicios);

    void StartMove(int linea);
    void DoMove();
    void CheckBien();
    void RestartGame();

    engine::GameObject* fondoCuadricula = nullptr;
    std::vector<engine::GameObject*> bolas;
    std::vector<engine::GameObject*> palitosH;
    std::vector<engine::GameObject*> palitosV;
    float _timerNextMove = 0.0f;
    int currentLinea = 0;
    int moveIndex = INDICE_INICIAL;
    bool enableMovelines = false;
    std::vector<engine::GameObject*> _currentLineList;
    std::vector<engine::GameObject*> _currentPalosH;
    std::vector<engine::GameObject*> _currentPalosV;

    std::shared_ptr<engine::Sprite> sprBolaAzul, sprBolaBlanca, sprBolaGris, sprLineaNegra, sprLineaAzul;

protected:
    void ConstruirTablero(engine::GameObject& parent) override;
    void MostrarColocado(int slot, engine::GameObject& hit) override;
    void Empezar() override;
    void UpdateJuego() override;

private:
    // Shows the current row's sticks (horizontal, and vertical to the row above) as they are drawn.
    void PonLineas();
    void PintaPalos(std::vector<engine::GameObject*>& palos, int hueco);
};
