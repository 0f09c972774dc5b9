/*
 * Builds the asset folder from the scanned level: texts, pictures, sprite sheets, sounds, voices,
 * an intro video and a manifest. Run scans the level into names_ first, because group methods read
 * it, then calls the wanted groups one after another and merges the resource entries they return.
 * A group method opens an ItemCache on its own stamp file, restores items whose key still matches
 * and builds the rest, often on ParallelFor workers. A worker usually writes into a private
 * AssetSink, records that in the cache and merges it into the group's sink. Items that fail are
 * counted in failures_, which Run returns.
 */
#include "Generator.h"

#include "CharacterPainter.h"
#include "ContactSheet.h"
#include "ElementPainter.h"
#include "ItemCache.h"
#include "NotePitch.h"
#include "OggWriter.h"
#include "PanelPainter.h"
#include "PuzzleBuilder.h"
#include "Rng.h"
#include "SoundBank.h"
#include "SpriteSheet.h"
#include "SpriteWriter.h"
#include "UiPainter.h"
#include "VideoEncoder.h"
#include "VoiceBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#ifndef ASSETGEN_SOURCE_DIR
// With the empty default, CodeHash looks for the sources relative to the working directory, and
// when they are not there it falls back to hashing the running program.
#define ASSETGEN_SOURCE_DIR ""
#endif

namespace inward::assetgen {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Returns the raw bytes, or an empty string when the file cannot be opened, so a missing file and
// an empty one look the same. CodeHash and WriteContactSheets build on that: no text means no
// source, or no stamp yet.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Zero-padded to 16 digits, so 0xab becomes "00000000000000ab". The fixed width keeps keys
// unambiguous where Voices appends more text to them.
std::string Hex64(uint64_t v) { return fmt::format("{:016x}", v); }

// Names from the level become file paths: refuse anything that could leave the asset folder.
bool SafeName(const std::string& n) {
    // Slashes inside a name are allowed, because names such as "aros/aros_cara/aro_cara2" point
    // into subfolders; a leading one would make the path absolute. The ".." test covers the whole
    // text, so "a..b" is refused too.
    return !n.empty() && n.front() != '/' && n.find("..") == std::string::npos && n.find('\\') == std::string::npos &&
           n.find('\0') == std::string::npos;
}

// Source files whose code shapes each group's output.
const std::map<std::string, std::vector<std::string>>& GroupSources() {
    // CodeHash reads these files whole, so even an edited comment changes the key and rebuilds the
    // group. Editing Generator.cpp, for example, rebuilds texts, prefabs and video. A group name
    // needs an entry here, since CodeHash looks it up with at(), which throws on an unknown key.
    static const std::map<std::string, std::vector<std::string>> sources = {
        {"texts", {"Generator.cpp"}},
        {"panels", {"PanelPainter.cpp", "PanelPainter.h", "Shading.h", "Image.cpp", "PngWriter.cpp"}},
        {"elements", {"ElementPainter.cpp", "NotePitch.cpp", "Image.cpp", "PngWriter.cpp", "SpriteSheet.cpp"}},
        {"character", {"CharacterPainter.cpp", "CharacterPainter.h", "SpriteSheet.cpp", "Image.cpp", "PngWriter.cpp"}},
        {"interface", {"UiPainter.cpp", "Image.cpp", "PngWriter.cpp", "SpriteSheet.cpp"}},
        {"puzzles", {"PuzzleBuilder.cpp", "ConnectLinesFigure.cpp", "SpriteSheet.cpp", "Image.cpp", "PngWriter.cpp"}},
        {"prefabs", {"Generator.cpp", "ElementPainter.cpp", "SpriteSheet.cpp", "Image.cpp", "PngWriter.cpp"}},
        {"sounds", {"SoundBank.cpp", "Synth.cpp", "Synth.h", "OggWriter.cpp", "NotePitch.cpp"}},
        {"voices", {"VoiceBuilder.cpp", "OggWriter.cpp"}},
        {"video", {"Generator.cpp", "VideoEncoder.cpp", "PanelPainter.cpp", "Shading.h", "Image.cpp"}},
    };
    return sources;
}

// One stamp file per group, for example ".stamps/panels.json" below the output folder. Separate
// files let a run limited to some groups leave the stamps of the others alone.
fs::path StampOf(const fs::path& out, const std::string& group) { return out / ".stamps" / (group + ".json"); }

}  // namespace

// Calls fn once for each index below count, spread over up to jobs threads, and returns after the
// last call has finished. The order of calls is not fixed, so fn may write only to its own slot or
// to objects that accept concurrent calls. It must not let an exception escape, since one leaving
// a std::thread ends the process.
void ParallelFor(size_t count, int jobs, const std::function<void(size_t)>& fn) {
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        // The shared atomic counter hands out indices one at a time, so two workers cannot get the
        // same one and a slow item does not hold up the rest. A worker stops at its first index
        // past the end.
        for (size_t i = next++; i < count; i = next++) {
            fn(i);
        }
    };
    // No more threads than items, and at least one worker: 8 jobs for 3 items give 3 workers,
    // while 0 jobs or 0 items give 1. With no items that one worker finds index 0 out of range and
    // returns at once.
    const int n = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
    std::vector<std::thread> threads;
    for (int t = 1; t < n; ++t) {
        threads.emplace_back(worker);
    }
    // The calling thread is one of the n workers, which is why the loop above starts at 1. With n
    // = 1 no thread is created and the items run in index order.
    worker();
    for (auto& t : threads) {
        t.join();
    }
}

Generator::Generator(GeneratorOptions options) : opt_(std::move(options)) {}

// The names accepted by Wanted and used as stamp names. The same ten names key GroupSources and
// the table in Run, so a new group has to be added in all three places.
std::vector<std::string> Generator::Groups() {
    return {"texts", "panels", "elements", "character", "interface", "puzzles", "prefabs", "sounds", "voices", "video"};
}

// An empty selection means every group. Run also uses that emptiness to decide whether the
// manifest may be written.
bool Generator::Wanted(const std::string& group) const { return opt_.only.empty() || opt_.only.count(group) > 0; }

// Digest of the code behind a group, used in the cache keys so that a code change invalidates the
// group's items. The files are chained in the order of GroupSources, each hash seeding the next;
// reordering the list therefore changes the key as well.
std::string Generator::CodeHash(const std::string& group) const {
    // Starting from the group name gives two groups different hashes even if their source lists
    // were the same.
    uint64_t h = HashText(group);
    const fs::path dir = ASSETGEN_SOURCE_DIR;
    for (const auto& f : GroupSources().at(group)) {
        const auto text = ReadAll(dir / f);
        if (text.empty()) {
            // Without the sources (an installed generator) only the binary can tell a change.
            h = HashText(ReadAll("/proc/self/exe"), h);
            // The binary stands for the whole program, so the remaining files of the list need not
            // be read.
            break;
        }
        h = HashText(text, h);
    }
    return Hex64(h);
}

// Sprites made for any level, whatever names it uses. Elements merges them into a set with the
// level's own names, so duplicates are harmless. The two teleport pictures are also the "sprite"
// of the teleport templates written by Prefabs.
std::vector<std::string> Generator::FixedElementSprites() {
    return {"palo_bola", "palo_bola2", "bolaluz", "bola",
            "aros/simbolos/simbolo_circulo", "aros/simbolos/simbolo_cuadrado", "aros/simbolos/simbolo_rombo",
            "aros/simbolos/simbolo_triangulo", "aros/aros_cara/aro_cara1", "aros/aros_cara/aro_cara2",
            "aros/aros_cara/aro_cara3", "aros/aros_cara/aro_cara4", "teleport_entrada", "teleport_salida"};
}

// Copies the level and text files unchanged, one cache item per file. The resource name drops the
// extension while the stored file keeps it: "Textos/a.xml" becomes resource "Textos/a" with file
// "Textos/a.xml".
Generator::Entries Generator::Texts() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "texts"));
    const auto code = CodeHash("texts");
    for (const char* folder : {"Levels", "Textos"}) {
        std::error_code ec;
        std::vector<fs::path> files;
        // With the error code, a folder that does not exist gives an empty range instead of an
        // exception, so it simply adds no files.
        for (const auto& e : fs::directory_iterator(opt_.source / folder, ec)) {
            const auto ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".json" || ext == ".xml")) {
                files.push_back(e.path());
            }
        }
        // Directory order is unspecified; sorting makes the items come in the same order on every
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const std::string rel = std::string(folder) + "/" + f.filename().string();
            const std::string resource = std::string(folder) + "/" + f.stem().string();
            const auto text = ReadAll(f);
            // The code hash seeds the hash of the content, so a change to either one makes a new
            // key.
            const auto key = Hex64(HashText(text, HashText(code)));
            cache.Produce(resource, key, sink, [&](AssetSink& item) { item.WriteText(resource, rel, text); });
        }
    }
    cache.Save();
    return sink.Entries();
}

// Paints the panel pictures. It first settles each picture's order number and design, then
// restores the unchanged ones, and finally groups the rest by room so that the costly base is
// shaded once per group.
Generator::Entries Generator::Panels() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "panels"));
    const auto code = CodeHash("panels");
    // Every picture with the order of its panel (the "_M" endings share their panel's).
    std::map<std::string, int> orders;
    // Order is the 1-based position in the panel list, with empty ids still taking up a place, and
    // the first occurrence wins: for "", "x", "x" the order of "x" is 2.
    for (size_t i = 0; i < names_.panelIds.size(); ++i) {
        const auto& id = names_.panelIds[i];
        if (!id.empty() && !orders.count(id)) {
            orders[id] = static_cast<int>(i) + 1;
        }
    }
    std::vector<PanelSpec> designs;
    for (const auto& pic : names_.pictures) {
        if (!SafeName(pic)) {
            spdlog::error("assetgen: panel id \"{}\" is not a usable file name, skipped", pic);
            ++failures_;
            continue;
        }
        // A picture's own entry wins over that of its base name, and 0 means that neither is in
        // the list. If "x" has order 2 and "x_M" is not listed, "x_M" gets 2 as well. The size
        // test keeps a picture called just "_M" from being cut to an empty name.
        std::string base = pic;
        if (base.size() > 2 && base.compare(base.size() - 2, 2, "_M") == 0) {
            base.resize(base.size() - 2);
        }
        const int order = orders.count(pic) ? orders[pic] : (orders.count(base) ? orders[base] : 0);
        designs.push_back(PanelPainter::SpecFor(pic, order));
    }
    // The two final scenes are needed even when the level does not mention them. The check avoids
    // a second design for the same file, which two workers could then write at once.
    for (const char* id : {"escenario_final", "escenario_final_oscuro"}) {
        if (!names_.pictures.count(id)) {
            designs.push_back(PanelPainter::SpecFor(id, 0));
        }
    }
    // Batches of one shaded room each: a worker shades the room once, then decorates its panels.
    std::map<std::pair<int, int>, std::vector<PanelSpec>> batches;
    for (const auto& s : designs) {
        // The order and the picture size belong to the key because both shape the picture.
        // Inserting a panel in the middle of the list therefore rebuilds those after it, as their
        // orders shift. The worker below computes this key again for Record, and the two
        // expressions must stay identical or the item would be rebuilt on each run.
        const auto key = Hex64(HashText(fmt::format("{}|{}|{}|{}", code, s.id, s.order, opt_.panelSize)));
        const auto resource = "Escenarios/" + s.id;
        if (!cache.Restore(resource, key, sink)) {
            batches[{static_cast<int>(s.area), PanelPainter::VariantOf(s)}].push_back(s);
        }
    }
    // ParallelFor works with indices, so the map's batches are moved into a vector. A batch is the
    // unit of work and is not split: one with twenty panels stays on one thread.
    std::vector<std::vector<PanelSpec>> work;
    for (auto& [k, v] : batches) {
        work.push_back(std::move(v));
    }
    ParallelFor(work.size(), opt_.jobs, [&](size_t b) {
        Image base = PanelPainter::PaintBase(work[b].front(), opt_.panelSize);
        for (const auto& s : work[b]) {
            // Decorate draws into the picture it is given, so each panel starts from a fresh copy;
            // otherwise one panel's decoration would show up in the next.
            Image img = base.Clone();
            PanelPainter::Decorate(s, img);
            // A sink of its own makes Record see just this picture's files. The group's sink is
            // shared by the workers, so this step relies on Record and Restore accepting
            // concurrent calls.
            AssetSink item(opt_.out);
            const auto resource = "Escenarios/" + s.id;
            SpriteWriter::Write(item, resource, img, opt_.panelSize / PanelPainter::kUnits, 0.5, 0.5);
            const auto key = Hex64(HashText(fmt::format("{}|{}|{}|{}", code, s.id, s.order, opt_.panelSize)));
            cache.Record(resource, key, item);
            sink.Restore(item.Entries());
        }
    });
    spdlog::info("assetgen: panels: {} built, {} unchanged", cache.Built(), cache.Reused());
    cache.Save();
    return sink.Entries();
}

// Paints the object sprites: the level's names, the fixed ones and two pads per note. The key
// holds just the code hash and the name, because Paint is given nothing but the name.
Generator::Entries Generator::Elements() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "elements"));
    const auto code = CodeHash("elements");
    // A set, so that a sprite named by both the level and the fixed list is painted once and no
    // two workers write the same file.
    std::set<std::string> sprites(names_.elementSprites.begin(), names_.elementSprites.end());
    for (const auto& s : FixedElementSprites()) {
        sprites.insert(s);
    }
    for (const auto& n : names_.notes) {
        // An unknown pitch is a warning and not a failure; both pad pictures are still made.
        if (!NotePitch::Parse(n)) {
            spdlog::warn("assetgen: note \"{}\" has no pitch we know; its pad gets a neutral colour", n);
        }
        sprites.insert("btnotas/" + n + "_on");
        sprites.insert("btnotas/" + n + "_off");
    }
    std::vector<std::string> todo;
    for (const auto& s : sprites) {
        if (!SafeName(s)) {
            spdlog::error("assetgen: sprite name \"{}\" is not a usable file name, skipped", s);
            ++failures_;
            continue;
        }
        if (!cache.Restore("Escenarios/elementos/" + s, Hex64(HashText(code + "|" + s)), sink)) {
            todo.push_back(s);
        }
    }
    ParallelFor(todo.size(), opt_.jobs, [&](size_t i) {
        const auto& s = todo[i];
        auto art = ElementPainter::Paint(s);
        AssetSink item(opt_.out);
        const auto resource = "Escenarios/elementos/" + s;
        SpriteWriter::Write(item, resource, art.image, art.pixelsPerUnit, art.pivotX, art.pivotY);
        cache.Record(resource, Hex64(HashText(code + "|" + s)), item);
        sink.Restore(item.Entries());
    });
    spdlog::info("assetgen: elements: {} built, {} unchanged", cache.Built(), cache.Reused());
    cache.Save();
    return sink.Entries();
}

namespace {

// Stores a packed sheet as two resources: the picture under the plain name and its JSON
// description under the name plus ".sprite". Templates that animate the sheet refer to the second
// one. The pivot px, py is a fraction of the frame.
void WriteSheet(AssetSink& sink, const std::string& resource, const SpriteSheet& sheet, double ppu, double px, double py) {
    Image packed = sheet.Pack();
    sink.Write(resource, resource + ".png", packed.EncodePng());
    SpriteWriter::WriteJson(sink, resource + ".sprite", sheet.Meta(resource, ppu, px, py));
}

}  // namespace

// The character sheet and its shadow form a single cache item, so either both are restored or both
// are painted. Nothing here depends on the level, which is why the code hash alone is the key.
Generator::Entries Generator::Character() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "character"));
    const auto key = CodeHash("character");
    cache.Produce("character", key, sink, [](AssetSink& item) {
        // The pivot is the top of the frame: the feet box hangs a sprite height below it.
        WriteSheet(item, "Personaje/Personaja", CharacterPainter::Character(), CharacterPainter::kPixelsPerUnit, 0.5, 1.0);
        WriteSheet(item, "Personaje/sombra", CharacterPainter::Shadow(), CharacterPainter::kPixelsPerUnit, 0.5, 0.5);
    });
    cache.Save();
    return sink.Entries();
}

// Makes the UI pictures, their atlas and the icons as one cache item called "ui", then the
// flashback pictures as separate items. The split lets a missing flashback be painted without
// redoing the whole interface.
Generator::Entries Generator::Interface() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "interface"));
    const auto code = CodeHash("interface");
    if (!cache.Restore("ui", code, sink)) {
        AssetSink item(opt_.out);
        auto pictures = UiPainter::PaintAll();
        // Here the workers share one item, because everything up to Record belongs to the single
        // "ui" entry. SpriteWriter::Write thus runs concurrently on the same sink.
        ParallelFor(pictures.size(), opt_.jobs, [&](size_t i) {
            auto& p = pictures[i];
            SpriteWriter::Write(item, p.resource, p.image, 100, p.pivotX, p.pivotY);
        });
        // The UI atlas: sprite name -> picture.
        ordered_json atlas;
        atlas["name"] = "atlasUI";
        ordered_json sprites = ordered_json::object();
        for (const auto& n : UiPainter::AtlasNames()) {
            sprites[n] = "UI/" + n;
        }
        atlas["sprites"] = sprites;
        SpriteWriter::WriteJson(item, "UI/atlasUI", atlas);
        // Desktop icons, in the folder layout of the freedesktop icon theme (installed, not loaded).
        for (int size : UiPainter::IconSizes()) {
            Image icon = UiPainter::AppIcon(size);
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const std::string resource = "Icons/hicolor/" + folder + "/apps/com.quillfen.Inward";
            item.Write(resource, resource + ".png", icon.EncodePng());
        }
        cache.Record("ui", code, item);
        sink.Restore(item.Entries());
    }
    // Flashback n has two pictures, for example "FlashBacks/3" and "FlashBacks/3_i". The code hash
    // serves as key for all of them, since the resource name already tells them apart.
    std::vector<std::pair<int, bool>> fb;
    for (int n = 1; n <= UiPainter::kFlashbacks; ++n) {
        for (bool inserted : {false, true}) {
            const auto resource = fmt::format("FlashBacks/{}{}", n, inserted ? "_i" : "");
            if (!cache.Restore(resource, code, sink)) {
                fb.emplace_back(n, inserted);
            }
        }
    }
    ParallelFor(fb.size(), opt_.jobs, [&](size_t i) {
        const auto [n, inserted] = fb[i];
        const auto resource = fmt::format("FlashBacks/{}{}", n, inserted ? "_i" : "");
        Image img = UiPainter::Flashback(n, inserted);
        AssetSink item(opt_.out);
        SpriteWriter::Write(item, resource, img, 100, 0.5, 0.5);
        cache.Record(resource, code, item);
        sink.Restore(item.Entries());
    });
    cache.Save();
    return sink.Entries();
}

// Builds the puzzles as one unit.
Generator::Entries Generator::Puzzles() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "puzzles"));
    std::string ids;
    for (const auto& p : names_.puzzles) {
        // Id and type are joined in level order, so "a" of type 2 and "b" of type 0 give
        // "a:2;b:0;". Adding, removing, reordering or retyping one puzzle changes the key and
        // rebuilds the whole set.
        ids += p.id + ":" + std::to_string(p.type) + ";";
    }
    const auto key = Hex64(HashText(CodeHash("puzzles") + ids));
    cache.Produce("puzzles", key, sink, [this](AssetSink& item) { PuzzleBuilder::Build(names_, item); });
    cache.Save();
    return sink.Entries();
}

// Writes the animated templates as one cache item called "templates", drawing their sheets with
// cairo, and then copies the hand-written ones one by one.
Generator::Entries Generator::Prefabs() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "prefabs"));
    const auto code = CodeHash("prefabs");
    if (!cache.Restore("templates", code, sink)) {
        AssetSink item(opt_.out);
        constexpr double kPi = 3.14159265358979323846;
        // Teleport ends: the entrance idles with a turning spiral; the exit also has "BASE_SALIR".
        for (bool exitEnd : {false, true}) {
            SpriteSheet sheet(256, 192, 8);
            Clip idle{"BASE_IDLE", {}, 1.0 / 12, true, {}};
            for (int i = 0; i < 12; ++i) {
                const std::string name = exitEnd ? "teleport_salida" : "teleport_entrada";
                idle.frames.push_back(sheet.AddFrame([&](cairo_t* cr) {
                    auto art = ElementPainter::Paint(name);
                    // Frame i turns the picture by i times 10 degrees about the point (128, 150),
                    // clockwise for the entrance and the other way for the exit. The opacity makes
                    // one full sine wave over the twelve frames: 0.85 at i = 0, 1.0 at i = 3 and
                    // 0.70 at i = 9.
                    cairo_save(cr);
                    cairo_translate(cr, 128, 150);
                    cairo_rotate(cr, (exitEnd ? -1 : 1) * i * kPi / 18);
                    cairo_scale(cr, 1, 1);
                    cairo_translate(cr, -128, -150);
                    cairo_set_source_surface(cr, art.image.Surface(), 0, 0);
                    cairo_paint_with_alpha(cr, 0.85 + 0.15 * std::sin(i * kPi / 6));
                    cairo_restore(cr);
                }));
            }
            // Index 11 is the last of the twelve frames; the press clip below uses 9 for its ten.
            // A change to a frame count has to change this number too.
            idle.events.push_back({11, "OnComplete", 0, false});
            sheet.AddClip(idle);
            if (exitEnd) {
                // The drop that rises from the exit when the character arrives.
                Clip out{"BASE_SALIR", {}, 1.0 / 12, false, {}};
                for (int i = 0; i < 12; ++i) {
                    // Dividing by 11 rather than 12 makes the last frame reach t = 1 exactly.
                    const double t = i / 11.0;
                    out.frames.push_back(sheet.AddFrame([t](cairo_t* cr) {
                        auto art = ElementPainter::Paint("teleport_salida");
                        cairo_set_source_surface(cr, art.image.Surface(), 0, 0);
                        cairo_paint(cr);
                        // The drop rises from y = 150 to y = 20, quickly at first and slowing
                        // towards the top. Its r grows from 10 to 40 at half time and shrinks back
                        // to 10, and the glow is painted out to twice that, while its centre fades
                        // from 0.95 to 0.38.
                        const double y = 150 - 130 * std::sin(t * kPi * 0.5), r = 10 + 30 * std::sin(t * kPi);
                        auto* g = cairo_pattern_create_radial(128, y, 0, 128, y, r * 2);
                        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 1, 0.95 * (1 - t * 0.6));
                        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.9, 0);
                        cairo_set_source(cr, g);
                        cairo_arc(cr, 128, y, r * 2, 0, 2 * kPi);
                        cairo_fill(cr);
                        // cairo_set_source holds its own reference, so this releases ours; without
                        // it each frame would leak a pattern.
                        cairo_pattern_destroy(g);
                    }));
                }
                out.events.push_back({11, "OnComplete", 0, false});
                sheet.AddClip(out);
            }
            const std::string res = exitEnd ? "Escenarios/elementos/teleport_salida_anim" : "Escenarios/elementos/teleport_entrada_anim";
            // The pivot is the middle of the bottom edge, unlike the centred one of the shadow of
            // the character.
            WriteSheet(item, res, sheet, ElementPainter::kPixelsPerUnit, 0.5, 0.0);
            ordered_json t;
            t["name"] = exitEnd ? "SalidaTeletransporte" : "EntradaTeletransporte";
            t["sprite"] = exitEnd ? "Escenarios/elementos/teleport_salida" : "Escenarios/elementos/teleport_entrada";
            t["sortingOrder"] = 5;
            // The sheet name must match the ".sprite" resource that WriteSheet just wrote.
            // "states" is added afterwards because this assignment replaces the whole "animator"
            // object.
            t["animator"] = {{"sheet", res + ".sprite"}, {"defaultState", "BASE_IDLE"}};
            t["animator"]["states"] = exitEnd ? ordered_json::array({"BASE_IDLE", "BASE_SALIR"}) : ordered_json::array({"BASE_IDLE"});
            t["trigger"] = {{"type", "box2d"}, {"size", {1.6, 0.6}}, {"offset", {0, 0.3}}};
            t["audioSource"] = {{"spatialBlend", 1}, {"loop", false}};
            SpriteWriter::WriteJson(item, exitEnd ? "Prefabs/SalidaTeletransporte" : "Prefabs/EntradaTeletransporte", t);
        }
        // The animated button shadow and its press ripple "anim_pulsarBoton".
        SpriteSheet shadow(256, 96, 8);
        Clip rest{"anim_reposo", {}, 1.0, true, {}};
        Clip press{"anim_pulsarBoton", {}, 1.0 / 15, false, {}};
        for (int i = 0; i < 10; ++i) {
            // Ten frames from t = 0 to t = 1. The sine terms are 0 at both ends, so the shadow
            // swells to at most 1.35 times its size, lightens, and comes back to its resting look
            // without a jump.
            const double t = i / 9.0;
            const int f = shadow.AddFrame([t](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, 128, 60);
                const double k = 1 + 0.35 * std::sin(t * kPi);
                cairo_scale(cr, 110 * k, 26 * k);
                auto* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
                cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.5 - 0.2 * std::sin(t * kPi));
                cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                cairo_restore(cr);
                // The ripple is left out at both ends. Frame 0 is also the rest picture and would
                // otherwise show a ring at opacity 0.7; at t = 1 the ring has faded to nothing
                // anyway.
                if (t > 0 && t < 1) {
                    cairo_save(cr);
                    cairo_translate(cr, 128, 60);
                    cairo_scale(cr, 40 + 90 * t, 10 + 24 * t);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                    // The scale is undone before the stroke: cairo keeps the ellipse already in
                    // the path, while the pen is no longer stretched and the line stays 3 pixels
                    // wide all round.
                    cairo_restore(cr);
                    cairo_set_line_width(cr, 3);
                    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.7 * (1 - t));
                    cairo_stroke(cr);
                }
            });
            press.frames.push_back(f);
            // Both clips share the first frame, so starting a press from rest does not change the
            // picture.
            if (i == 0) {
                rest.frames.push_back(f);
            }
        }
        press.events.push_back({9, "OnComplete", 0, false});
        shadow.AddClip(rest);
        shadow.AddClip(press);
        WriteSheet(item, "Escenarios/elementos/sombra_boton", shadow, ElementPainter::kPixelsPerUnit, 0.5, 0.6);
        ordered_json s;
        s["name"] = "SombraAnimada";
        s["sprite"] = "Escenarios/elementos/sombra_boton";
        s["sortingOrder"] = -1;
        // A list made up of pairs that begin with a string becomes a JSON object, while the two
        // bare strings under "states" stay an array.
        s["animator"] = {{"sheet", "Escenarios/elementos/sombra_boton.sprite"}, {"defaultState", "anim_reposo"},
                         {"states", {"anim_reposo", "anim_pulsarBoton"}}};
        SpriteWriter::WriteJson(item, "Prefabs/SombraAnimada", s);
        cache.Record("templates", code, item);
        sink.Restore(item.Entries());
    }
    // Hand-written templates in assets/prefabs/ are copied as they stand.
    std::error_code ec;
    std::vector<fs::path> authored;
    for (const auto& e : fs::directory_iterator(opt_.source / "prefabs", ec)) {
        if (e.is_regular_file() && e.path().extension() == ".json") {
            authored.push_back(e.path());
        }
    }
    std::sort(authored.begin(), authored.end());
    for (const auto& f : authored) {
        const auto text = ReadAll(f);
        // Parsing with exceptions turned off gives a discarded value for bad JSON, so one broken
        // template is counted and skipped instead of ending the run. The parsed value is not kept;
        // the text itself is written, with its formatting intact.
        if (nlohmann::json::parse(text, nullptr, false).is_discarded()) {
            spdlog::error("assetgen: prefab {} is not valid JSON, not copied", f.filename().string());
            ++failures_;
            continue;
        }
        const auto resource = "Prefabs/" + f.stem().string();
        // The content alone is the key: these files pass through unchanged, so a change to the
        // generator's code has no effect on them.
        const auto key = Hex64(HashText(text));
        cache.Produce(resource, key, sink, [&](AssetSink& item) { item.WriteText(resource, resource + ".json", text); });
    }
    cache.Save();
    return sink.Entries();
}

// Collects the clips as jobs first, together with two lookup documents that map names to
// resources, then encodes the clips that the cache cannot restore. The manager document covers the
// fixed clips, music and heartbeats; the dictionary covers the level's notes and object sounds.
Generator::Entries Generator::Sounds() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "sounds"));
    const auto code = CodeHash("sounds");
    struct Job {
        std::string resource;
        std::function<Audio()> make;
    };
    std::vector<Job> jobs;
    ordered_json manager = ordered_json::object();
    for (const auto& f : SoundBank::ManagerClips()) {
        // The lambdas run later, on worker threads, so they capture copies; a reference to the
        // loop variable would no longer be valid by then.
        jobs.push_back({"Sonidos/" + f, [f] { return SoundBank::ManagerClip(f); }});
        manager[f] = "Sonidos/" + f;
    }
    for (const auto& m : SoundBank::Music()) {
        const auto name = m.name;
        jobs.push_back({"Sonidos/" + name, [name] { return SoundBank::MusicLoop(name); }});
        manager[name] = "Sonidos/" + name;
    }
    for (int bpm : {160, 120, 90, 60}) {
        const auto field = "sonidoLatido" + std::to_string(bpm);
        jobs.push_back({"Sonidos/" + field, [bpm] { return SoundBank::Heartbeat(bpm); }});
        manager[field] = "Sonidos/" + field;
    }
    ordered_json dictionary = ordered_json::object();
    for (const auto& n : names_.notes) {
        // A note without a usable file name gets neither a clip nor a dictionary entry, so the
        // dictionary does not point at a file that was not made.
        if (!SafeName(n)) {
            continue;
        }
        const auto pitch = NotePitch::Parse(n);
        if (!pitch) {
            spdlog::warn("assetgen: note \"{}\" has no pitch we know; it sounds as C4", n);
        }
        const double hz = pitch ? pitch->frequency : 261.63;
        // The name's hash goes along with the frequency, so a note gets the same second argument
        // on every run while two names at the same pitch generally differ.
        jobs.push_back({"Sonidos/Notas/" + n, [hz, n] { return SoundBank::Note(hz, HashText(n)); }});
        dictionary[n] = "Sonidos/Notas/" + n;
    }
    for (const auto& k : names_.clipKeys) {
        if (!SafeName(k)) {
            spdlog::error("assetgen: sound key \"{}\" is not a usable file name, skipped", k);
            ++failures_;
            continue;
        }
        jobs.push_back({"Sonidos/Objetos/" + k, [k] {
                            std::string kind;
                            return SoundBank::ObjectClip(k, kind);
                        }});
        // Object keys come after the notes, so a key that equals a note's name replaces that
        // note's entry in the dictionary.
        dictionary[k] = "Sonidos/Objetos/" + k;
    }
    // Indices into jobs, which no longer changes while the workers read it.
    std::vector<size_t> todo;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!cache.Restore(jobs[i].resource, code, sink)) {
            todo.push_back(i);
        }
    }
    // Workers count into an atomic, and failures_ is updated once after they have joined.
    std::atomic<int> failed{0};
    ParallelFor(todo.size(), opt_.jobs, [&](size_t t) {
        const auto& job = jobs[todo[t]];
        const auto ogg = OggWriter::Encode(job.make());
        if (ogg.empty()) {
            ++failed;
            // Leaving before Record means that no key is stored for the failed clip by this run.
            return;
        }
        AssetSink item(opt_.out);
        item.Write(job.resource, job.resource + ".ogg", ogg);
        cache.Record(job.resource, code, item);
        sink.Restore(item.Entries());
    });
    failures_ += failed.load();
    // Which clip fills which field of the sound manager, and the object-clip dictionary.
    for (const auto& [resource, doc] : {std::pair{std::string("Sonidos/SoundManager"), &manager},
                                        std::pair{std::string("Sonidos/DiccionarioSonidosObjetos"), &dictionary}}) {
        const auto text = doc->dump(2) + "\n";
        // Keyed by the finished text, so the documents are rewritten when a name is added or
        // removed, and not merely because the sound code changed.
        const auto key = Hex64(HashText(text));
        cache.Produce(resource, key, sink, [&](AssetSink& item) { item.WriteText(resource, resource + ".json", text); });
    }
    spdlog::info("assetgen: sounds: {} built, {} unchanged", cache.Built(), cache.Reused());
    cache.Save();
    return sink.Entries();
}

// Makes the spoken lines, one resource per line and take, such as "Voces/12_1". The missing ones
// go to VoiceBuilder as one batch; the results are then split up again so that the cache can track
// them one by one.
Generator::Entries Generator::Voices() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "voices"));
    const auto code = CodeHash("voices");
    const auto jobs = VoiceBuilder::Jobs(names_.subtitles);
    std::vector<VoiceJob> todo;
    for (const auto& j : jobs) {
        const auto resource = fmt::format("Voces/{}_{}", j.line, j.take);
        // The code hash is joined with the job's own key. The Record call below must build the
        // same string, or the take would not be found on the next run.
        if (!cache.Restore(resource, code + VoiceBuilder::KeyOf(j), sink)) {
            todo.push_back(j);
        }
    }
    VoiceBuilder builder(opt_.cache / "voices", opt_.jobs);
    AssetSink built(opt_.out);
    failures_ += builder.Build(todo, built);
    const auto entries = built.Entries();
    for (const auto& j : todo) {
        const auto resource = fmt::format("Voces/{}_{}", j.line, j.take);
        const auto it = entries.find(resource);
        // A take that is not among the built entries did not succeed. It is neither recorded nor
        // returned; Build's result has already been added to the failures.
        if (it == entries.end()) {
            continue;
        }
        AssetSink item(opt_.out);
        // Wraps the single entry in a sink of its own, because Record stores what its sink holds
        // and the batch sink holds every take.
        item.Restore({{resource, it->second}});
        cache.Record(resource, code + VoiceBuilder::KeyOf(j), item);
        sink.Restore(item.Entries());
    }
    spdlog::info("assetgen: voices: {} built, {} unchanged", cache.Built(), cache.Reused());
    cache.Save();
    return sink.Entries();
}

// Paints eight rooms, draws the frames of the flight by scaling them, and hands those to the
// encoder. On a cache hit it returns before painting anything.
Generator::Entries Generator::Video() {
    AssetSink sink(opt_.out);
    ItemCache cache(StampOf(opt_.out, "video"));
    const auto code = CodeHash("video");
    if (cache.Restore("Video/intro", code, sink)) {
        cache.Save();
        return sink.Entries();
    }
    // The intro: a slow flight into the nested rooms, one area after another, then the title.
    const std::vector<std::string> ids = {"intro_sala", "intro_luces", "intro_caras", "intro_notas", "intro_tele",
                                          "intro_final", "intro_sala_2", "intro_luces_2"};
    // Paired by position with ids, so both lists must keep the same length.
    const std::vector<int> orders = {1, 14, 25, 50, 90, 140, 2, 15};
    std::vector<Image> rooms;
    for (size_t i = 0; i < ids.size(); ++i) {
        rooms.emplace_back(1, 1);
    }
    ParallelFor(ids.size(), opt_.jobs, [&](size_t i) {
        auto design = PanelPainter::SpecFor(ids[i], orders[i]);
        design.order = 0;
        rooms[i] = PanelPainter::Paint(design, 1024);
    });
    VideoSpec design;
    const fs::path file = opt_.out / "Video/intro.mp4";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Encoding goes to a separate name, so an aborted run does not leave a half-written file
    // called intro.mp4.
    const fs::path part = opt_.out / "Video/intro.part.mp4";
    const double total = static_cast<double>(design.frames) / design.fps;
    const bool ok = VideoEncoder::Encode(part, design, [&](int f, Image& img) {
        cairo_t* cr = img.Cr();
        const double t = static_cast<double>(f) / design.fps;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        // Depth travelled in panels: eases in, cruises, eases out before the title.
        const double cruise = 0.42;
        // p counts the panels travelled. Its rate climbs from 0 at the start towards 0.42 per
        // second: p is about 0.19 at t = 1.2 and about 4.2 at t = 11.2.
        const double p = cruise * (t - 1.2 * (1 - std::exp(-t / 1.2))) * (t < total - 3 ? 1.0 : 1.0);
        const double fit = design.height * 1.35;
        // Six rooms from just behind the current depth inwards. At p = 2.5 that is j = 1 to 6. The
        // lower bound keeps the first room index from going negative at the start.
        const int first = std::max(0, static_cast<int>(std::floor(p)) - 1);
        // Runs from the deepest, smallest room to the nearest, so nearer rooms are painted over
        // deeper ones.
        for (int j = first + 5; j >= first; --j) {
            // Each room is four times as wide as the next one in. At p = 2.5, room 2 is 2 times
            // fit, room 3 half of it and room 6 only 1/128. Rooms under 4 pixels or over 12
            // picture widths are not drawn.
            const double size = fit * std::pow(4.0, p - j);
            if (size < 4 || size > design.width * 12.0) {
                continue;
            }
            // The flight can go deeper than the eight rooms painted: room 8 shows picture 0 again.
            Image& room = rooms[static_cast<size_t>(j) % rooms.size()];
            cairo_save(cr);
            cairo_translate(cr, design.width / 2.0 - size / 2, design.height / 2.0 - size / 2);
            cairo_scale(cr, size / room.Width(), size / room.Height());
            cairo_set_source_surface(cr, room.Surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // The title starts 4 seconds before the end and takes 1.5 seconds to appear, so it is half
        // opaque at 3.25 seconds before the end and fully so from 2.5 on.
        const double titleIn = std::clamp((t - (total - 4.0)) / 1.5, 0.0, 1.0);
        if (titleIn > 0) {
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 120);
            cairo_text_extents_t e;
            cairo_text_extents(cr, "INWARD", &e);
            // Centres the visible ink. cairo_move_to sets the text origin, not the corner of the
            // ink box, so the bearings are taken off too.
            cairo_move_to(cr, design.width / 2.0 - e.width / 2 - e.x_bearing, design.height / 2.0 - e.height / 2 - e.y_bearing);
            cairo_text_path(cr, "INWARD");
            cairo_set_source_rgba(cr, 1, 0.93, 0.8, titleIn);
            // Keeps the outline in the path so that the stroke below can reuse it; a plain fill
            // would clear it.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, titleIn);
            cairo_stroke(cr);
        }
        // Fade from and to black.
        const double fade = std::min({1.0, t / 1.0, (total - t) / 1.0});
        cairo_set_source_rgba(cr, 0, 0, 0, 1 - std::clamp(fade, 0.0, 1.0));
        cairo_paint(cr);
    });
    if (!ok) {
        // Returns before Record, so the failed encoding does not leave a key for the video.
        ++failures_;
        return sink.Entries();
    }
    fs::rename(part, file, ec);
    AssetSink item(opt_.out);
    // Comes after the rename, since it registers the video under its final file name.
    item.Adopt("Video/intro", "Video/intro.mp4");
    cache.Record("Video/intro", code, item);
    sink.Restore(item.Entries());
    cache.Save();
    return sink.Entries();
}

// Writes the list that maps each resource to its file and size. It needs the entries of all
// groups, which is why Run skips it when a selection was given: the resources of the other groups
// would drop out of the list.
void Generator::WriteManifest(const Entries& all) {
    ordered_json resources = ordered_json::object();
    for (const auto& [res, e] : all) {
        resources[res] = {{"file", e.file}, {"bytes", e.bytes}};
    }
    ordered_json doc;
    doc["resources"] = resources;
    AssetSink sink(opt_.out);
    // Written beside the target and then renamed over it, so a reader does not see a half-written
    // manifest. The stream is a temporary that closes at the end of this statement, before the
    // rename.
    std::ofstream(opt_.out / "manifest.json.part", std::ios::trunc) << doc.dump(1) << "\n";
    std::error_code ec;
    fs::rename(opt_.out / "manifest.json.part", opt_.out / "manifest.json", ec);
    if (ec) {
        spdlog::error("assetgen: cannot write manifest.json");
        ++failures_;
    }
}

// Draws overview pages of the PNG resources, unless the list of pictures is the same as last time.
void Generator::WriteContactSheets(const Entries& all) {
    std::vector<std::pair<std::string, fs::path>> pictures;
    uint64_t h = HashText("contact");
    for (const auto& [res, e] : all) {
        if (e.file.size() > 4 && e.file.compare(e.file.size() - 4, 4, ".png") == 0) {
            pictures.emplace_back(res, opt_.out / e.file);
            // Names and file sizes go into the key, so the pictures need not be read to decide.
            // The entries come from a map, in sorted order, so the same set gives the same hash.
            h = HashText(res + ":" + std::to_string(e.bytes), h);
        }
    }
    const auto stamp = opt_.out / ".stamps" / "contact_sheet.key";
    const auto key = Hex64(h);
    // The sheet must exist as well: deleting the picture brings it back even though the stamp
    // still matches.
    if (ReadAll(stamp) == key && fs::exists(opt_.out / "contact_sheet.png")) {
        return;
    }
    const auto pages = ContactSheet::Write(pictures, opt_.out, opt_.jobs);
    spdlog::info("assetgen: contact sheet: {} pictures on {} pages", pictures.size(), pages.size());
    // The key is stored last, after the pages are written, so a run that stops midway does not
    // mark them as done.
    std::ofstream(stamp, std::ios::trunc) << key;
}

// Runs the generator from scan to manifest and returns the number of failures, so 0 means success.
// If the stamp folder cannot be created it returns 1 at once, before the level is read. A failing
// item does not stop the other groups.
int Generator::Run() {
    const auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(opt_.out / ".stamps", ec);
    if (ec) {
        spdlog::error("assetgen: cannot create {}", opt_.out.string());
        return 1;
    }
    // Must come before the groups: they take their panels, sprites, notes, puzzles and subtitles
    // from names_.
    names_ = LevelScanner::Scan(opt_.source);
    spdlog::info("assetgen: level: {} panels, {} element sprites, {} sound keys, {} notes, {} puzzles, {} subtitles",
                 names_.panelIds.size(), names_.elementSprites.size(), names_.clipKeys.size(), names_.notes.size(),
                 names_.puzzles.size(), names_.subtitles.size());
    Entries all;
    const std::vector<std::pair<std::string, std::function<Entries()>>> groups = {
        {"texts", [this] { return Texts(); }},         {"voices", [this] { return Voices(); }},
        {"panels", [this] { return Panels(); }},       {"elements", [this] { return Elements(); }},
        {"character", [this] { return Character(); }}, {"interface", [this] { return Interface(); }},
        {"puzzles", [this] { return Puzzles(); }},     {"prefabs", [this] { return Prefabs(); }},
        {"sounds", [this] { return Sounds(); }},       {"video", [this] { return Video(); }},
    };
    for (const auto& [name, run] : groups) {
        if (!Wanted(name)) {
            continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const auto entries = run();
        // insert leaves existing keys alone, so if two groups produced the same resource name, the
        // one earlier in the table would keep it.
        all.insert(entries.begin(), entries.end());
        spdlog::info("assetgen: {} done in {:.1f} s ({} resources)", name,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), entries.size());
    }
    if (opt_.only.empty()) {
        WriteManifest(all);
        if (opt_.contactSheet) {
            const auto t0 = std::chrono::steady_clock::now();
            WriteContactSheets(all);
            spdlog::info("assetgen: contact sheets done in {:.1f} s",
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    spdlog::info("assetgen: {} resources in {:.1f} s, {} failures", all.size(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), failures_);
    return failures_;
}

}  // namespace inward::assetgen
