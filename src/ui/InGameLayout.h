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
    // Over every screen but the intro video: the narrator speaks over the end card too.
    static constexpr int SUBTITLE_SORTING_ORDER = 1200;

    // The narrator's subtitles: the screen they are made in, and the line's template (inactive).
    struct Subtitulos {
        engine::GameObject* pantalla = nullptr;
        engine::GameObject* plantilla = nullptr;
    };

    // A canvas "InterfaceJuego" under parent carrying the interface, every reference set. Without
    // resources the pictures stay empty.
    static IntefaceJuego& BuildIntefaceJuego(engine::GameObject& parent, engine::Resources* resources);
    // A canvas "Tutoriales" under parent carrying the overlay, with the UI atlas loaded.
    static TutorialBase& BuildTutorialBase(engine::GameObject& parent, engine::Resources* resources);
    // A canvas "Subtitulos" under parent, and the template of a line across the lower part of it
    // (under an inactive root of its own).
    static Subtitulos BuildSubtitulos(engine::GameObject& parent);
};
