/*
 * Switches the puzzle camera on and off and clears what a puzzle left on it. Reset turns it off
 * first, then stops the tweens of both tween systems, then destroys the children.
 */
#include "stage/CameraPuzzle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "toolkit/tweens/Juggler.h"

CameraPuzzle* CameraPuzzle::instance = nullptr;

CameraPuzzle::CameraPuzzle(engine::GameObject& owner) : engine::Behaviour(owner) { instance = this; }

CameraPuzzle::~CameraPuzzle() {
    if (instance == this) instance = nullptr;
}

engine::Camera* CameraPuzzle::camara() const { return gameObject().GetComponent<engine::Camera>(); }

void CameraPuzzle::EnableCamera() {
    if (engine::Camera* camera = camara()) camera->setEnabled(true);
}

void CameraPuzzle::DisableCamera() {
    if (engine::Camera* camera = camara()) camera->setEnabled(false);
}

void CameraPuzzle::Reset() {
    DisableCamera();
    scene().engine().Use<engine::Tweener>().Kill(gameObject());
    Quillfen::Tweens::Juggler::CancelTweens(&gameObject());
    // Walking up by index reaches each child only while Destroy leaves the child count unchanged
    // during the loop.
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) scene().Destroy(gameObject().child(i));
}
