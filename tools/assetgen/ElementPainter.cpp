/*
 * Draws a placeholder-free sprite for any name, using cairo. Paint lowers the name, drops one
 * state suffix to get the text that colours and shapes are read from, then asks KindOf for the
 * family and IsPressedName for the state, both from the full name. It hands these to one painter
 * function per family, which makes its canvas through Make, paints from back to front in pixel
 * coordinates with y pointing down, and returns the art by value. The painters share path and fill
 * helpers but no changing state, and their variation is seeded or hashed from the name.
 */
#include "ElementPainter.h"

#include "NotePitch.h"
#include "Rng.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace inward::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which plain
// char can hold for bytes of accented letters. The word tests below are written in lower case, so
// names must come through here first.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Matches anywhere in the name, not on word borders: "red" is also found inside "pared". That is
// why the order of tests matters wherever several words are tried.
bool Has(const std::string& lowerName, const char* word) { return lowerName.find(word) != std::string::npos; }

// HSV to RGB with the hue in turns (0 red, 1/3 green, 2/3 blue). The hue is split into sector i
// and the fraction f within it. For h 0.6, s 0.6, v 0.95: h becomes 3.6, so i = 3 and f = 0.6, p =
// 0.38, q = 0.608, giving {0.38, 0.608, 0.95}, a blue. h must not be negative, because fmod keeps
// the sign.
Rgb HueColor(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// The colour a name asks for, else one of its own.
Rgb NameColor(const std::string& n) {
    struct Word { const char* w; uint32_t c; };
    // The first entry found in the name wins. Stems stop before the gender ending, so "blanc"
    // finds both "blanco" and "blanca".
    static const Word words[] = {{"rojo", 0xd8443a}, {"red", 0xd8443a}, {"azul", 0x3a7ad8}, {"blue", 0x3a7ad8},
                                 {"verde", 0x46b45a}, {"green", 0x46b45a}, {"amarill", 0xe8c23a}, {"yellow", 0xe8c23a},
                                 {"naranja", 0xe8843a}, {"morado", 0x8a4ad0}, {"lila", 0xa07ae0}, {"rosa", 0xe86aa8},
                                 {"blanc", 0xeeeeee}, {"white", 0xeeeeee}, {"negr", 0x303038}, {"gris", 0x8a8a94},
                                 {"dorad", 0xd8b04a}, {"oro", 0xd8b04a}};
    for (const auto& w : words) {
        if (Has(n, w.w)) {
            return Hex(w.c);
        }
    }
    // The cast comes before the division, otherwise integer division would turn each hue into 0. A
    // hash ending in 250 gives hue 0.25, a yellowish green. Saturation and value are fixed, so
    // hashed colours differ in hue alone.
    return HueColor(static_cast<double>(HashText(n) % 1000) / 1000.0, 0.55, 0.85);
}

// Only builds a path; the caller fills or strokes it. Cairo links each arc to the previous one
// with a straight line, which makes the sides. The new sub path at the start stops a line being
// drawn from an earlier current point. r should be at most half the shorter side, or the corners
// overlap.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

// A soft disc of light: alpha falls to 45% at 0.4 of the radius and to 0 at the edge, so no rim
// shows. It adds its circle to the current path and fills the whole of it, so finish any pending
// path before calling. Destroying the pattern here only drops this function's reference; the
// context keeps its own while the pattern is the source.
void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha) {
    auto* g = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A vertical gradient from top to bottom colour on the current path.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, bool preserve = false) {
    // y0 and y1 are read in the coordinate system in force at cairo_set_source, so inside a
    // rotated or scaled block the gradient turns with the shape. Beyond y0 and y1 the end colours
    // simply continue.
    auto* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    // Filling normally clears the path. Callers pass preserve when they want Outline to stroke the
    // same shape straight afterwards.
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(g);
}

// A unit circle stretched by the transform. The path keeps its shape after cairo_restore, but the
// pen is no longer stretched, so a later Outline has an even width. Neither radius may be 0, since
// cairo cannot use a scale that has no inverse. With no new sub path here, a current point left
// over would be joined to the ellipse by a line.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Strokes the current path and clears it. The line is centred on the edge, so half its width
// covers the fill: call it after filling.
void Outline(cairo_t* cr, double width, const Rgb& c, double alpha = 1.0) {
    cairo_set_line_width(cr, width);
    SetColor(cr, c, alpha);
    cairo_stroke(cr);
}

// The values follow the field order of SpriteArt. The horizontal pivot is the middle for each
// painter; pivotY is a fraction that they choose, 0.0 or 0.5 here. A painter that needs another
// scale changes pixelsPerUnit afterwards, as Ring does.
SpriteArt Make(int w, int h, double pivotY, const char* kind) {
    SpriteArt art{Image(w, h), ElementPainter::kPixelsPerUnit, 0.5, pivotY, kind};
    return art;
}

// Push button: a cap on a base plate, seen slightly from above.
SpriteArt PushButton(const std::string& n, bool pressed) {
    auto art = Make(256, 160, 0.0, "boton");
    cairo_t* cr = art.image.Cr();
    const Rgb c = NameColor(n);
    Ellipse(cr, 128, 118, 118, 36);
    FillVertical(cr, 82, 154, Hex(0x6a6a72), Hex(0x2a2a30));
    Ellipse(cr, 128, 112, 104, 28);
    FillVertical(cr, 84, 140, Hex(0x9a9aa4), Hex(0x4a4a52));
    // Height of the cap above its base line at y = 108. Released, the top face is centred at 108 -
    // 34 = 74; pressed, at 100. The side, top face and highlight are all placed from lift, so they
    // move together.
    const double lift = pressed ? 8 : 34;
    cairo_rectangle(cr, 52, 108 - lift, 152, lift);
    FillVertical(cr, 108 - lift, 108, Scale(c, 0.75), Scale(c, 0.45));
    // Rounds off the bottom of the side rectangle. Its shade equals the lower end of the side's
    // gradient, so no seam shows; the top ellipse then hides the rectangle's straight upper edge.
    Ellipse(cr, 128, 108, 76, 20);
    SetColor(cr, Scale(c, 0.45));
    cairo_fill(cr);
    Ellipse(cr, 128, 108 - lift, 76, 20);
    FillVertical(cr, 88 - lift, 128 - lift, Mix(c, Hex(0xffffff), 0.45), c, true);
    Outline(cr, 2, Scale(c, 0.5));
    Ellipse(cr, 110, 102 - lift, 30, 7);
    SetColor(cr, Hex(0xffffff), 0.35);
    cairo_fill(cr);
    // Painted last, so that the light lies over the cap and plate instead of behind them.
    if (pressed) {
        Glow(cr, 128, 100, 120, Mix(c, Hex(0xffffff), 0.5), 0.45);
    }
    return art;
}

// Switch: a plate with a lever that flips when pressed, and a small lamp.
SpriteArt LeverSwitch(const std::string& n, bool pressed) {
    auto art = Make(192, 256, 0.0, "interruptor");
    cairo_t* cr = art.image.Cr();
    const Rgb c = NameColor(n);
    RoundRect(cr, 36, 40, 120, 200, 16);
    FillVertical(cr, 40, 240, Hex(0xd8d0c0), Hex(0x9a9080), true);
    Outline(cr, 4, Hex(0x5a5044));
    RoundRect(cr, 76, 90, 40, 100, 10);
    SetColor(cr, Hex(0x3a342c));
    cairo_fill(cr);
    // Radians, about 29 degrees each way. With y down a positive angle turns clockwise, so the
    // pressed lever leans right: its end at (0, -72) lands about 34 pixels right of the hinge and
    // 63 above it.
    const double a = pressed ? 0.5 : -0.5;
    cairo_save(cr);
    // Moves the origin to the hinge, so the lever can be drawn upright from (0, 0) and the
    // rotation swings it about its foot. The lamp comes after the restore and is back in canvas
    // coordinates.
    cairo_translate(cr, 96, 140);
    cairo_rotate(cr, a);
    RoundRect(cr, -10, -72, 20, 72, 8);
    FillVertical(cr, -72, 0, Mix(c, Hex(0xffffff), 0.3), Scale(c, 0.6));
    cairo_arc(cr, 0, -72, 16, 0, 2 * kPi);
    FillVertical(cr, -88, -56, Mix(c, Hex(0xffffff), 0.5), c);
    cairo_restore(cr);
    const Rgb lamp = pressed ? Hex(0x6aff7a) : Hex(0x5a2a22);
    cairo_arc(cr, 96, 214, 10, 0, 2 * kPi);
    SetColor(cr, lamp);
    cairo_fill(cr);
    if (pressed) {
        Glow(cr, 96, 214, 40, lamp, 0.6);
    }
    return art;
}

// Light switch: a round wall switch with a bulb that glows when on.
SpriteArt LightSwitch(const std::string& n, bool pressed) {
    auto art = Make(192, 256, 0.0, "interruptor_luz");
    cairo_t* cr = art.image.Cr();
    // Only "azul" changes the light; the other colour words have no effect on this sprite.
    const Rgb warm = Has(n, "azul") ? Hex(0x9ad8ff) : Hex(0xffe08a);
    // Here the glow comes before the bulb, so the bulb stays crisp with the halo behind it.
    if (pressed) {
        Glow(cr, 96, 80, 96, warm, 0.7);
    }
    // Bulb.
    cairo_arc(cr, 96, 80, 42, 0, 2 * kPi);
    if (pressed) {
        FillVertical(cr, 38, 122, Hex(0xffffff), warm);
    } else {
        FillVertical(cr, 38, 122, Hex(0x8a8a90), Hex(0x4a4a52));
    }
    cairo_rectangle(cr, 78, 118, 36, 26);
    FillVertical(cr, 118, 144, Hex(0xb0a890), Hex(0x6a6250));
    cairo_set_line_width(cr, 3);
    SetColor(cr, pressed ? Hex(0xfff4d0) : Hex(0x2a2a30));
    cairo_move_to(cr, 84, 96);
    cairo_curve_to(cr, 90, 70, 102, 70, 108, 96);
    cairo_stroke(cr);
    // Plate and toggle.
    RoundRect(cr, 56, 150, 80, 100, 12);
    FillVertical(cr, 150, 250, Hex(0xeae4d8), Hex(0xa8a090), true);
    Outline(cr, 3, Hex(0x5a5448));
    // The toggle slides 32 pixels up the plate when on: it spans y 164 to 204 instead of 196 to
    // 236, inside the plate's 150 to 250 in both states.
    RoundRect(cr, 84, pressed ? 164 : 196, 24, 40, 6);
    SetColor(cr, pressed ? warm : Hex(0x6a6458));
    cairo_fill(cr);
    return art;
}

// Floor tile: a square slab with an engraved sign that lights when stepped on.
SpriteArt FloorTile(const std::string& n, bool pressed) {
    auto art = Make(256, 128, 0.0, "baldosa");
    cairo_t* cr = art.image.Cr();
    const Rgb c = NameColor(n);
    // The far edge is 176 wide and the near edge 244, which makes the square slab recede. The
    // strip drawn below the near edge is its thickness.
    cairo_move_to(cr, 40, 24);
    cairo_line_to(cr, 216, 24);
    cairo_line_to(cr, 250, 110);
    cairo_line_to(cr, 6, 110);
    cairo_close_path(cr);
    FillVertical(cr, 24, 110, Hex(0x8a847a), Hex(0x5a554c), true);
    Outline(cr, 3, Hex(0x3a3630));
    cairo_rectangle(cr, 6, 110, 244, 12);
    SetColor(cr, Hex(0x3a3630));
    cairo_fill(cr);
    const Rgb sign = pressed ? Mix(c, Hex(0xffffff), 0.4) : Scale(c, 0.55);
    cairo_save(cr);
    cairo_translate(cr, 128, 67);
    // Squashes the sign so that it lies flat on the slab: the circle of radius 60 becomes about 25
    // high from its centre. The strokes happen before the restore, so the pen is squashed too and
    // horizontal lines come out thinner than upright ones.
    cairo_scale(cr, 1.0, 0.42);
    cairo_set_line_width(cr, 8);
    SetColor(cr, sign);
    cairo_arc(cr, 0, 0, 60, 0, 2 * kPi);
    cairo_stroke(cr);
    // The side-step plates say what they are for: arrows to the side(s) the Left / Right keys step to.
    const bool izquierda = Has(n, "lados") || Has(n, "izq");
    // "lados" sets both flags, "izq" or "der" just its own. With neither, the tile gets the plain
    // cross further down.
    const bool derecha = Has(n, "lados") || Has(n, "der");
    if (izquierda || derecha) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 12);
        SetColor(cr, pressed ? sign : Mix(c, Hex(0xffffff), 0.15));
        // On a side without an arrow the shaft ends at the centre, so "izq" alone draws from -44
        // to 0.
        cairo_move_to(cr, izquierda ? -44 : 0, 0);
        cairo_line_to(cr, derecha ? 44 : 0, 0);
        cairo_stroke(cr);
        // side mirrors one arrowhead: -1 points left, 1 points right. The tip at 50 reaches past
        // the shaft's end at 44, so the shaft does not poke out of it.
        for (const double side : {-1.0, 1.0}) {
            if ((side < 0 && !izquierda) || (side > 0 && !derecha)) continue;
            cairo_move_to(cr, side * 24, -26);
            cairo_line_to(cr, side * 50, 0);
            cairo_line_to(cr, side * 24, 26);
            cairo_stroke(cr);
        }
    } else {
        cairo_move_to(cr, -42, 0);
        cairo_line_to(cr, 42, 0);
        cairo_move_to(cr, 0, -42);
        cairo_line_to(cr, 0, 42);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (pressed) {
        Glow(cr, 128, 67, 110, c, 0.45);
    }
    return art;
}

// Note button "btnotas/<note>_on|_off": a round pad with its note and pitch colour.
SpriteArt NotePad(const std::string& n, bool lit) {
    auto art = Make(224, 160, 0.0, "btnotas");
    cairo_t* cr = art.image.Cr();
    // The caller has taken the "_on" / "_off" off the name.
    const std::string note = n.substr(n.find('/') + 1);
    // Without a '/' in the name, find gives npos, and npos + 1 wraps to 0, so the whole name is
    // tried as the note.
    const auto pitch = NotePitch::Parse(note);
    // The twelve semitones are spread round the colour wheel and octaves share a colour: midi 69
    // and 81 both give 9 / 12 + 0.02 = 0.77. Text that does not parse as a note gets the blue at
    // 0.6.
    const double hue = pitch ? std::fmod((pitch->midi % 12) / 12.0 + 0.02, 1.0) : 0.6;
    const Rgb c = HueColor(hue, 0.6, 0.95);
    Ellipse(cr, 112, 120, 104, 32);
    FillVertical(cr, 88, 152, Hex(0x4a4450), Hex(0x1e1a22));
    Ellipse(cr, 112, 104, 92, 30);
    if (lit) {
        FillVertical(cr, 74, 134, Mix(c, Hex(0xffffff), 0.6), c, true);
    } else {
        FillVertical(cr, 74, 134, Scale(c, 0.5), Scale(c, 0.3), true);
    }
    Outline(cr, 3, Scale(c, 0.35));
    // A quaver on the pad.
    cairo_save(cr);
    cairo_translate(cr, 112, 102);
    // Flattens the quaver to match the tilted pad. Ellipse saves and restores its own transform,
    // so the note head can be drawn inside this one.
    cairo_scale(cr, 1, 0.45);
    SetColor(cr, lit ? Hex(0x2a1a30) : Scale(c, 0.8));
    Ellipse(cr, -8, 20, 18, 13);
    cairo_fill(cr);
    cairo_rectangle(cr, 6, -46, 6, 66);
    cairo_fill(cr);
    cairo_move_to(cr, 12, -46);
    cairo_curve_to(cr, 34, -30, 40, -14, 30, 4);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (lit) {
        Glow(cr, 112, 96, 110, c, 0.55);
    }
    return art;
}

// Door: a wooden or metal slab with frame, panels and handle.
SpriteArt Door(const std::string& n, bool leaf, bool leftLeaf) {
    const int w = leaf ? 576 : 896, h = 1024;
    auto art = Make(w, h, 0.5, leaf ? "puerta_hoja" : "puerta");
    cairo_t* cr = art.image.Cr();
    const bool metal = Has(n, "metal") || Has(n, "giro") || Has(n, "tele") || Has(n, "86");
    // Wood takes a tint from NameColor, so doors without a colour word still differ a little
    // through their hashed hue. Metal ignores colour words.
    const Rgb base = metal ? Hex(0x5a6270) : (Has(n, "ojo") ? Hex(0x6a3a5a) : Mix(Hex(0x7a4a2a), NameColor(n), 0.2));
    RoundRect(cr, 8, 8, w - 16, h - 16, 18);
    FillVertical(cr, 0, h, Mix(base, Hex(0xffffff), 0.15), Scale(base, 0.6), true);
    Outline(cr, 10, Scale(base, 0.35));
    // Grain or rivets.
    Rng rng = Rng::FromText(n);
    if (!metal) {
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 40; ++i) {
            const double x = rng.Range(20, w - 20);
            cairo_move_to(cr, x, 20);
            cairo_curve_to(cr, x + rng.Range(-12, 12), h * 0.3, x + rng.Range(-12, 12), h * 0.7, x + rng.Range(-6, 6), h - 20);
            SetColor(cr, Scale(base, 0.7), 0.35);
            cairo_stroke(cr);
        }
    } else {
        // Rows run at y = 60, 180 and so on to 900, each with one rivet near either side edge.
        for (int y = 60; y < h - 40; y += 120) {
            for (int x : {40, w - 40}) {
                cairo_arc(cr, x, y, 9, 0, 2 * kPi);
                FillVertical(cr, y - 9, y + 9, Hex(0xc0c8d0), Hex(0x404850));
            }
        }
    }
    // Raised panels.
    const int cols = leaf ? 1 : 2;
    // Width left after 40 pixels of margin on each side and a 40 pixel gap between columns. A full
    // door gives (896 - 80 - 40) / 2 = 388, a leaf 576 - 80 = 496. The cast keeps the division
    // from being done in integers.
    const double pw = (w - 80 - (cols - 1) * 40) / static_cast<double>(cols);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < 2; ++r) {
            // With h = 1024 each panel is 402 high: the upper one spans 70 to 472, the lower 532
            // to 934.
            const double x = 40 + c * (pw + 40), y = r == 0 ? 70 : h * 0.5 + 20, ph = h * 0.5 - 110;
            RoundRect(cr, x, y, pw, ph, 10);
            FillVertical(cr, y, y + ph, Scale(base, 0.8), Mix(base, Hex(0xffffff), 0.1), true);
            Outline(cr, 5, Scale(base, 0.45));
        }
    }
    // Handle near the meeting edge.
    const double hx = leaf ? (leftLeaf ? w - 60 : 60) : w - 90;
    cairo_arc(cr, hx, h * 0.52, 20, 0, 2 * kPi);
    FillVertical(cr, h * 0.52 - 20, h * 0.52 + 20, Hex(0xf0d890), Hex(0x8a6a2a));
    return art;
}

// Post: a slim pole with a cup on top; lit posts glow where the ball rests.
SpriteArt Post(bool lit) {
    auto art = Make(160, 680, 0.0, lit ? "palo_lit" : "palo");
    cairo_t* cr = art.image.Cr();
    cairo_rectangle(cr, 66, 100, 28, 560);
    // Shades across the pole from side to side to make it look round, which FillVertical cannot
    // do.
    auto* g = cairo_pattern_create_linear(66, 0, 94, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.18, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.62, 0.46, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.22, 0.16, 0.1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int y = 160; y < 640; y += 90) {
        cairo_rectangle(cr, 62, y, 36, 8);
        SetColor(cr, Hex(0x3a2a1a));
        cairo_fill(cr);
    }
    // Drawn after the pole, whose square lower end at y = 660 it covers.
    Ellipse(cr, 80, 664, 60, 14);
    FillVertical(cr, 650, 678, Hex(0x5a4a3a), Hex(0x2a2018));
    // Cup that holds the ball (the ball sits 4.7 units above the foot).
    cairo_move_to(cr, 30, 84);
    // The curve sags to about y = 111, and closing the path gives a straight top edge at 84, which
    // the rim ellipse then covers.
    cairo_curve_to(cr, 40, 120, 120, 120, 130, 84);
    cairo_close_path(cr);
    FillVertical(cr, 80, 118, Hex(0xc8a860), Hex(0x6a5020));
    Ellipse(cr, 80, 84, 50, 10);
    SetColor(cr, lit ? Hex(0xbfe8ff) : Hex(0x3a3020));
    cairo_fill(cr);
    if (lit) {
        Glow(cr, 80, 84, 80, Hex(0x7ac8ff), 0.65);
        // A faint strip of light down the pole; the low alpha lets the wood and its bands show
        // through.
        cairo_rectangle(cr, 72, 120, 16, 520);
        SetColor(cr, Hex(0x9ad8ff), 0.25);
        cairo_fill(cr);
    }
    return art;
}

// The ball: a glowing orb of attention.
SpriteArt Orb(const Rgb& c, int size, const char* kind) {
    auto art = Make(size, size, 0.5, kind);
    cairo_t* cr = art.image.Cr();
    const double m = size / 2.0;
    // The halo reaches the canvas edge while the ball has half that radius. For size 160, m is 80:
    // the glow has radius 80 and the ball 40.
    Glow(cr, m, m, m, c, 0.6);
    // The inner circle sits up and to the left of the ball's centre, which puts the highlight
    // there. It must stay inside the outer circle, or the gradient turns into a cone shape.
    auto* g = cairo_pattern_create_radial(m * 0.8, m * 0.75, m * 0.05, m, m, m * 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.5, Mix(c, Hex(0xffffff), 0.4).r, Mix(c, Hex(0xffffff), 0.4).g, Mix(c, Hex(0xffffff), 0.4).b);
    cairo_pattern_add_color_stop_rgb(g, 1, Scale(c, 0.55).r, Scale(c, 0.55).g, Scale(c, 0.55).b);
    cairo_set_source(cr, g);
    cairo_arc(cr, m, m, m * 0.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return art;
}

// A ring of the stage. The four face rings nest (1 outermost) and together show a dog's face.
SpriteArt Ring(const std::string& n) {
    auto art = Make(1280, 1280, 0.5, "aro");
    // 1280 pixels at 64 per unit make the canvas 20 units wide. This must equal u below, which
    // turns the radii in units into pixels; change both together.
    art.pixelsPerUnit = 64;
    cairo_t* cr = art.image.Cr();
    const double m = 640, u = 64;
    int face = 0;
    if (Has(n, "aro_cara")) {
        // The ring number is the last character, so "aros/aro_cara3" gives 3. Clamping keeps any
        // other ending inside the radius tables. back() is valid because a name that contains
        // "aro_cara" is not empty.
        face = std::clamp(n.back() - '0', 1, 4);
    }
    // Indexed by face, with 0 for plain rings. Each face ring's inner radius is 0.1 units more
    // than the outer radius of the next (7.7 against 7.6, 5.9 against 5.8, 4.5 against 4.4), so
    // the rings turn freely without overlapping. Keep that gap when changing either table.
    const double outer[] = {9.6, 9.6, 7.6, 5.8, 4.4};
    const double inner[] = {7.0, 7.7, 5.9, 4.5, 3.1};
    const double ro = outer[face] * u, ri = inner[face] * u;
    const Rgb c = face > 0 ? HueColor(0.08 + face * 0.03, 0.55, 0.8) : NameColor(n);
    // Both circles run in the same direction, so the default winding rule would fill the hole as
    // well. Even-odd leaves it open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, m, m, ro, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, m, m, ri, 0, 2 * kPi);
    // The gradient starts at the inner radius, not at the centre, so its stops span just the band:
    // dark at both edges, bright in the middle.
    auto* g = cairo_pattern_create_radial(m, m, ri, m, m, ro);
    cairo_pattern_add_color_stop_rgb(g, 0, Scale(c, 0.55).r, Scale(c, 0.55).g, Scale(c, 0.55).b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, Mix(c, Hex(0xffffff), 0.25).r, Mix(c, Hex(0xffffff), 0.25).g, Mix(c, Hex(0xffffff), 0.25).b);
    cairo_pattern_add_color_stop_rgb(g, 1, Scale(c, 0.5).r, Scale(c, 0.5).g, Scale(c, 0.5).b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The fill rule stays set on the context, so it is put back before the features are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 6);
    SetColor(cr, Scale(c, 0.35));
    // Half the 6 pixel pen is 3, so moving the circle in by 3 keeps the line's outer side exactly
    // on ro. The inner circle is moved out in the same way.
    cairo_arc(cr, m, m, ro - 3, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, m, m, ri + 3, 0, 2 * kPi);
    cairo_stroke(cr);
    const double mid = (ro + ri) / 2, band = (ro - ri);
    SetColor(cr, Scale(c, 0.3));
    if (face == 0) {
        // Notches every 30 degrees so a turn can be seen.
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            // Every third notch is twice the size, marking the quarter turns.
            cairo_arc(cr, m + std::cos(a) * mid, m + std::sin(a) * mid, band * (i % 3 == 0 ? 0.16 : 0.08), 0, 2 * kPi);
            cairo_fill(cr);
        }
        // A bright arrow at the top, pointing outwards, shows which way a plain ring is turned. It
        // covers the large notch there (i = 9, 270 degrees), so it must be drawn after the loop.
        cairo_move_to(cr, m, m - ro + 10);
        cairo_line_to(cr, m - band * 0.2, m - ri - 10);
        cairo_line_to(cr, m + band * 0.2, m - ri - 10);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xfff0c0));
        cairo_fill(cr);
    } else {
        // One feature of the face per ring, upright when the ring is at rotation 0.
        cairo_set_line_width(cr, band * 0.12);
        SetColor(cr, Hex(0x2a1a12));
        switch (face) {
        case 1:  // ears
            for (double s : {-1.0, 1.0}) {
                // Features are placed as fractions of the band's middle radius. This corner lies
                // on the band (0.55 and 0.83 are about 1.0 from the centre), while the next one
                // lies about 1.27 out, so the ears stick out past the ring.
                cairo_move_to(cr, m + s * mid * 0.55, m - mid * 0.83);
                cairo_line_to(cr, m + s * mid * 0.85, m - mid * 0.95);
                cairo_line_to(cr, m + s * mid * 0.8, m - mid * 0.55);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            break;
        case 2:  // eyes
            for (double s : {-1.0, 1.0}) {
                // 0.42 and 0.9 are about 0.99 from the centre, which sets the eyes in the middle
                // of the band.
                cairo_arc(cr, m + s * mid * 0.42, m - mid * 0.9, band * 0.28, 0, 2 * kPi);
                SetColor(cr, Hex(0xfff8e8));
                cairo_fill_preserve(cr);
                SetColor(cr, Hex(0x2a1a12));
                cairo_stroke(cr);
                cairo_arc(cr, m + s * mid * 0.42, m - mid * 0.88, band * 0.12, 0, 2 * kPi);
                cairo_fill(cr);
            }
            break;
        case 3:  // nose
            Ellipse(cr, m, m + mid * 0.96, band * 0.4, band * 0.26);
            cairo_fill(cr);
            break;
        default:  // mouth
            // With y down, 36 to 144 degrees is the lower part of the circle, so the mouth curves
            // as a smile.
            cairo_arc(cr, m, m + mid * 0.7, mid * 0.35, 0.2 * kPi, 0.8 * kPi);
            cairo_stroke(cr);
            break;
        }
    }
    return art;
}

// The branches only build a path, and the fill and outline after them serve each shape. A name
// without one of the three words gets the triangle.
SpriteArt Symbol(const std::string& n) {
    auto art = Make(96, 96, 0.5, "simbolo");
    cairo_t* cr = art.image.Cr();
    const double m = 48;
    Glow(cr, m, m, 48, Hex(0xfff0b0), 0.5);
    if (Has(n, "circulo")) {
        cairo_arc(cr, m, m, 26, 0, 2 * kPi);
    } else if (Has(n, "cuadrado")) {
        cairo_rectangle(cr, m - 24, m - 24, 48, 48);
    } else if (Has(n, "rombo")) {
        cairo_move_to(cr, m, m - 32);
        cairo_line_to(cr, m + 26, m);
        cairo_line_to(cr, m, m + 32);
        cairo_line_to(cr, m - 26, m);
        cairo_close_path(cr);
    } else {
        cairo_move_to(cr, m, m - 30);
        cairo_line_to(cr, m + 30, m + 24);
        cairo_line_to(cr, m - 30, m + 24);
        cairo_close_path(cr);
    }
    FillVertical(cr, 16, 80, Hex(0xfff4c8), Hex(0xd09a30), true);
    Outline(cr, 4, Hex(0x5a3a10));
    return art;
}

// Memory fragment: a shard of glass holding a warm light.
SpriteArt Fragment(const std::string& n) {
    auto art = Make(192, 256, 0.0, "fragmento");
    cairo_t* cr = art.image.Cr();
    // Moves two corners of the shard by up to 8 pixels, so that fragments with different names
    // vary in outline.
    Rng rng = Rng::FromText(n);
    Glow(cr, 96, 120, 100, Hex(0xffd0f0), 0.55);
    cairo_move_to(cr, 96, 16);
    cairo_line_to(cr, 150 + rng.Range(-8, 8), 100);
    cairo_line_to(cr, 128, 230);
    cairo_line_to(cr, 64, 236);
    cairo_line_to(cr, 40 + rng.Range(-8, 8), 110);
    cairo_close_path(cr);
    // Runs diagonally with alpha below 1, so the glow painted first shines through the glass.
    auto* g = cairo_pattern_create_linear(40, 16, 150, 236);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.95, 0.7, 0.9, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.45, 0.9, 0.9);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Outline(cr, 3, Hex(0xffffff), 0.9);
    cairo_move_to(cr, 96, 16);
    cairo_line_to(cr, 100, 140);
    cairo_line_to(cr, 64, 236);
    cairo_move_to(cr, 100, 140);
    cairo_line_to(cr, 150, 100);
    Outline(cr, 2, Hex(0xffffff), 0.6);
    return art;
}

// Puzzle mark on a guarded door: an emblem, dark until its half is solved.
SpriteArt Mark(const std::string& n, bool on) {
    auto art = Make(128, 128, 0.5, "marca");
    cairo_t* cr = art.image.Cr();
    const Rgb c = on ? Hex(0x7affc8) : Hex(0x6a5a4a);
    if (on) {
        Glow(cr, 64, 64, 64, c, 0.6);
    }
    cairo_arc(cr, 64, 64, 40, 0, 2 * kPi);
    FillVertical(cr, 24, 104, Mix(c, Hex(0xffffff), 0.3), Scale(c, 0.5), true);
    Outline(cr, 5, Hex(0x2a2218));
    // The half ring tells the two marks apart: angles 0 to pi are the lower half on screen, pi to
    // 2 pi the upper. A "2" anywhere in the name selects the upper one.
    const bool second = Has(n, "2");
    cairo_set_line_width(cr, 7);
    SetColor(cr, Hex(0x2a2218));
    cairo_arc(cr, 64, 64, 22, second ? kPi : 0, second ? 2 * kPi : kPi);
    cairo_stroke(cr);
    return art;
}

// Triple-trigger mark: three dots, one filled per sequence number in the name.
SpriteArt TripleMark(const std::string& n) {
    auto art = Make(192, 96, 0.5, "triple");
    cairo_t* cr = art.image.Cr();
    // The last digit from 1 to 3 in the name wins, and other digits are skipped, so k stays within
    // the three dots. "secuencia2" fills two dots; a name without such a digit fills one.
    int k = 1;
    for (char ch : n) {
        if (ch >= '1' && ch <= '3') {
            k = ch - '0';
        }
    }
    const Rgb c = NameColor(n);
    RoundRect(cr, 8, 16, 176, 64, 30);
    SetColor(cr, Hex(0x1a1820), 0.75);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 48 + i * 48, 48, 16, 0, 2 * kPi);
        if (i < k) {
            SetColor(cr, Mix(c, Hex(0xffffff), 0.3));
            cairo_fill(cr);
            Glow(cr, 48 + i * 48, 48, 30, c, 0.5);
        } else {
            Outline(cr, 4, c);
        }
    }
    return art;
}

// Teleport end: a disc with a spiral (entrance) or a drop-shaped spring (exit).
SpriteArt TeleportEnd(const std::string& n, bool exitEnd, double phase) {
    auto art = Make(256, 192, 0.0, exitEnd ? "teleport_salida" : "teleport_entrada");
    cairo_t* cr = art.image.Cr();
    // exitEnd picks the colour and the kind string; the drawing steps are the same for both ends.
    const Rgb c = exitEnd ? Hex(0xff8ae0) : Hex(0x5af0d8);
    Ellipse(cr, 128, 150, 118, 34);
    FillVertical(cr, 116, 184, Hex(0x2a3a44), Hex(0x0a1418));
    Ellipse(cr, 128, 146, 100, 26);
    SetColor(cr, Scale(c, 0.4));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 128, 146);
    cairo_scale(cr, 1, 0.26);
    cairo_set_line_width(cr, 9);
    SetColor(cr, Mix(c, Hex(0xffffff), 0.3));
    // One and a half turns, the radius growing from 8 to about 92, which stays inside the inner
    // disc of 100. phase turns the whole spiral without changing its size.
    for (double t = 0; t < 3 * kPi; t += 0.15) {
        const double r = 8 + t * 9;
        const double a = t + phase;
        if (t == 0) {
            cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        } else {
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The phase also makes the light pulse between 0.20 and 0.50; at phase 0 it is 0.35.
    Glow(cr, 128, 120, 120, c, 0.35 + 0.15 * std::sin(phase));
    (void)n;
    return art;
}

// Used when no family fits. The colour still comes from the name, which helps to tell such sprites
// apart.
SpriteArt Generic(const std::string& n) {
    auto art = Make(160, 160, 0.5, "generic");
    cairo_t* cr = art.image.Cr();
    const Rgb c = NameColor(n);
    cairo_arc(cr, 80, 80, 70, 0, 2 * kPi);
    FillVertical(cr, 10, 150, Mix(c, Hex(0xffffff), 0.35), Scale(c, 0.5), true);
    Outline(cr, 6, Scale(c, 0.3));
    cairo_arc(cr, 80, 80, 44, 0, 2 * kPi);
    Outline(cr, 4, Mix(c, Hex(0xffffff), 0.6));
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        // Studs at radius 57, midway between the inner ring at 44 and the rim at 70.
        cairo_arc(cr, 80 + std::cos(a) * 57, 80 + std::sin(a) * 57, 5, 0, 2 * kPi);
        SetColor(cr, Mix(c, Hex(0xffffff), 0.7));
        cairo_fill(cr);
    }
    return art;
}

}  // namespace

// Lowers the name itself, so it takes names in any case. It needs the full name: once Paint has
// cut the suffix, the state can no longer be seen.
bool ElementPainter::IsPressedName(const std::string& name) {
    const auto n = Lower(name);
    const auto ends = [&](const char* s) {
        const std::string e(s);
        // The size test comes first because the subtraction is unsigned and would wrap for a name
        // shorter than the suffix.
        return n.size() >= e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
    };
    // The underscore is part of each suffix, so "boton" is not read as ending in "on". "_pulsado_"
    // also counts in the middle of a name.
    return ends("_on") || ends("_p") || ends("_pressed") || ends("_encendido") || ends("_activo") ||
           ends("_pulsado") || Has(n, "_pulsado_") || ends("_lit");
}

std::string ElementPainter::KindOf(const std::string& name) {
    const auto n = Lower(name);
    // Most specific words first: "pulsador_aro" is a button, "aros/..." a ring.
    if (Has(n, "simbolo")) return "simbolo";
    // rfind with position 0 tests for a prefix, so this holds only for names that start with
    // "aros/".
    if (n.rfind("aros/", 0) == 0) return "aro";
    if (Has(n, "btnotas/") || Has(n, "nota")) return "btnotas";
    // Must come before the tests for "bola" and "luz", as both are found inside "bolaluz".
    if (Has(n, "bolaluz")) return "bolaluz";
    if (Has(n, "puerta") || Has(n, "door") || Has(n, "hoja")) return "puerta";
    // Both spellings are accepted. This has to precede the plain "interruptor" test, which would
    // otherwise take the light switches too.
    if (Has(n, "interruptor_luz") || Has(n, "interrruptor_luz") || Has(n, "lampara")) return "interruptor_luz";
    if (Has(n, "interruptor") || Has(n, "switch") || Has(n, "palanca")) return "interruptor";
    if (Has(n, "baldosa") || Has(n, "loseta") || Has(n, "tile")) return "baldosa";
    if (Has(n, "boton") || Has(n, "pulsador") || Has(n, "button")) return "boton";
    // Ahead of "bola", so that "palo_bola" is a post and not a ball.
    if (Has(n, "palo")) return "palo";
    if (Has(n, "fragment") || Has(n, "recuerdo")) return "fragmento";
    if (Has(n, "triple") || Has(n, "secuencia") || Has(n, "sequence")) return "triple";
    if (Has(n, "marca") || Has(n, "puzz") || Has(n, "mark")) return "marca";
    // Needs both words, and comes before the plain "tele" test that treats the remaining teleports
    // as entrances.
    if (Has(n, "salida") && Has(n, "tele")) return "teleport_salida";
    if (Has(n, "tele")) return "teleport_entrada";
    // The short words come last, because they turn up inside names that the tests above have
    // already claimed.
    if (Has(n, "bola") || Has(n, "ball")) return "bola";
    if (Has(n, "luz")) return "interruptor_luz";
    if (Has(n, "aro")) return "aro";
    return "generic";
}

SpriteArt ElementPainter::Paint(const std::string& name) {
    // Colours come from the name without its state, so a button keeps its colour when pressed.
    auto n = Lower(name);
    // Removes at most one suffix, and never the whole name, so n stays non-empty: "Boton_Rojo_ON"
    // becomes "boton_rojo". "_off" and "_apagado" are cut as well, though they do not count as
    // pressed, so both states hash to the same colour.
    for (const char* suffix : {"_pulsado", "_pressed", "_encendido", "_apagado", "_activo", "_on", "_off", "_lit", "_p"}) {
        const std::string sfx(suffix);
        if (n.size() > sfx.size() && n.compare(n.size() - sfx.size(), sfx.size(), sfx) == 0) {
            n.resize(n.size() - sfx.size());
            break;
        }
    }
    // Reads the full name, as does the state below, because n has already lost its suffix.
    const auto kind = KindOf(name);
    const bool pressed = IsPressedName(name);
    if (kind == "btnotas") {
        return NotePad(n, pressed);
    }
    if (kind == "simbolo") return Symbol(n);
    if (kind == "aro") return Ring(n);
    if (kind == "bolaluz") return Orb(Hex(0xffe8a0), 128, "bolaluz");
    // "palo_bola" is lit even without a state suffix, while "palo_bola2" stays unlit even with
    // one. The "2" name needs its own test because it contains the other. Other posts follow their
    // suffix.
    if (kind == "palo") return Post(!Has(n, "palo_bola2") && (Has(n, "palo_bola") || pressed));
    if (kind == "puerta") {
        // Any of these words makes a single leaf instead of a full door. "izq" and "dos" then put
        // the handle on the right, the others on the left.
        const bool leaf = Has(n, "der") || Has(n, "izq") || Has(n, "hoja") || Has(n, "lado") || Has(n, "dos");
        return Door(n, leaf, Has(n, "izq") || Has(n, "dos"));
    }
    if (kind == "interruptor_luz") return LightSwitch(n, pressed);
    if (kind == "interruptor") return LeverSwitch(n, pressed);
    if (kind == "baldosa") return FloorTile(n, pressed);
    if (kind == "boton") return PushButton(n, pressed);
    if (kind == "fragmento") return Fragment(n);
    if (kind == "triple") return TripleMark(n);
    if (kind == "marca") return Mark(n, pressed);
    if (kind == "teleport_salida") return TeleportEnd(n, true, 0);
    if (kind == "teleport_entrada") return TeleportEnd(n, false, 0);
    if (kind == "bola") return Orb(Hex(0x6ac0ff), 160, "bola");
    // A kind added to KindOf also needs its branch above; without one its sprites end up here with
    // a warning and the emblem.
    spdlog::warn("assetgen: no drawing for sprite name \"{}\", it gets a generic emblem", name);
    return Generic(n);
}

}  // namespace inward::assetgen
