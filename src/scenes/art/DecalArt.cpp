// The 14 decals, drawn white in car space and cut to the body's outline; the decal layer's
// tint is the decal colour. Each one is a different kind of picture, so they tell apart at a
// glance: stripes, an arrow, flames, a number, chequers, a bolt, tribal sweeps, a sweep, slashes,
// dots, a star, a two-tone flank, claw marks and a honeycomb.

#include <array>
#include <cmath>

#include "platform/render/DrawList.h"
#include "scenes/art/ArtPath.h"
#include "scenes/art/CarArtParts.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

constexpr Color kInk = Color::White();
/// The dark figures on a decal (the number on the roundel) stay dark whatever the tint.
constexpr Color kDarkInk = Grey(0.07f);

/// The shoulder line the stripes follow: a little higher at the back, world units.
float Shoulder(float x) { return 0.70f - 0.035f * x; }

/// A strip between two offsets from the shoulder line along the whole car.
void ShoulderStripe(DrawList& list, float from, float to) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 40; ++i) {
        const float x = -2.4f + 4.8f * i / 40;
        pts.push_back({x, Shoulder(x) + from});
    }
    for (int i = 40; i >= 0; --i) {
        const float x = -2.4f + 4.8f * i / 40;
        pts.push_back({x, Shoulder(x) + to});
    }
    list.FillPolygon(pts, kInk);
}

void TwinStripes(DrawList& list) {
    ShoulderStripe(list, -0.02f, 0.045f);
    ShoulderStripe(list, 0.07f, 0.095f);
}

void SideArrow(DrawList& list) {
    // Pointing forward, along the door.
    const Vec2 arrow[] = {{-0.95f, 0.46f}, {0.25f, 0.46f}, {0.20f, 0.34f}, {0.82f, 0.53f},
                          {0.20f, 0.72f},  {0.25f, 0.60f}, {-0.95f, 0.60f}, {-0.85f, 0.53f}};
    list.FillPolygon(arrow, kInk);
    const Vec2 tail[] = {{-1.22f, 0.46f}, {-1.05f, 0.46f}, {-0.95f, 0.53f}, {-1.05f, 0.60f}, {-1.22f, 0.60f}, {-1.12f, 0.53f}};
    list.FillPolygon(tail, kInk);
}

/// One lick of a flame: its centre line an S-shaped cubic curve from `base` to `tip`, `width`
/// thick where it swells just behind the base and thinning to a point.
void FlameLick(DrawList& list, Vec2 base, Vec2 c1, Vec2 c2, Vec2 tip, float width) {
    std::vector<Vec2> upper, lower;
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / steps;
        const float u = 1 - s;
        const Vec2 p = base * (u * u * u) + c1 * (3 * u * u * s) + c2 * (3 * u * s * s) + tip * (s * s * s);
        const Vec2 d = (c1 - base) * (3 * u * u) + (c2 - c1) * (6 * u * s) + (tip - c2) * (3 * s * s);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        const Vec2 n{-d.y / len, d.x / len};
        const float half = 0.5f * width * std::pow(u, 1.3f) * (1.0f + 0.9f * std::sin(kPi * s));
        upper.push_back(p + n * half);
        lower.push_back(p - n * half);
    }
    std::vector<Vec2> outline = upper;
    for (auto it = lower.rbegin() + 1; it != lower.rend(); ++it) outline.push_back(*it);
    list.FillPolygon(outline, kInk);
}

void Flames(DrawList& list) {
    // Licks streaming back from a fire over the nose, the longest along the flank.
    FlameLick(list, {2.05f, 0.50f}, {1.20f, 0.22f}, {0.55f, 0.92f}, {-0.65f, 0.74f}, 0.21f);
    FlameLick(list, {2.05f, 0.38f}, {1.10f, 0.08f}, {0.30f, 0.68f}, {-1.10f, 0.44f}, 0.19f);
    FlameLick(list, {2.05f, 0.62f}, {1.45f, 0.48f}, {0.95f, 1.02f}, {0.05f, 0.88f}, 0.13f);
    FlameLick(list, {2.05f, 0.27f}, {1.45f, 0.05f}, {0.95f, 0.50f}, {0.30f, 0.30f}, 0.11f);
    FlameLick(list, {2.05f, 0.72f}, {1.65f, 0.64f}, {1.25f, 0.95f}, {0.80f, 0.88f}, 0.08f);
    const Vec2 fire[] = {{1.98f, 0.15f}, {2.4f, 0.15f}, {2.4f, 0.80f}, {2.08f, 0.76f}, {1.92f, 0.45f}};
    list.FillPolygon(fire, kInk);
}

/// The digits of the roundel, drawn from bars: a bold "2" and "7".
void NumberRoundel(DrawList& list) {
    const Vec2 c{-0.18f, 0.555f};
    list.FillCircle(c, 0.275f, kInk);
    list.FillRing(c, 0.235f, 0.250f, kDarkInk);
    constexpr float t = 0.042f;  // stroke of the figures
    auto bar = [&](Vec2 a, Vec2 b) { list.Line(c + a, c + b, t, kDarkInk); };
    // "2"
    const Vec2 two[] = {c + Vec2{-0.175f, 0.075f}, c + Vec2{-0.150f, 0.115f}, c + Vec2{-0.100f, 0.130f},
                        c + Vec2{-0.050f, 0.115f}, c + Vec2{-0.030f, 0.070f}, c + Vec2{-0.050f, 0.025f},
                        c + Vec2{-0.170f, -0.105f}, c + Vec2{-0.020f, -0.105f}};
    list.Polyline(two, t, kDarkInk);
    // "7"
    bar({0.030f, 0.115f}, {0.170f, 0.115f});
    bar({0.160f, 0.125f}, {0.070f, -0.125f});
}

void Chequers(DrawList& list) {
    // A chequered flag over the rear flank that breaks up towards the door.
    constexpr float size = 0.09f;
    for (int col = 0; col < 22; ++col) {
        const float x = -2.30f + size * col;
        const float shrink = col < 10 ? 1.0f : std::max(0.0f, 1.0f - 0.13f * (col - 9));
        if (shrink <= 0) break;
        for (int row = 0; row < 7; ++row) {
            if ((row + col) % 2 != 0) continue;
            const float y = 0.24f + size * row;
            const float s = size * shrink;
            list.FillRect({x + 0.5f * (size - s), y + 0.5f * (size - s)}, {s, s}, kInk);
        }
    }
}

void LightningBolt(DrawList& list) {
    const Vec2 bolt[] = {{-1.95f, 0.70f}, {-0.60f, 0.62f}, {-0.72f, 0.72f}, {0.55f, 0.52f}, {0.45f, 0.62f},
                         {1.95f, 0.34f},  {0.30f, 0.48f},  {0.42f, 0.38f},  {-0.85f, 0.54f}, {-0.74f, 0.44f}};
    list.FillPolygon(bolt, kInk);
}

/// A crescent with sharp ends: a thorn of tribal art, from `from` to `to` bulging by `bulge`.
void Thorn(DrawList& list, Vec2 from, Vec2 to, float bulge, float thickness) {
    const Vec2 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // For a thorn drawn right to left, a positive bulge bows downwards.
    const Vec2 n{-d.y / len, d.x / len};
    std::vector<Vec2> outer, inner;
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / steps;
        const float arch = 4 * s * (1 - s);
        const Vec2 p = from + d * s;
        outer.push_back(p + n * (bulge * arch));
        inner.push_back(p + n * ((bulge - thickness) * arch));
    }
    std::vector<Vec2> outline = outer;
    for (auto it = inner.rbegin() + 1; it + 1 != inner.rend(); ++it) outline.push_back(*it);
    list.FillPolygon(outline, kInk);
}

void Tribal(DrawList& list) {
    // A bold spine sweeping up over the rear haunch with hooked barbs above and below it.
    Thorn(list, {0.80f, 0.30f}, {-2.20f, 0.86f}, -0.24f, -0.17f);
    Thorn(list, {0.10f, 0.47f}, {-0.85f, 0.22f}, 0.13f, 0.09f);
    Thorn(list, {-0.62f, 0.62f}, {-1.50f, 0.36f}, 0.12f, 0.085f);
    Thorn(list, {-1.35f, 0.76f}, {-2.15f, 0.52f}, 0.10f, 0.07f);
    Thorn(list, {0.05f, 0.62f}, {-0.55f, 0.92f}, -0.09f, -0.065f);
    Thorn(list, {-0.80f, 0.80f}, {-1.30f, 0.98f}, -0.07f, -0.05f);
    Thorn(list, {1.30f, 0.30f}, {0.55f, 0.46f}, 0.08f, 0.055f);
}

void HockeySweep(DrawList& list) {
    // Low along the front wing, then a long sweep up and over the rear haunch.
    ArtPath sweep({2.3f, 0.30f});
    sweep.LineTo({0.40f, 0.30f})
        .CubicTo({-0.60f, 0.30f}, {-1.10f, 0.45f}, {-1.45f, 0.86f}, 24)
        .LineTo({-1.70f, 0.86f})
        .CubicTo({-1.30f, 0.38f}, {-0.70f, 0.20f}, {0.40f, 0.20f}, 24)
        .LineTo({2.3f, 0.20f});
    list.FillPolygon(sweep.points(), kInk);
}

void Slashes(DrawList& list) {
    for (int i = 0; i < 3; ++i) {
        const float x = -1.02f + 0.28f * i;
        const Vec2 bar[] = {{x, 0.24f}, {x + 0.16f, 0.24f}, {x + 0.44f, 0.86f}, {x + 0.28f, 0.86f}};
        list.FillPolygon(bar, kInk);
    }
}

void Halftone(DrawList& list) {
    // Dots that shrink from the tail to the front door.
    constexpr float step = 0.085f;
    for (int col = 0; col < 36; ++col) {
        const float x = -2.25f + step * col;
        const float r = 0.040f * (1.0f - static_cast<float>(col) / 34.0f);
        if (r < 0.006f) break;
        for (int row = 0; row < 8; ++row) {
            const float y = 0.24f + step * row + ((col % 2) ? 0.5f * step : 0.0f);
            list.FillCircle({x, y}, r, kInk);
        }
    }
}

void BigStar(DrawList& list) {
    const Vec2 c{-0.15f, 0.55f};
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.33f : 0.135f;
        star.push_back(Polar(c, r, 90.0f + 36.0f * i));
    }
    list.FillPolygon(star, kInk);
    // Speed lines trailing behind it.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.47f + 0.07f * i;
        list.Line({-1.35f + 0.12f * i, y}, {-0.50f, y}, 0.030f, kInk);
    }
}

void TwoTone(DrawList& list) {
    // The lower flank in the decal colour, its edge kicking up behind the door.
    ArtPath lower({-2.4f, 0.10f});
    lower.LineTo({2.4f, 0.10f})
        .LineTo({2.4f, 0.42f})
        .LineTo({-0.30f, 0.50f})
        .CubicTo({-0.70f, 0.52f}, {-0.90f, 0.60f}, {-1.10f, 0.70f}, 12)
        .LineTo({-2.4f, 0.74f});
    list.FillPolygon(lower.points(), kInk);
    // A pinstripe along the edge.
    const Vec2 pin[] = {{2.4f, 0.465f}, {-0.30f, 0.545f}, {-0.70f, 0.565f}, {-1.10f, 0.745f}, {-2.4f, 0.785f}};
    list.Polyline(pin, 0.016f, kInk);
}

/// A torn scratch: thin at both ends, ragged along its length.
void Claw(DrawList& list, Vec2 from, Vec2 to, float width) {
    const Vec2 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2 n{-d.y / len, d.x / len};
    std::vector<Vec2> a, b;
    constexpr int steps = 18;
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / steps;
        const float w = width * std::sin(s * kPi) * (0.8f + 0.2f * ((i % 2) ? 1.0f : -1.0f));
        const Vec2 p = from + d * s;
        a.push_back(p + n * w);
        b.push_back(p - n * (w * 0.7f));
    }
    std::vector<Vec2> outline = a;
    for (auto it = b.rbegin() + 1; it + 1 != b.rend(); ++it) outline.push_back(*it);
    list.FillPolygon(outline, kInk);
}

void ClawMarks(DrawList& list) {
    for (int i = 0; i < 4; ++i) {
        const float x = -1.00f + 0.20f * i;
        Claw(list, {x - 0.35f, 0.86f - 0.03f * i}, {x + 0.30f, 0.26f + 0.02f * i}, 0.055f);
    }
}

void Honeycomb(DrawList& list) {
    // Hexagon outlines over the front wing and door that thin out towards the back.
    constexpr float r = 0.085f;
    const float dx = 1.5f * r, dy = std::sqrt(3.0f) * r;
    for (int col = 0; col < 16; ++col) {
        const float x = 2.2f - dx * col;
        const float stroke = 0.024f * (1.0f - static_cast<float>(col) / 16.0f);
        if (stroke < 0.004f) break;
        for (int row = 0; row < 5; ++row) {
            const float y = 0.26f + dy * row + ((col % 2) ? 0.5f * dy : 0.0f);
            std::array<Vec2, 6> hex;
            for (int k = 0; k < 6; ++k) hex[k] = Polar({x, y}, r - 0.008f, 60.0f * k);
            list.Polyline(hex, stroke, kInk, true);
        }
    }
}

using Design = void (*)(DrawList&);
constexpr std::array<Design, kDecalDesignCount> kDecalDesigns = {
    TwinStripes, SideArrow, Flames, NumberRoundel, Chequers, LightningBolt, Tribal,
    HockeySweep, Slashes,   Halftone, BigStar,     TwoTone,  ClawMarks,     Honeycomb,
};

}  // namespace

const VectorPicture& DecalPicture(int design) {
    static const std::array<VectorPicture, kDecalDesignCount> pictures = [] {
        std::array<VectorPicture, kDecalDesignCount> made;
        for (int i = 0; i < kDecalDesignCount; ++i) made[i] = VectorPicture::RecordClipped(kDecalDesigns[i], BodyRegion());
        return made;
    }();
    static const VectorPicture none;
    if (design < 0 || design >= kDecalDesignCount) return none;
    return pictures[design];
}

}  // namespace dr::art
