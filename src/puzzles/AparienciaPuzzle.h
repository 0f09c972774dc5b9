// The puzzles' shared looks (materials and sprites of the puzzle camera): what the scene set on
// CameraPuzzle, else what the asset build lists in "Puzzles/CameraPuzzle", else a plain stand-in
// with a log line, so a puzzle still shows and plays without them.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Material.h"

namespace engine {
class Resources;
}  // namespace engine

class CameraPuzzle;

class AparienciaPuzzle {
public:
    static constexpr const char* RECURSO = "Puzzles/CameraPuzzle";

    // "materialBolaBien", "materialBolaMal", "materialPaloBien", "materialPaloMal", "bolaPuzzle5Bien";
    // the one camara holds (null: none) before the asset list's.
    static engine::Material Material(const CameraPuzzle* camara, engine::Resources* resources, const std::string& name);
    // Every material the puzzle camera holds, by name, for the models' own material names.
    static std::unordered_map<std::string, engine::Material> Materiales(const CameraPuzzle* camara,
                                                                        engine::Resources* resources);
    // The resource path of sprite `name` ("spriteConnectLinesBallLlena"...) in the asset build's list;
    // `fallback` when it has none.
    static std::string RutaSprite(engine::Resources* resources, const std::string& name, const std::string& fallback);

private:
    // The scene's or the asset list's material `name`; false when neither has it.
    static bool Buscar(const CameraPuzzle* camara, engine::Resources* resources, const std::string& name,
                       engine::Material& material);
};
