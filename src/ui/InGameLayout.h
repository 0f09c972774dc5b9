// The authoring of the in-game interface and the tutorial overlay: builds their objects (canvases,
// panels, slot templates, flashback images, pause button, tutorial picture) with the pictures of the
// asset build's "UI/" folder. A missing picture is logged by the resources and drawn as nothing.
#pragma once

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

class IntefaceJuego;
class TutorialBase;

class InGameLayout {
public:
    static constexpr int INTERFACE_SORTING_ORDER = 10;
    static constexpr int TUTORIAL_SORTING_ORDER = 20;

    // A canvas "InterfaceJuego" under parent carrying the interface, every reference set. Without
    // resources the pictures stay empty.
    static IntefaceJuego& BuildIntefaceJuego(engine::GameObject& parent, engine::Resources* resources);
    // A canvas "Tutoriales" under parent carrying the overlay, with the UI atlas loaded.
    static TutorialBase& BuildTutorialBase(engine::GameObject& parent, engine::Resources* resources);
};
