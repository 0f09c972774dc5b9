// Connect-lines (CONNECT_LINES): a 4 x 4 board of tiles printed with line segments over a 9 x 9
// pattern of dots. Tiles start turned at random and a tap turns one a quarter turn clockwise; the
// lines join into one figure, and the puzzle is solved, when every tile shows its target rotation.
// Two collected balls go onto two of the dots first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "puzzles/PuzzleBase.h"

class PuzzleConnectLines : public PuzzleBase {
public:
    static constexpr int LADO_TILES = 4;
    static constexpr int NUM_TILES = LADO_TILES * LADO_TILES;
    static constexpr int LADO_PUNTOS = 9;
    static constexpr int NUM_PUNTOS = LADO_PUNTOS * LADO_PUNTOS;
    static constexpr float GIRO = 0.35f;
    static constexpr const char* NOMBRE_TILE = "RotationPuzzleTile(Clone)";
    static constexpr const char* NOMBRE_PUNTO = "RotationPuzzleBall(Clone)";
    static constexpr const char* PLANTILLA_TILE = "Puzzles/ConnectLines/RotationPuzzleTile";
    static constexpr const char* PLANTILLA_PUNTO = "Puzzles/ConnectLines/RotationPuzzleBall";

    // The dot pattern, row by row from the top; 1 = a dot.
    static const std::array<std::int32_t, NUM_PUNTOS> level;
    // Target z rotation of each tile, row by row, degrees.
    static const std::array<float, NUM_TILES> rots;
    static const std::array<float, 4> validRots;

    PuzzleConnectLines(engine::GameObject& owner, ServiciosPuzzle servicios);

    // Whole quarter turns of an angle, taken in [0, 360): 0, 90, 180 or 270.
    static int Cuarto(float degrees);
    // Every tile shows its target rotation.
    static bool Conectado(const std::array<float, NUM_TILES>& zRotations);
    // The tiles' current z rotations, row by row.
    std::array<float, NUM_TILES> Rotaciones() const;

    // Turns tile i a quarter turn (ignored while not playing or during a turn).
    void Gira(int i);
    void WinTest();

    bool colocado1() const { return Colocado(1); }
    bool colocado2() const { return Colocado(2); }

    std::vector<engine::GameObject*> tiles;
    // By grid index; null where the pattern has no dot.
    std::vector<engine::GameObject*> balls;
    nlohmann::json templateTile, templateBall;

    std::shared_ptr<engine::Sprite> sprBallLlena, sprBallNormal, sprTileConectado;

    void OnDestroy() override;

protected:
    void ConstruirTablero(engine::GameObject& parent) override;
    void MostrarColocado(int slot, engine::GameObject& hit) override;
    void UpdateJuego() override;

private:
    // The puzzle camera's sprite when the scene set it, else the asset build's `name`.
    std::shared_ptr<engine::Sprite> SpriteCamara(const std::shared_ptr<engine::Sprite>& deCamara,
                                                 const std::string& name, const std::string& fallback);
    nlohmann::json CargarPlantilla(const std::string& path);
    engine::GameObject& CrearDesde(const nlohmann::json& plantilla, const char* nombre, engine::GameObject& parent,
                                   const glm::vec3& tamanoForma);
    void DestruirTablero();
    // A tap is a press and its release while playing: the release that ends the drag of the last
    // ball onto its dot began before the game and is no move.
    bool _pulsacionEmpezada = false;
    // What the board made, checked, so the destruction never touches an object already gone.
    std::vector<engine::Ref<engine::GameObject>> _creados;
};
