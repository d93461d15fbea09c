#include "scenes/art/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/DrawList.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {

namespace {

constexpr Color kAccent{1.0f, 0.56f, 0.12f, 1};

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A rectangle whose colour runs from `left` at its left edge to `right` at its right edge.
void HorizontalGradientRect(DrawList& l, float x0, float x1, float y0, float y1, Color left, Color right) {
    if (x1 <= x0 || y1 <= y0) return;
    l.AddTriangle({x0, y0}, {x1, y0}, {x1, y1}, left, right, right);
    l.AddTriangle({x0, y0}, {x1, y1}, {x0, y1}, left, right, left);
}

// ---- The garage of the menu ------------------------------------------------------------------

constexpr Color kWallLow{0.17f, 0.19f, 0.24f, 1};
constexpr Color kWallHigh{0.07f, 0.08f, 0.11f, 1};
constexpr Color kFloorNear{0.07f, 0.08f, 0.10f, 1};
constexpr Color kFloorFar{0.25f, 0.26f, 0.30f, 1};
constexpr Color kSteel{0.36f, 0.39f, 0.45f, 1};
constexpr Color kSteelDark{0.20f, 0.22f, 0.27f, 1};
constexpr Color kTyre{0.06f, 0.06f, 0.07f, 1};
constexpr Color kChestRed{0.74f, 0.13f, 0.12f, 1};

void DrawWallAndFloor(DrawList& l) {
    const float w = kMenuBackdropHalfWidth;
    const Vec2 wall[] = {{-w, 0}, {w, 0}, {w, kMenuBackdropTop}, {-w, kMenuBackdropTop}};
    l.FillPolygonVerticalGradient(wall, kWallLow, kWallHigh);
    // Wall panels with their seams, and the skirting along the floor.
    for (float x = -w; x <= w; x += 2.4f) l.FillRect({x - 0.025f, 0.35f}, {0.05f, kMenuBackdropTop}, {0, 0, 0, 0.28f});
    l.FillRect({-w, 0}, {2 * w, 0.35f}, {0.11f, 0.12f, 0.15f, 1});
    l.FillRect({-w, 0.33f}, {2 * w, 0.04f}, {0.30f, 0.32f, 0.38f, 1});

    // The floor: polished concrete, darker towards the viewer, with tile joints that run
    // towards the wall.
    const Vec2 floor[] = {{-w, kMenuBackdropBottom}, {w, kMenuBackdropBottom}, {w, 0}, {-w, 0}};
    l.FillPolygonVerticalGradient(floor, kFloorNear, kFloorFar);
    for (int i = -12; i <= 12; ++i) {
        const float x = static_cast<float>(i) * 1.5f;
        const Vec2 a{x, 0}, b{x * 2.6f, kMenuBackdropBottom};
        l.Line(a, b, 0.03f, {1, 1, 1, 0.05f});
    }
    for (float y : {-0.35f, -0.9f, -1.75f, -3.0f, -4.8f, -7.2f}) l.FillRect({-w, y}, {2 * w, 0.03f}, {1, 1, 1, 0.05f});
}

void DrawRollerDoor(DrawList& l) {
    // A wide roller door behind the car, lit from above.
    const float half = 3.7f, top = 3.1f;
    l.FillRect({-half - 0.22f, 0.35f}, {2 * half + 0.44f, top - 0.35f + 0.22f}, {0.04f, 0.045f, 0.06f, 1});
    int slat = 0;
    for (float y = 0.35f; y < top; y += 0.22f, ++slat) {
        const float h = std::min(0.22f, top - y);
        const Vec2 band[] = {{-half, y}, {half, y}, {half, y + h}, {-half, y + h}};
        const Color base = slat % 2 == 0 ? Color{0.27f, 0.29f, 0.34f, 1} : Color{0.23f, 0.25f, 0.30f, 1};
        l.FillPolygonVerticalGradient(band, base, Mix(base, {0.36f, 0.38f, 0.44f, 1}, 0.5f));
        l.FillRect({-half, y}, {2 * half, 0.025f}, {0, 0, 0, 0.35f});
    }
    // Light spilling down from the lamps over the door.
    const Vec2 glow[] = {{-half, 0.35f}, {half, 0.35f}, {half, top}, {-half, top}};
    l.FillPolygonVerticalGradient(glow, {1, 0.95f, 0.85f, 0.0f}, {1, 0.95f, 0.85f, 0.10f});
    // Side rails.
    l.FillRect({-half - 0.22f, 0.35f}, {0.12f, top - 0.35f}, kSteel);
    l.FillRect({half + 0.10f, 0.35f}, {0.12f, top - 0.35f}, kSteel);
}

void DrawSpotLights(DrawList& l) {
    // Three lamps on a bar under the ceiling and the cones of light they throw on the car.
    l.FillRect({-6.5f, 3.55f}, {13, 0.08f}, kSteelDark);
    for (float x : {-2.6f, 0.0f, 2.6f}) {
        l.FillRect({x - 0.03f, 3.3f}, {0.06f, 0.28f}, kSteelDark);
        const Vec2 housing[] = {{x - 0.32f, 3.05f}, {x + 0.32f, 3.05f}, {x + 0.2f, 3.34f}, {x - 0.2f, 3.34f}};
        l.FillConvexPolygon(housing, {0.12f, 0.13f, 0.16f, 1});
        l.FillEllipse({x, 3.05f}, {0.30f, 0.06f}, {1, 0.96f, 0.86f, 1});
        const Vec2 cone[] = {{x - 2.2f, -0.05f}, {x + 2.2f, -0.05f}, {x + 0.3f, 3.04f}, {x - 0.3f, 3.04f}};
        l.FillPolygonVerticalGradient(cone, {1, 0.96f, 0.86f, 0.10f}, {1, 0.96f, 0.86f, 0.02f});
    }
}

void DrawTurntable(DrawList& l) {
    // The low round platform the car stands on, with an accent light around its rim.
    l.FillEllipse({0, -0.16f}, {3.55f, 0.48f}, WithAlpha(kAccent, 0.22f));
    l.FillEllipse({0, -0.14f}, {3.35f, 0.40f}, {0.09f, 0.10f, 0.12f, 1});
    l.FillEllipse({0, -0.05f}, {3.25f, 0.30f}, {0.20f, 0.21f, 0.25f, 1});
    l.FillEllipse({0, -0.02f}, {3.05f, 0.24f}, {0.27f, 0.28f, 0.33f, 1});
    l.FillRect({-3.35f, -0.22f}, {6.7f, 0.05f}, WithAlpha(kAccent, 0.85f));
}

void DrawTyreStack(DrawList& l, float x) {
    // Spare tyres lying flat, seen from the side, on a low shelf.
    l.FillRect({x - 1.0f, 0}, {2.0f, 0.12f}, kSteelDark);
    for (int i = 0; i < 4; ++i) {
        const float y = 0.12f + i * 0.36f;
        l.FillRoundedRect({x - 0.8f, y}, {1.6f, 0.34f}, 0.12f, kTyre);
        l.FillRect({x - 0.72f, y + 0.22f}, {1.44f, 0.04f}, {0.22f, 0.22f, 0.24f, 1});
        l.FillRect({x - 0.72f, y + 0.07f}, {1.44f, 0.02f}, {0.16f, 0.16f, 0.18f, 1});
    }
}

void DrawToolChest(DrawList& l, float x) {
    // A red roll cabinet with its drawers and a top box.
    l.FillRoundedRect({x - 0.85f, 0.08f}, {1.7f, 1.55f}, 0.06f, kChestRed);
    l.FillRect({x - 0.85f, 0.08f}, {1.7f, 0.12f}, {0.10f, 0.10f, 0.12f, 1});
    for (int i = 0; i < 5; ++i) {
        const float y = 0.30f + i * 0.26f;
        l.FillRect({x - 0.78f, y}, {1.56f, 0.02f}, {0.35f, 0.05f, 0.05f, 1});
        l.FillRect({x - 0.3f, y + 0.10f}, {0.6f, 0.05f}, {0.85f, 0.86f, 0.88f, 1});
    }
    l.FillRoundedRect({x - 0.75f, 1.63f}, {1.5f, 0.42f}, 0.06f, {0.64f, 0.10f, 0.10f, 1});
    l.FillRect({x - 0.3f, 1.8f}, {0.6f, 0.05f}, {0.85f, 0.86f, 0.88f, 1});
    for (float wx : {x - 0.7f, x + 0.62f}) l.FillCircle({wx, 0.06f}, 0.07f, {0.05f, 0.05f, 0.06f, 1});
}

void DrawChequeredFlag(DrawList& l, float x, float y) {
    // A chequered banner hanging on the wall.
    l.FillRect({x - 0.02f, y - 0.05f}, {0.04f, 1.15f}, kSteel);
    const int cols = 6, rows = 4;
    const float cell = 0.16f;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            const float wave = 0.03f * std::sin(static_cast<float>(i) * 1.2f);
            l.FillRect({x + 0.03f + i * cell, y + 0.35f + j * cell + wave}, {cell, cell},
                       (i + j) % 2 == 0 ? Color{0.92f, 0.92f, 0.93f, 1} : Color{0.06f, 0.06f, 0.07f, 1});
        }
}

void DrawNeonSign(DrawList& l) {
    // The sign's frame glows in the accent colour; its letters are added when drawn.
    const Vec2 min{-1.55f, 1.62f}, size{3.1f, 0.62f};
    for (float grow : {0.16f, 0.10f, 0.05f})
        l.StrokeRoundedRect(min - Vec2{grow, grow}, size + Vec2{2 * grow, 2 * grow}, 0.2f + grow, 0.06f,
                            WithAlpha(kAccent, 0.12f));
    l.FillRoundedRect(min, size, 0.18f, {0.05f, 0.05f, 0.07f, 0.92f});
    l.StrokeRoundedRect(min, size, 0.18f, 0.04f, kAccent);
}

void DrawSideProps(DrawList& l) {
    for (float side : {-1.0f, 1.0f}) {
        // Shelving on either side of the door.
        const float x0 = side * 4.6f;
        l.FillRect({x0 - 0.05f, 0.35f}, {0.1f, 2.6f}, kSteelDark);
        l.FillRect({x0 + side * 3.2f - 0.05f, 0.35f}, {0.1f, 2.6f}, kSteelDark);
        for (float y : {1.25f, 2.2f}) l.FillRect({std::min(x0, x0 + side * 3.2f), y}, {3.2f, 0.06f}, kSteel);
        // Boxes and cans on the shelves.
        for (int i = 0; i < 4; ++i) {
            const float bx = x0 + side * (0.35f + i * 0.7f);
            l.FillRect({bx - 0.22f, 1.31f}, {0.44f, 0.32f + 0.06f * (i % 2)}, {0.42f, 0.33f, 0.22f, 1});
            l.FillRect({bx - 0.12f, 2.26f}, {0.24f, 0.38f}, i % 2 ? Color{0.15f, 0.40f, 0.70f, 1} : Color{0.80f, 0.62f, 0.12f, 1});
        }
        DrawChequeredFlag(l, side * 10.2f - 0.5f, 1.3f);
    }
    DrawTyreStack(l, -6.6f);
    DrawToolChest(l, 6.6f);
    DrawTyreStack(l, 10.8f);
    DrawToolChest(l, -11.2f);
}

const VectorPicture& BackdropPicture() {
    static const VectorPicture picture = VectorPicture::Record(
        [](DrawList& l) {
            DrawWallAndFloor(l);
            DrawRollerDoor(l);
            DrawSideProps(l);
            DrawNeonSign(l);
            DrawSpotLights(l);
            DrawTurntable(l);
        },
        160.0f);
    return picture;
}

// ---- The race background ---------------------------------------------------------------------

constexpr float kTile = kRaceBackgroundTile;
constexpr float kTwoPi = 2 * kPi;

constexpr Color kSkyLow{0.98f, 0.80f, 0.58f, 1};
constexpr Color kSkyHigh{0.30f, 0.52f, 0.82f, 1};
constexpr Color kHills{0.50f, 0.62f, 0.74f, 1};
constexpr Color kTowers{0.36f, 0.45f, 0.58f, 1};
constexpr Color kWindows{0.58f, 0.67f, 0.79f, 1};
constexpr Color kPosts{0.24f, 0.26f, 0.31f, 1};
constexpr Color kHedge{0.25f, 0.42f, 0.28f, 1};

/// Blur widths of the far parts by band, world units; the near parts (posts, hedge) blur more.
constexpr float kBlurWidths[kRaceBackgroundBands] = {0, 0.3f, 0.7f, 1.2f, 1.9f, 2.8f};
constexpr float kNearBlurFactor = 2.4f;

/// A horizontal band from `xa` to `xb` (xa < xb, within one tile's width) whose colour runs
/// linearly from `ca` to `cb`, wrapped around the tile's edges so that tiles laid side by side
/// join without a seam.
void WrappedBand(DrawList& l, float xa, float xb, float y0, float y1, Color ca, Color cb) {
    if (xb <= xa) return;
    auto at = [&](float x) { return Mix(ca, cb, (x - xa) / (xb - xa)); };
    if (xa < 0) {
        HorizontalGradientRect(l, xa + kTile, kTile, y0, y1, ca, at(0));
        HorizontalGradientRect(l, 0, xb, y0, y1, at(0), cb);
    } else if (xb > kTile) {
        HorizontalGradientRect(l, xa, kTile, y0, y1, ca, at(kTile));
        HorizontalGradientRect(l, 0, xb - kTile, y0, y1, at(kTile), cb);
    } else {
        HorizontalGradientRect(l, xa, xb, y0, y1, ca, cb);
    }
}

/// A rectangle blurred sideways by a box of width `d`: it fades in and out over `d` at each
/// end, and a rectangle narrower than `d` is smeared into a fainter trapezoid.
void BlurredRect(DrawList& l, float x0, float x1, float y0, float y1, Color c, float d) {
    if (d <= 0.001f) {
        WrappedBand(l, x0, x1, y0, y1, c, c);
        return;
    }
    const float w = x1 - x0;
    const Color clear = WithAlpha(c, 0);
    if (d <= w) {
        WrappedBand(l, x0 - d / 2, x0 + d / 2, y0, y1, clear, c);
        WrappedBand(l, x0 + d / 2, x1 - d / 2, y0, y1, c, c);
        WrappedBand(l, x1 - d / 2, x1 + d / 2, y0, y1, c, clear);
    } else {
        const Color peak = WithAlpha(c, w / d);
        WrappedBand(l, x0 - d / 2, x1 - d / 2, y0, y1, clear, peak);
        WrappedBand(l, x1 - d / 2, x0 + d / 2, y0, y1, peak, peak);
        WrappedBand(l, x0 + d / 2, x1 + d / 2, y0, y1, peak, clear);
    }
}

/// The average of `profile` over a box of width `d` around x: a height line seen blurred.
float Blurred(const std::function<float(float)>& profile, float x, float d) {
    if (d <= 0.001f) return profile(x);
    constexpr int kSamples = 24;
    float sum = 0;
    for (int i = 0; i < kSamples; ++i) sum += profile(x - d / 2 + d * (static_cast<float>(i) + 0.5f) / kSamples);
    return sum / kSamples;
}

/// A filled height line over the whole tile, from y = 0 up to the (blurred) profile.
void ProfileBand(DrawList& l, const std::function<float(float)>& profile, float d, Color c, float step) {
    std::vector<Vec2> outline;
    outline.push_back({0, 0});
    for (float x = 0; x <= kTile + 0.001f; x += step) outline.push_back({x, Blurred(profile, x, d)});
    outline.push_back({kTile, 0});
    l.FillPolygon(outline, c);
}

// Periodic over the tile, so the tiles meet without a step.
float HillHeight(float x) {
    const float t = x / kTile * kTwoPi;
    return 3.6f + 0.9f * std::sin(2 * t) + 0.5f * std::sin(5 * t + 1.3f) + 0.25f * std::sin(11 * t + 0.4f);
}

float HedgeHeight(float x) {
    const float t = x / kTile * kTwoPi;
    return 0.75f + 0.22f * std::fabs(std::sin(16 * t)) + 0.06f * std::sin(3 * t);
}

struct Tower {
    float x, width, height;
};
constexpr Tower kTowersOfTile[] = {{3.0f, 1.3f, 5.6f},  {5.0f, 1.7f, 7.4f},  {7.6f, 1.1f, 4.9f},  {11.8f, 2.1f, 6.6f},
                                   {15.0f, 1.3f, 8.2f}, {17.2f, 1.0f, 5.2f}, {21.0f, 1.6f, 5.4f}, {24.2f, 1.2f, 7.0f},
                                   {28.8f, 1.9f, 6.0f}, {32.8f, 1.4f, 7.8f}, {36.4f, 1.1f, 5.0f}};

/// A small deterministic generator for the streaks, so every run draws the same picture.
struct StreakRandom {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

void DrawRaceBackground(DrawList& l, int band) {
    const float d = kBlurWidths[band];
    const float dNear = d * kNearBlurFactor;

    // The sky: the same gradient as the strip's own sky, opaque over the whole tile.
    const Vec2 sky[] = {{0, 0}, {kTile, 0}, {kTile, kRaceBackgroundHeight}, {0, kRaceBackgroundHeight}};
    l.FillPolygonVerticalGradient(sky, kSkyLow, kSkyHigh);

    // Far hills, then the skyline in front of them with its rows of windows.
    ProfileBand(l, HillHeight, d, kHills, 0.5f);
    for (const Tower& t : kTowersOfTile) {
        BlurredRect(l, t.x, t.x + t.width, 1.5f, 1.5f + t.height, kTowers, d);
        for (float y = 2.1f; y < 1.5f + t.height - 0.4f; y += 0.7f)
            BlurredRect(l, t.x + 0.2f, t.x + t.width - 0.2f, y, y + 0.18f, kWindows, d);
    }

    // Lamp posts along the strip, every five units, with their heads.
    for (int i = 0; i < 8; ++i) {
        const float x = 2.5f + 5.0f * static_cast<float>(i);
        BlurredRect(l, x - 0.07f, x + 0.07f, 0, 4.6f, kPosts, dNear);
        BlurredRect(l, x - 0.07f, x + 0.55f, 4.5f, 4.62f, kPosts, dNear);
        BlurredRect(l, x + 0.35f, x + 0.65f, 4.36f, 4.5f, {0.98f, 0.92f, 0.70f, 1}, dNear);
    }

    // The hedge along the verge.
    ProfileBand(l, HedgeHeight, dNear, kHedge, 0.25f);

    // Speed streaks: more, longer and brighter with each band.
    if (band == 0) return;
    StreakRandom random{0x5eedu + static_cast<std::uint32_t>(band) * 7919u};
    const int count = 7 * band;
    for (int i = 0; i < count; ++i) {
        const float x = random.Next() * kTile;
        const float y = 0.3f + random.Next() * 8.5f;
        const float length = (1.2f + random.Next() * 2.0f) * static_cast<float>(band);
        const float thickness = 0.03f + random.Next() * 0.05f;
        const float alpha = 0.10f + 0.07f * static_cast<float>(band) * (0.5f + 0.5f * random.Next());
        const Color white{1, 1, 1, std::min(alpha, 0.55f)};
        WrappedBand(l, x, x + std::min(length, kTile - 1), y, y + thickness, WithAlpha(white, 0), white);
    }
}

}  // namespace

SpriteRef MenuBackdrop() {
    static const SpriteRef sprite = MakeSprite(
        "MenuBackdrop", {-kMenuBackdropHalfWidth, kMenuBackdropBottom},
        {2 * kMenuBackdropHalfWidth, kMenuBackdropTop - kMenuBackdropBottom}, [](DrawList& l) {
            BackdropPicture().Draw(l);
            l.Text("DRAG RACE", {0, 1.93f}, 0.42f, {1.0f, 0.72f, 0.40f, 1}, TextAlign::Center, true);
        });
    return sprite;
}

float RaceBackgroundBlurWidth(int band) { return kBlurWidths[std::clamp(band, 0, kRaceBackgroundBands - 1)]; }

const std::array<SpriteRef, kRaceBackgroundBands>& RaceBackgrounds() {
    static const std::array<VectorPicture, kRaceBackgroundBands> pictures = [] {
        std::array<VectorPicture, kRaceBackgroundBands> out;
        for (int b = 0; b < kRaceBackgroundBands; ++b)
            out[static_cast<std::size_t>(b)] = VectorPicture::Record([b](DrawList& l) { DrawRaceBackground(l, b); }, 60.0f);
        return out;
    }();
    static const std::array<SpriteRef, kRaceBackgroundBands> sprites = [] {
        static const char* names[kRaceBackgroundBands] = {"RaceBackground0", "RaceBackground10", "RaceBackground20",
                                                           "RaceBackground30", "RaceBackground40", "RaceBackground50"};
        std::array<SpriteRef, kRaceBackgroundBands> out;
        for (int b = 0; b < kRaceBackgroundBands; ++b) {
            const VectorPicture* picture = &pictures[static_cast<std::size_t>(b)];
            out[static_cast<std::size_t>(b)] = MakeSprite(names[b], {0, 0}, {kTile, kRaceBackgroundHeight},
                                                          [picture](DrawList& l) { picture->Draw(l); });
        }
        return out;
    }();
    return sprites;
}

}  // namespace dr::art
