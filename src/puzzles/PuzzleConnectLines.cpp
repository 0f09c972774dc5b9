/*
 * Builds the board from JSON templates, or from plain pieces when these cannot be read, then turns
 * taps into quarter turns until the tiles match a fixed table. ConstruirTablero fills tiles in row
 * order, and the rest of the code relies on a tile's index there also being its index in rots.
 * During play control runs from UpdateJuego to Gira, whose finished tween calls WinTest, which
 * hands a solved board to the base class through Resolver. The shared disableUpdate flag lets one
 * turn run at a time.
 */
#include "puzzles/PuzzleConnectLines.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/RotationQuarter.h"
#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/PickShape.h"
#include "engine/render/Prefab.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "puzzles/AparienciaPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"
#include "toolkit/Random.h"

namespace {
PuzzleBase::Ajustes AjustesConnectLines() {
    PuzzleBase::Ajustes a;
    a.slots = 2;
    a.segundaPlantilla = true;
    a.colocarFlash = false;
    a.revelado = PuzzleBase::Revelado::FADE_SPRITES;
    a.flashback = 2;
    return a;
}

// Where the templates are missing: the depth and hit boxes they are drawn with.
constexpr float kZTile = 10.0f;
constexpr float kZPunto = 9.5f;
const glm::vec3 kFormaTile(1.0f, 1.0f, 0.2f);
const glm::vec3 kFormaPunto(0.3f, 0.3f, 0.2f);
}  // namespace

// clang-format off
const std::array<std::int32_t, PuzzleConnectLines::NUM_PUNTOS> PuzzleConnectLines::level = {
    0, 0, 1, 1, 1, 0, 1, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 1, 0, 1, 1, 0, 1, 0,
    0, 0, 1, 0, 0, 0, 0, 0, 0,
    0, 1, 0, 0, 1, 0, 1, 0, 1,
    0, 0, 1, 0, 1, 0, 1, 0, 0,
    1, 0, 1, 0, 1, 0, 1, 0, 1,
    1, 0, 0, 0, 0, 0, 1, 0, 0,
    0, 0, 1, 1, 0, 1, 0, 0, 1};

// Entry i belongs to tile i and its line picture, so the table and the pictures must keep the same
// order. A turn subtracts 90 degrees: tile 0, with target 270, needs one tap from 0, while tile 1,
// with target 180, needs two.
const std::array<float, PuzzleConnectLines::NUM_TILES> PuzzleConnectLines::rots = {
    270, 180, 0, 0,
    0, 270, 180, 180,
    180, 270, 270, 270,
    270, 0, 0, 270};
// clang-format on

const std::array<float, 4> PuzzleConnectLines::validRots = {0, 90, 180, 270};

PuzzleConnectLines::PuzzleConnectLines(engine::GameObject& owner, ServiciosPuzzle servicios)
    : PuzzleBase(owner, AjustesConnectLines(), std::move(servicios)) {}

int PuzzleConnectLines::Cuarto(float degrees) {
    return static_cast<int>(RotationQuarter::Nearest(degrees));
}

// Compares whole quarters rather than raw floats, so the small error that a finished tween or an
// Euler conversion can leave does not spoil a match.
bool PuzzleConnectLines::Conectado(const std::array<float, NUM_TILES>& zRotations) {
    for (int i = 0; i < NUM_TILES; ++i)
        if (Cuarto(zRotations[i]) != Cuarto(rots[i])) return false;
    return true;
}

// Entries without a tile stay 0, which is also a valid target, so WinTest checks the tile count
// before it uses the result.
std::array<float, PuzzleConnectLines::NUM_TILES> PuzzleConnectLines::Rotaciones() const {
    std::array<float, NUM_TILES> out{};
    for (std::size_t i = 0; i < tiles.size() && i < out.size(); ++i)
        out[i] = tiles[i]->transform().localEulerAngles().z;
    return out;
}

// ---- Board ----

std::shared_ptr<engine::Sprite> PuzzleConnectLines::SpriteCamara(const std::shared_ptr<engine::Sprite>& deCamara,
                                                                 const std::string& name, const std::string& fallback) {
    if (deCamara) return deCamara;
    return CargarSprite(AparienciaPuzzle::RutaSprite(scene().engine().Find<engine::Resources>(), name, fallback));
}

nlohmann::json PuzzleConnectLines::CargarPlantilla(const std::string& path) {
    auto* resources = scene().engine().Find<engine::Resources>();
    std::shared_ptr<engine::TextAsset> text;
    if (resources && !resources->root().empty()) text = resources->Load<engine::TextAsset>(path);
    if (text) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object, so a broken template ends in the same warning and null result as a missing one.
        auto json = nlohmann::json::parse(text->text, nullptr, false);
        if (json.is_object()) return json;
    }
    spdlog::warn("No template {}; puzzle {} builds plain pieces instead", path, _data->id);
    return nullptr;
}

engine::GameObject& PuzzleConnectLines::CrearDesde(const nlohmann::json& plantilla, const char* nombre,
                                                   engine::GameObject& parent, const glm::vec3& tamanoForma) {
    engine::GameObject* made = nullptr;
    if (plantilla.is_object()) {
        engine::PrefabOptions options;
        options.resources = scene().engine().Find<engine::Resources>();
        made = engine::Prefab::Instantiate(scene(), plantilla, &parent, options);
        // Remembered so the destruction releases it with the board's other pictures.
        if (made && plantilla.contains("sprite") && plantilla["sprite"].is_string())
            CargarSprite(plantilla["sprite"].get<std::string>());
    }
    if (!made) {
        made = &parent.CreateChild(nombre);
        made->setLayer(engine::RenderLayers::kPuzzles);
        made->AddComponent<engine::SpriteRenderer>();
        auto& shape = made->AddComponent<engine::PickShape>();
        shape.kind = engine::PickShape::Kind::Box;
        shape.size = tamanoForma;
    }
    made->setName(nombre);
    _creados.emplace_back(made);
    return *made;
}

void PuzzleConnectLines::ConstruirTablero(engine::GameObject& parent) {
    const CameraPuzzle* camara = Servicios().camara.get();
    sprBallLlena = SpriteCamara(camara ? camara->spriteConnectLinesBallLlena : nullptr, "spriteConnectLinesBallLlena",
                                "Puzzles/ConnectLines/ball_llena");
    sprBallNormal = SpriteCamara(camara ? camara->spriteConnectLinesBallNormal : nullptr,
                                 "spriteConnectLinesBallNormal", "Puzzles/ConnectLines/ball_normal");
    sprTileConectado = SpriteCamara(camara ? camara->spriteConnectLinesTileConectado : nullptr,
                                    "spriteConnectLinesTileConectado", "Puzzles/ConnectLines/tile_conectado");
    templateTile = CargarPlantilla(PLANTILLA_TILE);
    templateBall = CargarPlantilla(PLANTILLA_PUNTO);

    // The line pictures: tile i of the board shows picture i on a child.
    std::vector<std::string> lineas;
    std::string nombreLineas = "Lineas";
    int ordenLineas = 51;
    // An entry that is not a string is kept as an empty one, so the pictures after it stay at the
    // index of their tile.
    if (templateTile.is_object() && templateTile.contains("lineSprites") && templateTile["lineSprites"].is_array())
        for (const auto& l : templateTile["lineSprites"]) lineas.push_back(l.is_string() ? l.get<std::string>() : "");
    if (templateTile.is_object() && templateTile.contains("lineChild") && templateTile["lineChild"].is_object()) {
        nombreLineas = templateTile["lineChild"].value("name", nombreLineas);
        ordenLineas = templateTile["lineChild"].value("sortingOrder", ordenLineas);
    }

    // A seeded run meets the same board whichever way it came here.
    SembrarTablero();
    tiles.clear();
    for (int i = 0; i < NUM_TILES; ++i) {
        const int c = i % LADO_TILES, r = i / LADO_TILES;
        engine::GameObject& tile = CrearDesde(templateTile, NOMBRE_TILE, parent, kFormaTile);
        engine::Transform& t = tile.transform();
        const float z = templateTile.is_object() ? t.localPosition().z : kZTile;
        // Tiles are one unit apart: tile 0 lands at (-1.5, 1), tile 6 (column 2, row 1) at (0.5,
        // 0) and tile 15 at (1.5, -2).
        t.setLocalPosition({static_cast<float>(c) - 1.5f, 1.0f - static_cast<float>(r), z});
        const glm::vec3 e = t.localEulerAngles();
        t.setLocalEulerAngles({e.x, e.y, Quillfen::Math::Random::getRandomItem(validRots)});
        // The picture hangs from the tile and so turns with it; an index without a picture leaves
        // the tile without lines but still turnable.
        if (static_cast<std::size_t>(i) < lineas.size() && !lineas[i].empty())
            CrearSprite(nombreLineas, tile, CargarSprite(lineas[i]), ordenLineas, glm::vec3(0.0f), glm::vec3(1.0f));
        tiles.push_back(&tile);
    }
    if (!templateTile.is_null() && lineas.size() < NUM_TILES)
        spdlog::warn("Template {} has {} line pictures for {} tiles", PLANTILLA_TILE, lineas.size(), NUM_TILES);

    balls.assign(NUM_PUNTOS, nullptr);
    std::vector<int> candidatos;
    for (int i = 0; i < NUM_PUNTOS; ++i) {
        if (level[i] != 1) continue;
        const int c = i % LADO_PUNTOS, r = i / LADO_PUNTOS;
        engine::GameObject& punto = CrearDesde(templateBall, NOMBRE_PUNTO, parent, kFormaPunto);
        engine::Transform& t = punto.transform();
        const float z = templateBall.is_object() ? t.localPosition().z : kZPunto;
        // Dots sit half a unit apart, so they fall on the corners, edge midpoints and centres of
        // the tiles. Index 2, the first dot of the pattern, lands at (-1, 1.5), the top right
        // corner of tile 0.
        t.setLocalPosition({static_cast<float>(c) * 0.5f - 2.0f, 1.5f - static_cast<float>(r) * 0.5f, z});
        MostrarSprite(punto, sprBallLlena);
        balls[i] = &punto;
        candidatos.push_back(i);
    }

    // Free slots on distinct dots, drawn on from the tiles' draws.
    for (int k = 1; k <= 2; ++k) {
        if (Colocado(k) || candidatos.empty()) continue;
        // Draws a position in candidatos, not a grid index. A filled slot draws nothing, so in a
        // seeded run with only slot 2 filled, slot 1 still takes the first draw after the tiles
        // and gets the same dot as on a fresh board.
        const int pos = Quillfen::Math::Random::randRange(0, static_cast<int>(candidatos.size()) - 1);
        engine::GameObject& punto = *balls[candidatos[pos]];
        candidatos.erase(candidatos.begin() + pos);
        // The default SlotDeHit knows a slot by this name, so the rename is what lets a ball be
        // dropped on the dot.
        punto.setName("ball" + std::to_string(k));
        MostrarSprite(punto, sprBallNormal);
    }
}

void PuzzleConnectLines::MostrarColocado(int /*slot*/, engine::GameObject& hit) {
    MostrarSprite(hit, sprBallLlena);
}

// ---- Moves ----

void PuzzleConnectLines::UpdateJuego() {
    const GameInputManager* input = Servicios().input.get();
    if (!input) return;
    // A press made before the game began records false here, so its release is dropped below. The
    // press is read before the release so that both arriving in one frame still count as a tap.
    if (input->GetPointerDown()) _pulsacionEmpezada = started;
    if (!input->GetPointerUp()) return;
    const bool tap = _pulsacionEmpezada;
    _pulsacionEmpezada = false;
    if (!started || !tap) return;
    for (const engine::PickHit& hit : RayoPuntero()) {
        const auto it = std::find(tiles.begin(), tiles.end(), hit.object);
        if (it == tiles.end()) continue;  // dots lying on a tile let the tap through
        Gira(static_cast<int>(it - tiles.begin()));
        return;
    }
}

void PuzzleConnectLines::Gira(int i) {
    if (!started || exiting || disableUpdate || i < 0 || i >= static_cast<int>(tiles.size())) return;
    // Set before the tween starts and cleared when it completes, so a second tap cannot start from
    // a half-turned angle.
    disableUpdate = true;
    engine::Transform& t = tiles[static_cast<std::size_t>(i)]->transform();
    // Starts from the nearest quarter, not the raw angle, so errors do not add up over many turns.
    // From 0 the tween aims at -90, which Cuarto takes as 270.
    const float f = static_cast<float>(Cuarto(t.localEulerAngles().z));
    if (SonidoPuzzle* sonido = Servicios().sonido.get()) sonido->PulsarTiles();
    // The callback holds a checked reference, so a tween that completes after the puzzle is gone
    // does nothing.
    engine::Ref<PuzzleConnectLines> self(this);
    scene().engine().Use<engine::Tweener>().RotateLocalZ(t, f - 90.0f, GIRO).SetUnscaled().OnComplete([self] {
        if (!self) return;
        self->disableUpdate = false;
        self->WinTest();
    });
}

void PuzzleConnectLines::WinTest() {
    if (!started || exiting || tiles.size() != NUM_TILES || !Conectado(Rotaciones())) return;
    for (engine::GameObject* tile : tiles) MostrarSprite(*tile, sprTileConectado);
    Resolver();
}

// ---- Destruction ----

void PuzzleConnectLines::DestruirTablero() {
    // Line pictures are not listed in _creados, since they are children of their tiles. The raw
    // pointers are cleared below as well, after which the index check in Gira and the count check
    // in WinTest turn calls away.
    for (engine::Ref<engine::GameObject>& made : _creados)
        if (engine::GameObject* go = made.get()) scene().Destroy(go);
    _creados.clear();
    tiles.clear();
    balls.clear();
    templateTile = nullptr;
    templateBall = nullptr;
}

void PuzzleConnectLines::OnDestroy() {
    DestruirTablero();
    PuzzleBase::OnDestroy();
}
