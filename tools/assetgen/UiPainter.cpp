/*
 * Draws the interface pictures, the application icon and the flashback scenes from plain cairo
 * shapes, without reading any picture. The picture functions create an Image, draw on its context,
 * often through small helpers that take coordinates, and return it; PaintAll names the interface
 * pictures and sets their pivots, while AppIcon and Flashback are separate entry points. Later
 * shapes cover earlier ones, so the order of calls is the layering, and y grows downwards. Colour
 * and line width mostly stay set on the context after a helper returns, and some shapes use the
 * colour set before them.
 */
#include "UiPainter.h"

#include "Rng.h"

#include <cmath>
#include <functional>
#include <string>

namespace inward::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

const Rgb kInk = Hex(0x1e2a30);
const Rgb kPaper = Hex(0xf4efe4);
const Rgb kAccent = Hex(0xe8a23a);
const Rgb kTeal = Hex(0x3a8a96);

// Only adds a path; the caller fills or strokes it, and two of them can share one fill, as in
// PauseButton. cairo_new_sub_path stops the first arc from being joined to an earlier point. The
// four arcs run clockwise from the top right and cairo links each to the next with a line, which
// makes the straight sides. r must not exceed half the shorter side, or the arcs cross.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void Text(cairo_t* cr, const std::string& s, double cx, double cy, double size, const Rgb& c, bool bold = true) {
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The extents describe the inked box relative to the origin, so taking off the bearings
    // centres what is seen, not the advance: with cx 100, width 40 and x_bearing 2 the origin is
    // 78 and the ink covers 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    SetColor(cr, c);
    cairo_show_text(cr, s.c_str());
}

// A keyboard key; pressed keys sink and light up.
void Key(cairo_t* cr, double x, double y, double w, double h, const std::string& label, bool pressed) {
    // The face drops 6 of the shadow's 8 pixels, so a pressed key has 2 pixels of shadow below it
    // instead of 8.
    const double sink = pressed ? 6 : 0;
    RoundRect(cr, x, y + 8, w, h, 12);
    SetColor(cr, Hex(0x0e1418), 0.6);
    cairo_fill(cr);
    RoundRect(cr, x, y + sink, w, h, 12);
    auto* g = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = pressed ? Mix(kAccent, Hex(0xffffff), 0.4) : Hex(0xfafafa);
    const Rgb bottom = pressed ? kAccent : Hex(0xc8ccd0);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so this releases only the local one; a gradient
    // that skips this call leaks.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    Text(cr, label, x + w / 2, y + sink + h / 2, h * 0.45, kInk);
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double width) {
    const double a = std::atan2(y1 - y0, x1 - x0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, c);
    cairo_move_to(cr, x0, y0);
    // The line stops one width short of the tip, so its round cap does not poke past it. The
    // head's sides are three widths long at 0.5 rad to the line: from (380, 120) to (460, 120)
    // with width 8 the line ends at x 452 and the head spans x 439 to 460, about 11.5 either side.
    cairo_line_to(cr, x1 - std::cos(a) * width, y1 - std::sin(a) * width);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - std::cos(a - 0.5) * width * 3, y1 - std::sin(a - 0.5) * width * 3);
    cairo_line_to(cr, x1 - std::cos(a + 0.5) * width * 3, y1 - std::sin(a + 0.5) * width * 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A small figure of the character seen from the back, for the tutorial pictures.
void Figure(cairo_t* cr, double x, double y, double s, double lean = 0, double lift = 0) {
    // (x, y) is the hips: the head reaches 92 units above it and the legs 26 below. Moving first,
    // then rotating and scaling makes the lean turn about that point, positive to the right, and
    // keeps lift in card pixels whatever s is. The save and restore keep these transforms from the
    // caller.
    cairo_save(cr);
    cairo_translate(cr, x, y - lift);
    cairo_rotate(cr, lean);
    cairo_scale(cr, s, s);
    SetColor(cr, kTeal);
    cairo_move_to(cr, -18, -60);
    cairo_line_to(cr, 18, -60);
    cairo_line_to(cr, 26, 0);
    cairo_line_to(cr, -26, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, Hex(0x3a2418));
    cairo_arc(cr, 0, -76, 16, 0, 2 * kPi);
    cairo_fill(cr);
    SetColor(cr, Hex(0x2a2a36));
    cairo_rectangle(cr, -14, 0, 10, 26);
    cairo_rectangle(cr, 4, 0, 10, 26);
    cairo_fill(cr);
    cairo_restore(cr);
}

Image Card(int w, int h) {
    Image img(w, h);
    cairo_t* cr = img.Cr();
    // The 4 pixel inset leaves room for the outer half of the 4 pixel outline. The panel is 92%
    // opaque, so what lies behind it shows through a little.
    RoundRect(cr, 4, 4, w - 8, h - 8, 28);
    auto* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.17, 0.2, 0.92);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.06, 0.09, 0.11, 0.92);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kAccent, 0.8);
    cairo_stroke(cr);
    return img;
}

// (x, y) is the centre of an 80 by 120 body. The pressed state lights the left button, drawn after
// the outline and kept 2 pixels inside it and the dividing lines.
void Mouse(cairo_t* cr, double x, double y, bool pressed) {
    RoundRect(cr, x - 40, y - 60, 80, 120, 38);
    SetColor(cr, Hex(0xf0f0f0));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - 60);
    cairo_line_to(cr, x, y - 12);
    cairo_move_to(cr, x - 40, y - 12);
    cairo_line_to(cr, x + 40, y - 12);
    cairo_stroke(cr);
    if (pressed) {
        cairo_move_to(cr, x - 38, y - 14);
        cairo_line_to(cr, x - 38, y - 30);
        cairo_arc(cr, x - 2, y - 24, 36, kPi, 1.5 * kPi);
        cairo_line_to(cr, x - 2, y - 14);
        cairo_close_path(cr);
        SetColor(cr, kAccent);
        cairo_fill(cr);
    }
}

void Ball(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    // The small inner circle sits 0.3 r up and to the left of the centre, which makes the ball
    // look lit from there; the colour is full halfway out and half as bright at the rim.
    auto* g = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.5, c.g * 0.5, c.b * 0.5);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A gamepad seen from above, centred on (cx, cy): the d-pad with the arms that are used lit (up and
// down, or left and right, or one of them as it is pressed), and the face buttons with the south one
// lit for the jump; None lights nothing.
enum class PadLit { None, UpDown, LeftRight, Up, Left, Right, South };
void Pad(cairo_t* cr, double cx, double cy, PadLit lit) {
    RoundRect(cr, cx - 120, cy - 62, 240, 124, 56);
    SetColor(cr, Hex(0xe6e8ea));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    // The d-pad: four arms round a hub.
    const double dx = cx - 62, dy = cy - 8, arm = 24, thick = 22;
    // Order is up, down, left, right. PadLit has no value for down alone, so that arm lights only
    // together with up; the hub stays dark in each case.
    const struct {
        double x, y, w, h;
        bool on;
    } arms[] = {{dx - thick / 2, dy - thick / 2 - arm, thick, arm, lit == PadLit::UpDown || lit == PadLit::Up},
                {dx - thick / 2, dy + thick / 2, thick, arm, lit == PadLit::UpDown},
                {dx - thick / 2 - arm, dy - thick / 2, arm, thick, lit == PadLit::LeftRight || lit == PadLit::Left},
                {dx + thick / 2, dy - thick / 2, arm, thick, lit == PadLit::LeftRight || lit == PadLit::Right}};
    cairo_rectangle(cr, dx - thick / 2, dy - thick / 2, thick, thick);
    SetColor(cr, Hex(0x3a4a52));
    cairo_fill(cr);
    for (const auto& a : arms) {
        cairo_rectangle(cr, a.x, a.y, a.w, a.h);
        SetColor(cr, a.on ? kAccent : Hex(0x3a4a52));
        cairo_fill(cr);
    }
    // The face buttons; the south one is where the game's own letter goes.
    const double fx = cx + 62, fy = cy - 8, gap = 28, r = 14;
    // Clockwise from the north, so index 2 is the south button, because y grows downwards; when
    // lit, its radius is 17 instead of 14.
    const double faces[][2] = {{0, -gap}, {gap, 0}, {0, gap}, {-gap, 0}};
    for (int i = 0; i < 4; ++i) {
        const bool on = lit == PadLit::South && i == 2;
        cairo_arc(cr, fx + faces[i][0], fy + faces[i][1], on ? r + 3 : r, 0, 2 * kPi);
        SetColor(cr, on ? kAccent : Hex(0x8a969c));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        SetColor(cr, kInk);
        cairo_stroke(cr);
    }
    // The two sticks below.
    for (const double sx : {cx - 30.0, cx + 30.0}) {
        cairo_arc(cr, sx, cy + 34, 16, 0, 2 * kPi);
        SetColor(cr, (lit == PadLit::UpDown || lit == PadLit::Up) && sx < cx ? kAccent : Hex(0x2a363c));
        cairo_fill(cr);
    }
}


// Tutorial frames: 512 x 320 cards. The keys are blank: the tutorial writes the keys the player bound
// on them (a pressed key sinks, and its name with it). With a pad, the pad's controls instead, lit as
// they are pressed; the tutorial writes that pad's letter on its south button.
Image Tutorial(int n, int frame, bool pad) {
    // n picks the lesson, and any n outside 1 to 3 falls to the pointer lesson, which ignores pad.
    // Frame 1 is the rest pose; frame 2, and frame 3 in the third lesson, shows the action, and
    // another frame number gives the rest pose too.
    Image img = Card(512, 320);
    cairo_t* cr = img.Cr();
    switch (n) {
    case 1: {  // walk forward and back
        const bool up = frame == 2;
        if (pad) {
            Pad(cr, 150, 160, up ? PadLit::Up : PadLit::None);
        } else {
            Key(cr, 90, 56, 110, 84, "", up);
            Key(cr, 90, 160, 110, 84, "", false);
        }
        Figure(cr, 390, 250 - (up ? 20 : 0), up ? 0.85 : 1.0);
        if (up) {
            Arrow(cr, 390, 130, 390, 60, kAccent, 8);
        }
        break;
    }
    case 2: {  // jump
        const bool down = frame == 2;
        if (pad) {
            Pad(cr, 160, 180, down ? PadLit::South : PadLit::None);
        } else {
            Key(cr, 60, 200, 260, 76, "", down);
            Text(cr, "\xE2\x87\xA7", 190, 110, 80, kAccent);
        }
        Figure(cr, 410, 250, 1.0, 0, down ? 70 : 0);
        if (down) {
            cairo_set_line_width(cr, 6);
            SetColor(cr, kAccent);
            cairo_arc(cr, 410, 200, 70, kPi * 1.1, kPi * 1.9);
            cairo_stroke(cr);
        }
        break;
    }
    case 3: {  // side steps and turns
        const bool left = frame == 2, right = frame == 3;
        if (pad) {
            Pad(cr, 150, 160, left ? PadLit::Left : (right ? PadLit::Right : PadLit::None));
        } else {
            Key(cr, 40, 120, 100, 84, "", left);
            Key(cr, 156, 120, 100, 84, "", right);
        }
        Figure(cr, 380 + (left ? -40 : (right ? 40 : 0)), 250, 1.0, left ? -0.2 : (right ? 0.2 : 0));
        if (left) Arrow(cr, 380, 120, 300, 120, kAccent, 8);
        if (right) Arrow(cr, 380, 120, 460, 120, kAccent, 8);
        break;
    }
    default: {  // pointer: drag a ball into the puzzle
        const bool down = frame == 2;
        Mouse(cr, 130, 170, down);
        // At rest the ball lies at (300, 230); pressed, it sits 20 pixels from the centre of the
        // target ring, and the arrow below starts from where it was.
        Ball(cr, down ? 380 : 300, down ? 110 : 230, 28, Hex(0x6ac0ff));
        cairo_set_line_width(cr, 5);
        SetColor(cr, kAccent);
        cairo_arc(cr, 400, 110, 44, 0, 2 * kPi);
        cairo_stroke(cr);
        if (down) {
            Arrow(cr, 300, 230, 370, 130, kAccent, 6);
        }
        break;
    }
    }
    return img;
}

// Control pictures of the pause menu: 480 x 300. The keys are blank: the menu writes the keys the
// player bound on them. With a pad, the pad's controls instead.
Image Controls(int n, bool pad) {
    Image img = Card(480, 300);
    cairo_t* cr = img.Cr();
    switch (n) {
    case 1:
        if (pad) {
            Pad(cr, 150, 150, PadLit::UpDown);
        } else {
            Key(cr, 60, 40, 80, 80, "", true);
            Key(cr, 60, 140, 80, 80, "", false);
        }
        // The pad spans x 30 to 270 and the keys only 60 to 140, so with a pad the figure and its
        // arrow move right.
        Figure(cr, pad ? 370 : 320, 240, 1.1);
        Arrow(cr, pad ? 370 : 320, 110, pad ? 370 : 320, 40, kAccent, 7);
        break;
    case 2:
        if (pad) {
            Pad(cr, 150, 150, PadLit::LeftRight);
        } else {
            Key(cr, 40, 110, 80, 80, "", true);
            Key(cr, 140, 110, 80, 80, "", true);
        }
        cairo_set_line_width(cr, 8);
        SetColor(cr, kAccent);
        cairo_arc(cr, 350, 150, 70, 0.2, kPi * 1.6);
        cairo_stroke(cr);
        Arrow(cr, 350 + 70 * std::cos(kPi * 1.6), 150 + 70 * std::sin(kPi * 1.6), 350 + 72 * std::cos(kPi * 1.75),
              150 + 72 * std::sin(kPi * 1.75), kAccent, 7);
        break;
    case 3:
        if (pad) {
            Pad(cr, 150, 150, PadLit::South);
        } else {
            Key(cr, 40, 190, 230, 72, "", true);
        }
        Figure(cr, pad ? 390 : 370, 240, 1.0, 0, 60);
        break;
    default:
        Mouse(cr, 110, 150, true);
        for (int i = 0; i < 3; ++i) {
            Ball(cr, 250 + i * 70, 150, 26, i == 2 ? Hex(0xffc8f0) : Hex(0x6ac0ff));
        }
        break;
    }
    return img;
}

// The title face: eyes closed or open, a calm oval face in soft light.
Image Face(bool open) {
    Image img(1024, 1024);
    cairo_t* cr = img.Cr();
    auto* bg = cairo_pattern_create_radial(512, 480, 60, 512, 512, 520);
    cairo_pattern_add_color_stop_rgba(bg, 0, 0.95, 0.85, 0.72, 1);
    cairo_pattern_add_color_stop_rgba(bg, 0.75, 0.78, 0.62, 0.5, 1);
    cairo_pattern_add_color_stop_rgba(bg, 1, 0.2, 0.16, 0.18, 0);
    // Set as source before the scaling below, because cairo ties a pattern to the user space in
    // force at cairo_set_source; the gradient stays round while the head becomes an oval with
    // radii 390 and 500. At the sides, 390 out, it is still opaque, but towards the top and
    // bottom, 500 out, it is past the 0.75 stop and fades.
    cairo_set_source(cr, bg);
    cairo_save(cr);
    cairo_translate(cr, 512, 512);
    cairo_scale(cr, 0.78, 1.0);
    cairo_arc(cr, 0, 0, 500, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    // s is -1 for the left of the picture and 1 for the right, so the eyes sit at x 362 and 662.
    // Only the position depends on it: glints and brows use the same offsets on both sides, with
    // no mirroring.
    for (double s : {-1.0, 1.0}) {
        const double ex = 512 + s * 150, ey = 440;
        if (open) {
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_scale(cr, 90, 46);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            SetColor(cr, Hex(0xfffaf2));
            cairo_fill(cr);
            cairo_arc(cr, ex, ey, 40, 0, 2 * kPi);
            SetColor(cr, Hex(0x3a6a74));
            cairo_fill(cr);
            cairo_arc(cr, ex, ey, 18, 0, 2 * kPi);
            SetColor(cr, Hex(0x0a0a0e));
            cairo_fill(cr);
            cairo_arc(cr, ex - 12, ey - 14, 8, 0, 2 * kPi);
            SetColor(cr, Hex(0xffffff));
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColor(cr, Hex(0x4a2a22));
            cairo_move_to(cr, ex - 86, ey);
            // Both control points lie 36 below the ends, so the lid dips 0.75 * 36 = 27 at its
            // middle, where the central lash starts at 26.
            cairo_curve_to(cr, ex - 40, ey + 36, ex + 40, ey + 36, ex + 86, ey);
            cairo_stroke(cr);
            for (int k = -2; k <= 2; ++k) {
                cairo_move_to(cr, ex + k * 30, ey + 26 - std::abs(k) * 4);
                cairo_line_to(cr, ex + k * 34, ey + 48 - std::abs(k) * 6);
            }
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        cairo_set_line_width(cr, 14);
        SetColor(cr, Hex(0x5a3a2a));
        cairo_move_to(cr, ex - 100, ey - 90);
        cairo_curve_to(cr, ex - 30, ey - 120, ex + 40, ey - 116, ex + 100, ey - 84);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 8);
    SetColor(cr, Hex(0x9a6a50));
    cairo_move_to(cr, 512, 480);
    cairo_curve_to(cr, 500, 560, 480, 600, 512, 620);
    cairo_stroke(cr);
    cairo_move_to(cr, 440, 720);
    cairo_curve_to(cr, 480, 745, 544, 745, 584, 720);
    cairo_set_line_width(cr, 10);
    SetColor(cr, Hex(0xa0504a));
    cairo_stroke(cr);
    return img;
}

Image Logo() {
    Image img(1024, 320);
    cairo_t* cr = img.Cr();
    // Nested squares: the game's corridor in one sign.
    for (int i = 0; i < 5; ++i) {
        // Sides shrink by 0.62: 240, 148.8, 92.3, 57.2 and 35.5. Line width falls by 0.7
        // alongside, from 10 to 2.4, so the inner squares do not clog.
        const double s = 240 * std::pow(0.62, i);
        cairo_rectangle(cr, 160 - s / 2, 160 - s / 2, s, s);
        cairo_set_line_width(cr, 10 * std::pow(0.7, i));
        SetColor(cr, Mix(kAccent, kPaper, i * 0.18));
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 150);
    cairo_move_to(cr, 330, 215);
    // A text path instead of cairo_show_text, so that the letters can take a gradient and an
    // outline. They start at x 330 and must fit the 694 pixels left, with whatever font "Sans"
    // resolves to.
    cairo_text_path(cr, "INWARD");
    auto* g = cairo_pattern_create_linear(0, 80, 0, 220);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 1, kAccent.r, kAccent.g, kAccent.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    return img;
}

Image Slot(bool memory) {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    cairo_arc(cr, 64, 64, 54, 0, 2 * kPi);
    SetColor(cr, Hex(0x0e1418), 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    SetColor(cr, memory ? Hex(0xffc8f0) : Hex(0x9ad8ff), 0.8);
    cairo_stroke(cr);
    // cairo copies the dash lengths during the call, so the temporary array may end with the
    // statement. The dashes, 6 on and 8 off, apply from here on, which is why the solid rim is
    // stroked first; the inner ring reuses the rim's colour.
    cairo_set_dash(cr, std::array<double, 2>{6, 8}.data(), 2, 0);
    cairo_arc(cr, 64, 64, 40, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return img;
}

Image BallPicture(bool memory) {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    const Rgb c = memory ? Hex(0xffb0e8) : Hex(0x6ac0ff);
    auto* g = cairo_pattern_create_radial(64, 64, 0, 64, 64, 64);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Ball(cr, 64, 64, 38, c);
    return img;
}

Image PauseButton() {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    cairo_arc(cr, 64, 64, 56, 0, 2 * kPi);
    SetColor(cr, Hex(0x0e1418), 0.6);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    SetColor(cr, kPaper);
    cairo_stroke(cr);
    RoundRect(cr, 42, 36, 16, 56, 5);
    RoundRect(cr, 70, 36, 16, 56, 5);
    cairo_fill(cr);
    return img;
}

Image Pointer() {
    Image img(64, 64);
    cairo_t* cr = img.Cr();
    // This tip at (6, 4) is the click point; PaintAll builds the pivot from the same numbers, so
    // the two must change together.
    cairo_move_to(cr, 6, 4);
    cairo_line_to(cr, 6, 52);
    cairo_line_to(cr, 18, 40);
    cairo_line_to(cr, 28, 60);
    cairo_line_to(cr, 36, 56);
    cairo_line_to(cr, 26, 37);
    cairo_line_to(cr, 44, 37);
    cairo_close_path(cr);
    SetColor(cr, kPaper);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    return img;
}

Image LoadingIcon() {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    for (int i = 0; i < 12; ++i) {
        // One dot every 30 degrees, clockwise from the right. Radius grows from 4 to 10.6 and
        // alpha from 0.3 to 0.96, so the ring reads as a trail with its head at the last dot.
        const double a = i * kPi / 6;
        cairo_arc(cr, 64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 4 + i * 0.6, 0, 2 * kPi);
        SetColor(cr, Mix(kTeal, kAccent, i / 11.0), 0.3 + i * 0.06);
        cairo_fill(cr);
    }
    return img;
}

Image FocusMark() {
    Image img(96, 96);
    cairo_t* cr = img.Cr();
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 76, 48);
    cairo_line_to(cr, 20, 76);
    cairo_close_path(cr);
    SetColor(cr, kAccent);
    cairo_fill(cr);
    return img;
}

// The menus' controls, each in its three looks: at rest, with the focus (lit, accent rim) and pressed
// (sunk, darker).
enum class Look { Normal, Focus, Pressed };

// Face and shadow are both h - 6 high. At rest the face starts at y and the shadow 6 lower, ending
// at y + h; pressed, the face moves down 4, so apart from half the outline the plate stays in its
// box: for y 3 and h 76 the face covers 3 to 73 or 7 to 77, the shadow 9 to 79.
void ControlPlate(cairo_t* cr, double x, double y, double w, double h, double r, Look look) {
    const double sink = look == Look::Pressed ? 4 : 0;
    RoundRect(cr, x, y + 6, w, h - 6, r);
    SetColor(cr, Hex(0x05080a), 0.5);
    cairo_fill(cr);
    RoundRect(cr, x, y + sink, w, h - 6, r);
    auto* g = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = look == Look::Focus ? Hex(0x3c5058) : look == Look::Pressed ? Hex(0x1a2428) : Hex(0x2c383e);
    const Rgb bottom = look == Look::Focus ? Hex(0x26343a) : look == Look::Pressed ? Hex(0x10181b) : Hex(0x1a2327);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, look == Look::Focus ? 5 : 3);
    SetColor(cr, look == Look::Focus ? kAccent : Mix(kPaper, kInk, 0.55), 0.95);
    cairo_stroke(cr);
}

Image MenuButton(Look look) {
    Image img(480, 80);
    ControlPlate(img.Cr(), 3, 3, 474, 76, 18, look);
    return img;
}

Image SelectorArrow(bool right, Look look) {
    Image img(96, 96);
    cairo_t* cr = img.Cr();
    ControlPlate(cr, 4, 4, 88, 90, 20, look);
    // Must equal the sink in ControlPlate, or the chevron would slip against its plate when
    // pressed.
    const double sink = look == Look::Pressed ? 4 : 0;
    const double dir = right ? 1.0 : -1.0;
    cairo_move_to(cr, 48 - dir * 14, 24 + sink);
    cairo_line_to(cr, 48 + dir * 16, 45 + sink);
    cairo_line_to(cr, 48 - dir * 14, 66 + sink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 10);
    SetColor(cr, look == Look::Normal ? kPaper : kAccent);
    cairo_stroke(cr);
    return img;
}

Image SliderTrack() {
    Image img(520, 32);
    cairo_t* cr = img.Cr();
    RoundRect(cr, 2, 6, 516, 20, 10);
    SetColor(cr, Hex(0x0e1418), 0.85);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Mix(kPaper, kInk, 0.55));
    cairo_stroke(cr);
    return img;
}

Image SliderFill() {
    Image img(520, 32);
    cairo_t* cr = img.Cr();
    // Same canvas as SliderTrack, with the bar 2 pixels in at the ends and 3 above and below, so
    // the track's rim stays visible when this is laid over it at the same place.
    RoundRect(cr, 4, 9, 512, 14, 7);
    auto* g = cairo_pattern_create_linear(0, 0, 520, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, kTeal.r, kTeal.g, kTeal.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kAccent.r, kAccent.g, kAccent.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return img;
}

Image SliderKnob() {
    Image img(64, 64);
    cairo_t* cr = img.Cr();
    cairo_arc(cr, 32, 35, 26, 0, 2 * kPi);
    SetColor(cr, Hex(0x05080a), 0.5);
    cairo_fill(cr);
    cairo_arc(cr, 32, 32, 26, 0, 2 * kPi);
    SetColor(cr, kPaper);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kAccent);
    cairo_stroke(cr);
    cairo_arc(cr, 32, 32, 8, 0, 2 * kPi);
    SetColor(cr, kAccent);
    cairo_fill(cr);
    return img;
}

// The Mnemosyne end card: seven memory lights gathered in one warm glow.
Image MnemosyneCard() {
    Image img(1024, 1024);
    cairo_t* cr = img.Cr();
    auto* g = cairo_pattern_create_radial(512, 512, 0, 512, 512, 512);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.78, 0.5, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.4, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * kPi / 7 - kPi / 2;
        Ball(cr, 512 + std::cos(a) * 260, 512 + std::sin(a) * 260, 46, Hex(0xffb0e8));
    }
    Text(cr, "MNEMOSYNE", 512, 512, 90, Hex(0x5a3a1a));
    return img;
}

// --- flashbacks: painted memories -------------------------------------------------------------

void Sky(cairo_t* cr, int w, int h, const Rgb& top, const Rgb& bottom) {
    // Covers the whole canvas with opaque colour, so it has to be the first call of a scene.
    auto* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Hills(cairo_t* cr, int w, int h, double base, double amp, const Rgb& c, uint64_t seed) {
    Rng rng(seed);
    cairo_move_to(cr, 0, h);
    const double p1 = rng.Range(0, 6), p2 = rng.Range(0, 6);
    for (int x = 0; x <= w; x += 16) {
        // Two sines of different length, their phases from the seed, give an uneven crest that
        // stays within 1.5 * amp of base. Steps of 16 land on the right edge because both canvas
        // widths, 1280 and 768, are multiples of 16; another width would end in a slanted edge.
        cairo_line_to(cr, x, base - amp * (std::sin(x * 0.004 + p1) + 0.5 * std::sin(x * 0.011 + p2)));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

// (x, y) is the ground under the figure, not the hips as in Figure. An adult is 138 units tall and
// a child 84, before s, which does not follow the canvas size: at 0.9 an adult is 124 pixels, 17%
// of a height of 720 but 22% of 576.
void Person(cairo_t* cr, double x, double y, double s, const Rgb& c, bool child) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    SetColor(cr, c);
    cairo_arc(cr, 0, child ? -70 : -120, child ? 14 : 18, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_move_to(cr, -14, child ? -54 : -98);
    cairo_line_to(cr, 14, child ? -54 : -98);
    cairo_line_to(cr, 22, 0);
    cairo_line_to(cr, -22, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Grain(Image& img, uint64_t seed, double amount) {
    uint32_t* px = img.Pixels();
    const int stride = img.Stride();
    Rng rng(seed);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            // stride is counted in pixels here, not bytes, because px points to whole 32-bit
            // pixels.
            uint32_t& p = px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
            const double dx = (x - img.Width() / 2.0) / img.Width(), dy = (y - img.Height() / 2.0) / img.Height();
            // Full brightness in the middle, down to 1 - 0.9 * 0.5 = 0.55 in the corners, where dx
            // and dy are both half.
            const double vignette = 1 - 0.9 * (dx * dx + dy * dy);
            // One factor for the three channels, so the grain changes brightness and not hue; an
            // amount of 0.06 gives up to 3% either way.
            const double n = 1 + (rng.Uniform() - 0.5) * amount;
            const auto ch = [&](int shift) {
                const double v = ((p >> shift) & 255) * vignette * n;
                // The clamp matters: a value above 255 would spill into the bits of the next
                // channel.
                return static_cast<uint32_t>(std::min(255.0, std::max(0.0, v)));
            };
            p = (p & 0xff000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    // cairo must be told after pixels are written directly, or it may go on using stale data.
    img.MarkDirty();
}

}  // namespace

const std::vector<std::string>& UiPainter::AtlasNames() {
    // The tutorial and control pictures of PaintAll, 23 names without the "UI/" prefix that
    // PaintAll adds; a card added or renamed there has to change here too. The static list is
    // built once, so the returned reference stays valid.
    static const std::vector<std::string> names = {
        "m_tuto1-1",        "m_tuto1-2",        "m_tuto2-1",        "m_tuto2-2",        "m_tuto3-1",
        "m_tuto3-2",        "m_tuto3-3",        "m_tuto4-1",        "m_tuto4-2",        "m_tuto1-1_mando",
        "m_tuto1-2_mando",  "m_tuto2-1_mando",  "m_tuto2-2_mando",  "m_tuto3-1_mando",  "m_tuto3-2_mando",
        "m_tuto3-3_mando",  "controles1_m",     "controles2_m",     "controles3_m",     "controles4_m",
        "controles1_mando", "controles2_mando", "controles3_mando"};
    return names;
}

std::vector<UiPicture> UiPainter::PaintAll() {
    std::vector<UiPicture> out;
    // The image is taken by value and moved into the list, which then owns it. The pivot starts at
    // the centre.
    const auto add = [&out](const std::string& name, Image img) { out.push_back({"UI/" + name, std::move(img), 0.5, 0.5}); };
    // Frames per lesson, read with n - 1: 2 + 2 + 3 + 2 = 9 pictures for keys and mouse, and 7
    // more with a pad from the first three.
    const int frames[] = {2, 2, 3, 2};
    for (int n = 1; n <= 4; ++n) {
        for (int f = 1; f <= frames[n - 1]; ++f) {
            const std::string name = "m_tuto" + std::to_string(n) + "-" + std::to_string(f);
            add(name, Tutorial(n, f, false));
            // The pointer's tutorial has no pad of its own.
            if (n < 4) add(name + "_mando", Tutorial(n, f, true));
        }
    }
    for (int i = 1; i <= 4; ++i) {
        add("controles" + std::to_string(i) + "_m", Controls(i, false));
    }
    for (int i = 1; i <= 3; ++i) {
        add("controles" + std::to_string(i) + "_mando", Controls(i, true));
    }
    add("careto_cerrado", Face(false));
    add("careto_abierto", Face(true));
    add("logo", Logo());
    add("hueco_bola", Slot(false));
    add("bola", BallPicture(false));
    add("hueco_recuerdo", Slot(true));
    add("bola_recuerdo", BallPicture(true));
    add("boton_pausa", PauseButton());
    add("puntero", Pointer());
    add("icono_carga", LoadingIcon());
    add("marca_boton", FocusMark());
    add("boton_menu", MenuButton(Look::Normal));
    add("boton_menu_foco", MenuButton(Look::Focus));
    add("boton_menu_pulsado", MenuButton(Look::Pressed));
    for (const bool right : {false, true}) {
        const std::string name = right ? "flecha_derecha" : "flecha_izquierda";
        add(name, SelectorArrow(right, Look::Normal));
        add(name + "_foco", SelectorArrow(right, Look::Focus));
        add(name + "_pulsada", SelectorArrow(right, Look::Pressed));
    }
    add("slider_barra", SliderTrack());
    add("slider_relleno", SliderFill());
    add("slider_pomo", SliderKnob());
    add("img_mnemosyne", MnemosyneCard());
    out.back().pivotY = 0.5;
    // The pointer's hot spot is its tip.
    for (auto& p : out) {
        if (p.resource == "UI/puntero") {
            // x is 6 / 64 = 0.09375. y is turned over, because the pivot counts from the bottom
            // and the picture from the top: 1 - 4 / 64 = 0.9375.
            p.pivotX = 6.0 / 64;
            p.pivotY = 1 - 4.0 / 64;
        }
    }
    return out;
}

const std::vector<int>& UiPainter::IconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

Image UiPainter::AppIcon(int size) {
    Image img(size, size);
    cairo_t* cr = img.Cr();
    // The drawing below is laid out for 256 by 256 and scaled here, line widths included: at size
    // 16 a width of 22 comes to 1.4 pixels, while 14 would come to 0.9.
    cairo_scale(cr, size / 256.0, size / 256.0);
    // A dark rounded tile so the sign reads on light and dark desktops alike.
    const double r = 44, m = 8;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 256 - m - r, m + r, r, -kPi / 2, 0);
    cairo_arc(cr, 256 - m - r, 256 - m - r, r, 0, kPi / 2);
    cairo_arc(cr, m + r, 256 - m - r, r, kPi / 2, kPi);
    cairo_arc(cr, m + r, m + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    auto* bg = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.16, 0.20, 0.24);
    cairo_pattern_add_color_stop_rgb(bg, 1, kInk.r * 0.6, kInk.g * 0.6, kInk.b * 0.6);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    // Fewer, thicker squares at small sizes: thin lines vanish below 32 px.
    const int rings = size < 32 ? 3 : 5;
    for (int i = 0; i < rings; ++i) {
        const double s = 190 * std::pow(0.6, i);
        cairo_rectangle(cr, 128 - s / 2, 128 - s / 2, s, s);
        const double width = (size < 32 ? 22 : 14) * std::pow(0.72, i);
        cairo_set_line_width(cr, width);
        SetColor(cr, Mix(kAccent, kPaper, i * 0.2));
        cairo_stroke(cr);
    }
    return img;
}

// Scenes are laid out mostly in fractions of w and h, so one set of numbers serves both the wide
// 16:9 picture and the smaller 4:3 inserted one. The inserted version also changes something in
// the scene, such as an added child, and gets a photograph's border. Any n outside 1 to 5 draws
// the sea.
Image UiPainter::Flashback(int n, bool inserted) {
    const int w = inserted ? 768 : 1280, h = inserted ? 576 : 720;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    // Differs for each scene and version, as with 30 and 31 for scene 3, and feeds both the hills
    // and the grain.
    const uint64_t seed = static_cast<uint64_t>(n * 10 + (inserted ? 1 : 0));
    switch (n) {
    case 1:  // a house at dusk, one window lit
        Sky(cr, w, h, Hex(0x2a3a6a), Hex(0xf0a070));
        Hills(cr, w, h, h * 0.72, h * 0.05, Hex(0x2a3024), seed);
        cairo_rectangle(cr, w * 0.38, h * 0.45, w * 0.24, h * 0.3);
        SetColor(cr, Hex(0x3a2a2a));
        cairo_fill(cr);
        cairo_move_to(cr, w * 0.35, h * 0.46);
        cairo_line_to(cr, w * 0.5, h * 0.32);
        cairo_line_to(cr, w * 0.65, h * 0.46);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x5a2a22));
        cairo_fill(cr);
        cairo_rectangle(cr, w * 0.46, h * 0.52, w * 0.06, h * 0.08);
        SetColor(cr, Hex(0xffd880));
        cairo_fill(cr);
        if (inserted) {
            // The child's feet are at the window's lower edge, h * 0.6; 84 * 0.45 = 38 pixels
            // tall, it fits the 46 pixel opening.
            Person(cr, w * 0.49, h * 0.6, 0.45, Hex(0x3a2a20), true);
        }
        break;
    case 2:  // a piano and a sheet of music
        Sky(cr, w, h, Hex(0x3a2418), Hex(0x8a5a3a));
        cairo_rectangle(cr, w * 0.1, h * 0.55, w * 0.8, h * 0.25);
        SetColor(cr, Hex(0x1a1010));
        cairo_fill(cr);
        for (int i = 0; i < 28; ++i) {
            cairo_rectangle(cr, w * 0.12 + i * w * 0.0271, h * 0.62, w * 0.025, h * 0.16);
            SetColor(cr, Hex(0xf4ecdc));
            cairo_fill(cr);
        }
        for (int i = 0; i < 27; ++i) {
            // Counting from C, 2 is E and 6 is B, which have no black key after them.
            if (i % 7 == 2 || i % 7 == 6) continue;
            cairo_rectangle(cr, w * 0.137 + i * w * 0.0271, h * 0.62, w * 0.014, h * 0.09);
            SetColor(cr, Hex(0x101010));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, w * 0.36, h * 0.2, w * 0.28, h * 0.3);
        SetColor(cr, Hex(0xf8f0e0));
        cairo_fill(cr);
        for (int l = 0; l < 3; ++l) {
            for (int k = 0; k < 5; ++k) {
                // Three staves of five lines. The 4 pixel spacing does not scale with the canvas,
                // unlike the positions; one fill after the loops draws all 15.
                cairo_rectangle(cr, w * 0.38, h * (0.25 + l * 0.08) + k * 4, w * 0.24, 1.5);
            }
        }
        SetColor(cr, Hex(0x3a3030));
        cairo_fill(cr);
        if (inserted) {
            for (int i = 0; i < 2; ++i) {
                cairo_arc(cr, w * (0.4 + i * 0.16), h * 0.6, w * 0.05, 0, 2 * kPi);
                SetColor(cr, Hex(0xe8b898));
                cairo_fill(cr);
            }
        }
        break;
    case 3:  // a bedroom lamp in the dark
        Sky(cr, w, h, Hex(0x0e1020), Hex(0x2a2a40));
        {
            // The braces give g its own scope: without them the later case labels would jump over
            // its initialisation, which C++ rejects. The glow is painted before the shade and the
            // bed so that both stand out against it.
            auto* g = cairo_pattern_create_radial(w * 0.3, h * 0.45, 10, w * 0.3, h * 0.45, w * 0.5);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.55, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.4, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        cairo_move_to(cr, w * 0.24, h * 0.45);
        cairo_line_to(cr, w * 0.36, h * 0.45);
        cairo_line_to(cr, w * 0.33, h * 0.3);
        cairo_line_to(cr, w * 0.27, h * 0.3);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xf0d0a0));
        cairo_fill(cr);
        cairo_rectangle(cr, w * 0.45, h * 0.55, w * 0.45, h * 0.2);
        SetColor(cr, Hex(0x4a3a5a));
        cairo_fill(cr);
        if (inserted) {
            Person(cr, w * 0.6, h * 0.58, 0.6, Hex(0x2a2030), true);
        }
        break;
    case 4:  // a station clock
        Sky(cr, w, h, Hex(0x6a7a8a), Hex(0xc8c0b0));
        cairo_arc(cr, w * 0.5, h * 0.42, h * 0.25, 0, 2 * kPi);
        SetColor(cr, Hex(0xf8f4ec));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 14);
        SetColor(cr, Hex(0x2a2a2a));
        cairo_stroke(cr);
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            cairo_move_to(cr, w * 0.5 + std::cos(a) * h * 0.2, h * 0.42 + std::sin(a) * h * 0.2);
            cairo_line_to(cr, w * 0.5 + std::cos(a) * h * 0.23, h * 0.42 + std::sin(a) * h * 0.23);
        }
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.5, h * 0.42);
        // This hand points 0.12 h right and 0.06 h up, about 63 degrees from the top; with the
        // longer one upright the clock reads about two.
        cairo_line_to(cr, w * 0.5 + h * 0.12, h * 0.36);
        cairo_move_to(cr, w * 0.5, h * 0.42);
        cairo_line_to(cr, w * 0.5, h * 0.25);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
        SetColor(cr, Hex(0x4a4440));
        cairo_fill(cr);
        Person(cr, w * (inserted ? 0.3 : 0.75), h * 0.85, 0.9, Hex(0x2a2a30), false);
        break;
    case 5:  // a swing under a tree
        Sky(cr, w, h, Hex(0x8ac0e8), Hex(0xe8f0d8));
        Hills(cr, w, h, h * 0.8, h * 0.03, Hex(0x6a9a4a), seed);
        cairo_rectangle(cr, w * 0.2, h * 0.3, w * 0.04, h * 0.52);
        SetColor(cr, Hex(0x5a3a22));
        cairo_fill(cr);
        for (int i = 0; i < 7; ++i) {
            cairo_arc(cr, w * (0.14 + (i % 4) * 0.06), h * (0.2 + (i / 4) * 0.08), h * 0.1, 0, 2 * kPi);
            SetColor(cr, Hex(0x3a7a3a));
            cairo_fill(cr);
        }
        cairo_move_to(cr, w * 0.3, h * 0.34);
        // Both ropes lean by 0.04 w, so the swing is caught in motion, and their ends at 0.34 and
        // 0.42 fall inside the seat, which spans 0.33 to 0.43.
        cairo_line_to(cr, w * 0.34, h * 0.66);
        cairo_move_to(cr, w * 0.38, h * 0.34);
        cairo_line_to(cr, w * 0.42, h * 0.66);
        cairo_set_line_width(cr, 3);
        SetColor(cr, Hex(0x3a2a1a));
        cairo_stroke(cr);
        cairo_rectangle(cr, w * 0.33, h * 0.66, w * 0.1, h * 0.015);
        cairo_fill(cr);
        if (inserted) {
            Person(cr, w * 0.38, h * 0.66, 0.5, Hex(0xc04a3a), true);
        }
        break;
    default:  // two figures at the sea
        Sky(cr, w, h, Hex(0xf0c8a0), Hex(0xa0c8d8));
        cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
        SetColor(cr, Hex(0x3a6a8a));
        cairo_fill(cr);
        cairo_arc(cr, w * 0.7, h * 0.58, h * 0.1, kPi, 2 * kPi);
        SetColor(cr, Hex(0xfff0c0));
        cairo_fill(cr);
        Person(cr, w * 0.45, h * 0.85, 0.9, Hex(0x1a1a22), false);
        Person(cr, w * 0.52, h * 0.85, inserted ? 0.9 : 0.55, Hex(0x1a1a22), !inserted);
        break;
    }
    if (inserted) {
        // An old photograph: a white border and a warm tint.
        cairo_set_line_width(cr, 36);
        SetColor(cr, Hex(0xf6f0e2));
        // The 36 pixel stroke is centred on the picture's edge, so only its inner 18 pixels show,
        // and the tint below starts at 18 to leave the border untinted.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_stroke(cr);
        cairo_rectangle(cr, 18, 18, w - 36, h - 36);
        SetColor(cr, Hex(0xffc070), 0.12);
        cairo_fill(cr);
    }
    // Comes last, so the border and the tint get the grain and the darker corners too.
    Grain(img, seed, 0.06);
    return img;
}

}  // namespace inward::assetgen
