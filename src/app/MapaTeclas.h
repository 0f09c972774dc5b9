// The player's keyboard bindings for the actions worth rebinding. Keys are SDL key names, kept in
// lower case (the input system compares them without case). Escape opens the menu whatever the map.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class MapaTeclas {
public:
    enum Accion { ADELANTE, ATRAS, IZQUIERDA, DERECHA, SALTO, PAUSA, ACCIONES };

    // Field names in datau.json, in action order.
    static constexpr std::array<const char*, ACCIONES> nombres = {"forward", "back", "left", "right", "jump", "pause"};

    MapaTeclas();

    const std::string& Tecla(Accion accion) const { return _teclas[accion]; }
    // Binds the key to the action; an action that held that key gets this action's old key, so no
    // key ever does two things and no action is left without one.
    void Asignar(Accion accion, const std::string& tecla);

    // Each action as its field, e.g. {"forward": "up", ...}.
    nlohmann::ordered_json ToJson() const;
    // The map in the JSON, or nothing when it is damaged: not an object, a key that is not a
    // non-empty text, or one key bound twice. Missing actions keep their default key.
    static std::optional<MapaTeclas> FromJson(const nlohmann::json& json);

    // The key's name as a player reads it ("space" → "Space").
    static std::string Mostrar(const std::string& tecla);

    bool operator==(const MapaTeclas&) const = default;

private:
    std::array<std::string, ACCIONES> _teclas;
};
