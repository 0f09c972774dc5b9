// The loop room's controller, on the loop room's own panel: blinks the corridor of clones between a light
// and a dark picture, shows a different set of the room's objects on each blink, and counts the balls and
// fragments picked inside the room (in the room's LoopData, so the counts are saved). Also the stage's side
// of the loop room (class-wide, on the stage's fields): entering, leaving backwards, leaving forwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine {
class AudioClip;
struct Sprite;
}  // namespace engine

class Escenario;
class SoundManager;
class FondoData;
class FondoEscenario;
class LoopData;

class LevelLoopController : public engine::Behaviour {
public:
    static constexpr float PARPADEO_1 = 0.0f;
    static constexpr float PARPADEO_2 = 0.6f;
    static constexpr float PARPADEO_3 = 1.2f;
    static constexpr float PARPADEO_4 = 2.4f;
    static constexpr float RESET = 4.8f;
    static constexpr float RESET_NEGRO = 1.2f;
    static constexpr float DURACION_FLASH = 0.1f;
    // With reduced flashing a blink keeps the pictures and dims the clones instead, fading in and out.
    static constexpr float FUNDIDO_ENTRADA = 0.25f;
    static constexpr float FUNDIDO_SALIDA = 0.35f;
    static constexpr glm::vec4 TONO_FUNDIDO{0.55f, 0.55f, 0.55f, 1.0f};
    // Which objects a clone shows: ball buttons 1 to 3, fragments, posts and limits, or nothing.
    static constexpr int SUBSCREEN_PALOS = 0;
    static constexpr int SUBSCREEN_FRAGMENTOS = 4;
    static constexpr int SUBSCREEN_NADA = 10;
    static constexpr const char* SPRITE_BLANCO = "Escenarios/escenario_final";
    static constexpr const char* SPRITE_NEGRO = "Escenarios/escenario_final_oscuro";
    static constexpr int FLASHBACK_BOLAS = 6;
    static constexpr int VOZ_BOLAS = 33;
    static constexpr int LOGRO_BOLAS = 9;

    // ---- The stage's side ----
    // Turns the panels behind the loop room into its clones (0.25 s apart on a staged first visit).
    static void EnterLoop(Escenario& stage, FondoData& fondoDataParent, bool isFirst);
    // Leaves backwards from a light room; in a dark one the character is pushed on two depth units.
    static void ExitLoop(Escenario& stage);
    // Leaves forwards with three balls in a light room; else the character goes back two depth units.
    static void EndLoop(Escenario& stage);

    explicit LevelLoopController(engine::GameObject& owner);
    ~LevelLoopController() override;

    // From the panel's Init: data stays the level's.
    void InitResources(Escenario& escenario, LoopData& data);
    // The character entered the loop.
    void Init();
    void Exit();
    void StartParpadeoCounter();
    void UpdateLoop();
    void PonBlancos();
    void PonNegros();
    void PonPropioBlanco();
    void PonPropioNegro();
    void PonFlash(float time);
    void ResetFlash();
    void ResetSubScreenClones();
    // Shows or hides the loop objects directly below a panel; an unknown subScreen changes nothing.
    static void SetSubScreen(FondoEscenario& panel, int subScreen);
    void PickFragmentoClones(const std::string& sender);
    void PickBallClones(const std::string& ball);
    void PaloBolaEnabledClones(const std::string& paloBola);

    bool BolasRecogidas() const;
    bool FragmentosRecogidos() const;
    int RecuerdosRecogidos() const;
    bool IsBlanco() const { return _isBlanco; }
    bool IsBlancoPropio() const { return _isPropioBlanco; }
    bool TimerEnabled() const { return _timerEnabled; }
    int SubScreen() const { return subScreen; }
    float Time() const { return timeMiliSec; }
    LoopData* Data() const { return _data; }
    engine::AudioSource* SourceBlanco() const { return _audioSourceBlanco.get(); }
    engine::AudioSource* SourceNegro() const { return _audioSourceNegro.get(); }
    const std::shared_ptr<engine::Sprite>& SpriteBlanco() const { return _sprBlanco; }
    const std::shared_ptr<engine::Sprite>& SpriteNegro() const { return _sprNegro; }

    void OnDestroy() override;

private:
    Escenario* Stage() const;
    bool ReduceFlashing() const;
    void PlayEffect(std::shared_ptr<engine::AudioClip> SoundManager::*clip);
    FondoEscenario* OwnPanel() const;
    static void SetPanelSprite(FondoEscenario& panel, const std::shared_ptr<engine::Sprite>& sprite);
    // A clone's picture, unless a blink runs with reduced flashing (the pictures stay then).
    void PintaClon(FondoEscenario& panel, const std::shared_ptr<engine::Sprite>& sprite);
    // The slow dimming of the clones that stands for a blink.
    void FundidoClones();
    void QuitaFundido();
    void QuitaTransPersonaja();
    void RestartSources();
    void ReleaseSources();
    engine::Tweener& Tweens() const;
    // The steps after the third ball: final animation, flashback, narrator, input back.
    void TodasLasBolas();

    LoopData* _data = nullptr;
    Escenario* _escenario = nullptr;
    std::vector<FondoEscenario*> _nextFondos;
    float timeMiliSec = 0.0f;
    bool _timerEnabled = false;
    std::shared_ptr<engine::Sprite> _sprBlanco;
    std::shared_ptr<engine::Sprite> _sprNegro;
    int subScreen = 0;
    bool _isBlanco = true;
    bool _isPropioBlanco = true;
    engine::TweenHandle _delayCallFlash;
    bool _enParpadeo = false;  // inside PonFlash or its delayed end
    std::vector<engine::TweenHandle> _fundidos;
    engine::Ref<engine::AudioSource> _audioSourceBlanco;
    engine::Ref<engine::AudioSource> _audioSourceNegro;
    bool p1 = false, p2 = false, p3 = false, p4 = false;
    // The delayed steps after the third ball, cancelled with the controller.
    std::vector<engine::TweenHandle> _pending;
};
