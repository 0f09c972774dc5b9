#include "PuzzleBuilder.h"

#include "ConnectLinesFigure.h"
#include "Image.h"
#include "Rng.h"
#include "SpriteSheet.h"
#include "SpriteWriter.h"

#include <cmath>
#include <set>
#include <vector>

namespace inward::assetgen {
namespace {

using nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPuzzlePpu = 256;

Quat Mul(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Axis(double ax, double ay, double az, double deg) {
    const double h = deg * kPi / 360.0;
    const double s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
}

ordered_json Vec(double x, double y, double z) { return {{"x", x}, {"y", y}, {"z", z}}; }
ordered_json QuatJson(const Quat& q) { return {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }

// Rotation that turns the y axis onto direction (dx, dy, dz).
Quat AlignY(double dx, double dy, double dz) {
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    dx /= len;
    dy /= len;
    dz /= len;
    // axis = y x d = (dz, 0, -dx)
    double axx = dz, axz = -dx;
    const double s = std::sqrt(axx * axx + axz * axz);
    const double angle = std::acos(std::clamp(dy, -1.0, 1.0)) * 180 / kPi;
    if (s < 1e-9) {
        return dy > 0 ? Quat{} : Axis(1, 0, 0, 180);
    }
    axx /= s;
    axz /= s;
    return Axis(axx, 0, axz, angle);
}

struct P3 {
    double x, y, z;
};

std::vector<P3> Figure(const std::string& id, bool unravel) {
    Rng rng = Rng::FromText(id, unravel ? 2 : 1);
    std::vector<P3> pts;
    if (!unravel) {
        // A five-pointed star, readable only when seen straight on.
        for (int i = 0; i < 10; ++i) {
            const double a = kPi / 2 + i * kPi / 5;
            const double r = i % 2 == 0 ? 1.5 : 0.62;
            pts.push_back({r * std::cos(a), r * std::sin(a), rng.Range(-1.1, 1.1)});
        }
    } else {
        // A heart, tangled in depth until the model is turned home.
        for (int i = 0; i < 12; ++i) {
            const double t = i * 2 * kPi / 12;
            const double x = 16 * std::pow(std::sin(t), 3) / 11.0;
            const double y = (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 11.0;
            pts.push_back({x, y, rng.Range(-1.2, 1.2)});
        }
    }
    return pts;
}

void WriteOrb(AssetSink& sink, const std::string& resource, int size, const Rgb& c, bool ring) {
    Image img(size, size);
    cairo_t* cr = img.Cr();
    const double m = size / 2.0;
    if (ring) {
        cairo_arc(cr, m, m, m * 0.78, 0, 2 * kPi);
        cairo_set_line_width(cr, size * 0.1);
        SetColor(cr, c);
        cairo_stroke(cr);
        cairo_arc(cr, m, m, m * 0.45, 0, 2 * kPi);
        SetColor(cr, c, 0.35);
        cairo_fill(cr);
    } else {
        auto* g = cairo_pattern_create_radial(m * 0.75, m * 0.7, m * 0.05, m, m, m * 0.9);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.45, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.45, c.g * 0.45, c.b * 0.45);
        cairo_set_source(cr, g);
        cairo_arc(cr, m, m, m * 0.9, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    SpriteWriter::Write(sink, resource, img, kPuzzlePpu, 0.5, 0.5);
}

void WriteBar(AssetSink& sink, const std::string& resource, int w, int h, const Rgb& c) {
    Image img(w, h);
    cairo_t* cr = img.Cr();
    cairo_rectangle(cr, 0, 0, w, h);
    auto* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, c.r * 1.3), std::min(1.0, c.g * 1.3), std::min(1.0, c.b * 1.3));
    cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    SpriteWriter::Write(sink, resource, img, kPuzzlePpu, 0.5, 0.5);
}

void WriteGrid(AssetSink& sink, const std::string& resource, const Rgb& c) {
    // 5 x 5 places under a scale of 1.5: 0.55 x 0.5 units apart, about 3 x 2.8 units in all.
    const int w = 800, h = 720;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    cairo_rectangle(cr, 8, 8, w - 16, h - 16);
    SetColor(cr, Mix(c, Hex(0x000000), 0.75), 0.85);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    SetColor(cr, c);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 5; ++i) {
        const double x = w / 2.0 + (i - 2) * 0.55 * kPuzzlePpu, y = h / 2.0 + (i - 2) * 0.5 * kPuzzlePpu;
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x, h - 40);
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, w - 40, y);
    }
    SetColor(cr, c, 0.55);
    cairo_stroke(cr);
    SpriteWriter::Write(sink, resource, img, kPuzzlePpu, 0.5, 0.5);
}

// Tile base and the 16 line pictures of the connect-lines board, one unit per tile.
void WriteConnectLines(AssetSink& sink) {
    const int px = 256;
    const auto tile = [&](const Rgb& c, const Rgb& edge) {
        Image img(px, px);
        cairo_t* cr = img.Cr();
        cairo_rectangle(cr, 6, 6, px - 12, px - 12);
        SetColor(cr, c, 0.92);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        SetColor(cr, edge);
        cairo_stroke(cr);
        return img;
    };
    Image base = tile(Hex(0x1e2a34), Hex(0x4a6a7a));
    SpriteWriter::Write(sink, "Puzzles/ConnectLines/tile", base, px, 0.5, 0.5);
    Image joined = tile(Hex(0x1e3a34), Hex(0x7affc8));
    SpriteWriter::Write(sink, "Puzzles/ConnectLines/tile_conectado", joined, px, 0.5, 0.5);
    for (int i = 0; i < ConnectLinesFigure::kTiles; ++i) {
        Image img(px, px);
        cairo_t* cr = img.Cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, px * 0.09);
        SetColor(cr, Hex(0xf0d890));
        for (const auto& s : ConnectLinesFigure::Artwork(i)) {
            // Tile frame: centre at (0, 0), y up; picture: origin top-left, y down.
            cairo_move_to(cr, px * (0.5 + s.x0), px * (0.5 - s.y0));
            cairo_line_to(cr, px * (0.5 + s.x1), px * (0.5 - s.y1));
        }
        cairo_stroke(cr);
        SpriteWriter::Write(sink, "Puzzles/ConnectLines/linea_" + std::to_string(i), img, px, 0.5, 0.5);
    }
    WriteOrb(sink, "Puzzles/ConnectLines/ball_llena", 64, Hex(0xf0d890), false);
    WriteOrb(sink, "Puzzles/ConnectLines/ball_normal", 64, Hex(0x9ad8ff), true);

    ordered_json t;
    t["name"] = "RotationPuzzleTile";
    t["layer"] = "PUZZLES";
    t["localPosition"] = Vec(0, 0, 10);
    t["localEulerAngles"] = Vec(0, 0, 0);
    t["localScale"] = Vec(1, 1, 1);
    t["sprite"] = "Puzzles/ConnectLines/tile";
    t["sortingOrder"] = 50;
    // Tile i of the board (row by row) shows line picture i on a child drawn above the tile.
    auto lines = ordered_json::array();
    for (int i = 0; i < ConnectLinesFigure::kTiles; ++i) {
        lines.push_back("Puzzles/ConnectLines/linea_" + std::to_string(i));
    }
    t["lineSprites"] = lines;
    t["lineChild"] = {{"name", "Lineas"}, {"sortingOrder", 51}};
    t["targetRotations"] = ConnectLinesFigure::TargetRotations();
    t["hitShape"] = {{"type", "box"}, {"size", Vec(1, 1, 0.2)}};
    SpriteWriter::WriteJson(sink, "Puzzles/ConnectLines/RotationPuzzleTile", t);
    ordered_json b;
    b["name"] = "RotationPuzzleBall";
    b["layer"] = "PUZZLES";
    b["localPosition"] = Vec(0, 0, 9.5);
    b["localScale"] = Vec(1, 1, 1);
    b["sprite"] = "Puzzles/ConnectLines/ball_llena";
    b["sortingOrder"] = 100;
    b["hitShape"] = {{"type", "box"}, {"size", Vec(0.3, 0.3, 0.2)}};
    SpriteWriter::WriteJson(sink, "Puzzles/ConnectLines/RotationPuzzleBall", b);
}

// The door flash shown behind a board: a glowing door outline that pulses.
void WriteFlashDoors(AssetSink& sink) {
    SpriteSheet sheet(384, 512, 6);
    Clip anim{"flashpuertaanim", {}, 1.0 / 12, true, {}};
    Clip idle{"flashpuerta_idle", {}, 1.0, true, {}};
    for (int i = 0; i < 12; ++i) {
        const double k = 0.55 + 0.45 * std::sin(i * 2 * kPi / 12);
        anim.frames.push_back(sheet.AddFrame([k](cairo_t* cr) {
            auto* g = cairo_pattern_create_radial(192, 256, 20, 192, 256, 260);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.5 * k);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.5, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            cairo_rectangle(cr, 92, 60, 200, 400);
            cairo_set_line_width(cr, 14);
            cairo_set_source_rgba(cr, 1, 0.92, 0.7, 0.6 + 0.4 * k);
            cairo_stroke(cr);
        }));
    }
    idle.frames.push_back(anim.frames[3]);
    anim.events.push_back({11, "OnComplete", 0, false});
    sheet.AddClip(anim);
    sheet.AddClip(idle);
    Image packed = sheet.Pack();
    sink.Write("Puzzles/FlashPuerta/flashpuerta", "Puzzles/FlashPuerta/flashpuerta.png", packed.EncodePng());
    SpriteWriter::WriteJson(sink, "Puzzles/FlashPuerta/flashpuerta.sprite",
                            sheet.Meta("Puzzles/FlashPuerta/flashpuerta", kPuzzlePpu, 0.5, 0.5));
    for (int n = 1; n <= 2; ++n) {
        ordered_json t;
        t["name"] = n == 1 ? "FlashPuerta" : "FlashPuerta2";
        t["layer"] = "PUZZLES";
        t["localPosition"] = n == 1 ? Vec(0, 0, 12) : Vec(0, -0.2, 12);
        t["localScale"] = n == 1 ? Vec(1, 1, 1) : Vec(0.8, 0.8, 0.8);
        t["sprite"] = "Puzzles/FlashPuerta/flashpuerta";
        t["sortingOrder"] = -10;
        t["animator"] = {{"sheet", "Puzzles/FlashPuerta/flashpuerta.sprite"}, {"defaultState", "flashpuerta_idle"},
                         {"states", {"flashpuerta_idle", "flashpuertaanim"}}};
        SpriteWriter::WriteJson(sink, n == 1 ? "Prefabs/FlashPuerta" : "Prefabs/FlashPuerta2", t);
    }
}

}  // namespace

Quat PuzzleBuilder::FromEuler(double x, double y, double z) {
    // About z first, then x, then y, all about fixed axes: q = qy * qx * qz.
    return Mul(Axis(0, 1, 0, y), Mul(Axis(1, 0, 0, x), Axis(0, 0, 1, z)));
}

double PuzzleBuilder::AngleBetween(const Quat& a, const Quat& b) {
    const double dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    if (dot > 0.999999) {
        return 0;
    }
    return 2 * std::acos(std::min(dot, 1.0)) * 180 / kPi;
}

ordered_json PuzzleBuilder::RotationModel(const std::string& id, bool unravel) {
    const auto pts = Figure(id, unravel);
    ordered_json model;
    model["name"] = id;
    model["layer"] = "PUZZLES";
    model["localPosition"] = Vec(0, 0, 6);
    // Authored tilt, far (more than 5 degrees) from both solutions.
    const double ex = 38, ey = 52, ez = 17;
    model["localEulerAngles"] = Vec(ex, ey, ez);
    model["localRotation"] = QuatJson(FromEuler(ex, ey, ez));
    model["localScale"] = Vec(1, 1, 1);
    auto children = ordered_json::array();
    int stick = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        char name[32];
        std::snprintf(name, sizeof(name), "Cylinder.%03d", stick++);
        ordered_json c;
        c["name"] = name;
        c["mesh"] = "cylinder";
        c["localPosition"] = Vec((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        c["localRotation"] = QuatJson(AlignY(dx, dy, dz));
        // A unit cylinder along y, radius 0.5, height 2: scaled to the stick.
        c["localScale"] = Vec(0.09, len / 2, 0.09);
        c["material"] = "materialPaloMal";
        children.push_back(c);
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Sphere.%03d", static_cast<int>(i));
        ordered_json s;
        s["name"] = name;
        s["mesh"] = "sphere";
        s["localPosition"] = Vec(pts[i].x, pts[i].y, pts[i].z);
        s["localRotation"] = QuatJson(Quat{});
        s["localScale"] = Vec(0.32, 0.32, 0.32);
        s["material"] = "materialBolaBien";
        // A hit shape on every ball, so the dragged ball can find its slot.
        s["collider"] = {{"type", "sphere"}, {"radius", 0.5}};
        children.push_back(s);
    }
    model["children"] = ordered_json::array({{{"name", "grupo"}, {"localPosition", Vec(0, 0, 0)}, {"children", children}}});
    return model;
}

namespace {

struct V3 {
    double x, y, z;
};

V3 Rotate(const Quat& q, const V3& v) {
    const Quat p{v.x, v.y, v.z, 0};
    const Quat c{-q.x, -q.y, -q.z, q.w};
    const Quat r = Mul(Mul(q, p), c);
    return {r.x, r.y, r.z};
}

// Rotation that turns the z axis (the axis a ring is seen along) onto direction d.
Quat AlignZ(const V3& d) {
    // y onto d, after turning z onto y.
    return Mul(AlignY(d.x, d.y, d.z), Axis(1, 0, 0, -90));
}

// A direction `polar` degrees from the view axis (towards the viewer, -z) at `azimuth` degrees.
V3 Frente(double polar, double azimuth) {
    const double p = polar * kPi / 180, a = azimuth * kPi / 180;
    return {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), -std::cos(p)};
}

}  // namespace

std::vector<PuzzleBuilder::SphereSpot> PuzzleBuilder::SphereSpots() {
    std::vector<SphereSpot> spots;
    const Quat inverse = [] {
        const Quat q = FromEuler(kSphereEuler[0], kSphereEuler[1], kSphereEuler[2]);
        return Quat{-q.x, -q.y, -q.z, q.w};
    }();
    // The balls start on the face turned to the player, in a ring round the door flash, so that they
    // can be seen and take collected balls; the slot balls 4, 6 and 7 sit where a drop finds them.
    for (int i = 0; i < kSphereBalls; ++i) {
        const V3 w = Frente(38, 90 + i * 360.0 / kSphereBalls);
        const V3 l = Rotate(inverse, w);
        spots.push_back({"bolica_" + std::to_string(i + 1), false, l.x, l.y, l.z});
    }
    // The sockets are spread over the whole sphere (a golden-angle spiral), so that every ball needs
    // the sphere turned to a socket and some of them start out of sight; the spiral is turned to lie
    // as far as it can from every ball the puzzle opens with.
    const Quat q = FromEuler(kSphereEuler[0], kSphereEuler[1], kSphereEuler[2]);
    auto spiral = [](int i, double turn) {
        const double y = 1 - 2 * (i + 0.5) / kSphereBalls;
        const double r = std::sqrt(1 - y * y);
        const double a = i * 2.399963 + turn;
        return V3{r * std::cos(a), y, r * std::sin(a)};
    };
    double best = -1, bestTurn = 0;
    for (int k = 0; k < 64; ++k) {
        const double turn = k * 2 * kPi / 64;
        double nearest = 1e9;
        for (int i = 0; i < kSphereBalls; ++i) {
            const V3 w = Rotate(q, spiral(i, turn));
            for (int b = 0; b < kSphereBalls; ++b) {
                const V3& l = {spots[b].x, spots[b].y, spots[b].z};
                const V3 wb = Rotate(q, l);
                nearest = std::min(nearest, std::hypot(w.x - wb.x, w.y - wb.y, w.z - wb.z));
            }
        }
        if (nearest > best) {
            best = nearest;
            bestTurn = turn;
        }
    }
    for (int i = 0; i < kSphereBalls; ++i) {
        const V3 d = spiral(i, bestTurn);
        spots.push_back({"MAGNET_" + std::to_string(i + 1), true, d.x, d.y, d.z});
    }
    return spots;
}

ordered_json PuzzleBuilder::SphereModel() {
    ordered_json m;
    m["name"] = "SpherePuzz";
    m["layer"] = "PUZZLES";
    // In front of the door flash, inside the depth the reveal opens (far plane 1 to 5).
    m["localPosition"] = Vec(0, 0, 4);
    m["localRotation"] = QuatJson(FromEuler(kSphereEuler[0], kSphereEuler[1], kSphereEuler[2]));
    m["localScale"] = Vec(1, 1, 1);
    m["mesh"] = "sphere";
    m["radius"] = kSphereRadius;
    m["material"] = "materialEsfera";
    // The spin follows the pointer: a drag of about 300 pixels turns it a quarter and it stops about
    // a second after the pointer does. Its top speed keeps a held ball in its socket; only a knock
    // (or a spin stopped and started hard) shakes one out.
    m["rigidBody"] = {{"mass", 70.0},  {"drag", 0.0},       {"angularDrag", 3.0},
                      {"useGravity", false}, {"freezePosition", true}, {"maxAngularVelocity", 1.2}};
    m["collider"] = {{"type", "sphere"}, {"radius", kSphereRadius}, {"friction", 0.3}};
    // The attractor at the centre keeps the small balls on the surface.
    m["behaviour"] = "PlanetaGravedad";
    m["gravitationalPull"] = 9.8;
    auto children = ordered_json::array();
    const double reach = kSphereRadius + kSphereBallRadius;  // a ball's centre as it rests on the surface
    for (const auto& spot : SphereSpots()) {
        const double len = std::sqrt(spot.x * spot.x + spot.y * spot.y + spot.z * spot.z);
        const V3 d{spot.x / len, spot.y / len, spot.z / len};
        ordered_json o;
        o["name"] = spot.name;
        o["localPosition"] = Vec(d.x * reach, d.y * reach, d.z * reach);
        if (!spot.socket) {
            o["mesh"] = "sphere";
            o["localScale"] = Vec(2 * kSphereBallRadius, 2 * kSphereBallRadius, 2 * kSphereBallRadius);
            o["material"] = "materialBolaBien";
            o["behaviour"] = "RecuerdoGravedad";
            o["rigidBody"] = {{"mass", 0.1}, {"drag", 1.0}, {"angularDrag", 1.0}, {"useGravity", false}};
            o["collider"] = {{"type", "sphere"}, {"radius", 0.5}, {"friction", 0.3}};
            o["trigger"] = {{"type", "sphere"}, {"radius", 0.6}};
            // Bigger than the ball, so a dragged ball finds its slot easily.
            o["hitShape"] = {{"type", "sphere"}, {"radius", 1.0}};
        } else {
            // A ring round the place a held ball rests in; its small volume is what catches.
            o["localRotation"] = QuatJson(AlignZ(d));
            o["localScale"] = Vec(kSocketScale, kSocketScale, kSocketScale);
            o["mesh"] = "ring";
            o["thickness"] = 0.1;
            o["material"] = "materialZona";
            o["tag"] = "MAGNET";
            o["behaviour"] = "ZonaGravedadRecuerdo";
            o["trigger"] = {{"type", "sphere"}, {"radius", 0.3}};
        }
        children.push_back(o);
    }
    m["children"] = children;
    return m;
}

void PuzzleBuilder::Build(const LevelNames& names, AssetSink& sink) {
    std::set<std::string> done;
    for (const auto& p : names.puzzles) {
        // ROTATION (0) and UNRAVEL (1) load "Puzzles/Rotation/" + id.
        if ((p.type == 0 || p.type == 1) && done.insert(p.id).second) {
            SpriteWriter::WriteJson(sink, "Puzzles/Rotation/" + p.id, RotationModel(p.id, p.type == 1));
        }
    }
    WriteConnectLines(sink);
    // Lights-out: on balls grey, off balls blue, free slots white, two grid backgrounds.
    WriteOrb(sink, "Puzzles/LightsOut/bola_gris_puzzle3", 128, Hex(0x9a9aa4), false);
    WriteOrb(sink, "Puzzles/LightsOut/bola_azul_puzzle3", 128, Hex(0x3a8ae8), false);
    WriteOrb(sink, "Puzzles/LightsOut/bola_blanca_puzzle3", 128, Hex(0xf4f4f4), true);
    WriteGrid(sink, "Puzzles/LightsOut/cuadricula_puzzle3", Hex(0xd8d8e0));
    WriteGrid(sink, "Puzzles/LightsOut/cuadricula_azul_puzzle3", Hex(0x5ab0ff));
    // Stop-at-time: balls 0.53 apart, sticks between them.
    WriteOrb(sink, "Puzzles/Stop/bola_azul_puzzle4", 80, Hex(0x3a8ae8), false);
    WriteOrb(sink, "Puzzles/Stop/bola_blanca_puzzle4", 80, Hex(0xf4f4f4), false);
    WriteOrb(sink, "Puzzles/Stop/bola_gris_puzzle4", 80, Hex(0x7a7a84), false);
    WriteBar(sink, "Puzzles/Stop/linea_puzzle4", 72, 14, Hex(0x2a2a30));
    WriteBar(sink, "Puzzles/Stop/linea_azul_puzzle4", 72, 14, Hex(0x3a8ae8));
    SpriteWriter::WriteJson(sink, "Puzzles/RotateBall/SpherePuzz", SphereModel());
    WriteFlashDoors(sink);
    // What the puzzle camera holds: materials as colours, and its three connect-lines sprites.
    ordered_json cam;
    cam["materials"] = {{"materialBolaBien", {0.42, 0.78, 1.0, 1.0}}, {"materialBolaMal", {0.35, 0.35, 0.4, 1.0}},
                        {"materialPaloBien", {0.45, 0.85, 0.55, 1.0}},
                        {"materialPaloMal", {0.55, 0.42, 0.3, 1.0}}, {"bolaPuzzle5Bien", {1.0, 0.85, 0.5, 1.0}},
                        {"materialEsfera", {0.5, 0.58, 0.78, 1.0}}, {"materialZona", {0.16, 0.14, 0.22, 1.0}}};
    cam["spriteConnectLinesTileConectado"] = "Puzzles/ConnectLines/tile_conectado";
    cam["spriteConnectLinesBallNormal"] = "Puzzles/ConnectLines/ball_normal";
    cam["spriteConnectLinesBallLlena"] = "Puzzles/ConnectLines/ball_llena";
    cam["templateFlashPuerta"] = "Prefabs/FlashPuerta";
    cam["templateFlashPuerta2"] = "Prefabs/FlashPuerta2";
    SpriteWriter::WriteJson(sink, "Puzzles/CameraPuzzle", cam);
}

}  // namespace inward::assetgen
