// A trigger with three unordered sets of button names, each shown by a picture. Entering every name
// of a set solves it (its picture goes); solving all three turns on the objects of its TURN_ON actions.
// Buttons reach it through the stage's SetTriggerTriple.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "stage/TripleTriggerData.h"
#include "objects/ServiciosObjeto.h"

class ObjetoTripleTrigger : public engine::Behaviour {
public:
    explicit ObjetoTripleTrigger(engine::GameObject& owner);

    // Given by the panel that builds it, before Init.
    ServiciosObjeto servicios;
    ~ObjetoTripleTrigger() override;

    // Builds the pictures "Sequence_1".."Sequence_3"; the record stays the stage's.
    void Init(TripleTriggerData& data, int orderParent);
    // One name entered by the button named sender.
    void SetTrigger(const std::string& sender);
    // Solves set numSeq (1 to 3).
    void CompleteSeq(int numSeq);
    void Reset() {}

    TripleTriggerData* Data() const { return _data; }
    int Orden() const { return _ordenParent; }
    // 0: no attempt, else the set being entered.
    int ActiveSeqInd() const { return activeSeqInd; }
    const std::vector<std::string>& ActiveSeq() const { return activeSeq; }
    const std::vector<std::string>& CurrentSeq() const { return currentSeq; }
    // The picture of set numSeq (1 to 3); null once solved.
    engine::GameObject* Png(int numSeq) const;

private:
    bool& Triggered(int numSeq) const;
    const std::vector<std::string>& Conditions(int numSeq) const;
    bool AllTriggered() const;
    // Not solved and its names hold every name of names (as many times as they occur).
    bool PuedeTomar(int numSeq, const std::vector<std::string>& names) const;
    void Fail();

    TripleTriggerData* _data = nullptr;
    int _ordenParent = 0;
    std::array<engine::Ref<engine::GameObject>, 3> _pngs;
    int activeSeqInd = 0;
    std::vector<std::string> activeSeq;
    std::vector<std::string> currentSeq;
};
