// What the character asks of the tutorial overlay (implemented by TutorialBase; faked in tests).
#pragma once

#include <functional>

class TutorialPersonaja {
public:
    static constexpr int TUTO_NINGUNO = 0;
    static constexpr int TUTO_AVANZAR_RETROCEDER = 1;
    static constexpr int TUTO_SALTO = 2;
    static constexpr int TUTO_LADOS = 3;
    static constexpr int TUTO_GIRO = 4;
    static constexpr int TUTO_RATON = 5;

    virtual ~TutorialPersonaja() = default;
    // The tutorial shown and animating; TUTO_NINGUNO while none is, also while fading in or out.
    virtual int CurrentTutorial() const = 0;
    virtual void ShowTuto(int num) = 0;
    virtual void HideTuto(std::function<void()> onComplete, bool inmediate) = 0;
};
