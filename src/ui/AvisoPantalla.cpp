#include "ui/AvisoPantalla.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MenuAutoria.h"

namespace {

// Over the loading overlay (1000) and the menus.
constexpr int kOrden = 1100;

engine::Text& Texto(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                    float fontSize) {
    // Not a keyed label: the text table's refresh must leave these texts alone.
    auto& text = MenuAutoria::Rect(parent, name, size, position).gameObject().AddComponent<engine::Text>();
    text.setFontSize(fontSize);
    return text;
}

}  // namespace

AvisoPantalla& AvisoPantalla::Create(engine::GameObject& parent) {
    engine::GameObject& root = MenuAutoria::Pantalla(parent, "avisos", kOrden);
    auto& aviso = root.AddComponent<AvisoPantalla>();

    auto& fondo = MenuAutoria::Relleno(root, "avisoFondo");
    auto& image = fondo.gameObject().AddComponent<engine::Image>();
    image.setColor({0.05f, 0.05f, 0.08f, 1.0f});
    image.setRaycastTarget(false);
    aviso._fondo = &fondo.gameObject();
    aviso._error = &Texto(fondo.gameObject(), "avisoError", {1600.0f, 700.0f}, {0.0f, 0.0f}, 44.0f);
    aviso._fondo->SetActive(false);

    auto& pie = MenuAutoria::Rect(root, "avisoPie", {1500.0f, 90.0f}, {0.0f, 0.0f});
    pie.setAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    pie.setAnchoredPosition({0.0f, 80.0f});
    auto& banda = pie.gameObject().AddComponent<engine::Image>();
    banda.setColor({0.12f, 0.12f, 0.16f, 0.85f});
    banda.setRaycastTarget(false);
    aviso._aviso = &Texto(pie.gameObject(), "avisoTexto", {1460.0f, 80.0f}, {0.0f, 0.0f}, 30.0f);
    pie.gameObject().SetActive(false);
    return aviso;
}

void AvisoPantalla::MostrarError(const std::string& text) {
    _error->setText(text);
    _fondo->SetActive(true);
}

void AvisoPantalla::MostrarAviso(const std::string& text) {
    engine::GameObject& pie = *_aviso->gameObject().parent();
    _aviso->setText(text);
    pie.SetActive(true);
    _restante = AVISO_SEGUNDOS;
}

void AvisoPantalla::Update() {
    if (_restante <= 0.0f) return;
    // Counted in frames drawn, at most a thirtieth of a second each: the start-up's long frame
    // (where the first failure often comes) must not take the notice away unseen.
    _restante -= std::min(scene().engine().time().unscaledDeltaTime, 1.0f / 30.0f);
    if (_restante <= 0.0f) _aviso->gameObject().parent()->SetActive(false);
}

std::string AvisoPantalla::TextoVisible() const {
    if (_fondo->activeInHierarchy()) return _error->text();
    if (_aviso->gameObject().activeInHierarchy()) return _aviso->text();
    return {};
}
