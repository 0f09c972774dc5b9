// Lights-out (LIGHTS_OUT): a 5 x 5 grid of balls, grey (on) or blue (off). A tap switches a ball and
// its four orthogonal neighbours; the puzzle is solved when every ball is off. Three collected balls
// go onto three free places of the grid first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "puzzles/PuzzleBase.h"

class PuzzleLightsOut : public PuzzleBase {
public:
    static constexpr int LADO = 5;
    static constexpr int NUM_BOLAS = LADO * LADO;
    static constexpr int CENTRO = 12;
    static constexpr float SEPARACION_X = 0.825f;
    static constexpr float SEPARACION_Y = 0.75f;
    using Estado = std::array<std::int32_t, NUM_BOLAS>;

    PuzzleLightsOut(engine::GameObject& owner, ServiciosPuzzle servicios);

    // The fixed start: every ball on but the centre.
    static Estado EstadoInicial();
    // Switches ball p and its orthogonal neighbours inside the grid (index row by row).
    static void FlipInArray(Estado& estado, int p);
    static bool Apagado(const Estado& estado);

    // The tap on ball p (ignored before every ball is placed or out of range).
    void Pulsa(int p);

    // 1 = on (grey), 0 = off (blue), by index.
    Estado bolasStatus{};
    std::vector<engine::GameObject*> bolas;
    engine::GameObject* fondoCuadricula = nullptr;

    std::shared_ptr<engine::Sprite> sprBolaAzul, sprBolaBlanca, sprBolaGris, sprCuadriculaAzul, sprCuadriculaBlanca;

protected:
    void ConstruirTablero(engine::GameObject& parent) override;
    void MostrarColocado(int slot, engine::GameObject& hit) override;
    void UpdateJuego() override;

private:
    void MostrarBolas();
    // A tap is a press and its release while playing: the release that ends the drag of the last
    // ball into its slot began before the game and is no move.
    bool _pulsacionEmpezada = false;
};
