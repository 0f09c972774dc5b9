// The door of a panel, built from its PuertaData record. It opens when the objects named in the
// record report the right states, when it is turned on, or when a puzzle or a controller opens it;
// its first opening is staged (a glide to the door and back, or a camera shake and zoom).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "audio/PuertaSonido.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "objects/TriggerPuertaParameters.h"
#include "stage/PuertaData.h"
#include "objects/ServiciosObjeto.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class PuzzleData;

class ObjetoPuerta : public engine::Behaviour, public PuertaSonido {
public:
    // Open height of an ARRIBA door (the face door opens higher).
    static constexpr float Y_MAX_CIERRE_ARRIBA = 5.2f;
    static constexpr float Y_MAX_CIERRE_ARRIBA_PULPO = 8.2f;
    // This door carries an ObjetoControladorPuertaPulpo, which opens it after the third face.
    static constexpr const char* NOMBRE_PUERTA_PULPO = "PuertaPulpo";
    // This door carries an ObjetoControladorTriangulos, which takes its reports.
    static constexpr const char* NOMBRE_PUERTA_TRIANGULOS = "PUERTA_86";

    explicit ObjetoPuerta(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoPuerta() override;

    // The stage's "reached" mark.
    bool enPuerta = false;

    void Init(PuertaData& data, int orderParent);
    bool Cerrada() const;
    float Z() const;
    float GlobalZ() const;
    int Orden() const { return _ordenParent; }

    // A report for this door (others' names are ignored).
    void TriggerPuerta(const TriggerPuertaParameters& param);
    void AddTrigger(const std::string& sender, bool status);
    void AddTrigger(const TriggerPuertaParameters& param);
    // Opens or closes by the recorded reports.
    void CheckTriggers(bool init);
    // onComplete runs only at the end of the staging of a first opening.
    void Abre(bool init, std::function<void()> onComplete);
    void Cierra(bool init);
    void TurnOnObject(const std::string& objName);
    void TurnOffObject(const std::string& objName);
    void Puzzle1On(const std::string& idPuzz);
    void Puzzle2On(const std::string& idPuzz);

    const std::map<std::string, bool>& GetTriggers() const { return _triggers; }
    PuertaData* Data() const { return _data; }
    bool Animando() const { return _animando; }
    engine::GameObject* PuertaDer() const { return puertaDer.get(); }
    engine::GameObject* PuertaIzq() const { return puertaIzq.get(); }
    engine::GameObject* Puzz1() const { return puzz1.get(); }
    engine::GameObject* Puzz2() const { return puzz2.get(); }

    // PuertaSonido
    engine::Ref<engine::AudioSource>& audioSource() override { return _audioSource; }
    int cierre() const override;

    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject& MakeLeaf(const char* name, float x, float y, const std::string& sprite);
    engine::GameObject& MakeMarker(engine::GameObject& parent, const char* name, float x, bool solved,
                                   const std::string& onSprite, const std::string& offSprite, bool hideWhenOpen);
    void StageFirstOpening(std::function<void()> onComplete);
    void StageFarDoor(float zz, float z0, std::function<void()> onComplete);
    void StageNearDoor(std::function<void()> onComplete);
    static void ShakeCamera(EscenarioObjetos* e);
    void SetMarkersActive(bool active);
    void SetSprite(engine::SpriteRenderer& renderer, const std::string& path);
    void KillMotion();

    PuertaData* _data = nullptr;
    int _ordenParent = 0;
    std::map<std::string, bool> _triggers;
    engine::Ref<engine::GameObject> puertaDer, puertaIzq, puzz1, puzz2;
    PuzzleData* _puzzleData = nullptr;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _animando = false;
    engine::TweenHandle _tweenerPuerta;
    engine::TweenHandle _tweenerPuertaIzq;
    // No controller for this door yet: only TurnOnObject opens it.
    bool _sinControlador = false;
};
