/*
 * Draws the menu's icons from simple filled shapes and lines, with coordinates given as fractions
 * of a half side so that one set of numbers serves every size. Each icon first fits a centred
 * square to its rectangle, then places its points through At and scales lengths by h. Shapes paint
 * over one another in call order, so a detail such as the gift's ribbon or the spanner's jaw has
 * to follow the body it covers. Nothing is kept between calls.
 */
#include "scenes/art/MenuArtIcons.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace dr::art::icons {

namespace {

/// The square an icon is drawn in: its centre and its half side, canvas units.
struct Square {
    Vec2 c;
    float h;
    // Maps the icon's own -1..1 coordinates to the canvas, y growing upwards: with c = (100, 50)
    // and h = 20, At(0.5, -1) is (110, 30). Widths and radii do not pass through here and must be
    // multiplied by h at the call.
    Vec2 At(float x, float y) const { return {c.x + x * h, c.y + y * h}; }
};

// The shorter side decides, so icons never stretch: a 120 by 40 rectangle gives h = 20.
Square Fit(const ui::UiRect& rect) { return {rect.center(), 0.5f * std::min(rect.width(), rect.height())}; }

// Multiplies the alpha instead of replacing it, so a colour that is already faded stays faded.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

void Speaker(DrawList& l, const Square& s, Color color) {
    const Vec2 body[] = {s.At(-0.78f, -0.26f), s.At(-0.42f, -0.26f), s.At(-0.42f, 0.26f), s.At(-0.78f, 0.26f)};
    l.FillConvexPolygon(body, color);
    // Starts at -0.46, inside the body that ends at -0.42, so no seam shows between the two.
    const Vec2 cone[] = {s.At(-0.46f, -0.26f), s.At(0.02f, -0.66f), s.At(0.02f, 0.66f), s.At(-0.46f, 0.26f)};
    l.FillConvexPolygon(cone, color);
}

}  // namespace

void SoundOn(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    Speaker(l, s, color);
    l.FillArc(s.At(0.02f, 0), 0.30f * s.h, 0.42f * s.h, -50, 50, color);
    l.FillArc(s.At(0.02f, 0), 0.58f * s.h, 0.70f * s.h, -50, 50, color);
}

void SoundOff(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    Speaker(l, s, color);
    l.Line(s.At(0.22f, -0.30f), s.At(0.78f, 0.30f), 0.14f * s.h, color);
    l.Line(s.At(0.22f, 0.30f), s.At(0.78f, -0.30f), 0.14f * s.h, color);
}

void Exit(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    // Sweeps 290 degrees, from 125 round to 415 (a full turn plus 55), leaving a 70 degree gap
    // centred on the top for the bar.
    l.FillArc(s.c, 0.50f * s.h, 0.66f * s.h, 125, 415, color);
    l.Line(s.At(0, 0.05f), s.At(0, 0.78f), 0.16f * s.h, color);
}

void Stats(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    const float heights[] = {0.55f, 0.95f, 1.35f};
    for (int i = 0; i < 3; ++i) {
        // Left edges fall at -0.70, -0.20 and 0.30; bars 0.36 wide leave gaps of 0.14.
        const float x = -0.70f + 0.50f * static_cast<float>(i);
        l.FillRoundedRect(s.At(x, -0.68f), {0.36f * s.h, heights[i] * s.h}, 0.06f * s.h, color);
    }
    l.FillRect(s.At(-0.80f, -0.80f), {1.6f * s.h, 0.08f * s.h}, color);
}

void Offers(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    l.FillRoundedRect(s.At(-0.66f, -0.72f), {1.32f * s.h, 0.86f * s.h}, 0.08f * s.h, color);
    l.FillRoundedRect(s.At(-0.76f, 0.16f), {1.52f * s.h, 0.30f * s.h}, 0.06f * s.h, color);
    const Color ribbon = Alpha({0.10f, 0.12f, 0.16f, 1}, color.a);
    // Runs from the bottom of the box to the top of the lid: -0.72 + 1.18 = 0.46 = 0.16 + 0.30.
    l.FillRect(s.At(-0.09f, -0.72f), {0.18f * s.h, 1.18f * s.h}, ribbon);
    l.FillEllipse(s.At(-0.26f, 0.62f), {0.24f * s.h, 0.14f * s.h}, color);
    l.FillEllipse(s.At(0.26f, 0.62f), {0.24f * s.h, 0.14f * s.h}, color);
}

void Coin(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    l.FillCircle(s.c, 0.92f * s.h, Alpha({0.78f, 0.55f, 0.08f, 1}, color.a));
    l.FillCircle(s.c, 0.76f * s.h, Alpha({1.0f, 0.80f, 0.22f, 1}, color.a));
    l.Text("$", s.c, 1.05f * s.h, Alpha({0.62f, 0.40f, 0.04f, 1}, color.a), TextAlign::Center, true);
}

void Back(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    const Vec2 head[] = {s.At(-0.78f, 0), s.At(-0.18f, 0.56f), s.At(-0.18f, -0.56f)};
    l.FillConvexPolygon(head, color);
    l.FillRect(s.At(-0.30f, -0.17f), {1.05f * s.h, 0.34f * s.h}, color);
}

void Play(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    const Vec2 tri[] = {s.At(-0.50f, -0.70f), s.At(0.72f, 0), s.At(-0.50f, 0.70f)};
    l.FillConvexPolygon(tri, color);
}

void Close(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    l.Line(s.At(-0.55f, -0.55f), s.At(0.55f, 0.55f), 0.18f * s.h, color);
    l.Line(s.At(-0.55f, 0.55f), s.At(0.55f, -0.55f), 0.18f * s.h, color);
}

void Warning(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    const Vec2 tri[] = {s.At(-0.92f, -0.78f), s.At(0.92f, -0.78f), s.At(0, 0.86f)};
    l.FillConvexPolygon(tri, color);
    const Color mark = Alpha({0.16f, 0.08f, 0.04f, 1}, color.a);
    l.FillRoundedRect(s.At(-0.08f, -0.20f), {0.16f * s.h, 0.66f * s.h}, 0.07f * s.h, mark);
    l.FillCircle(s.At(0, -0.50f), 0.10f * s.h, mark);
}

void Garage(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    // A spanner lying across the square.
    l.Line(s.At(-0.55f, -0.55f), s.At(0.30f, 0.30f), 0.26f * s.h, color);
    l.FillCircle(s.At(0.44f, 0.44f), 0.40f * s.h, color);
    const Vec2 jaw[] = {s.At(0.44f, 0.44f), s.At(0.98f, 0.60f), s.At(0.60f, 0.98f)};
    // Painted over the head in a dark colour, not cut out of it, so it must come after the circle.
    l.FillConvexPolygon(jaw, Alpha({0.10f, 0.12f, 0.16f, 1}, color.a));
    l.FillCircle(s.At(-0.58f, -0.58f), 0.20f * s.h, color);
}

void Flag(DrawList& l, const ui::UiRect& rect, Color color) {
    const Square s = Fit(rect);
    l.FillRect(s.At(-0.74f, -0.86f), {0.12f * s.h, 1.72f * s.h}, color);
    const float cell = 0.36f;
    // Four columns of 0.36 start at the pole's right edge, -0.62, and end at 0.82; odd cells keep
    // a quarter of the alpha.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            l.FillRect(s.At(-0.62f + i * cell, -0.02f + j * cell * 0.8f), {cell * s.h, cell * 0.8f * s.h},
                       (i + j) % 2 == 0 ? color : Alpha(color, 0.25f));
}

}  // namespace dr::art::icons
