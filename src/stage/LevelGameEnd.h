// The ending controller of a panel whose id contains "game_end_": with seven memory fragments the panel
// shows its Mnemosyne picture ("_M") and its buttons, and the first ending panel opens its way on.
// Also the stage's ending sequence (class-wide, on the stage's fields): the shadow's last animation, the
// automatic walk, the end card, the credits and the soft reset.
#pragma once

#include <functional>

#include "engine/core/Component.h"

class Escenario;
class FondoData;
class FondoEscenario;

class LevelGameEnd : public engine::Behaviour {
public:
    static constexpr int RECUERDOS_MNEMOSYNE = 7;
    static constexpr const char* LIMITE_LETHE = "Limite_163_1";
    // The screen objects of the end sequence.
    enum class PantallaFin { LOADER, OVERLAY_END, TEXT_END, IMG_MNEMOSYNE };
    static constexpr float Z_FIN_JUEGO = 322.0f;
    static constexpr float SPEED_FIN_JUEGO = 0.0055f;

    // ---- The stage's ending sequence ----
    static void EndGame(Escenario& stage, bool isMnemosyne);
    // One step of the automatic walk, at the end of every frame while it runs.
    static void AndaEndLethe(Escenario& stage);
    static void OnCompleteAndarLethe(Escenario& stage);
    static void PonCreditosFinales(Escenario& stage, std::function<void()> onComplete);
    static void AcabaYReinicia(Escenario& stage);

    explicit LevelGameEnd(engine::GameObject& owner);

    void Init(Escenario& escenario);
    void ResetMode();
    FondoData* Data() const;
    int NEnd() const { return _nEnd; }
    bool ModeL() const { return _modeL; }

private:
    static void SetSombra(Escenario& stage, const char* animation, int sortingOrder);
    static void ShowEndScreen(Escenario& stage, PantallaFin screen, bool visible, float opacity);
    // Fades one end screen from one opacity to another (real time), then calls then.
    static void FadeEndScreen(Escenario& stage, PantallaFin screen, float from, float to, float seconds,
                              std::function<void()> then);
    FondoEscenario* Panel() const;
    int Recuerdos() const;

    Escenario* _escenario = nullptr;
    int _nEnd = 1;
    bool _modeL = true;
};
