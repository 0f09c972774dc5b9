// What the sound manager asks of the application controller (implemented there; faked in tests).
#pragma once

class UserData;

namespace engine {
class GameObject;
}

class AplicacionSonido {
public:
    virtual ~AplicacionSonido() = default;
    // The interface root that subtitles are made under.
    virtual engine::GameObject* InterfaceRoot() = 0;
    // Progress flag: the walking tutorial has been shown.
    virtual bool TutoAndar() const = 0;
    // The player's settings (subtitle size and band).
    virtual const UserData& Ajustes() const = 0;
};
