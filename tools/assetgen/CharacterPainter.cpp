/*
 * Draws an animated figure and its shadow with cairo and gathers the frames into sprite sheets
 * with timed events. The table kStates drives the figure: for each row and frame number PoseOf
 * computes a Pose, and DrawFigure paints that pose without knowing which motion it belongs to.
 * Character() then adds events at frames chosen to go with the poses, so the timing in PoseOf and
 * the event frames must change together. JumpDistance reads such events back from a finished clip
 * to work out how far a jump carries.
 */
#include "CharacterPainter.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace inward::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Everything DrawFigure needs to know about one frame. The defaults give a standing back view, so
// PoseOf sets just the fields its motion changes. Cairo's y axis points down, which is why bob and
// lift are subtracted when drawing.
struct Pose {
    double facing = 0;   // 0 back view, 1 front view; in between turns through the profile
    double bob = 0;      // body up (px)
    double stepL = 0;    // left foot lift (0..1)
    double stepR = 0;
    double swing = 0;    // arm swing (-1..1)
    double shiftX = 0;   // sideways (px)
    double lean = 0;     // radians, positive to the right
    double crouch = 0;   // 0..1
    double lift = 0;     // airborne height (px)
    double alpha = 1;    // teleports fade the figure
    double squeeze = 1;  // teleports thin the figure
    double sparkle = 0;  // teleport sparkles, 0..1
};

const Rgb kCoat = Hex(0x2f5a66);
const Rgb kCoatDark = Hex(0x1c3a44);
const Rgb kScarf = Hex(0xe8c27a);
const Rgb kSkin = Hex(0xf0c8a8);
const Rgb kHair = Hex(0x3a2418);
const Rgb kTrousers = Hex(0x2a2a36);
const Rgb kShoe = Hex(0x1a1410);

// Strokes a limb from (x0, y0) over the joint (x1, y1) to (x2, y2). Both halves are one path, so a
// translucent limb is not blended twice at the joint.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double width, const Rgb& c,
          double alpha) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    SetColor(cr, c, alpha);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// Paints from back to front: legs, coat, belt, arms, scarf, head, then sparkles. Later parts cover
// the ends of earlier ones, so the order matters: the coat hides the hips, and the scarf hides the
// top of the coat.
void DrawFigure(cairo_t* cr, const Pose& p) {
    const double cx = CharacterPainter::kFrameWidth / 2.0 + p.shiftX;
    // The ground line is at 312 of the 320 pixels. A standing shoe is centred at 310 and reaches 7
    // px lower, so it still ends inside the frame.
    const double feetY = 312 - p.lift;
    const double crouchDrop = p.crouch * 26;
    // Crouching lowers the top but not the feet, so the legs shorten; a lift moves both.
    const double top = 12 + crouchDrop - p.bob - p.lift;
    // Width through the turn: full at back and front, narrow in profile.
    const double turnW = 0.55 + 0.45 * std::fabs(std::cos(p.facing * kPi));
    const double w = turnW * p.squeeze;
    const bool front = p.facing > 0.5;
    const double a = p.alpha;

    cairo_save(cr);
    // The two translations make the point between the feet the pivot, so a lean moves the head and
    // leaves the feet planted. With a lean of 0.12 the head, about 258 px up, moves some 31 px
    // sideways.
    cairo_translate(cr, cx, feetY);
    cairo_rotate(cr, p.lean);
    cairo_translate(cr, -cx, -feetY);

    const double hipY = top + 190 + crouchDrop * 0.2;
    const double kneeBend = 18 + p.crouch * 30;
    // Legs: a lifted foot rises and its knee comes forward.
    for (int side = -1; side <= 1; side += 2) {
        // A full step raises the foot by 26 px. The knee stays midway between hip and foot, plus 8
        // px higher for a full step and lower for a crouch.
        const double step = side < 0 ? p.stepL : p.stepR;
        const double hx = cx + side * 13 * w;
        const double fy = feetY - 6 - step * 26;
        const double kx = hx + side * (4 + p.crouch * 10) * w;
        const double ky = (hipY + fy) / 2 - step * 8 + p.crouch * 6;
        // Subtracting 18 leaves just the crouch part of kneeBend: at crouch 0.5 it adds 3 px to
        // the 3 px already in ky. The floor of 0.6 on the width keeps the legs from shrinking to
        // threads when a teleport squeezes the figure.
        Limb(cr, hx, hipY, kx, ky + (kneeBend - 18) * 0.2, hx + side * 3 * w, fy, 20 * std::max(w, 0.6), kTrousers, a);
        cairo_save(cr);
        cairo_translate(cr, hx + side * 3 * w, fy + 4);
        cairo_scale(cr, 14 * std::max(w, 0.7), 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Cairo stores path points already transformed, so the unit circle stays an ellipse after
        // the scale is undone here.
        cairo_restore(cr);
        SetColor(cr, kShoe, a);
        cairo_fill(cr);
    }

    // Coat: a long tapered shape.
    const double shoulderY = top + 78;
    // Half-widths go from 30 at the shoulder to 42 at the hem, all times w, so the coat narrows
    // with the turn and the squeeze.
    cairo_move_to(cr, cx - 30 * w, shoulderY);
    cairo_curve_to(cr, cx - 34 * w, shoulderY + 60, cx - 44 * w, hipY, cx - 42 * w, hipY + 26);
    cairo_line_to(cr, cx + 42 * w, hipY + 26);
    cairo_curve_to(cr, cx + 44 * w, hipY, cx + 34 * w, shoulderY + 60, cx + 30 * w, shoulderY);
    cairo_close_path(cr);
    auto* g = cairo_pattern_create_linear(cx - 42 * w, 0, cx + 42 * w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, kCoatDark.r, kCoatDark.g, kCoatDark.b, a);
    cairo_pattern_add_color_stop_rgba(g, 0.45, kCoat.r, kCoat.g, kCoat.b, a);
    cairo_pattern_add_color_stop_rgba(g, 1, kCoatDark.r, kCoatDark.g, kCoatDark.b, a);
    cairo_set_source(cr, g);
    // The path is kept for the outline stroke below; a plain fill would clear it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be released before the
    // stroke.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Hex(0x12262c), a);
    cairo_stroke(cr);
    // Back seam or front buttons.
    cairo_set_line_width(cr, 2);
    SetColor(cr, Hex(0x12262c), a * 0.7);
    // The centre line is drawn in both views; the buttons are added in the front view only.
    cairo_move_to(cr, cx, shoulderY + 20);
    cairo_line_to(cr, cx, hipY + 24);
    cairo_stroke(cr);
    if (front) {
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, cx + 6 * w, shoulderY + 34 + i * 26, 3, 0, 2 * kPi);
            SetColor(cr, kScarf, a);
            cairo_fill(cr);
        }
    }
    cairo_move_to(cr, cx - 40 * w, hipY - 10);
    cairo_line_to(cr, cx + 40 * w, hipY - 10);
    cairo_set_line_width(cr, 5);
    SetColor(cr, Hex(0x173038), a);
    cairo_stroke(cr);

    // Arms swing opposite to each other.
    for (int side = -1; side <= 1; side += 2) {
        // The sign flips with the side, so one hand rises as the other drops. In a run, a positive
        // swing raises the right hand while stepL lifts the left foot, which gives the natural
        // counter-swing.
        const double sw = p.swing * side;
        const double sx = cx + side * 30 * w;
        const double ex = sx + side * 6 * w;
        const double ey = shoulderY + 56 - sw * 8;
        const double hx = sx + side * (4 + p.crouch * 8) * w;
        const double hy = shoulderY + 108 - sw * 18 - p.crouch * 10;
        Limb(cr, sx, shoulderY + 6, ex, ey, hx, hy, 16 * std::max(w, 0.6), kCoatDark, a);
        cairo_arc(cr, hx, hy + 4, 7, 0, 2 * kPi);
        SetColor(cr, kSkin, a);
        cairo_fill(cr);
    }

    // Scarf.
    cairo_save(cr);
    cairo_translate(cr, cx, shoulderY - 2);
    cairo_scale(cr, 28 * w, 11);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, kScarf, a);
    cairo_fill(cr);
    // The hanging end of the scarf is drawn in the back view only.
    if (!front) {
        cairo_move_to(cr, cx + 8 * w, shoulderY);
        cairo_curve_to(cr, cx + 14 * w, shoulderY + 30, cx + 6 * w, shoulderY + 50, cx + 12 * w, shoulderY + 64);
        cairo_set_line_width(cr, 10);
        SetColor(cr, Hex(0xd0a860), a);
        cairo_stroke(cr);
    }

    // Head.
    const double headY = top + 42;
    cairo_save(cr);
    cairo_translate(cr, cx, headY);
    // The head follows the turn but not the squeeze, and never gets narrower than 0.8, so in a
    // teleport the body thins while the head keeps its width.
    cairo_scale(cr, std::max(turnW, 0.8), 1);
    cairo_arc(cr, 0, 0, 27, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, front ? kSkin : kHair, a);
    cairo_fill(cr);
    if (front) {
        // Hair framing the face, eyes, a small mouth.
        cairo_save(cr);
        cairo_translate(cr, cx, headY);
        cairo_scale(cr, std::max(turnW, 0.8), 1);
        // With y pointing down, angles from pi to 2 pi run over the top of the head. The curve
        // then returns to the left end and forms the lower edge of the fringe.
        cairo_arc(cr, 0, -4, 28, kPi * 1.02, kPi * 1.98);
        cairo_curve_to(cr, 18, -20, -18, -20, -28, -4);
        cairo_restore(cr);
        SetColor(cr, kHair, a);
        cairo_fill(cr);
        // The eyes move together as the head turns: 10 px from the centre in full front view,
        // close to 5.5 px just after the profile.
        const double eyeOff = 10 * turnW;
        for (double s : {-1.0, 1.0}) {
            cairo_arc(cr, cx + s * eyeOff, headY + 2, 3.2, 0, 2 * kPi);
            SetColor(cr, Hex(0x2a1a14), a);
            cairo_fill(cr);
        }
        cairo_move_to(cr, cx - 5, headY + 14);
        cairo_curve_to(cr, cx - 2, headY + 17, cx + 2, headY + 17, cx + 5, headY + 14);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Hex(0xa05a4a), a);
        cairo_stroke(cr);
    } else {
        // Back of the head: hair strands and ears peeking out.
        cairo_set_line_width(cr, 2);
        SetColor(cr, Hex(0x5a3a28), a);
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, cx + i * 7, headY - 24);
            cairo_curve_to(cr, cx + i * 9, headY - 6, cx + i * 8, headY + 10, cx + i * 6, headY + 24);
            cairo_stroke(cr);
        }
        for (double s : {-1.0, 1.0}) {
            // Uses the same width floor as the head, so the ears stay at its edge during a turn.
            cairo_arc(cr, cx + s * 26 * std::max(turnW, 0.8), headY + 4, 5, 0, 2 * kPi);
            SetColor(cr, kSkin, a);
            cairo_fill(cr);
        }
    }
    // Ends the lean, so the sparkles below are placed upright in the frame, though still shifted
    // with cx.
    cairo_restore(cr);

    if (p.sparkle > 0) {
        // The seed comes from the sparkle strength alone, so the same pose gets the same seed on
        // every run. The first and last teleport frames both have strength 0.05, which gives 50 +
        // 17 = 67.
        Rng rng(static_cast<uint64_t>(p.sparkle * 1000) + 17);
        for (int i = 0; i < 24; ++i) {
            const double x = cx + rng.Range(-50, 50), y = rng.Range(20, 310);
            const double r = rng.Range(2, 6) * p.sparkle;
            auto* s = cairo_pattern_create_radial(x, y, 0, x, y, r * 3);
            cairo_pattern_add_color_stop_rgba(s, 0, 0.8, 1, 0.95, 0.9 * p.sparkle);
            cairo_pattern_add_color_stop_rgba(s, 1, 0.3, 0.9, 0.8, 0);
            cairo_set_source(cr, s);
            cairo_arc(cr, x, y, r * 3, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(s);
        }
    }
}

double Ease(double t) { return t * t * (3 - 2 * t); }

// Chosen per row of kStates and used twice: PoseOf picks the movement from it, Character() picks
// the events.
enum class Motion { Idle, Run, Jump, Turn, Walk, Step, TeleIn, TeleOut };

// One row is one clip, lasting frames / fps seconds: 8 frames at 8 fps take one second. The value
// goes out with the clip's OnComplete event.
struct StateSpec {
    const char* name;
    int value;
    Motion motion;
    double facing;      // 0 back, 1 front; turns go from this to the other view
    int side;           // -1 left, +1 right for walks and steps
    int frames;
    double fps;
    bool loop;
};

// Row order is also the order of States() and of the clips in the sheet. Each value equals its row
// position here, yet it is stored explicitly and is what gets passed on.
const StateSpec kStates[] = {
    {"ANIM_QUIETO_ESPALDAS", 0, Motion::Idle, 0, 0, 8, 8, true},
    {"ANIM_SALTAR_ESPALDAS", 1, Motion::Jump, 0, 0, 12, 12, false},
    {"ANIM_CORRER_ESPALDAS", 2, Motion::Run, 0, 0, 8, 12, true},
    {"ANIM_PARAR_ESPALDAS_GIRAR_A_FRENTE", 3, Motion::Turn, 0, 0, 6, 12, false},
    {"ANIM_ANDAR_DERECHA_ESPALDAS", 4, Motion::Walk, 0, 1, 8, 12, true},
    {"ANIM_ANDAR_IZQUIERDA_ESPALDAS", 5, Motion::Walk, 0, -1, 8, 12, true},
    {"ANIM_PASITO_DERECHA_ESPALDAS", 6, Motion::Step, 0, 1, 8, 12, false},
    {"ANIM_PASITO_IZQUIERDA_ESPALDAS", 7, Motion::Step, 0, -1, 8, 12, false},
    {"ANIM_PASITO_DERECHA_FRENTE", 8, Motion::Step, 1, 1, 8, 12, false},
    {"ANIM_PASITO_IZQUIERDA_FRENTE", 9, Motion::Step, 1, -1, 8, 12, false},
    {"ANIM_QUIETO_FRENTE", 10, Motion::Idle, 1, 0, 8, 8, true},
    {"ANIM_SALTAR_FRENTE", 11, Motion::Jump, 1, 0, 12, 12, false},
    {"ANIM_CORRER_FRENTE", 12, Motion::Run, 1, 0, 8, 12, true},
    {"ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS", 13, Motion::Turn, 1, 0, 6, 12, false},
    {"ANIM_ANDAR_IZQUIERDA_FRENTE", 14, Motion::Walk, 1, -1, 8, 12, true},
    {"ANIM_ANDAR_DERECHA_FRENTE", 15, Motion::Walk, 1, 1, 8, 12, true},
    {"ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS", 16, Motion::TeleIn, 0, 0, 10, 12, false},
    {"ANIM_TELETRANSPORTE_SALIR_ESPALDAS", 17, Motion::TeleOut, 0, 0, 10, 12, false},
    {"ANIM_TELETRANSPORTE_ENTRAR_FRENTE", 18, Motion::TeleIn, 1, 0, 10, 12, false},
    {"ANIM_TELETRANSPORTE_SALIR_FRENTE", 19, Motion::TeleOut, 1, 0, 10, 12, false},
};

// Jump timing at 12 frames per second: take-off at frame 2, landing at frame 9, end at frame 11,
// so the depth covered is 1.65 x 7/12 + 0.15 x 2/12, about one depth unit.
constexpr int kJumpTakeOff = 2;
// PoseOf and Character() share both constants, so the airborne poses and the jump events move
// together when one is changed.
constexpr int kJumpLanding = 9;

// Computes the pose from the row and frame number alone, with no state kept between frames, so
// frames can be made in any order.
Pose PoseOf(const StateSpec& s, int i) {
    Pose p;
    p.facing = s.facing;
    // t reaches exactly 1 on the last frame, which suits clips that play once. phase stops one
    // frame short of a full circle, so a loop does not show its first pose twice. A single frame
    // gets t = 0 instead of a division by zero.
    const double t = s.frames > 1 ? static_cast<double>(i) / (s.frames - 1) : 0;
    const double phase = 2 * kPi * i / s.frames;
    switch (s.motion) {
    case Motion::Idle:
        p.bob = 2 * std::sin(phase);
        p.swing = 0.05 * std::sin(phase);
        break;
    case Motion::Run:
    case Motion::Walk:
        // The left foot is up in the first half of the cycle and the right in the second; cutting
        // off the negative half keeps the other foot on the ground.
        p.stepL = std::max(0.0, std::sin(phase));
        p.stepR = std::max(0.0, -std::sin(phase));
        p.swing = std::sin(phase);
        p.bob = 3 * std::fabs(std::cos(phase));
        if (s.motion == Motion::Walk) {
            // Half the phase keeps the sine from going negative, so the body sways only towards
            // the walking side: 0 px at frame 0, 6 px at frame 4 of 8, then back towards 0 for the
            // loop.
            p.shiftX = s.side * 6 * std::sin(phase * 0.5);
            p.lean = s.side * 0.05;
        }
        break;
    case Motion::Jump:
        if (i < kJumpTakeOff) {
            // The crouch deepens before take-off: 0.5, then 0.75.
            p.crouch = 0.5 + 0.25 * i;
        } else if (i < kJumpLanding) {
            // The added ones keep frames 2 to 8 off the ground at both ends: air runs from 1/8 to
            // 7/8, with the 10 px peak at frame 5.
            const double air = static_cast<double>(i - kJumpTakeOff + 1) / (kJumpLanding - kJumpTakeOff + 1);
            // The frame keeps the head in view: the body rises a little and the legs tuck up.
            p.lift = 10 * std::sin(air * kPi);
            p.stepL = p.stepR = 0.95 * std::sin(air * kPi);
            p.swing = -0.8 * std::sin(air * kPi);
        } else {
            // Landing absorbs the fall and straightens up: 0.8, 0.4 and 0.1 at frames 9, 10 and
            // 11.
            p.crouch = i == kJumpLanding ? 0.8 : (i == kJumpLanding + 1 ? 0.4 : 0.1);
        }
        break;
    case Motion::Turn:
        // Six frames ease through the profile. Facing goes from about 0.35 at frame 2 to 0.65 at
        // frame 3, so DrawFigure changes between back and front there.
        p.facing = s.facing < 0.5 ? Ease(t) : 1 - Ease(t);
        p.stepL = i % 3 == 1 ? 0.3 : 0;
        break;
    case Motion::Step: {
        const double out = std::sin(t * kPi);
        // The shift grows to 14 px and stays there on the last frame, while the lean and the
        // lifted foot return to rest.
        p.shiftX = s.side * 14 * t;
        p.lean = s.side * 0.12 * out;
        if (s.side > 0) {
            p.stepR = out * 0.6;
        } else {
            p.stepL = out * 0.6;
        }
        break;
    }
    case Motion::TeleIn:
        // The figure fades to nothing, thins to a fifth and rises 9 px. TeleOut runs the same
        // curves backwards and ends in the normal pose.
        p.alpha = 1 - Ease(t);
        p.squeeze = 1 - 0.8 * Ease(t);
        p.lift = 9 * Ease(t);
        // The small offset keeps the value above zero at both ends of the clip, so DrawFigure does
        // not skip the sparkles there.
        p.sparkle = std::sin(t * kPi) + 0.05;
        break;
    case Motion::TeleOut:
        p.alpha = Ease(t);
        p.squeeze = 0.2 + 0.8 * Ease(t);
        p.lift = 9 * (1 - Ease(t));
        p.sparkle = std::sin(t * kPi) + 0.05;
        break;
    }
    return p;
}

}  // namespace

// Names and numbers taken from kStates, so the two lists cannot drift apart. Built on the first
// call; the reference stays valid until the program exits.
const std::vector<AnimationState>& CharacterPainter::States() {
    static const std::vector<AnimationState> states = [] {
        std::vector<AnimationState> out;
        for (const auto& s : kStates) {
            out.push_back({s.name, s.value});
        }
        return out;
    }();
    return states;
}

SpriteSheet CharacterPainter::Character() {
    SpriteSheet sheet(kFrameWidth, kFrameHeight, 16);
    // Its frames cut to the figure: under two thirds of the memory, here and on the GPU; on a
    // 4-pixel grid, the mip levels a window 240 lines tall or more samples are those of whole frames.
    sheet.CutFrames(2048, 4);
    for (const auto& s : kStates) {
        Clip clip;
        clip.name = s.name;
        clip.frameDuration = 1.0 / s.fps;
        clip.loop = s.loop;
        for (int i = 0; i < s.frames; ++i) {
            const Pose pose = PoseOf(s, i);
            // The lambda refers to pose, which lives for this pass of the loop only, so AddFrame
            // has to run it before returning.
            clip.frames.push_back(sheet.AddFrame([&pose](cairo_t* cr) { DrawFigure(cr, pose); }));
        }
        switch (s.motion) {
        case Motion::Run:
        case Motion::Walk:
            // Footfalls where each foot comes down.
            clip.events.push_back({s.frames / 4, "OnPaso", 0, false});
            clip.events.push_back({3 * s.frames / 4, "OnPaso", 0, false});
            break;
        case Motion::Step:
            // These frames are fixed, not derived from s.frames, so a Step row needs at least 7
            // frames.
            clip.events.push_back({3, "OnPaso", 0, false});
            clip.events.push_back({6, "OnPaso", 0, false});
            break;
        case Motion::Jump:
            clip.events.push_back({kJumpTakeOff, "OnBeginSalto", 0, false});
            clip.events.push_back({kJumpLanding, "OnEndSalto", 0, false});
            break;
        default:
            break;
        }
        // Added for looping states too, and last, which keeps the clip's events in frame order.
        clip.events.push_back({s.frames - 1, "OnComplete", s.value, true});
        sheet.AddClip(std::move(clip));
    }
    return sheet;
}

// Builds three clips from one drawing helper: a gently pulsing shadow and two endings that play
// once. The endings divide by 19 so that their 20th frame lands exactly on the final look.
SpriteSheet CharacterPainter::Shadow() {
    constexpr int W = 192, H = 96;
    SpriteSheet sheet(W, H, 8);
    const auto blob = [](cairo_t* cr, double rx, double ry, double alpha, const Rgb& c, double glow) {
        // The glow covers the whole frame and goes first, so the blob lies on top of it.
        if (glow > 0) {
            auto* g = cairo_pattern_create_radial(W / 2.0, H / 2.0, 0, W / 2.0, H / 2.0, W / 2.0);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.92, 0.7, glow);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.5, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        cairo_save(cr);
        cairo_translate(cr, W / 2.0, H / 2.0);
        cairo_scale(cr, rx, ry);
        // The gradient is set and filled while the scale is active, so its circle stretches to the
        // same ellipse as the path.
        auto* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
        cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, alpha * 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    };
    const Rgb dark = Hex(0x000000);
    Clip idle{"anim_sombra", {}, 1.0 / 8, true, {}};
    for (int i = 0; i < 8; ++i) {
        // The radii vary by 3 percent, and dividing by 8 leaves out the repeated end point, so the
        // loop closes smoothly.
        const double k = 1 + 0.03 * std::sin(2 * kPi * i / 8);
        idle.frames.push_back(sheet.AddFrame([&](cairo_t* cr) { blob(cr, 56 * k, 18 * k, 0.55, dark, 0); }));
    }
    idle.events.push_back({7, "OnComplete", 0, false});
    sheet.AddClip(idle);
    // Lethe: the shadow stretches ahead and thins away.
    Clip lethe{"anim_sombra_final", {}, 1.0 / 10, false, {}};
    for (int i = 0; i < 20; ++i) {
        const double t = i / 19.0;
        // At t = 1 the blob is 90 by 7.2 px in radius with alpha 0, so the last frame is empty.
        lethe.frames.push_back(sheet.AddFrame([&](cairo_t* cr) { blob(cr, 56 + 34 * t, 18 * (1 - 0.6 * t), 0.55 * (1 - t), dark, 0); }));
    }
    lethe.events.push_back({19, "OnComplete", 0, false});
    sheet.AddClip(lethe);
    // Mnemosyne: the shadow turns to a warm light.
    Clip memory{"anim_sombra_final_buen", {}, 1.0 / 10, false, {}};
    for (int i = 0; i < 20; ++i) {
        const double t = i / 19.0;
        memory.frames.push_back(sheet.AddFrame([&](cairo_t* cr) {
            // Alpha goes from 0.55 to 0.3 rather than to zero, so the light stays visible on the
            // last frame.
            blob(cr, 56 + 30 * t, 18 + 10 * t, 0.55 * (1 - t) + 0.3 * t, Mix(dark, Hex(0xffd890), t), 0.6 * t);
        }));
    }
    memory.events.push_back({19, "OnComplete", 0, false});
    sheet.AddClip(memory);
    return sheet;
}

// Takes the times of take-off, landing and clip end from the events. If a name occurs more than
// once, the last one counts.
double CharacterPainter::JumpDistance(const Clip& clip) {
    double begin = -1, end = -1, complete = -1;
    for (const auto& e : clip.events) {
        if (e.function == "OnBeginSalto") begin = clip.TimeOf(e.frame);
        if (e.function == "OnEndSalto") end = clip.TimeOf(e.frame);
        if (e.function == "OnComplete") complete = clip.TimeOf(e.frame);
    }
    // The -1 start values make a missing event fail one of these tests, as does a wrong order;
    // such a clip covers no distance.
    if (begin < 0 || end < begin || complete < end) {
        return 0;
    }
    // The stage adds speed x 0.02 every physics step; count the steps in each phase.
    constexpr double step = 0.02;
    // Only whole steps count: 7/12 s holds 29 steps, or 0.58 s, and 2/12 s holds 8, or 0.16 s,
    // giving about 0.957 + 0.024 = 0.981. The 1e-9 stops rounding from losing a step when the
    // quotient should be a whole number.
    const double fast = std::floor((end - begin) / step + 1e-9) * step * kJumpSpeed;
    const double slow = std::floor((complete - end) / step + 1e-9) * step * kLandSpeed;
    return fast + slow;
}

}  // namespace inward::assetgen
