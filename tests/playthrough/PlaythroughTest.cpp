// The journey played by input alone: the real binary, headless, from a clean data folder through the
// intro and the title, stretch by stretch, with a state snapshot checked after every stretch. The
// same run twice, and its own record played back, give the same snapshots; a run quit half-way
// resumes from its saves and finishes the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "playthrough/Playthrough.h"
#include "playthrough/StartState.h"

namespace fs = std::filesystem;
using playthrough::Played;

namespace {

// What a snapshot must show when its checkpoint is reached.
struct Checkpoint {
    std::string file;
    float zMin = 0.0f, zMax = 0.0f;
    int balls = 0;
    int recuerdos = 0;
    std::vector<std::string> open;    // the doors open, all of them
    std::vector<std::string> on;      // objectsStatus entries set (switches, posts, triggers)
    std::vector<std::string> off;     // objectsStatus entries not set (switches that must be off)
    std::vector<std::string> solved;  // the puzzles solved by now, all of them
    std::map<std::string, bool> luces;  // lights of the triangle door: lit or not
    std::string screen = "play";
    // The stage's angle as the snapshot gives it (counterclockwise): 0 floor down, 90 the left wall
    // (a left turn), 180 the ceiling, 270 the right wall.
    float rotation = 0.0f;
    bool enLoop = false;
    std::string ending;
};

// The way through, stretch by stretch, as the level guide tells it; each stretch ends at a checkpoint
// of its own name. This is the way both endings share: it ends in the loop room with its three balls.
const std::vector<std::string> kRoute = {
    "00_title",         // the intro video, the title, a key
    "01_awakening",     // the jump ball
    "02_first_door",    // the first switch and door
    "03_side_steps",    // both side switches open the door
    "04_lights",        // two groups of lamps, the first quarter turn, the first memory
    "05_the_eye",       // three switches on three edges open the eye's door
    "06_faces",         // four faces of four rings open PuertaPulpo and light a post
    "06_puzzle_pulpo",  // the rotation puzzle, solved
    "07_passage",       // the second memory and the post shown from afar
    "08_notes",         // two melodies, the ring of panel 51, the third memory
    "09_puzzle_lineas", // the connect-lines puzzle, solved
    "10_triples",       // the three sets of triple_69 light its post
    "11_wheel",         // the wheel turned, its ball
    "12_puzzle_luces",  // the lights-out puzzle, solved; through its door to line 17
    "13_triangulos",    // line 22, the first teleport, lights 1, 5 and 3 open PUERTA_86
    "14_techo",         // onto the ceiling, its switch, the teleport to the right wall, PALO_r106
    "15_paredes",       // the left wall, PALO_r110, back on the floor, PALO_PUZZLE_TELE
    "16_puzzle_tiempo",  // the stop-at-time puzzle, solved; through its door
    "17_fragmento_4",   // the ceiling again, PALO_r119, lines 23 to 26, the fourth memory
    "18_melodia_4",         // melody 4 and its side tile, the left wall's switch and ball
    "19_puzzle_esfera",     // the rotate-ball puzzle, solved; through its door
    "20_giro_y_triple",     // line 29, the turned panel's ball, the triple trigger's ball
    "21_puzzle_desenredo",  // the unravel puzzle, solved; through its door
    "22_threshold",     // line 37, short of the loop room
    "23_loop_ball_1",   // into the loop room, the first dark blink, its button and its post
    "24_loop_ball_2",   // the second blink; the post on the left wall
    "25_loop_ball_3",   // the third blink; the post on the right wall, flashback 6, line 33
};
// The two endings, each played on from the end of kRoute.
struct Ending {
    std::string name;  // the snapshot's `ending` while it runs
    std::vector<std::string> stretches;
};
const std::vector<Ending> kEndings = {
    // Out of the loop room with its balls and without its memories.
    {"lethe", {"26_lethe_way_out", "27_lethe"}},
    // The fourth blink's three memories first: seven in all.
    {"mnemosyne", {"28_loop_fragments", "29_mnemosyne"}},
};
// The stretches of kRoute a player gets through today, from the start: the runs play these, and both
// endings once it is the whole of kRoute. Raise it as the game lets the next stretch pass.
constexpr std::size_t kPlayable = 27;
// Where the resume check quits: after this many stretches.
constexpr std::size_t kQuitAfter = 4;

Checkpoint At(std::string file, float zMin, float zMax, int balls, int recuerdos, std::vector<std::string> open,
              std::vector<std::string> on, std::vector<std::string> solved = {}) {
    Checkpoint c;
    c.file = std::move(file);
    c.zMin = zMin;
    c.zMax = zMax;
    c.balls = balls;
    c.recuerdos = recuerdos;
    c.open = std::move(open);
    c.on = std::move(on);
    c.solved = std::move(solved);
    return c;
}

Checkpoint Turned(Checkpoint c, float rotation) {
    c.rotation = rotation;
    return c;
}

Checkpoint Off(Checkpoint c, std::vector<std::string> off) {
    c.off = std::move(off);
    return c;
}

Checkpoint Lit(Checkpoint c, std::map<std::string, bool> luces) {
    c.luces = std::move(luces);
    return c;
}

Checkpoint OnScreen(Checkpoint c, std::string screen) {
    c.screen = std::move(screen);
    return c;
}

Checkpoint InLoop(Checkpoint c) {
    c.enLoop = true;
    return c;
}

// While an ending runs: its screen and its name.
Checkpoint During(Checkpoint c, std::string screen, std::string ending) {
    c.screen = std::move(screen);
    c.ending = std::move(ending);
    return c;
}

// Every door before the loop room, open.
const std::vector<std::string> kDoorsBeforeTheLoop = {
    "PUERTA_7",         "puerta_lados_10",      "puerta_luces_16",      "puerta_luces_19",
    "Puerta_Ojo",       "PuertaPulpo",          "PUERTA_PUZZLE_PULPO",  "puerta_notas_46",
    "puerta_aro_52",    "puerta_puzzle_lineas", "puerta_puzzle_luces",  "PUERTA_86",
    "puerta_puzzle_tiempo", "puerta_puzzle_esfera", "puerta_puzzle_desenredo"};

const std::vector<std::string> kAllPuzzles = {"puzzle_pulpo",  "puzzle_lineas",    "puzzle_luces",
                                              "puzzle_tiempo", "puzzle_esfera", "puzzle_desenredo"};

// The doors open and the puzzles solved from the fourth memory on (z 244) to the rotate-ball puzzle.
const std::vector<std::string> kDoorsTo138(kDoorsBeforeTheLoop.begin(), kDoorsBeforeTheLoop.end() - 2);
const std::vector<std::string> kSolvedTo138(kAllPuzzles.begin(), kAllPuzzles.end() - 2);
// The doors open and the puzzles solved past the lights-out puzzle, where the teleports begin (z 151.8).
const std::vector<std::string> kDoorsTo82 = {
    "PUERTA_7",           "puerta_lados_10", "puerta_luces_16", "puerta_luces_19",      "Puerta_Ojo",
    "PuertaPulpo",        "PUERTA_PUZZLE_PULPO", "puerta_notas_46", "puerta_aro_52", "puerta_puzzle_lineas",
    "puerta_puzzle_luces"};
const std::vector<std::string> kSolvedTo82 = {"puzzle_pulpo", "puzzle_lineas", "puzzle_luces"};

std::vector<std::string> And(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Checkpoint> kCheckpoints = {
    // The title waits for its key with the character behind it.
    OnScreen(At("00_title_shown.json", 0.19f, 0.21f, 0, 0, {}, {}), "title"),
    At("00_title.json", 0.19f, 0.21f, 0, 0, {}, {}),
    // Past the post picked at 6.05 (the jump kept it lit), short of line 3 at 8.67.
    At("01_awakening.json", 6.6f, 8.5f, 1, 0, {}, {"palo_salto_5"}),
    // Through the first door.
    At("02_first_door.json", 11.8f, 13.3f, 1, 0, {"PUERTA_7"}, {"palo_salto_5", "interruptor_7"}),
    At("03_side_steps.json", 17.6f, 19.0f, 1, 0, {"PUERTA_7", "puerta_lados_10"},
       {"interruptor_7", "interruptor_izq_9", "interruptor_der_9"}),
    // Past the ball of panel 20, with the first memory.
    At("04_lights.json", 36.7f, 38.5f, 2, 1, {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19"},
       {"luz_1a", "luz_1b", "luz_1c", "luz_2a", "luz_2b", "luz_2c", "palo_luces_20", "fragmento_1"}),
    // Through the eye's door, back on the floor.
    At("05_the_eye.json", 49.6f, 51.5f, 2, 1,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo"},
       {"boton_ojo_suelo", "boton_ojo_izq", "boton_ojo_der"}),
    // Short of the rotation puzzle's limit, with the faces' ball.
    At("06_faces.json", 62.0f, 63.1f, 3, 1,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo"},
       {"PerrosEnded", "palo_caras_32"}),
    // Two balls went into the rotation puzzle; through its door.
    At("06_puzzle_pulpo.json", 65.5f, 66.05f, 1, 1,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO"},
       {"PerrosEnded"}, {"puzzle_pulpo"}),
    At("07_passage.json", 69.5f, 71.2f, 1, 2,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO"},
       {"fragmento_2", "PALO_39"}, {"puzzle_pulpo"}),
    // Short of the connect-lines puzzle with four balls.
    At("08_notes.json", 126.0f, 127.1f, 4, 3,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO", "puerta_notas_46", "puerta_aro_52"},
       {"palo_melodia_42", "palo_aro_53", "fragmento_3"}, {"puzzle_pulpo"}),
    // Two balls went into the connect-lines puzzle; past its limit, short of the first side tile.
    At("09_puzzle_lineas.json", 128.2f, 129.2f, 2, 3,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO", "puerta_notas_46", "puerta_aro_52", "puerta_puzzle_lineas"},
       {"puerta_puzzle_lineas"}, {"puzzle_pulpo", "puzzle_lineas"}),
    // Past the ball the triple trigger lit.
    At("10_triples.json", 134.0f, 135.0f, 3, 3,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO", "puerta_notas_46", "puerta_aro_52", "puerta_puzzle_lineas"},
       {"palo_triple_69"}, {"puzzle_pulpo", "puzzle_lineas"}),
    // Past the wheel's wall and over its ball, the floor down again.
    At("11_wheel.json", 137.4f, 138.5f, 4, 3,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO", "puerta_notas_46", "puerta_aro_52", "puerta_puzzle_lineas"},
       {"palo_triple_69", "palo_rueda_71"}, {"puzzle_pulpo", "puzzle_lineas"}),
    // Three balls went into the lights-out puzzle; through its door and over line 17.
    At("12_puzzle_luces.json", 152.0f, 153.0f, 1, 3,
       {"PUERTA_7", "puerta_lados_10", "puerta_luces_16", "puerta_luces_19", "Puerta_Ojo", "PuertaPulpo",
        "PUERTA_PUZZLE_PULPO", "puerta_notas_46", "puerta_aro_52", "puerta_puzzle_lineas", "puerta_puzzle_luces"},
       {"puerta_puzzle_luces"}, {"puzzle_pulpo", "puzzle_lineas", "puzzle_luces"}),
    // On the third switch, before it lets go: lights 1, 3 and 5 lit, 2, 4 and 6 dark, the door still shut.
    Lit(At("13_triangulos_luces.json", 166.84f, 167.54f, 1, 3, kDoorsTo82, {"3_TRIANG"}, kSolvedTo82),
        {{"1_TRIANG", true},
         {"2_TRIANG", false},
         {"3_TRIANG", true},
         {"4_TRIANG", false},
         {"5_TRIANG", true},
         {"6_TRIANG", false}}),
    // The release checked the lights and opened PUERTA_86; through it, short of tele_88.
    Off(At("13_triangulos.json", 169.9f, 171.1f, 1, 3, And(kDoorsTo82, {"PUERTA_86"}),
           {}, kSolvedTo82),
        {"1_TRIANG", "2_TRIANG", "3_TRIANG", "4_TRIANG", "5_TRIANG", "6_TRIANG"}),
    // The right wall down (the stage at 270), past the ball PALO_r106, short of tele_r107.
    Turned(At("14_techo.json", 207.6f, 209.2f, 2, 3, And(kDoorsTo82, {"PUERTA_86"}),
              {"interruptor_techo_93", "interruptor_r105", "PALO_r106"}, kSolvedTo82),
           270.0f),
    // Back on the floor, past the ball PALO_PUZZLE_TELE, short of the puzzle's limit.
    At("15_paredes.json", 225.6f, 228.9f, 4, 3, And(kDoorsTo82, {"PUERTA_86"}),
       {"interruptor_r109", "PALO_r110", "interruptor_tele_114", "PALO_PUZZLE_TELE"}, kSolvedTo82),
    // Three balls went into the puzzle; its door open ahead.
    At("16_puzzle_tiempo.json", 228.9f, 231.5f, 1, 3, And(kDoorsTo82, {"PUERTA_86", "puerta_puzzle_tiempo"}), {},
       And(kSolvedTo82, {"puzzle_tiempo"})),
    // Past the fourth memory, short of pista_melodia_4.
    At("17_fragmento_4.json", 244.0f, 249.3f, 2, 4, And(kDoorsTo82, {"PUERTA_86", "puerta_puzzle_tiempo"}),
       {"interruptor_r119", "PALO_r119"}, And(kSolvedTo82, {"puzzle_tiempo"})),
    // Back on the floor with both balls of the return, short of the rotate-ball puzzle's limit.
    At("18_melodia_4.json", 269.8f, 271.0f, 4, 4, kDoorsTo138,
       {"palo_vuelta_130", "interruptor_vuelta_133", "palo_vuelta_133"}, kSolvedTo138),
    // Three balls went into the sphere; through its door, short of line 29.
    At("19_puzzle_esfera.json", 273.5f, 275.2f, 1, 4, And(kDoorsTo138, {"puerta_puzzle_esfera"}), {},
       And(kSolvedTo138, {"puzzle_esfera"})),
    // The balls of the turned panel and of the triple trigger, short of the unravel puzzle's limit.
    At("20_giro_y_triple.json", 297.5f, 299.0f, 3, 4, And(kDoorsTo138, {"puerta_puzzle_esfera"}),
       {"palo_giro_144", "palo_vuelta_149"}, And(kSolvedTo138, {"puzzle_esfera"})),
    // Two balls went into the model; just through its door, every puzzle solved.
    At("21_puzzle_desenredo.json", 301.5f, 302.0f, 1, 4, kDoorsBeforeTheLoop, {}, kAllPuzzles),
    At("22_threshold.json", 315.0f, 316.2f, 1, 4, kDoorsBeforeTheLoop, {}, kAllPuzzles),
    // Inside the loop room, each ball's post picked on its own edge.
    InLoop(At("23_loop_ball_1.json", 317.0f, 317.3f, 2, 4, kDoorsBeforeTheLoop,
              {"PALO_LOOP_1"}, kAllPuzzles)),
    InLoop(Turned(At("24_loop_ball_2.json", 317.3f, 317.5f, 3, 4, kDoorsBeforeTheLoop,
                     {"PALO_LOOP_2"}, kAllPuzzles),
                  90.0f)),
    InLoop(Turned(At("25_loop_ball_3.json", 317.6f, 317.8f, 4, 4, kDoorsBeforeTheLoop,
                     {"PALO_LOOP_3"}, kAllPuzzles),
                  270.0f)),
    // Lethe: out of the room, the end card, the credits, then the title with the state saved when the
    // third ball was picked (in the room, on the right wall).
    At("26_lethe_way_out.json", 321.0f, 322.0f, 4, 4, kDoorsBeforeTheLoop, {"PALO_LOOP_3"}, kAllPuzzles),
    During(At("27_lethe_card.json", 323.1f, 324.5f, 4, 4, kDoorsBeforeTheLoop, {}, kAllPuzzles), "ending", "lethe"),
    During(At("27_lethe_credits.json", 323.1f, 324.5f, 4, 4, kDoorsBeforeTheLoop, {}, kAllPuzzles), "credits",
           "lethe"),
    Turned(OnScreen(At("27_lethe.json", 317.6f, 317.8f, 4, 4, kDoorsBeforeTheLoop, {"PALO_LOOP_3"}, kAllPuzzles),
                    "title"),
           270.0f),
    // Mnemosyne: the three memories of the fourth blink, then out of the room and past the Lethe limit;
    // the last save was still the third ball's, so the title comes back with four memories.
    InLoop(At("28_loop_fragments.json", 317.6f, 317.92f, 4, 7, kDoorsBeforeTheLoop,
              {"FragmentoLoop1", "FragmentoLoop2", "FragmentoLoop3"}, kAllPuzzles)),
    During(At("29_mnemosyne_card.json", 325.1f, 326.5f, 4, 7, kDoorsBeforeTheLoop, {}, kAllPuzzles), "ending",
           "mnemosyne"),
    During(At("29_mnemosyne_credits.json", 325.1f, 326.5f, 4, 7, kDoorsBeforeTheLoop, {}, kAllPuzzles), "credits",
           "mnemosyne"),
    Turned(OnScreen(At("29_mnemosyne.json", 317.6f, 317.8f, 4, 4, kDoorsBeforeTheLoop, {"PALO_LOOP_3"}, kAllPuzzles),
                    "title"),
           270.0f),
};

// Stretches beyond kPlayable, each run played from a saved start at the checkpoint before it, so a
// stretch can be written and kept working before the way to it passes by input. Rows the playable
// route already covers are not played: the route itself proves them.
struct SavedStart {
    std::string from;  // the first stretch of the run
    std::size_t count;  // how many stretches it plays from there
    playthrough::StartState start;
    std::string ending = {};  // the ending whose way it plays on; empty: kRoute alone
};
playthrough::StartState PastTheLastPuzzle() {
    playthrough::StartState start;
    start.z = 301.6f;
    // 16 posts picked, 15 balls placed in the six puzzles.
    start.balls = 1;
    start.recuerdos = 4;
    start.on = kDoorsBeforeTheLoop;
    for (const char* memory : {"fragmento_1", "fragmento_2", "fragmento_3", "fragmento_4"}) start.on.push_back(memory);
    return start;  // no next puzzle: all six solved
}

const std::vector<SavedStart> kSavedStarts = {
    // Through puerta_puzzle_luces, line 17 played: one ball left of the eight (the three puzzles took
    // seven), three memories.
    {"13_triangulos", 5,
     {151.85f, 1, 3, 0.0f,
      And(kDoorsTo82, {"interruptor_7", "interruptor_izq_9", "interruptor_der_9", "luz_1a", "luz_1b", "luz_1c",
                       "luz_2a", "luz_2b", "luz_2c", "boton_ojo_suelo", "boton_ojo_izq", "boton_ojo_der",
                       "PerrosEnded", "palo_melodia_42", "palo_aro_53"}),
      "puzzle_tiempo"}},
    // Past the fourth memory: twelve posts picked, ten balls in the four puzzles before, four memories.
    // The route plays these now.
    {"18_melodia_4", 4,
     {244.4f, 2, 4, 0.0f, And(kDoorsTo138, {"interruptor_r119", "PALO_r119", "fragmento_4"}), "puzzle_esfera"}},
    {"22_threshold", 6, PastTheLastPuzzle(), "lethe"},
    {"22_threshold", 6, PastTheLastPuzzle(), "mnemosyne"},
};

// The title as the route plays it, without its checkpoints: a saved start is not a clean start.
std::string TitleWithoutCheckpoints() {
    std::string title = playthrough::ReadText(playthrough::ScriptFolder() / "00_title.script");
    for (std::size_t at; (at = title.find("state ")) != std::string::npos;)
        title.erase(at, title.find('\n', at) + 1 - at);
    return title;
}

// Where a stretch stands on kRoute.
std::size_t OnRoute(const std::string& stretch) {
    return static_cast<std::size_t>(std::find(kRoute.begin(), kRoute.end(), stretch) - kRoute.begin());
}

// The saved start on kRoute whose run plays the stretch at `at`; none when there is none.
const SavedStart* SavedStartFor(std::size_t at) {
    for (const SavedStart& row : kSavedStarts) {
        const std::size_t from = OnRoute(row.from);
        if (row.ending.empty() && from <= at && at < from + row.count) return &row;
    }
    return nullptr;
}

const Checkpoint* Expected(const std::string& file) {
    for (const Checkpoint& c : kCheckpoints)
        if (c.file == file) return &c;
    return nullptr;
}

std::vector<std::string> Stretches(std::size_t from, std::size_t to) {
    return {kRoute.begin() + static_cast<long>(from), kRoute.begin() + static_cast<long>(to)};
}

// The whole way to an ending: kRoute, then the ending's own stretches.
std::vector<std::string> WayTo(const Ending& ending) {
    std::vector<std::string> way = kRoute;
    way.insert(way.end(), ending.stretches.begin(), ending.stretches.end());
    return way;
}

const Ending* EndingNamed(const std::string& name) {
    for (const Ending& e : kEndings)
        if (e.name == name) return &e;
    return nullptr;
}

::testing::AssertionResult Reached(const nlohmann::json& state, const Checkpoint& c) {
    auto fail = [&] { return ::testing::AssertionFailure() << c.file << ": "; };
    if (!state.is_object()) return fail() << "not written";
    const float z = state["z"].get<float>();
    if (z < c.zMin || z > c.zMax) return fail() << "z " << z << " outside [" << c.zMin << ", " << c.zMax << "]";
    if (state["screen"] != c.screen) return fail() << "screen " << state["screen"] << ", expected " << c.screen;
    const float turned = std::fmod(std::fabs(state["rotation"].get<float>() - c.rotation), 360.0f);
    if (std::min(turned, 360.0f - turned) > 1.0f)
        return fail() << "rotation " << state["rotation"] << ", expected " << c.rotation;
    if (state["balls"] != c.balls) return fail() << "balls " << state["balls"] << ", expected " << c.balls;
    if (state["recuerdos"] != c.recuerdos)
        return fail() << "memories " << state["recuerdos"] << ", expected " << c.recuerdos;
    for (const std::string& name : c.on)
        if (state["objectsStatus"].value(name, false) != true) return fail() << name << " is not on";
    for (const std::string& name : c.off)
        if (state["objectsStatus"].value(name, false) != false) return fail() << name << " is on";
    for (const auto& [name, lit] : c.luces)
        if (!state["luces"].contains(name) || state["luces"][name] != lit)
            return fail() << "light " << name << (lit ? " is not lit" : " is lit") << ": " << state["luces"].dump();
    std::vector<std::string> open;
    for (const auto& [name, isOpen] : state["doors"].items())
        if (isOpen == true) open.push_back(name);
    std::vector<std::string> openExpected = c.open;
    std::sort(open.begin(), open.end());
    std::sort(openExpected.begin(), openExpected.end());
    if (open != openExpected)
        return fail() << "doors open " << nlohmann::json(open) << ", expected " << nlohmann::json(openExpected);
    std::vector<std::string> solved;
    for (const auto& [id, done] : state["puzzles"].items())
        if (done == true) solved.push_back(id);
    std::vector<std::string> expected = c.solved;
    std::sort(solved.begin(), solved.end());
    std::sort(expected.begin(), expected.end());
    if (solved != expected)
        return fail() << "solved " << nlohmann::json(solved) << ", expected " << nlohmann::json(expected);
    if (state["enLoop"] != c.enLoop) return fail() << "enLoop " << state["enLoop"];
    if (state["ending"] != c.ending) return fail() << "ending " << state["ending"];
    if (state["inPuzzle"] != false) return fail() << "still in a puzzle";
    return ::testing::AssertionSuccess();
}

// The checkpoints of a run, in order; stops at the first one missed (the rest follow from it).
int CheckCheckpoints(const Played& run, const std::vector<std::string>& files) {
    int passed = 0;
    for (const std::string& file : files) {
        const Checkpoint* c = Expected(file);
        if (!c) {
            ADD_FAILURE() << "checkpoint " << file << " has no expectation";
            break;
        }
        const auto result = Reached(run.Snapshot(file), *c);
        EXPECT_TRUE(result) << "\n" << run.Snapshot(file).dump();
        if (!result) break;
        ++passed;
    }
    return passed;
}

// The lines of a log at warning level or worse. A journey that goes as it should has none: they
// are for faults, so a trace left at that level would bury the one that matters.
std::string WarningsAndWorse(const std::string& log) {
    std::string found;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
        for (const char* level : {"] warning ", "] error ", "] critical "})
            if (line.find(level) != std::string::npos) found += line + "\n";
    return found;
}

void Report(const char* what, const Played& run, int passed, std::size_t of) {
    std::printf("[ journey  ] %s: %.1f s of game time in %.1f s, %d of %zu checkpoints\n", what, run.gameSeconds,
                run.wallSeconds, passed, of);
    ::testing::Test::RecordProperty(std::string(what) + "_game_seconds", std::to_string(run.gameSeconds));
    ::testing::Test::RecordProperty(std::string(what) + "_wall_seconds", std::to_string(run.wallSeconds));
    ::testing::Test::RecordProperty(std::string(what) + "_checkpoints", std::to_string(passed));
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(playthrough::Assets() / "Levels" / "dataf.json"))
            GTEST_SKIP() << "no asset build at " << playthrough::Assets();
        dir = fs::temp_directory_path() / ("inward_journey_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }
    fs::path dir;
};

}  // namespace

TEST(JourneyScripts, EveryStretchIsOnTheRouteAndEveryCheckpointIsExpected) {
    std::set<std::string> onRoute(kRoute.begin(), kRoute.end());
    for (const Ending& ending : kEndings)
        for (const std::string& stretch : ending.stretches) {
            EXPECT_FALSE(onRoute.count(stretch)) << stretch << " is on two ways";
            onRoute.insert(stretch);
        }
    for (const auto& entry : fs::directory_iterator(playthrough::ScriptFolder())) {
        if (entry.path().extension() != ".script") continue;
        EXPECT_TRUE(onRoute.count(entry.path().stem().string())) << entry.path() << " is on no route";
    }
    std::set<std::string> seen;
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        const std::string whole = playthrough::JoinStretches(WayTo(ending));
        std::string error;
        EXPECT_TRUE(engine::InputScript::Parse(whole, error)) << error;
        std::set<std::string> once;
        for (const std::string& file : playthrough::StateFiles(whole)) {
            const Checkpoint* c = Expected(file);
            EXPECT_TRUE(c) << file << " has no expectation";
            EXPECT_TRUE(once.insert(file).second) << file << " is written twice";
            seen.insert(file);
            // Each way ends on its own ending, and only there.
            if (c && !c->ending.empty()) {
                EXPECT_EQ(c->ending, ending.name) << file;
            }
        }
        const Checkpoint* last = Expected(ending.stretches.back() + ".json");
        ASSERT_TRUE(last);
        EXPECT_EQ(last->screen, "title") << "the soft reset brings the title back";
    }
    for (const Checkpoint& c : kCheckpoints) EXPECT_TRUE(seen.count(c.file)) << c.file << " is never written";
}

TEST_F(Journey, ByInputAloneStretchByStretchAndTheSameEveryTime) {
    // The playable part of kRoute; once that is all of it, the way to each ending.
    struct Way {
        std::string name;
        std::vector<std::string> stretches;
    };
    std::vector<Way> ways;
    if (kPlayable < kRoute.size())
        ways.push_back({"journey", Stretches(0, kPlayable)});
    else
        for (const Ending& ending : kEndings) ways.push_back({ending.name, WayTo(ending)});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const fs::path folder = dir / way.name;
        const std::string script = playthrough::JoinStretches(way.stretches);
        const std::size_t checkpoints = playthrough::StateFiles(script).size();
        const Played first = playthrough::Play(folder / "first", folder / "first" / "data", script,
                                               "--seed 7 --record " + (folder / "record.script").string());
        ASSERT_EQ(first.code, 0) << first.log;
        const int passed = CheckCheckpoints(first, playthrough::StateFiles(script));
        Report(way.name.c_str(), first, passed, checkpoints);
        EXPECT_EQ(first.log.find("Exception"), std::string::npos) << first.log;
        EXPECT_EQ(WarningsAndWorse(first.log), "");

        // The same script and seed on a clean folder: the same bytes at every checkpoint.
        const Played second = playthrough::Play(folder / "second", folder / "second" / "data", script, "--seed 7");
        ASSERT_EQ(second.code, 0) << second.log;
        ASSERT_EQ(second.snapshots.size(), first.snapshots.size());
        for (const auto& [file, bytes] : first.snapshots) EXPECT_EQ(second.snapshots.at(file), bytes) << file;
        EXPECT_EQ(second.final, first.final);

        // What --record wrote is a script of its own: played back, it ends in the same state.
        const std::string record = playthrough::ReadText(folder / "record.script");
        ASSERT_NE(record.find("key down Space"), std::string::npos) << "the title's key is in the record";
        const Played replay = playthrough::Play(folder / "replay", folder / "replay" / "data", record, "--seed 7");
        ASSERT_EQ(replay.code, 0) << replay.log;
        EXPECT_EQ(replay.final, first.final);
    }
}

TEST_F(Journey, QuitHalfWayResumesFromTheSavesAndFinishes) {
    const fs::path data = dir / "data";
    const std::string before = playthrough::JoinStretches(Stretches(0, kQuitAfter));
    const Played quit = playthrough::Play(dir / "before", data, before, "--seed 3");
    ASSERT_EQ(quit.code, 0) << quit.log;
    ASSERT_EQ(CheckCheckpoints(quit, playthrough::StateFiles(before)), int(playthrough::StateFiles(before).size()));
    const nlohmann::json left = quit.Snapshot(kRoute[kQuitAfter - 1] + ".json");
    ASSERT_NE(quit.log.find("The run ends in free play: level state and progress saved"), std::string::npos);

    // The same folder, no --force-clean: the intro and the title again, then play resumes where it
    // was left, with everything gathered on the way.
    std::vector<std::string> rest = {"00_title"};
    for (const std::string& s : Stretches(kQuitAfter, kPlayable)) rest.push_back(s);
    // With the whole way playable, the resumed run goes on to the first ending.
    if (kPlayable == kRoute.size())
        for (const std::string& s : kEndings.front().stretches) rest.push_back(s);
    std::string after = playthrough::JoinStretches(rest);
    // The resumed title and start are checked against the snapshot left behind, not the fresh ones.
    for (const std::string name : {"00_title_shown", "00_title"}) {
        const std::string checkpoint = "state " + name + ".json\n";
        after.replace(after.find(checkpoint), checkpoint.size(), "state resumed_" + name + ".json\n");
    }
    // The first half ran on a seed of its own; the resumed half takes the route's, since a puzzle laid
    // out at random draws its board from the run's seed and the stretches solve the route's boards.
    const Played resumed = playthrough::Play(dir / "after", data, after, "--seed 7");
    ASSERT_EQ(resumed.code, 0) << resumed.log;
    for (const char* screen : {"title", "play"}) {
        SCOPED_TRACE(screen);
        const nlohmann::json start = resumed.Snapshot(std::string("resumed_00_title") +
                                                      (screen == std::string("title") ? "_shown" : "") + ".json");
        ASSERT_TRUE(start.is_object()) << resumed.log;
        EXPECT_EQ(start["screen"], screen);
        EXPECT_FLOAT_EQ(start["z"].get<float>(), left["z"].get<float>());
        for (const char* key : {"balls", "recuerdos", "objectsStatus", "doors", "puzzles"})
            EXPECT_EQ(start[key], left[key]) << key;
    }
    std::vector<std::string> later;
    for (const std::string& file : playthrough::StateFiles(after))
        if (file.rfind("resumed_", 0) != 0) later.push_back(file);
    const int passed = CheckCheckpoints(resumed, later);
    EXPECT_EQ(passed, int(later.size()));
    Report("resumed", resumed, passed, later.size());
}

TEST_F(Journey, StretchesAheadOfTheRoutePlayFromSavedStarts) {
    int played = 0;
    for (const SavedStart& row : kSavedStarts) {
        const std::string name = row.from + (row.ending.empty() ? "" : "_" + row.ending);
        SCOPED_TRACE(name);
        const Ending* ending = row.ending.empty() ? nullptr : EndingNamed(row.ending);
        ASSERT_TRUE(row.ending.empty() || ending) << "no ending " << row.ending;
        const std::vector<std::string> way = ending ? WayTo(*ending) : kRoute;
        const auto first = std::find(way.begin(), way.end(), row.from);
        ASSERT_NE(first, way.end()) << row.from << " is not on the route";
        const std::size_t at = static_cast<std::size_t>(first - way.begin());
        ASSERT_LE(at + row.count, way.size());
        // The route covers a row once every stretch of it plays from the clean start.
        if (at + row.count <= kPlayable || (ending && kPlayable == kRoute.size())) continue;
        const fs::path folder = dir / name;
        playthrough::WriteStart(folder / "data", row.start);
        const std::vector<std::string> stretches(way.begin() + static_cast<long>(at),
                                                 way.begin() + static_cast<long>(at + row.count));
        const std::string script = TitleWithoutCheckpoints() + playthrough::JoinStretches(stretches);
        const Played run = playthrough::Play(folder, folder / "data", script, "--seed 7");
        ASSERT_EQ(run.code, 0) << run.log;
        const std::vector<std::string> files = playthrough::StateFiles(script);
        const int passed = CheckCheckpoints(run, files);
        EXPECT_EQ(passed, int(files.size()));
        Report(name.c_str(), run, passed, files.size());
        ++played;
    }
    if (played == 0) GTEST_SKIP() << "the playable route covers every saved start";
}

TEST_F(Journey, ThePuzzleStretchesHoldWhatTheSolverWrites) {
    // The route to each puzzle and its stretch's own way into the limit, up to its first pointer
    // line; from there on the stretch must hold the solver's input. A puzzle the playable route does
    // not reach yet is reached from the saved start before it.
    struct Puzzle {
        std::size_t stretch;  // the puzzle's stretch on the route
        const char* id;
    };
    for (const Puzzle p : {Puzzle{7, "puzzle_pulpo"}, Puzzle{10, "puzzle_lineas"}, Puzzle{13, "puzzle_luces"},
                           Puzzle{OnRoute("16_puzzle_tiempo"), "puzzle_tiempo"},
                           Puzzle{OnRoute("19_puzzle_esfera"), "puzzle_esfera"},
                           Puzzle{OnRoute("21_puzzle_desenredo"), "puzzle_desenredo"}}) {
        SCOPED_TRACE(p.id);
        ASSERT_LT(p.stretch, kRoute.size());
        const std::string stretch =
            playthrough::ReadText(playthrough::ScriptFolder() / (kRoute[p.stretch] + ".script"));
        const std::size_t solving = stretch.find("\npointer ");
        ASSERT_NE(solving, std::string::npos) << kRoute[p.stretch] << " has no pointer input";
        const fs::path folder = dir / p.id;
        std::string route;
        if (p.stretch < kPlayable) {
            route = playthrough::JoinStretches(Stretches(0, p.stretch));
        } else {
            const SavedStart* start = SavedStartFor(p.stretch);
            ASSERT_NE(start, nullptr) << kRoute[p.stretch] << " is neither on the playable route nor after a saved start";
            playthrough::WriteStart(folder / "data", start->start);
            route = TitleWithoutCheckpoints() + playthrough::JoinStretches(Stretches(OnRoute(start->from), p.stretch));
        }
        route.erase(route.rfind("quit\n"));
        route += stretch.substr(0, solving + 1) + "wait 20\n";
        for (std::size_t at; (at = route.find("state ")) != std::string::npos;)
            route.erase(at, route.find('\n', at) + 1 - at);
        fs::create_directories(folder);
        std::ofstream(folder / "route.script") << route;
        const fs::path out = folder / "solution.script";
        const std::string command = "env -u DISPLAY ALSOFT_DRIVERS=null " + std::string(INWARD_BINARY_DIR) +
                                    "/bin/inward_solve --seed 7 --puzzle " + p.id + " --script " +
                                    (folder / "route.script").string() + " --data-dir " +
                                    (folder / "data").string() + " --assets " + playthrough::Assets().string() +
                                    " --out " + out.string() + " 2> " + (folder / "solve.txt").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << playthrough::ReadText(folder / "solve.txt");
        const std::string solution = playthrough::ReadText(out);
        ASSERT_NE(solution.find("pointer down"), std::string::npos) << solution;
        EXPECT_NE(stretch.find(solution), std::string::npos) << kRoute[p.stretch] << " lacks the solver's input:\n"
                                                             << solution;
    }
}
