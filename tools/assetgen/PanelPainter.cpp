/*
 * Paints a square picture of a room in one-point perspective with a transparent opening in the
 * middle. SpecFor turns a panel's id and order into a design, and Room derives palette, seeds and
 * lamps from it. ShadePixels then works backwards from each pixel to a point on a room face, asks
 * Material for its surface and lights it. Decorate adds cairo shapes on top, placed through
 * Project and DecalFrame. The base depends on area, variant and size, so panels sharing these can
 * share it, while the decorations follow the panel's own id and order.
 */
#include "PanelPainter.h"

#include "Rng.h"
#include "Shading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace inward::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Room depth d runs from 1 at the picture's edge to 4 at the opening (screen radius r = 12 / d).
constexpr double kDepthFar = 4.0;
// Screen radius 12 / 3.8 is about 3.16, so the frame is a border some 0.16 units wide around the
// opening at radius 3.
constexpr double kFrameDepth = 3.8;

enum class Face { Floor, Ceiling, Left, Right };

// Raises x to the 24th power with five multiplications, since it runs for each lamp at each shaded
// pixel. 0.9 gives about 0.08, which keeps highlights tight.
inline double Pow24(double x) {
    const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    return x8 * x8 * x8;
}

// PaletteOf fills these by position, so a field that is added or moved must be changed in every
// row there too.
struct Palette {
    Rgb floorA, floorB, wallA, wallB, ceilA, ceilB, frame, lamp, accent, fog;
    double ambient = 0.5;
    double lampPower = 1.0;
};

Palette PaletteOf(Area area) {
    switch (area) {
    case Area::Start:
        return {Hex(0x8a6a4a), Hex(0x6e5038), Hex(0xc9b89c), Hex(0x6b4e36), Hex(0xb9ab95), Hex(0x5a4634),
                Hex(0x3b2a1e), Hex(0xffe2b0), Hex(0x9c3b2a), Hex(0x2a2018), 0.55, 1.1};
    case Area::Lights:
        return {Hex(0x2a2d45), Hex(0x1b1d30), Hex(0x3b3a6e), Hex(0x262552), Hex(0x1d1c3a), Hex(0x2c2b55),
                Hex(0x14132a), Hex(0xd8f4ff), Hex(0x3ef2ff), Hex(0x0a0a1a), 0.42, 1.2};
    case Area::Faces:
        return {Hex(0x8e4f32), Hex(0x6f3a24), Hex(0xc98f4e), Hex(0xa8703a), Hex(0x5e2e22), Hex(0x7a3d2b),
                Hex(0x3a1a12), Hex(0xffd59a), Hex(0xe8d2b0), Hex(0x2a120c), 0.5, 1.1};
    case Area::Notes:
        return {Hex(0x7a5a34), Hex(0x5c4226), Hex(0x2f5a48), Hex(0x234638), Hex(0x1c3a30), Hex(0x284c40),
                Hex(0x1a2a22), Hex(0xfff0c8), Hex(0xd9b25a), Hex(0x0c1a14), 0.5, 1.1};
    case Area::Teleport:
        return {Hex(0x14262c), Hex(0x0c1a20), Hex(0x1d3440), Hex(0x12242e), Hex(0x0a1418), Hex(0x10202a),
                Hex(0x081216), Hex(0xb8fff4), Hex(0x36e0c8), Hex(0x04080c), 0.4, 1.0};
    case Area::Final:
        return {Hex(0xd8d4cc), Hex(0xc4beb4), Hex(0xd6d0da), Hex(0xb8b0c0), Hex(0xeeeaf0), Hex(0xd8d2dc),
                Hex(0x9c8a5a), Hex(0xfff8ea), Hex(0xc8a850), Hex(0x8a8694), 0.62, 0.9};
    case Area::LoopLight:
        return {Hex(0xf2f0ea), Hex(0xe2ded6), Hex(0xf4f2f6), Hex(0xe0dce6), Hex(0xffffff), Hex(0xeceaf0),
                Hex(0xc8c0b0), Hex(0xffffff), Hex(0xd0c070), Hex(0xdedce6), 0.8, 0.8};
    case Area::LoopDark:
        return {Hex(0x0e0f16), Hex(0x0a0b10), Hex(0x10121c), Hex(0x0c0d16), Hex(0x08090e), Hex(0x0c0d14),
                Hex(0x181a2a), Hex(0x4050a0), Hex(0x5a6ad8), Hex(0x020204), 0.25, 0.3};
    case Area::Ending:
        return {Hex(0x2c5a7a), Hex(0x1e4460), Hex(0x8aa4bc), Hex(0x6a849e), Hex(0x4a5a8a), Hex(0xc89ab0),
                Hex(0x2a3a54), Hex(0xe8f0ff), Hex(0xbfe0ff), Hex(0x6a7aa0), 0.55, 0.8};
    case Area::EndingMemory:
        return {Hex(0xb88a3a), Hex(0x9a6e26), Hex(0xe0b070), Hex(0xc89050), Hex(0xf0c880), Hex(0xffe0a8),
                Hex(0x6a4a1a), Hex(0xfff0c0), Hex(0xffe08a), Hex(0xa07040), 0.62, 1.0};
    }
    // Reached just for a value outside the enum: black colours with the default ambient and lamp
    // power.
    return {};
}

// x and y are positions in the room's cross-section, where the walls, floor and ceiling lie at -1
// and 1; d is depth as elsewhere.
struct Lamp {
    double x, y, d;
    Rgb color;
    double power;
};

// A point of the room: face, coordinate across the face (-1..1) and depth (1..4).
struct RoomPoint {
    Face face;
    // Runs left to right on floor and ceiling, and bottom to top on the walls.
    double u;
    double d;
};

// A surface before lighting: albedo is multiplied by the light, emissive is added after the fog,
// and gloss sets the strength of lamp highlights.
struct Shaded {
    Rgb albedo;
    Rgb emissive;
    double gloss = 0;
};

// Carries what one design at one size needs for both painting stages. The constructor draws the
// lamps from the area and variant seed, so a Room made for Decorate has the same lamps as the one
// that painted the base.
class Room {
public:
    Room(const PanelSpec& design, int size) : spec_(design), size_(size), pal_(PaletteOf(design.area)) {
        ppu_ = size / PanelPainter::kUnits;
        // The shading depends on the area and its variant only; decorations on the panel's id.
        seed_ = static_cast<uint32_t>(HashText(PanelPainter::AreaName(design.area)) & 0xffffffffu) +
                static_cast<uint32_t>(PanelPainter::VariantOf(design)) * 7919u;
        panelSeed_ = static_cast<uint32_t>(HashText(design.id) & 0xffffffffu);
        // Variants of an area differ in the tint of their walls and floor as well as their lamps.
        const int variant = PanelPainter::VariantOf(design);
        // Variant 1 warms the colours by raising red and lowering blue, variant 2 does the
        // reverse, and other variants stay neutral. Ceiling, frame and lamp colours are left
        // untinted.
        const Rgb tint = variant == 1 ? Rgb{1.07, 1.0, 0.92} : (variant == 2 ? Rgb{0.93, 0.98, 1.07} : Rgb{1, 1, 1});
        for (Rgb* c : {&pal_.floorA, &pal_.floorB, &pal_.wallA, &pal_.wallB}) {
            *c = {c->r * tint.r, c->g * tint.g, c->b * tint.b};
        }
        Rng rng(seed_);
        const bool dark = design.area == Area::LoopDark;
        const int lamps = dark ? 1 : 2;
        for (int i = 0; i < lamps; ++i) {
            // The first lamp lands between depth 1.30 and 1.70 and the second between 2.55 and
            // 2.95, so the two do not overlap. The depth is drawn before the x position; swapping
            // the draws would move existing lamps.
            const double d = 1.45 + i * 1.25 + rng.Range(-0.15, 0.25);
            // 0.92 hangs the lamp just below the ceiling at 1.
            lamps_.push_back({rng.Range(-0.25, 0.25), 0.92, d, pal_.lamp, pal_.lampPower * (i == 0 ? 1.0 : 0.8)});
        }
        // Light from the next room, just beyond the opening.
        lamps_.push_back({0, 0, kDepthFar + 0.35, Mix(pal_.lamp, pal_.accent, 0.3), dark ? 0.2 : 0.55});
    }

    Image PaintBase() {
        Image img(size_, size_);
        ShadePixels(img);
        return img;
    }

    void Decorate(Image& img) {
        cairo_t* cr = img.Cr();
        // The generator starts afresh from the panel's seed, so repeating the call draws the same
        // decorations.
        Rng rng(panelSeed_ ^ 0xA5A5u);
        DecorateWith(cr, rng);
        cairo_surface_flush(img.Surface());
    }

private:
    // Screen position (pixels) of a room point.
    void Project(Face f, double u, double d, double& sx, double& sy) const {
        // A cross-section from -1 to 1 covers 12 / d units to either side of the centre: 12 at
        // depth 1, 3 at depth 4. On the left wall u = 0.5 at depth 2 gives r = 6, X = -6 and Y =
        // 3.
        const double r = 12.0 / d;
        double X = 0, Y = 0;
        switch (f) {
        case Face::Floor: X = u * r; Y = -r; break;
        case Face::Ceiling: X = u * r; Y = r; break;
        case Face::Left: X = -r; Y = u * r; break;
        case Face::Right: X = r; Y = u * r; break;
        }
        sx = size_ / 2.0 + X * ppu_;
        // Y points up in the room but pixel rows count downwards, hence the minus.
        sy = size_ / 2.0 - Y * ppu_;
    }

    // An affine frame approximating the perspective around (u, d): unit square -> decal.
    cairo_matrix_t DecalFrame(Face f, double u, double d, double halfU, double halfD) const {
        double x0, y0, xu, yu, xd, yd;
        // The slopes are measured by projecting points a small step away in u and in d. The frame
        // is exact at its centre and drifts from the true perspective towards the edges of large
        // decals.
        const double eps = 1e-3;
        Project(f, u, d, x0, y0);
        Project(f, u + eps, d, xu, yu);
        Project(f, u, d + eps, xd, yd);
        // The minus on the u column makes local y run against u, so on walls it points down the
        // picture as cairo text expects. Neither half size may be 0, because cairo rejects a
        // matrix that it cannot invert.
        cairo_matrix_t m;
        // Local x runs along the depth, local y along the face (upwards on walls).
        cairo_matrix_init(&m, (xd - x0) / eps * halfD, (yd - y0) / eps * halfD, -(xu - x0) / eps * halfU,
                          -(yu - y0) / eps * halfU, x0, y0);
        return m;
    }

    // Returns the bare surface at p; frame, light and fog are applied by ShadePixels. fwU and fwD
    // are the size of one pixel measured in u and in d, and are passed on to soften the edges of
    // lines and bands.
    Shaded Material(const RoomPoint& p, double fwU, double fwD) const {
        const uint32_t s = seed_;
        const double n = Fbm(p.u * 6 + 11, p.d * 5, s);
        Shaded out;
        const bool floor = p.face == Face::Floor;
        const bool ceil = p.face == Face::Ceiling;
        const bool wall = !floor && !ceil;
        const double v = p.u;  // height on walls
        switch (spec_.area) {
        case Area::Start: {
            if (floor) {
                // Ten boards span the floor: u = 0.3 gives board 6. The seam spacing of 0.2 below
                // is the width of one board, so the two must change together.
                const double board = std::floor((p.u + 1) * 5);
                const double tone = Hash2(static_cast<int>(board), 3, s);
                // The board's tone also shifts its end joints, so that they do not form one row
                // across the floor.
                const double joint = Lines(p.d + tone * 0.9, 0.9, 0.006, fwD);
                const double seams = Lines(p.u, 0.2, 0.006, fwU);
                const double grain = ValueNoise(p.u * 60, p.d * 4, s + 7);
                out.albedo = Scale(Mix(pal_.floorA, pal_.floorB, tone * 0.7 + grain * 0.3), 1 - 0.55 * std::max(joint, seams));
                out.gloss = 0.25;
            } else if (wall) {
                const double rail = Band(v, -0.40, -0.36, fwU);
                // The split lies in the middle of the rail from -0.40 to -0.36, which covers the
                // change from panelling to wallpaper.
                if (v < -0.38) {
                    const double groove = Lines(p.d, 0.33, 0.01, fwD);
                    out.albedo = Scale(Mix(pal_.wallB, pal_.floorB, n * 0.4), 1 - 0.4 * groove);
                } else {
                    const double stripe = 0.5 + 0.5 * std::sin(p.d * 80);
                    out.albedo = Mix(pal_.wallA, Scale(pal_.wallA, 0.9), 0.3 * stripe * Smooth(2.4, 1.0, p.d) + n * 0.3);
                }
                out.albedo = Mix(out.albedo, pal_.frame, rail);
            } else {
                // Turns depth into the distance past the last multiple of 0.55: d = 1.2 gives 0.1,
                // which lies beyond the 0.07 wide beam.
                const double beam = Band(Fract(p.d / 0.55) * 0.55, 0.0, 0.07, fwD);
                out.albedo = Mix(Mix(pal_.ceilA, pal_.ceilB, n * 0.3), pal_.ceilB, beam);
            }
            break;
        }
        case Area::Lights: {
            if (floor) {
                const int cu = static_cast<int>(std::floor((p.u + 1) * 4));
                const int cd = static_cast<int>(std::floor(p.d * 4));
                // Parity of column plus row gives the chequer: u = 0.3 and d = 1.6 fall in column
                // 5 and row 6, sum 11, so floorA. The grout spacing of 0.25 is one tile in both
                // directions.
                const bool odd = ((cu + cd) & 1) != 0;
                const double grout = std::max(Lines(p.u, 0.25, 0.005, fwU), Lines(p.d, 0.25, 0.005, fwD));
                out.albedo = Scale(odd ? pal_.floorA : pal_.floorB, 1 - 0.5 * grout);
                out.gloss = 0.8;
            } else if (wall) {
                const double seam = Lines(p.d, 0.5, 0.008, fwD);
                out.albedo = Scale(Mix(pal_.wallA, pal_.wallB, n), 1 - 0.4 * seam);
                // The two side walls get different neon colours; the right one is fixed instead of
                // coming from the palette.
                const Rgb neon = p.face == Face::Left ? pal_.accent : Hex(0xff4fd8);
                const double dist = std::fabs(v - 0.55);
                const double tube = 1 - Smooth(0.012, 0.012 + 2 * fwU, dist);
                // The halo falls off with distance from the tube's centre line: 0.05 away it still
                // adds about 0.25.
                const double glow = std::exp(-dist * 14) * 0.5;
                out.emissive = Scale(neon, tube * 1.2 + glow);
            } else {
                const double panelU = Band(std::fabs(p.u), 0.0, 0.22, fwU);
                // A light panel covers 0.25 to 0.55 of each 0.8 of depth. Multiplying the two
                // bands leaves their overlap, a rectangle.
                const double panelD = Band(Fract(p.d / 0.8) * 0.8, 0.25, 0.55, fwD);
                out.albedo = Mix(pal_.ceilA, pal_.ceilB, n);
                out.emissive = Scale(pal_.lamp, 0.55 * panelU * panelD);
            }
            break;
        }
        case Area::Faces: {
            if (floor) {
                const double row = std::floor(p.d / 0.45);
                // Shifts each row of tiles by its own amount. The grout and the tone both use the
                // shifted coordinate, so a change of colour falls on a grout line.
                const double off = Hash2(static_cast<int>(row), 1, s) * 0.5;
                const double grout = std::max(Lines(p.d, 0.45, 0.006, fwD), Lines(p.u + off, 0.5, 0.006, fwU));
                const double tone = Hash2(static_cast<int>(std::floor((p.u + off) / 0.5)), static_cast<int>(row), s);
                out.albedo = Scale(Mix(pal_.floorA, pal_.floorB, tone * 0.6 + n * 0.4), 1 - 0.5 * grout);
                out.gloss = 0.2;
            } else if (wall) {
                const double stripe = Lines(p.d, 0.16, 0.035, fwD);
                out.albedo = Mix(Mix(pal_.wallA, pal_.wallB, n * 0.5), pal_.wallB, 0.45 * stripe);
                out.albedo = Mix(out.albedo, pal_.frame, Band(v, 0.78, 0.84, fwU) + Band(v, -0.84, -0.78, fwU));
            } else {
                const double coffer = std::max(Lines(p.u, 0.4, 0.02, fwU), Lines(p.d, 0.4, 0.02, fwD));
                out.albedo = Scale(Mix(pal_.ceilA, pal_.ceilB, n), 1 - 0.45 * coffer);
            }
            break;
        }
        case Area::Notes: {
            if (floor) {
                // The absolute value makes a zigzag across u that bends the strips into chevrons:
                // at d = 2, u = 0 gives w = 9 and u = 0.2 gives w = 8. Strips and seams both
                // follow w, not depth.
                const double w = p.d * 4 + std::fabs(Fract(p.u * 2.5) - 0.5) * 2;
                const double strip = std::floor(w);
                const double tone = Hash2(static_cast<int>(strip), static_cast<int>(std::floor(p.u * 2.5)), s);
                const double seam = Lines(w, 1.0, 0.025, fwD * 4 + fwU * 2);
                out.albedo = Scale(Mix(pal_.floorA, pal_.floorB, tone * 0.7 + n * 0.3), 1 - 0.45 * seam);
                out.gloss = 0.3;
            } else if (wall) {
                out.albedo = Mix(pal_.wallA, pal_.wallB, n * 0.6);
                double staff = 0;
                // Five staff lines from height 0.12 to 0.38, 0.065 apart. DecorateWith places its
                // note glyphs with the same two numbers, so change them together.
                for (int i = 0; i < 5; ++i) {
                    staff = std::max(staff, Band(v, 0.12 + i * 0.065 - 0.005, 0.12 + i * 0.065 + 0.005, fwU));
                }
                // The band runs from the lower edge of the first staff line to the upper edge of
                // the fifth, so bar lines end flush with the staff.
                const double bar = Lines(p.d, 0.85, 0.006, fwD) * Band(v, 0.115, 0.385, fwU);
                out.albedo = Mix(out.albedo, pal_.accent, std::max(staff, bar) * 0.85);
            } else {
                const double moulding = Lines(p.u, 0.5, 0.01, fwU);
                out.albedo = Scale(Mix(pal_.ceilA, pal_.ceilB, n), 1 - 0.3 * moulding);
            }
            break;
        }
        case Area::Teleport: {
            if (floor) {
                out.albedo = Mix(pal_.floorA, pal_.floorB, n);
                const double grid = std::max(Lines(p.u, 0.25, 0.004, fwU), Lines(p.d, 0.25, 0.004, fwD));
                out.emissive = Scale(pal_.accent, grid * (0.5 + 0.5 * Smooth(4.0, 1.0, p.d)));
                out.gloss = 0.6;
            } else if (wall) {
                out.albedo = Mix(pal_.wallA, pal_.wallB, n);
                const double lane = std::floor((v + 1) / 0.15);
                const double seg = std::floor(p.d / 0.6);
                // One draw per lane and segment switches a piece of circuit on or off: v = 0.1 and
                // d = 2 fall in lane 7, segment 3. The trace and its node share the result, so no
                // node appears without its trace.
                const bool on = Hash2(static_cast<int>(lane), static_cast<int>(seg), s) > 0.55;
                const double trace = on ? Lines(v + 0.075, 0.15, 0.006, fwU) : 0.0;
                const double node = on ? Band(Fract(p.d / 0.6) * 0.6, 0.28, 0.32, fwD) * Lines(v + 0.075, 0.15, 0.02, fwU) : 0.0;
                out.emissive = Scale(pal_.accent, 0.6 * trace + 0.9 * node);
            } else {
                out.albedo = Mix(pal_.ceilA, pal_.ceilB, n);
                const double cellU = std::floor(p.u * 20), cellD = std::floor(p.d * 12);
                const double h = Hash2(static_cast<int>(cellU), static_cast<int>(cellD), s + 5);
                if (h > 0.9) {
                    const double du = (Fract(p.u * 20) - 0.5) / 20, dd = (Fract(p.d * 12) - 0.5) / 12;
                    // Dividing by the pixel size turns the offset from the cell's centre into
                    // pixels, so a star keeps about the same size on screen at any depth. The tiny
                    // constants keep the divisors above zero.
                    const double dist = std::sqrt(du * du / (fwU * fwU + 1e-12) + dd * dd / (fwD * fwD + 1e-12));
                    // Brightness grows from the threshold: h = 0.95 gives 0.4 at the centre.
                    out.emissive = Scale(pal_.lamp, std::exp(-dist * dist * 0.5) * (h - 0.9) * 8);
                }
            }
            break;
        }
        case Area::Final:
        case Area::LoopLight:
        case Area::LoopDark: {
            // Veins follow the places where the noise crosses 0.5, and the power of 8 thins them:
            // noise 0.5 gives 1, while 0.6 gives 0.8 to the 8th, about 0.17.
            const double vein = std::pow(1 - std::fabs(Fbm(p.u * 3 + p.d * 2, p.d * 3 - p.u, s + 3) * 2 - 1), 8);
            if (floor) {
                const double grout = std::max(Lines(p.u, 0.5, 0.004, fwU), Lines(p.d, 0.5, 0.004, fwD));
                const double tone = Hash2(static_cast<int>(std::floor(p.u * 2)), static_cast<int>(std::floor(p.d * 2)), s);
                out.albedo = Scale(Mix(Mix(pal_.floorA, pal_.floorB, tone * 0.5), pal_.frame, vein * 0.35), 1 - 0.3 * grout);
                out.gloss = 0.7;
            } else if (wall) {
                out.albedo = Mix(Mix(pal_.wallA, pal_.wallB, n * 0.5), pal_.frame, vein * 0.25);
                out.albedo = Mix(out.albedo, pal_.accent, Band(v, 0.80, 0.83, fwU) + Band(v, -0.83, -0.80, fwU));
            } else {
                out.albedo = Mix(pal_.ceilA, pal_.ceilB, n * 0.4);
            }
            // This area's lamps are weak, so faint glowing lines at regular depths help to show
            // the shape of the room, strongest on the floor.
            if (spec_.area == Area::LoopDark) {
                const double edge = Lines(p.d, 0.5, 0.004, fwD) * (floor ? 1.0 : 0.4);
                out.emissive = Scale(pal_.accent, edge * 0.35);
            }
            break;
        }
        case Area::Ending:
        case Area::EndingMemory: {
            if (floor) {
                const double ripple = 0.5 + 0.5 * std::sin(p.d * 38 + Fbm(p.u * 4, p.d * 2, s) * 6);
                // Where a pixel spans too much of a wave, the ripple fades to its mean instead of
                // flickering. fwD = 0.002 leaves 0.02 / 0.076, about a quarter of its strength.
                const double fadeRipple = Clamp01(0.02 / (fwD * 38 + 1e-9));
                out.albedo = Mix(pal_.floorB, pal_.floorA, 0.5 + (ripple - 0.5) * fadeRipple);
                out.gloss = 0.9;
            } else if (wall) {
                const double mist = Fbm(p.d * 1.5, v * 2 + 5, s);
                out.albedo = Mix(Mix(pal_.wallB, pal_.wallA, (v + 1) * 0.5), pal_.fog, mist * 0.4);
            } else {
                // The ceiling serves as a sky that shades from ceilA at the picture's edge to
                // ceilB at the opening.
                out.albedo = Mix(pal_.ceilA, pal_.ceilB, Clamp01((p.d - 1) / 3));
                out.emissive = Scale(pal_.ceilB, 0.25 * Smooth(2.0, 4.0, p.d));
            }
            break;
        }
        }
        // A stain or two per panel, so that panels of one area differ.
        return out;
    }

    // Reverses Project for each pixel and writes premultiplied words directly. The steps build on
    // each other: surface, portal frame, light, fog, glow, tone curve, and finally the opening's
    // coverage as alpha.
    void ShadePixels(Image& img) {
        uint32_t* px = img.Pixels();
        const int stride = img.Stride();
        const double half = size_ / 2.0;
        const double frameD = kFrameDepth;
        const Rgb fog = pal_.fog;
        for (int y = 0; y < size_; ++y) {
            // Samples at pixel centres; row 0 is the top of the picture and so has the largest Y.
            const double Y = (half - (y + 0.5)) / ppu_;
            for (int x = 0; x < size_; ++x) {
                const double X = (x + 0.5 - half) / ppu_;
                const double ax = std::fabs(X), ay = std::fabs(Y);
                const double r = std::max(ax, ay);
                uint32_t& out = px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
                // The opening: exact at ±3 units, antialiased over one pixel.
                const double coverage = Clamp01((r - PanelPainter::kOpeningHalf) * ppu_ + 0.5);
                // Coverage is 0.5 on the opening's edge and reaches 0 half a pixel inside it.
                // Leaving here also keeps the centre, where r nears 0, away from the divisions by
                // r below.
                if (coverage <= 0) {
                    out = 0;
                    continue;
                }
                RoomPoint p{};
                // The larger offset from the centre names the face, and ties on the diagonals go
                // to floor or ceiling. X = 4, Y = -6 is floor with r = 6, u = 0.67 and d = 2.
                if (ay >= ax) {
                    p.face = Y < 0 ? Face::Floor : Face::Ceiling;
                    p.u = X / r;
                } else {
                    p.face = X < 0 ? Face::Left : Face::Right;
                    p.u = Y / r;
                }
                p.d = 12.0 / r;
                const double fwU = 1.0 / (r * ppu_);
                // The slope of 12 / r is 12 / r², so a pixel at the opening (r = 3) spans 16 times
                // as much depth as one at the edge (r = 12).
                const double fwD = 12.0 / (r * r * ppu_);
                Shaded m = Material(p, fwU, fwD);

                // The portal frame around the opening.
                const double frame = Smooth(frameD - fwD, frameD + fwD, p.d);
                if (frame > 0) {
                    // Lighter on the ceiling and left sides and darker on the other two, as if lit
                    // from one corner, which gives the frame relief.
                    const double bevel = p.face == Face::Ceiling || p.face == Face::Left ? 1.25 : 0.8;
                    const double inner = Lines(p.d, 0.07, 0.004, fwD) * 0.3;
                    m.albedo = Mix(m.albedo, Scale(pal_.frame, bevel * (1 - inner)), frame);
                    // Without this, neon and glowing lines of the wall would shine through the
                    // frame.
                    m.emissive = Scale(m.emissive, 1 - frame);
                }

                // Light: ambient by face, lamps, corners darker, light pouring from the opening.
                double nx = 0, ny = 0, wx = 0, wy = 0;
                double faceAmbient = 1.0;
                // Sets the point's place in the cross-section and the normal facing into the room.
                // The normals have no depth part, which is why the lamp's lz enters the distance
                // but not the dot product below.
                switch (p.face) {
                case Face::Floor: ny = 1; wx = p.u; wy = -1; faceAmbient = 0.95; break;
                case Face::Ceiling: ny = -1; wx = p.u; wy = 1; faceAmbient = 0.6; break;
                case Face::Left: nx = 1; wx = -1; wy = p.u; faceAmbient = 0.78; break;
                case Face::Right: nx = -1; wx = 1; wy = p.u; faceAmbient = 0.74; break;
                }
                Rgb light = Scale(Mix(pal_.lamp, Hex(0xffffff), 0.5), pal_.ambient * faceAmbient);
                for (const auto& l : lamps_) {
                    const double lx = l.x - wx, ly = l.y - wy, lz = l.d - p.d;
                    const double dist2 = lx * lx + ly * ly + lz * lz;
                    const double inv = 1.0 / std::sqrt(dist2 + 1e-9);
                    // A lamp behind the surface would give a negative value and take light away,
                    // so it is cut to 0.
                    const double lambert = std::max(0.0, (lx * nx + ly * ny) * inv);
                    // The diffuse part fades with distance and the highlight does not. With power
                    // 1, lambert 1, dist2 1 and gloss 0.8 the sum is 1 / 3.5 + 0.2, about 0.49.
                    const double k = l.power * lambert / (1 + 2.5 * dist2) + m.gloss * l.power * 0.25 * Pow24(lambert);
                    light = {light.r + l.color.r * k, light.g + l.color.g * k, light.b + l.color.b * k};
                }
                const double corner = 1 - 0.35 * Smooth(0.72, 1.0, std::fabs(p.u));
                const double rim = 1 - 0.18 * Smooth(1.12, 1.0, p.d);
                const double depthFog = 0.3 * Smooth(1.5, 4.0, p.d);
                Rgb c{m.albedo.r * light.r * corner * rim, m.albedo.g * light.g * corner * rim,
                      m.albedo.b * light.b * corner * rim};
                c = Mix(c, fog, depthFog);
                // Glow is added after the fog, so distant lights keep their full strength.
                c = {c.r + m.emissive.r, c.g + m.emissive.g, c.b + m.emissive.b};
                // Soft filmic shoulder keeps bright lamps from clipping to flat white.
                const auto tone = [](double v) { return v / (1 + 0.35 * v) * 1.35; };
                // A faint crease where faces meet.
                const double crease = 1 - 0.25 * (1 - Smooth(0, 1.2 / ppu_, std::fabs(ax - ay)));
                // The tone curve lifts 0.5 to about 0.57 and maps 1 to 1; Pack limits what lies
                // above and premultiplies by the coverage.
                out = Image::Pack(tone(c.r) * crease, tone(c.g) * crease, tone(c.b) * crease, coverage);
            }
        }
        img.MarkDirty();
    }

    void Stain(cairo_t* cr, Face f, double u, double d, double radius, double alpha) const {
        // A step in u covers 12 / d units on screen and a step in depth 12 / d², so the factor 2.2
        // makes a stain look round near depth 2.2.
        const auto m = DecalFrame(f, u, d, radius, radius * 2.2);
        cairo_save(cr);
        cairo_transform(cr, &m);
        auto* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.07, 0.05, alpha);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 0.1, 0.07, 0.05, alpha * 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.07, 0.05, 0);
        // Set after the transform, so the gradient lies in the decal's own unit circle. The
        // context takes its own reference, which allows the pattern to be destroyed below.
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }

    void Plaque(cairo_t* cr, int number) const {
        // On the left wall deeper means further right on screen, so the number reads the right way
        // round; on the right wall the same frame would mirror it.
        const auto m = DecalFrame(Face::Left, 0.12, 1.55, 0.07, 0.16);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_rectangle(cr, -1, -1, 2, 2);
        SetColor(cr, Mix(pal_.frame, Hex(0xd8c8a0), 0.6));
        // The path is kept so that the border strokes the same rectangle. Line widths are in local
        // units and shrink with the plaque.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.12);
        SetColor(cr, pal_.frame);
        cairo_stroke(cr);
        cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 1.1);
        const std::string text = std::to_string(number);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        // Centres the ink and not the advance box: a width of 1.0 with bearing 0.1 starts at -0.6,
        // so the ink runs from -0.5 to 0.5.
        cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
        SetColor(cr, Hex(0x2a2018));
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    }

    // Draws the visible lamp where the shading has its light. The halo is laid out in screen
    // pixels, so it stays round, while the disc uses the ceiling's perspective.
    void LampFixture(cairo_t* cr, const Lamp& l) const {
        double sx, sy;
        Project(Face::Ceiling, l.x, l.d, sx, sy);
        // The room's half width in pixels at the lamp's depth, so that farther lamps get smaller
        // halos.
        const double r = 12.0 / l.d * ppu_;
        auto* g = cairo_pattern_create_radial(sx, sy, 0, sx, sy, r * 0.35);
        cairo_pattern_add_color_stop_rgba(g, 0, l.color.r, l.color.g, l.color.b, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, l.color.r, l.color.g, l.color.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, sx, sy, r * 0.35, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        const auto m = DecalFrame(Face::Ceiling, l.x, l.d, 0.12, 0.06);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        SetColor(cr, Mix(l.color, Hex(0xffffff), 0.6), 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // seedShift varies both the colour mix and the bend of the mouth, so masks in one room differ.
    void Mask(cairo_t* cr, Face f, double d, double seedShift) const {
        const auto m = DecalFrame(f, 0.25, d, 0.22, 0.16);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_save(cr);
        cairo_scale(cr, 0.8, 1.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // cairo fixes path points as they are added, so the ellipse survives the restore, and the
        // outline stroked later has an even width instead of a squashed one.
        cairo_restore(cr);
        SetColor(cr, Mix(pal_.accent, pal_.wallA, 0.2 + seedShift * 0.3));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.06);
        SetColor(cr, pal_.frame);
        cairo_stroke(cr);
        SetColor(cr, pal_.frame);
        // Along local x runs depth; local y is height: the face looks out of the wall.
        for (double ey : {0.3, -0.3}) {
            cairo_save(cr);
            cairo_translate(cr, ey, -0.25);
            cairo_scale(cr, 0.14, 0.09);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_fill(cr);
        }
        cairo_set_line_width(cr, 0.07);
        cairo_move_to(cr, -0.3, 0.45);
        // Local y points down, so larger control values pull the middle of the mouth down into a
        // smile; 0 gives a straight line.
        cairo_curve_to(cr, -0.1, 0.45 + 0.2 * seedShift, 0.1, 0.45 + 0.2 * seedShift, 0.3, 0.45);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    void NoteGlyph(cairo_t* cr, Face f, double d, double height) const {
        // height is a wall u, which lets the caller set the note's head on a staff line.
        const auto m = DecalFrame(f, height, d, 0.06, 0.04);
        cairo_save(cr);
        cairo_transform(cr, &m);
        SetColor(cr, pal_.accent, 0.9);
        cairo_save(cr);
        cairo_rotate(cr, -0.4);
        // Rotation and squash apply to the head alone and are undone before the upright stem is
        // drawn.
        cairo_scale(cr, 1.0, 0.7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, 0.8, 0, 0.18, 3.2);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    void PictureFrame(cairo_t* cr, Face f, double d, const Rgb& inner) const {
        const auto m = DecalFrame(f, 0.3, d, 0.2, 0.18);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_rectangle(cr, -1, -1, 2, 2);
        SetColor(cr, pal_.frame);
        cairo_fill(cr);
        // Covering the inner 0.82 leaves a border of 0.18 on each side. The gradient darkens the
        // picture towards the top, as if shaded by the frame.
        cairo_rectangle(cr, -0.82, -0.82, 1.64, 1.64);
        auto* g = cairo_pattern_create_linear(0, -1, 0, 1);
        cairo_pattern_add_color_stop_rgb(g, 0, inner.r * 0.6, inner.g * 0.6, inner.b * 0.6);
        cairo_pattern_add_color_stop_rgb(g, 1, inner.r, inner.g, inner.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }

    void FloorRing(cairo_t* cr, double d, double alpha) const {
        const auto m = DecalFrame(Face::Floor, 0, d, 0.4, 0.3);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_set_line_width(cr, 0.08);
        // Colour and alpha stay set for the thinner inner ring as well.
        SetColor(cr, pal_.accent, alpha);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.03);
        cairo_arc(cr, 0, 0, 0.7, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // A rug on the floor: a per-panel mark that is easy to see.
    void Rug(cairo_t* cr, double d, double halfU, const Rgb& c) const {
        const auto m = DecalFrame(Face::Floor, 0, d, halfU, 0.35);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_rectangle(cr, -1, -1, 2, 2);
        // An alpha of 0.9 lets a little of the floor pattern show through.
        SetColor(cr, c, 0.9);
        cairo_fill(cr);
        cairo_rectangle(cr, -0.85, -0.85, 1.7, 1.7);
        cairo_set_line_width(cr, 0.08);
        SetColor(cr, Mix(c, Hex(0xffffff), 0.45), 0.9);
        cairo_stroke(cr);
        cairo_move_to(cr, -0.6, 0);
        cairo_line_to(cr, 0, -0.6);
        cairo_line_to(cr, 0.6, 0);
        cairo_line_to(cr, 0, 0.6);
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // A wall lamp with its pool of light.
    void Sconce(cairo_t* cr, Face f, double d) const {
        double sx, sy;
        Project(f, 0.45, d, sx, sy);
        // The pool of light is painted onto the finished picture; a sconce is not in lamps_ and
        // does not change the shading. It is drawn first so that the bulb lies on top.
        const double r = 12.0 / d * ppu_ * 0.22;
        auto* g = cairo_pattern_create_radial(sx, sy, 0, sx, sy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, pal_.lamp.r, pal_.lamp.g, pal_.lamp.b, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, pal_.lamp.r, pal_.lamp.g, pal_.lamp.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, sx, sy, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        const auto m = DecalFrame(f, 0.45, d, 0.05, 0.03);
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        SetColor(cr, Mix(pal_.lamp, Hex(0xffffff), 0.5));
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // Spokes round the opening: this panel turns like a wheel.
    void Wheel(cairo_t* cr) const {
        const double c = size_ / 2.0;
        const double r0 = PanelPainter::kOpeningHalf * ppu_ * 1.05;
        const double r1 = PanelPainter::kOpeningHalf * ppu_ * 1.6;
        cairo_save(cr);
        cairo_set_line_width(cr, ppu_ * 0.18);
        SetColor(cr, pal_.frame, 0.9);
        cairo_arc(cr, c, c, r1, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, ppu_ * 0.1);
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            // The opening is square, so its corners reach 1.414 times its half side. Spokes start
            // at 1.05 * 1.42 = 1.49 times and end on the ring at 1.6, which keeps the diagonal
            // ones clear of the corners.
            cairo_move_to(cr, c + std::cos(a) * r0 * 1.42, c + std::sin(a) * r0 * 1.42);
            cairo_line_to(cr, c + std::cos(a) * r1, c + std::sin(a) * r1);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // Takes its choices from one generator in turn, so adding, removing or moving a draw changes
    // the later decorations of existing panels. Later shapes cover earlier ones, which puts the
    // plaque and the wheel on top.
    void DecorateWith(cairo_t* cr, Rng& rng) {
        // Nothing may be drawn inside the opening: clip to the frame of the room.
        cairo_save(cr);
        const double c = size_ / 2.0, h = PanelPainter::kOpeningHalf * ppu_;
        // Under the even-odd rule the inner square is enclosed twice and drops out of the clip,
        // leaving the room around it.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, size_, size_);
        cairo_rectangle(cr, c - h, c - h, 2 * h, 2 * h);
        cairo_clip(cr);

        const int stains = rng.Int(1, 3);
        for (int i = 0; i < stains; ++i) {
            // The cast relies on Face having exactly the values 0 to 3.
            const Face f = static_cast<Face>(rng.Int(0, 3));
            Stain(cr, f, rng.Range(-0.7, 0.7), rng.Range(1.2, 3.2), rng.Range(0.05, 0.14), rng.Range(0.12, 0.3));
        }
        // Panels without a positive order get no rug, sconce or plaque. The order is tested first,
        // so for them no random number is used up here.
        if (spec_.order > 0 && rng.Uniform() < 0.6) {
            // The choice of base colour comes from a separate generator and does not advance rng.
            const Rgb rug = Mix(pal_.accent, Rng(panelSeed_).Uniform() < 0.5 ? pal_.floorA : Hex(0x802030), rng.Uniform() * 0.6);
            Rug(cr, rng.Range(1.35, 2.4), rng.Range(0.3, 0.55), rug);
        }
        if (spec_.order > 0 && spec_.area != Area::LoopDark && rng.Uniform() < 0.5) {
            Sconce(cr, rng.Uniform() < 0.5 ? Face::Left : Face::Right, rng.Range(1.3, 2.2));
        }
        switch (spec_.area) {
        case Area::Start:
            PictureFrame(cr, rng.Uniform() < 0.5 ? Face::Left : Face::Right, rng.Range(1.8, 2.6),
                         Mix(pal_.accent, pal_.wallA, rng.Uniform() * 0.5));
            break;
        case Area::Faces:
            // The walls are staggered: left masks hang at depths 1.6, 2.35 and 3.1, right ones at
            // 1.95, 2.7 and 3.45.
            for (int i = 0; i < 3; ++i) {
                Mask(cr, Face::Left, 1.6 + i * 0.75, rng.Uniform());
                Mask(cr, Face::Right, 1.95 + i * 0.75, rng.Uniform());
            }
            break;
        case Area::Notes:
            for (int i = 0; i < 4; ++i) {
                // Notes alternate between the walls and step deeper by 0.55 plus a small shift.
                // Their height is a staff line of Material: the third is 0.12 + 0.065 * 2 = 0.25.
                NoteGlyph(cr, i % 2 == 0 ? Face::Left : Face::Right, 1.4 + i * 0.55 + rng.Range(0, 0.2),
                          0.12 + 0.065 * rng.Int(0, 4));
            }
            break;
        case Area::Teleport:
            FloorRing(cr, rng.Range(1.6, 2.4), 0.7);
            break;
        case Area::Final:
        case Area::LoopLight:
            PictureFrame(cr, Face::Left, rng.Range(1.7, 2.3), Hex(0xfaf8f2));
            PictureFrame(cr, Face::Right, rng.Range(2.3, 2.9), Hex(0xfaf8f2));
            break;
        case Area::Ending:
        case Area::EndingMemory:
            // Faint rings from depth 1.3 to 3.55 lead the eye towards the opening.
            for (int i = 0; i < 6; ++i) {
                FloorRing(cr, 1.3 + i * 0.45, 0.25);
            }
            break;
        // Lights and LoopDark add nothing of their own here.
        default:
            break;
        }
        if (spec_.area != Area::LoopDark) {
            // The last lamp stands for light from beyond the opening and has no fixture. Comparing
            // i + 1 also avoids wrapping below zero if the list were empty.
            for (size_t i = 0; i + 1 < lamps_.size(); ++i) {
                LampFixture(cr, lamps_[i]);
            }
        }
        if (spec_.order > 0) {
            Plaque(cr, spec_.order);
        }
        if (spec_.wheel) {
            Wheel(cr);
        }
        // Pairs with the save at the top and lifts the clip, leaving the image's context as it
        // was.
        cairo_restore(cr);
    }

    // A reference, so the design passed to the constructor must outlive the Room.
    const PanelSpec& spec_;
    int size_;
    Palette pal_;
    double ppu_ = 1;
    uint32_t seed_ = 0;
    uint32_t panelSeed_ = 0;
    std::vector<Lamp> lamps_;
};

// Lowers s but not word, so word must be given in lower case.
bool Contains(const std::string& s, const char* word) {
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

// Words in the id take precedence over the order: an id with "luz" at order 50 is Lights, not
// Notes. The order decides for the rest by inclusive upper bounds, so 37 is Faces and 38 is Notes,
// and 0 or less falls into Start.
Area PanelPainter::AreaFor(const std::string& id, int order) {
    // Must come before the next test, since this word contains "escenario_final" and would
    // otherwise end as LoopLight.
    if (Contains(id, "escenario_final_oscuro")) return Area::LoopDark;
    if (Contains(id, "escenario_final")) return Area::LoopLight;
    // Contains ignores case in the id, so the "_M" ending of a memory panel matches "_m".
    if (Contains(id, "game_end_")) return Contains(id, "_m") ? Area::EndingMemory : Area::Ending;
    if (Contains(id, "luz") || Contains(id, "luces")) return Area::Lights;
    if (Contains(id, "cara") || Contains(id, "ojo")) return Area::Faces;
    if (Contains(id, "nota")) return Area::Notes;
    if (Contains(id, "tele")) return Area::Teleport;
    if (order <= 11) return Area::Start;
    if (order <= 20) return Area::Lights;
    if (order <= 37) return Area::Faces;
    if (order <= 81) return Area::Notes;
    if (order <= 125) return Area::Teleport;
    return Area::Final;
}

// Room hashes these names into its shading seed, so changing one changes the lamps and textures of
// that area.
const char* PanelPainter::AreaName(Area area) {
    switch (area) {
    case Area::Start: return "start";
    case Area::Lights: return "lights";
    case Area::Faces: return "faces";
    case Area::Notes: return "notes";
    case Area::Teleport: return "teleport";
    case Area::Final: return "final";
    case Area::LoopLight: return "loop-light";
    case Area::LoopDark: return "loop-dark";
    case Area::Ending: return "ending";
    case Area::EndingMemory: return "ending-memory";
    }
    return "?";
}

PanelSpec PanelPainter::SpecFor(const std::string& id, int order) {
    PanelSpec design;
    design.id = id;
    design.order = order;
    design.area = AreaFor(id, order);
    design.wheel = Contains(id, "rued");
    const auto pos = id.find("game_end_");
    if (pos != std::string::npos) {
        // Skips the nine characters of "game_end_" and stops at the first non-digit:
        // "game_end_3_M" gives 3. No digits give 0.
        design.endingNumber = std::atoi(id.c_str() + pos + 9);
    }
    return design;
}

// Follows from the id alone, so separate calls for the base and the decorations agree on the
// variant.
int PanelPainter::VariantOf(const PanelSpec& design) {
    return static_cast<int>(HashText(design.id) % kVariants);
}

// The result can serve as a shared base: clone it and decorate each copy with its own design of
// the same area and variant.
Image PanelPainter::PaintBase(const PanelSpec& design, int size) {
    Room room(design, size);
    return room.PaintBase();
}

// Takes the scale from the width, so the image must be square. Its base should come from a design
// of the same area and variant, or the lamp fixtures will not sit where the light falls.
void PanelPainter::Decorate(const PanelSpec& design, Image& image) {
    Room room(design, image.Width());
    room.Decorate(image);
}

Image PanelPainter::Paint(const PanelSpec& design, int size) {
    Room room(design, size);
    Image image = room.PaintBase();
    room.Decorate(image);
    return image;
}

}  // namespace inward::assetgen
