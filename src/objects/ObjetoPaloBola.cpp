/*
 * Runs a post that carries a ball which can be lit, put out and picked up. Init places the post,
 * borrows a looping or single sound source, builds the ball as a child and then applies the saved
 * state; messages later change that state by name. The record's activo and recogido flags decide
 * what is shown, and recogido ends the post's changes through those messages. Each frame Update
 * moves the sound, and LateUpdate compares the character's feet with the foot of the post to
 * choose the drawing order of post and ball.
 */
#include "objects/ObjetoPaloBola.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <set>

#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/EscenarioObjetos.h"
#include "objects/EscenarioPalos.h"
#include "objects/ObjetoMusicTrigger.h"
#include "stage/CameraController.h"
#include "stage/PanelPlacement.h"

namespace {

// Posts that stand before a wall the character passes behind: never drawn under it.
bool DelanteDePared(const std::string& name) {
    static const std::set<std::string> names = {"PALO_39", "PALO_r119", "PALO_r106", "PALO_r110", "PALO_PUZZLE_TELE"};
    return names.count(name) > 0;
}
constexpr float kDistanciaPalo39 = 3.0f;

EscenarioPalos* Palos(EscenarioObjetos* escenario) {
    // Null both for a null stage and for one that does not implement EscenarioPalos, so callers
    // test one pointer for both cases.
    return dynamic_cast<EscenarioPalos*>(escenario);
}

// Height is measured in the camera's own space, so a rolled or moved camera is accounted for;
// without a camera, world height is used.
float ScreenY(EscenarioObjetos* e, const glm::vec3& world) {
    CameraController* controller = e ? e->Camara() : nullptr;
    engine::Camera* camera = controller ? controller->camara() : nullptr;
    return camera ? camera->transform().InverseTransformPoint(world).y : world.y;
}

}  // namespace

ObjetoPaloBola::ObjetoPaloBola(engine::GameObject& owner) : engine::Behaviour(owner) {
    // Each handler compares the name it receives with the record's, so a message sent to many
    // posts changes just the ones with that name.
    OnMessage("TurnOnObject", [this](const std::string& n) { TurnOnObject(n); });
    OnMessage("TurnOffObject", [this](const std::string& n) { TurnOffObject(n); });
    OnMessage("PickBall", [this](const std::string& n) { PickBall(n); });
}

ObjetoPaloBola::~ObjetoPaloBola() = default;

// ---- Set-up ----

void ObjetoPaloBola::Init(PaloData& data, int orderParent, bool isClone) {
    _data = &data;
    _ordenParent = orderParent;
    _isClone = isClone;
    gameObject().setName(data.name);

    // Clones borrow no source, which is why Update skips them. A repeated Init keeps the source
    // already held.
    if (!_audioSource && !isClone) {
        if (engine::AudioSource* source = (servicios.sonido ? servicios.sonido->getAudioSource3D() : nullptr)) {
            auto* clips = (servicios.sonido ? servicios.sonido->SonidosObjetos() : nullptr);
            auto clip = clips ? clips->getAudioIfExists(data.audioClipKey) : nullptr;
            source->setClip(clip);
            source->setLoop(data.audioLoop);
            source->gameObject().setName(data.name);
            if (clip) {
                source->setMinDistance(10.0f);
                source->setMaxDistance(25.0f);
                source->setRolloffMode(engine::AudioRolloff::Linear);
                source->Play();
            }
            // The source is kept even when the record's key finds no clip; it is then left
            // unstarted.
            _audioSource = source;
        }
    }

    const PanelPlacement::Result place = PanelPlacement::Place(data);
    transform().setLocalEulerAngles({0.0f, 0.0f, place.rotationZ});
    if (place.placed) transform().setLocalPosition(place.position);

    auto* box = gameObject().GetComponent<engine::BoxCollider2D>();
    if (!box) box = &gameObject().AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    transform().setLocalScale(glm::vec3(place.scale));
    ShowSprite(SPRITE_APAGADO);
    Renderer().setSortingOrder(place.drawingOrder);

    // The order matters: CreaBola leaves the ball active, and AplicaEstado then hides it if the
    // post is off or its ball was picked up.
    CreaBola();
    AplicaEstado();
}

void ObjetoPaloBola::CreaBola() {
    // A ball left from an earlier Init is reused and restyled, so a post does not gather several.
    engine::GameObject* ball = bola.get();
    engine::GameObject* tpl = nullptr;
    if (EscenarioPalos* palos = Palos(servicios.escenario)) tpl = palos->BolaTemplate();
    if (!ball) {
        ball = &gameObject().CreateChild(tpl ? tpl->name() : std::string("bola"));
        bola = ball;
    }
    // The engine copies no objects: the ball takes the template's look, or the plain ball sprite.
    auto* renderer = ball->GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = &ball->AddComponent<engine::SpriteRenderer>();
    const auto* tplRenderer = tpl ? tpl->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (tplRenderer) {
        ball->transform().setLocalRotation(tpl->transform().localRotation());
        ball->transform().setLocalScale(tpl->transform().localScale());
        renderer->setSprite(tplRenderer->sprite());
        renderer->setColor(tplRenderer->color());
        renderer->setSortingLayer(tplRenderer->sortingLayer());
        renderer->setSortingOrder(tplRenderer->sortingOrder());
    } else if (engine::Engine* e = engine::Engine::Current()) {
        renderer->setSprite(e->Use<engine::Resources>().Load<engine::Sprite>(SPRITE_BOLA));
    }
    // The template gives rotation and scale but not position; the ball's height over the post is
    // fixed by ALTURA_BOLA.
    ball->transform().setLocalPosition({0.0f, ALTURA_BOLA, 0.0f});
    ball->SetActive(true);
}

void ObjetoPaloBola::AplicaEstado() {
    if (EscenarioObjetos* e = servicios.escenario) {
        const auto& states = e->ObjectsStatus();
        // A saved state overrides the record's activo; when the stage has no entry for this name,
        // the record's own value stands.
        if (auto it = states.find(_data->name); it != states.end()) {
            _data->activo = it->second;
            if (_data->activo && !_data->recogido) {
                if (servicios.sonido) servicios.sonido->OnBola(0, this);
                ShowSprite(SPRITE_ENCENDIDO);
            }
        }
    }
    // Checked last so that a picked ball wins over a saved state of on: the post looks lit but
    // carries no ball.
    if (_data->recogido) {
        ShowSprite(SPRITE_ENCENDIDO);
        SetBolaVisible(false);
    } else if (!_data->activo) {
        SetBolaVisible(false);
    }
}

void ObjetoPaloBola::Reset() {
    if (!_data) return;
    ShowSprite(SPRITE_APAGADO);
    AplicaEstado();
    // AplicaEstado can hide the ball but does not show it, so a ball hidden earlier has to be
    // shown again here.
    if (!_data->recogido && _data->activo) SetBolaVisible(true);
}

// ---- Named operations ----

void ObjetoPaloBola::TurnOnObject(const std::string& targetName) {
    // A post that is already on is left alone, so the sound does not repeat, and a picked one
    // cannot be lit again.
    if (!_data || targetName != _data->name || _data->activo || _data->recogido) return;
    SetBolaVisible(true);
    _data->activo = true;
    ShowSprite(SPRITE_ENCENDIDO);
    if (servicios.sonido) servicios.sonido->OnBola(0, this);
}

void ObjetoPaloBola::TurnOffObject(const std::string& targetName) {
    if (!_data || targetName != _data->name || !_data->activo || _data->recogido) return;
    SetBolaVisible(false);
    _data->activo = false;
    ShowSprite(SPRITE_APAGADO);
    if (servicios.sonido) servicios.sonido->OnBola(1, this);
}

void ObjetoPaloBola::PickBall(const std::string& targetName) {
    if (!_data || targetName != _data->name || !_data->activo || _data->recogido) return;
    // With activo false and recogido true, the guards of all three named operations turn away
    // further calls, so a ball is counted once.
    _data->activo = false;
    _data->recogido = true;
    SetBolaVisible(false);
    if (servicios.sonido) servicios.sonido->OnBola(2, this);
    ShowSprite(SPRITE_ENCENDIDO);

    EscenarioObjetos* e = servicios.escenario;
    EscenarioPalos* palos = Palos(servicios.escenario);
    if (palos)
        palos->AddBola();
    else
        spdlog::warn("PaloBola {}: no interface to count the ball", _data->name);
    // In a loop room the stage is also told the name, so that the post's clones can follow; the
    // count above was already made by this post.
    if (e && e->EnLoop()) {
        if (palos)
            palos->PickBallClones(targetName);
        else
            spdlog::warn("PaloBola {}: no loop room to tell about the ball", _data->name);
    }
}

void ObjetoPaloBola::SetBolaVisible(bool visible) {
    if (engine::GameObject* ball = bola.get()) ball->SetActive(visible);
}

// ---- Derived values ----

float ObjetoPaloBola::Z() const {
    return _data ? _data->posZ : 0.0f;
}

float ObjetoPaloBola::GlobalZ() const {
    // The same step of 2 per order as other stage objects, with its own offset: posZ 1 on order 2
    // gives 1 + 2 - 3.55 = -0.55.
    return (_data ? _data->posZ : 0.0f) + 2.0f * float(_ordenParent - 1) - 3.55f;
}

Bounds ObjetoPaloBola::GetBounds() const {
    const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    // Without a sprite there is nothing to measure, so the box shrinks to a point at the post's
    // position.
    if (!renderer || !renderer->sprite()) {
        const glm::vec3 p = transform().position();
        return Bounds{{p.x, p.y, 0.1f}, {0.0f, 0.0f, 0.0f}};
    }
    const engine::Sprite& sprite = *renderer->sprite();
    const glm::vec2 size = sprite.worldSize();
    // The pivot is a fraction of the size: pivot (0.5, 0) on a 1 by 4 sprite gives corners (-0.5,
    // 0) and (0.5, 4).
    const glm::vec2 lo = -sprite.pivot * size;
    const glm::vec2 hi = lo + size;
    const glm::mat4 m = transform().localToWorldMatrix();
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    // All four corners go through the matrix because a rotated post can have its extremes at any
    // of them; two opposite corners would give too small a box.
    for (const glm::vec2 c : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(c, 0.0f, 1.0f));
        mn = glm::min(mn, glm::vec2(w));
        mx = glm::max(mx, glm::vec2(w));
    }
    const glm::vec2 centre = (mn + mx) * 0.5f;
    return Bounds{{centre.x, centre.y, 0.1f}, {mx.x - mn.x, mx.y - mn.y, 0.0f}};
}

// ---- Frame ----

void ObjetoPaloBola::Update() {
    if (!_data || _isClone || !_audioSource) return;
    if (servicios.escenario && servicios.escenario->Paused()) return;
    if (servicios.sonido) servicios.sonido->Update3DSound(_audioSource.get(), _data->posX, GlobalZ());
}

int ObjetoPaloBola::OrdenFrenteAlPersonaje() const {
    EscenarioObjetos* e = servicios.escenario;
    Personaja* p = e ? e->Character() : nullptr;
    // -1 tells LateUpdate to leave the present sorting orders as they are.
    if (!p) return -1;
    glm::vec3 feet = p->GetFeetBounds().center;
    // The feet come in the space of the character's parent, so they are brought to world space
    // before being compared with the post's world box.
    if (const engine::Transform* parent = p->transform().parent()) feet = parent->TransformPoint(feet);
    const Bounds box = GetBounds();
    // The reference point lies 0.2 less than the vertical extent below the centre, so it sits a
    // little above the foot of the sprite.
    const glm::vec3 pie = {box.center.x, box.center.y - (box.extents().y - 0.2f), box.center.z};
    // Feet higher on screen than the foot of the post mean the character stands behind it, so the
    // post is drawn over the character.
    if (ScreenY(servicios.escenario, feet) > ScreenY(servicios.escenario, pie)) return ORDER_OVER_CHARACTER;
    if (!DelanteDePared(_data->name)) return 0;
    // PALO_39 gets the raised order just while the character is within 3 units of its depth; at a
    // difference of 4 it drops to 0 like an ordinary post.
    if (_data->name == "PALO_39" && std::fabs(p->z - GlobalZ()) > kDistanciaPalo39) return 0;
    return 1;
}

void ObjetoPaloBola::LateUpdate() {
    if (!_data) return;
    if (servicios.escenario && servicios.escenario->Paused()) return;
    const int order = OrdenFrenteAlPersonaje();
    if (order < 0) return;
    // Post and ball share one order, so the character cannot be drawn between them by sorting
    // order alone.
    Renderer().setSortingOrder(order);
    if (engine::GameObject* ball = bola.get())
        if (auto* r = ball->GetComponent<engine::SpriteRenderer>()) r->setSortingOrder(order);
}

// ---- Teardown ----

void ObjetoPaloBola::OnDestroy() {
    ObjetoMusicTrigger::DevuelveFuente(_audioSource);
}

// ---- Sprites ----

engine::SpriteRenderer& ObjetoPaloBola::Renderer() {
    auto* r = gameObject().GetComponent<engine::SpriteRenderer>();
    return r ? *r : gameObject().AddComponent<engine::SpriteRenderer>();
}

void ObjetoPaloBola::ShowSprite(const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite;
    // With no current engine the sprite stays null, and setting it below clears the picture
    // instead of keeping the old one.
    if (engine::Engine* e = engine::Engine::Current()) sprite = e->Use<engine::Resources>().Load<engine::Sprite>(path);
    Renderer().setSprite(std::move(sprite));
}
