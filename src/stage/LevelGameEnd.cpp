/*
 * Drives an ending panel and the sequence that closes the game. Init reads the panel's number from
 * its id, and ResetMode then picks picture, buttons and barrier from the memory count. The static
 * part is a chain on the stage's own fields: EndGame raises the walk flags, AndaEndLethe moves the
 * character one step per call, and at Z_FIN_JUEGO OnCompleteAndarLethe starts nested fades that
 * lead through PonCreditosFinales to AcabaYReinicia. Each link starts from the completion of the
 * one before, so a dropped callback stops the ending there.
 */
#include "stage/LevelGameEnd.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <string>
#include <utility>

#include "app/PlatformManager.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "objects/ObjetoBoton.h"
#include "stage/Escenario.h"
#include "stage/FondoData.h"
#include "stage/FondoEscenario.h"
#include "toolkit/Textos.h"

namespace {

// Searches from the start again after each erase, so a match formed by joining the two sides goes
// as well. The part must not be empty: find would match it at 0 without end.
void Quita(std::string& text, const std::string& part) {
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part)) text.erase(pos, part.size());
}

}  // namespace

LevelGameEnd::LevelGameEnd(engine::GameObject& owner) : engine::Behaviour(owner) {}

FondoEscenario* LevelGameEnd::Panel() const {
    return gameObject().GetComponent<FondoEscenario>();
}

FondoData* LevelGameEnd::Data() const {
    FondoEscenario* panel = Panel();
    return panel ? panel->Data() : nullptr;
}

// Before Init there is no stage and the count is 0, which is below the Mnemosyne threshold.
int LevelGameEnd::Recuerdos() const {
    return _escenario ? _escenario->ProgresoJuego().recuerdos : 0;
}

void LevelGameEnd::Init(Escenario& escenario) {
    _escenario = &escenario;
    FondoData* data = Data();
    std::string number = data ? data->id : std::string();
    Quita(number, "game_end_");
    Quita(number, "_M");
    int value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The id game_end_2_M has lost both marks here and left 2. The whole text must be used up:
    // game_end_2b leaves 2b, parsing stops at the b, and the panel falls back to 1, as it does for
    // an empty id.
    if (ec == std::errc() && ptr == number.data() + number.size()) {
        _nEnd = value;
    } else {
        spdlog::error("Ending panel {} has no number; it is taken as ending panel 1", data ? data->id : "");
        _nEnd = 1;
    }
    _modeL = Recuerdos() < RECUERDOS_MNEMOSYNE;
    ResetMode();
}

// Reads the count afresh, so it can run again after fragments were gained. With _nEnd 2 and 7
// fragments it loads Escenarios/game_end_2_M and activates the buttons; with 6 it loads
// Escenarios/game_end_2 and deactivates them.
void LevelGameEnd::ResetMode() {
    std::string path = "Escenarios/game_end_" + std::to_string(_nEnd);
    const bool mnemosyne = Recuerdos() >= RECUERDOS_MNEMOSYNE;
    _modeL = !mnemosyne;
    if (mnemosyne) path += "_M";
    for (const auto& child : gameObject().children()) {
        if (child->destroyPending() || !child->GetComponent<ObjetoBoton>()) continue;
        child->SetActive(mnemosyne);
    }
    auto sprite = scene().engine().Use<engine::Resources>().Load<engine::Sprite>(path);
    if (!sprite)
        spdlog::error("The ending picture {} is missing; the panel keeps its picture", path);
    else if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        renderer->setSprite(sprite);
    if (_nEnd == 1 && mnemosyne) {
        for (const auto& child : gameObject().children())
            if (child->name() == LIMITE_LETHE && !child->destroyPending()) child->SetActive(false);
    }
}

// ---- The stage's ending sequence ----

void LevelGameEnd::SetSombra(Escenario& stage, const char* animation, int sortingOrder) {
    // The ending draws the shadow at order 1000; AcabaYReinicia puts it back to 99.
    Escenario* const s = &stage;
    engine::GameObject* sombra = s->personaja ? s->personaja->sombra.get() : nullptr;
    if (!sombra) return;
    if (auto* animator = sombra->GetComponent<engine::Animator>()) animator->Play(animation);
    if (auto* renderer = sombra->GetComponent<engine::SpriteRenderer>()) renderer->setSortingOrder(sortingOrder);
}

void LevelGameEnd::EndGame(Escenario& stage, bool isMnemosyne) {
    Escenario* const s = &stage;
    // A second call while the ending runs would start the music and the walk again.
    if (s->_endingLethe) return;
    s->_endingLethe = true;
    if (SoundManager* sonido = s->sonido.get()) {
        sonido->CancelVoiceOff26Repeat(true);
        sonido->CancelVoiceOff40Repeat(true);
        sonido->PlayLoopFinal();
    }
    s->_isMnemosyne = isMnemosyne;
    if (s->personaja) s->personaja->DisableButtons();
    SetSombra(*s, isMnemosyne ? "anim_sombra_final_buen" : "anim_sombra_final", 1000);
    // Must be cleared before the walk begins, since AndaEndLethe ends at once while it is set.
    s->_stopAndaLethe = false;
    if (s->personaja)
        if (auto* animator = s->personaja->gameObject().GetComponent<engine::Animator>()) animator->speed = 0.5f;
    s->_andaEndLethe = true;
    s->_andaEndPrimera = true;
}

void LevelGameEnd::AndaEndLethe(Escenario& stage) {
    Escenario* const s = &stage;
    // The first step clears the mark left by an earlier ending; with it still set, the walk would
    // pass Z_FIN_JUEGO without calling OnCompleteAndarLethe.
    if (s->_andaEndPrimera) {
        s->_andaEndPrimera = false;
        spdlog::debug("Vamos alla");
        s->_andaEndAlcanzado = false;
    }
    if (s->_stopAndaLethe) {
        s->_andaEndLethe = false;
        return;
    }
    // Reaching the mark fires once and does not stop the walk: the character goes on under the
    // loader's 2.5 second fade, whose completion sets _stopAndaLethe.
    if (s->Z() >= Z_FIN_JUEGO && !s->_andaEndAlcanzado) {
        s->_andaEndAlcanzado = true;
        OnCompleteAndarLethe(*s);
    }
    // Bound to the frame rate, as the walk always was.
    s->adelante = true;
    s->_speedScale = SPEED_FIN_JUEGO;
    s->UpdateAndaLoop();
}

void LevelGameEnd::ShowEndScreen(Escenario& stage, PantallaFin screen, bool visible, float opacity) {
    Escenario* const s = &stage;
    if (s->hooks.showEndScreen) s->hooks.showEndScreen(screen, visible);
    if (visible && s->hooks.setEndScreenOpacity) s->hooks.setEndScreenOpacity(screen, opacity);
}

void LevelGameEnd::FadeEndScreen(Escenario& stage, PantallaFin screen, float from, float to, float seconds,
                                 std::function<void()> then) {
    Escenario* const s = &stage;
    engine::Tweener::Definition definition;
    definition.key = s;
    // The callbacks hold a bare pointer to the stage, so the tween is guarded by a reference to
    // it.
    definition.guard = engine::Ref<engine::Object>(s);
    definition.apply = [s, screen, from, to](float e) {
        if (s->hooks.setEndScreenOpacity) s->hooks.setEndScreenOpacity(screen, engine::TweenLerp(from, to, e));
    };
    definition.duration = seconds;
    // Finished handles are dropped first, so the list does not grow with each fade of the
    // sequence.
    std::erase_if(s->_finalPending, [](const engine::TweenHandle& h) { return !h.IsActive(); });
    s->_finalPending.push_back(s->scene()
                                   .engine()
                                   .Use<engine::Tweener>()
                                   .Add(std::move(definition))
                                   .SetUnscaled()
                                   .OnComplete(std::move(then)));
}

// At normal time scale the steps after the mark are a 2.5 s loader fade, a 6 s overlay fade, a 7 s
// hold and a 1 s fade of the card, so the credits start after 16.5 s.
void LevelGameEnd::OnCompleteAndarLethe(Escenario& stage) {
    Escenario* const s = &stage;
    if (!s->hooks.showEndScreen) spdlog::warn("No end screens: the ending runs unseen");
    ShowEndScreen(*s, PantallaFin::LOADER, true, 0.0f);
    ShowEndScreen(*s, PantallaFin::OVERLAY_END, true, 0.0f);
    const bool mnemosyne = s->_isMnemosyne;
    if (mnemosyne) {
        ShowEndScreen(*s, PantallaFin::IMG_MNEMOSYNE, true, 1.0f);
        if (s->hooks.setEndScreenScale) s->hooks.setEndScreenScale(PantallaFin::IMG_MNEMOSYNE, 1.3f);
        PlatformManager::UnlockAchievement(11);
    } else {
        ShowEndScreen(*s, PantallaFin::TEXT_END, true, 1.0f);
        if (s->hooks.setEndText)
            s->hooks.setEndText(Quillfen::Textos::Textos::getText("txtEndLethe").value_or("txtEndLethe"));
        PlatformManager::UnlockAchievement(10);
    }
    FadeEndScreen(*s, PantallaFin::LOADER, 0.0f, 1.0f, 2.5f, [s, mnemosyne] {
        s->_stopAndaLethe = true;
        if (s->personaja) {
            s->personaja->SetSpeed(0.0f);
            s->personaja->Quieto(true);
            if (auto* animator = s->personaja->gameObject().GetComponent<engine::Animator>()) animator->speed = 1.0f;
        }
        s->adelante = false;
        if (mnemosyne) {
            s->VoiceOff(38, false);
            engine::Tweener::Definition escala;
            escala.key = s;
            escala.guard = engine::Ref<engine::Object>(s);
            escala.apply = [s](float e) {
                if (s->hooks.setEndScreenScale)
                    s->hooks.setEndScreenScale(PantallaFin::IMG_MNEMOSYNE, engine::TweenLerp(1.3f, 1.0f, e));
            };
            // 14 is 6 + 7 + 1: the picture shrinks from 1.3 to 1.0 until the moment it has faded
            // out.
            escala.duration = 14.0f;
            s->_finalPending.push_back(s->scene().engine().Use<engine::Tweener>().Add(std::move(escala)).SetUnscaled());
        }
        FadeEndScreen(*s, PantallaFin::OVERLAY_END, 0.0f, 1.0f, 6.0f, [s, mnemosyne] {
            s->_finalPending.push_back(s->scene().engine().Use<engine::Tweener>().DelayedCall(7.0f, [s, mnemosyne] {
                const PantallaFin fin = mnemosyne ? PantallaFin::IMG_MNEMOSYNE : PantallaFin::TEXT_END;
                FadeEndScreen(*s, fin, 1.0f, 0.0f, 1.0f, [s] { PonCreditosFinales(*s, [s] { AcabaYReinicia(*s); }); });
            }));
        });
    });
}

// Takes over onComplete and hands it to the credits; with no hook it runs at once, so the ending
// still reaches the soft reset.
void LevelGameEnd::PonCreditosFinales(Escenario& stage, std::function<void()> onComplete) {
    Escenario* const s = &stage;
    if (s->hooks.rollCredits) {
        s->hooks.rollCredits(std::move(onComplete));
        return;
    }
    spdlog::warn("No credits to roll; the ending goes on without them");
    if (onComplete) onComplete();
}

void LevelGameEnd::AcabaYReinicia(Escenario& stage) {
    Escenario* const s = &stage;
    if (SoundManager* sonido = s->sonido.get()) sonido->StopLoopFinal();
    FadeEndScreen(*s, PantallaFin::OVERLAY_END, 1.0f, 0.0f, 2.0f, [s] {
        if (s->hooks.showEndScreen) s->hooks.showEndScreen(PantallaFin::OVERLAY_END, false);
        SetSombra(*s, "anim_sombra", 99);
        if (SoundManager* sonido = s->sonido.get()) sonido->ResetAll();
        // The loader is still opaque at this point and covers the reset; it fades out when the
        // reset calls back.
        auto alFinal = [s] {
            FadeEndScreen(*s, PantallaFin::LOADER, 1.0f, 0.0f, 1.0f, [s] {
                if (s->hooks.showEndScreen) s->hooks.showEndScreen(PantallaFin::LOADER, false);
            });
        };
        if (s->hooks.softResetAndReload) {
            s->hooks.softResetAndReload(alFinal);
        } else {
            spdlog::error("No soft reset: the game stays at its end");
            // Without a reset the loader must still be lifted, or the screen would stay covered.
            alFinal();
        }
    });
}
