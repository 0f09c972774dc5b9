/*
 * Rolls a text by moving its container upwards. EmpiezaScroll sets the text, the height and the
 * start position, then a delayed call raises enmarcha; from there Update moves the container until
 * its y reaches the text's height, where it jumps back for another round or stops and calls the
 * callback. Disabling the component ends the roll and its wait, so EmpiezaScroll has to be called
 * again afterwards.
 */
#include "ui/CreditsCont.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "toolkit/Textos.h"
#include "ui/MenuAutoria.h"

namespace {
constexpr float kAnchoTexto = 1400.0f;
}

CreditsCont::CreditsCont(engine::GameObject& owner) : engine::Behaviour(owner) {
    scroll = &owner;
    engine::GameObject* c = owner.FindDeep("container");
    container = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    engine::GameObject* t = owner.FindDeep("textoScroll");
    textoScroll = t ? t->GetComponent<engine::Text>() : nullptr;
    if (!container || !textoScroll) spdlog::error("CreditsCont on {}: no container or credits label", owner.name());
}

CreditsCont& CreditsCont::Create(engine::GameObject& parent, const std::string& name) {
    using namespace MenuAutoria;
    engine::GameObject& screen = Pantalla(parent, name, 400);
    screen.AddComponent<engine::Image>().setColor({0, 0, 0, 1});
    // The container's top edge hangs from the screen's top: at y = -1100 the text is just below the
    // screen, at y = its height it has just left through the top.
    auto& box = Rect(screen, "container", {kAnchoTexto, 0}, {0, INICIO_MENU});
    box.setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    box.setPivot({0.5f, 1.0f});
    auto& label = Relleno(box.gameObject(), "textoScroll").gameObject().AddComponent<engine::Text>();
    label.setFontSize(40.0f);
    label.setVerticalAlign(engine::Text::VerticalAlign::Top);
    // Added last: the constructor looks up "container" and "textoScroll" by name, so both must
    // exist by now.
    auto& credits = screen.AddComponent<CreditsCont>();
    screen.SetActive(false);
    return credits;
}

float CreditsCont::PreferredHeight() const {
    if (!textoScroll) return 0.0f;
    const float width = container ? container->sizeDelta().x : kAnchoTexto;
    return scene().engine().Use<engine::UISystem>().PreferredHeight(*textoScroll, width);
}

void CreditsCont::EmpiezaScroll(bool isEndScreen, std::function<void()> OnEndCallback) {
    _isEndScreen = isEndScreen;
    _onEndCallback = std::move(OnEndCallback);
    enmarcha = false;
    // A wait left over from an earlier call would start this roll too soon.
    _espera.Kill();
    if (!container || !textoScroll) {
        spdlog::error("CreditsCont: nothing to scroll");
        return;
    }
    textoScroll->setText(Quillfen::Textos::Textos::getText("creditos").value_or(""));
    // Must follow setText, since the height is measured from the label's current text.
    container->setSizeDelta({container->sizeDelta().x, PreferredHeight()});
    container->setAnchoredPosition({0.0f, isEndScreen ? INICIO_FINAL : INICIO_MENU});
    engine::Ref<CreditsCont> self(this);
    _espera = scene().engine().Use<engine::Tweener>().DelayedCall(
        ESPERA,
        [self] {
            // The component may be gone or disabled when the wait ends; in either case the roll
            // does not start.
            if (CreditsCont* c = self.get(); c && c->isActiveAndEnabled()) c->enmarcha = true;
        },
        true);
}

void CreditsCont::AcabaScroll() {
    enmarcha = false;
    _espera.Kill();
}

void CreditsCont::OnDisable() {
    AcabaScroll();
}

void CreditsCont::Update() {
    if (!enmarcha || !container) return;
    const float h = PreferredHeight();
    glm::vec2 at = container->anchoredPosition();
    // For a text 2000 high the end roll goes from -1100 to 2000: 3100 at 80 a second, about 39
    // seconds.
    if (at.y < h) {
        at.y += VELOCIDAD * scene().engine().time().deltaTime;
        container->setAnchoredPosition(at);
        return;
    }
    if (!_isEndScreen) {
        container->setAnchoredPosition({0.0f, REINICIO_MENU});
        return;
    }
    // Lowered before the call, so later frames return at the top and the callback runs once per
    // roll.
    enmarcha = false;
    if (_onEndCallback) _onEndCallback();
}
