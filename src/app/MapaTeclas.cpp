/*
 * Keeps one key for each action and upholds two rules, that keys are in lower case and that no two
 * actions share one. The constructor sets the defaults, Asignar swaps keys to avoid a clash, and
 * FromJson refuses a map that has one.
 */
#include "app/MapaTeclas.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Minusculas(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

MapaTeclas::MapaTeclas() : _teclas{"up", "down", "left", "right", "space", "p"} {}

void MapaTeclas::Asignar(Accion accion, const std::string& tecla) {
    const std::string nueva = Minusculas(tecla);
    if (nueva.empty() || accion < 0 || accion >= ACCIONES) return;
    // From the defaults, giving "up" to ATRAS first hands "down" to ADELANTE, then stores "up".
    for (std::string& otra : _teclas)
        if (otra == nueva) otra = _teclas[accion];
    _teclas[accion] = nueva;
}

nlohmann::ordered_json MapaTeclas::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (int i = 0; i < ACCIONES; ++i) json[nombres[i]] = _teclas[i];
    return json;
}

std::optional<MapaTeclas> MapaTeclas::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    MapaTeclas mapa;
    for (int i = 0; i < ACCIONES; ++i) {
        const auto it = json.find(nombres[i]);
        if (it == json.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty()) return std::nullopt;
        mapa._teclas[i] = Minusculas(it->get<std::string>());
    }
    // Defaults filled in for missing fields count too: {"jump": "p"} alone is refused, because
    // pause still holds "p".
    for (int i = 0; i < ACCIONES; ++i)
        for (int j = i + 1; j < ACCIONES; ++j)
            if (mapa._teclas[i] == mapa._teclas[j]) return std::nullopt;
    return mapa;
}

std::string MapaTeclas::Mostrar(const std::string& tecla) {
    std::string shown = tecla;
    bool start = true;
    for (char& c : shown) {
        if (start) c = char(std::toupper(static_cast<unsigned char>(c)));
        // Each word gets its capital: "page down" becomes "Page Down".
        start = c == ' ';
    }
    return shown;
}
