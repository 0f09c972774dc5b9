// The face door's controller, on the door "PuertaPulpo": four symbols above the door show which
// orientation of the four face rings is wanted next. It follows the face triggers as they fire,
// turns the face rings to fresh angles between steps, opens the door after the third face and ends
// the sequence after the fourth. Its progress is not its own: every rebuild derives it from the
// triggered flags of the four trigger records, which the stage saves.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "objects/ServiciosObjeto.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

class ObjetoPuerta;
class PuertaData;
class TriggerData;

class ObjetoControladorPuertaPulpo : public engine::Behaviour {
public:
    static constexpr int NUM_CARAS = 4;
    // The step after the last face: the sequence is over.
    static constexpr int TERMINADO = 4;
    static constexpr float ESPERA_QUITA_CONTROL = 0.2f;
    static constexpr float ESPERA_DEVUELVE_CONTROL = 3.0f;
    static constexpr float TIEMPO_GIRO_ARO = 1.0f;
    static constexpr float RETARDO_GIRO_ARO = 1.5f;
    static constexpr float RETARDO_ENTRE_AROS = 0.5f;
    static constexpr float ESCALA_SIMBOLO = 1.5f;
    static constexpr const char* PREFIJO_AROS_CARA = "aros_cara";
    static constexpr const char* ESTADO_TERMINADO = "PerrosEnded";

    // The symbol positions, in the order of the table SetImages reads.
    enum POSICION { ARRIBA = 0, ABAJO = 1, DERECHA = 2, IZQUIERDA = 3 };
    enum SIMBOLO { NINGUNO = -1, CIRCULO = 0, CUADRADO = 1, ROMBO = 2, TRIANGULO = 3 };

    explicit ObjetoControladorPuertaPulpo(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoControladorPuertaPulpo() override;

    // data is the door's record; the controller sits on the door's object.
    void Init(PuertaData& data);
    // A face trigger has fired: the next step of the sequence.
    void TriggerPuertaCara(const std::string& triggerName);
    void SetImages();
    // Turns the face rings to [0, 90, 180, 270] (last: all to 180), one after another; returns how
    // many it turns.
    int RotaArosAleatorio(bool last);

    int CurrentTrigger() const { return _currentTrigger; }
    TriggerData* GetTriggerData(int index) const;
    // The symbol object at a position; null before Init.
    engine::GameObject* Simbolo(POSICION posicion) const;
    // The symbol a position shows at a step (NINGUNO after the last).
    static SIMBOLO SimboloEnPaso(int paso, POSICION posicion);
    // Which symbol an object shows now (NINGUNO when hidden or empty).
    SIMBOLO SimboloMostrado(POSICION posicion) const;

    static constexpr const char* NombreTrigger(int index) {
        constexpr const char* nombres[NUM_CARAS] = {"trigger_CarasPerro_1", "trigger_CarasPerro_2",
                                                    "trigger_CarasPerro_3", "trigger_CarasPerro_4"};
        return nombres[index];
    }
    static constexpr const char* NombreAro(int index) {
        constexpr const char* nombres[NUM_CARAS] = {"aros_cara/aro_cara1", "aros_cara/aro_cara2", "aros_cara/aro_cara3",
                                                    "aros_cara/aro_cara4"};
        return nombres[index];
    }

    void OnDestroy() override;

private:
    // The door's staged first opening has called back (or none will come): the fourth face next.
    void TerceraCaraAbierta();
    // The character's control back after the step's pause.
    void DevuelveControl(float delay);
    // How long after a step the control comes back: once the last of `girados` rings has stopped.
    static float EsperaDevuelveControl(int girados);
    void QuitaControl();
    void DestruyeSimbolos();

    PuertaData* _data = nullptr;
    std::array<TriggerData*, NUM_CARAS> _triggerDatas{};
    std::array<std::shared_ptr<engine::Sprite>, NUM_CARAS> _sprites{};
    std::array<engine::Ref<engine::GameObject>, NUM_CARAS> _simbolos{};
    std::array<SIMBOLO, NUM_CARAS> _mostrados{NINGUNO, NINGUNO, NINGUNO, NINGUNO};
    int _currentTrigger = 0;
};
