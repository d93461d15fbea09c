// The wheels: tyre, brake disc, brake calliper and the 14 rims designs, in wheel space.
// Rims, disc and calliper are drawn white with greys for depth, so their tints are their paint.

#include <array>
#include <cmath>
#include <functional>

#include "platform/render/DrawList.h"
#include "scenes/art/ArtPath.h"
#include "scenes/art/CarArtParts.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

constexpr Vec2 kCentre{0, 0};
constexpr Color kFace = Color::White();
constexpr Color kSideFace = Grey(0.45f);
constexpr Color kBarrel = Grey(0.34f);
constexpr Color kHole = Grey(0.10f);

/// A spoke whose centre line runs from radius r0 at angle a0 to radius r1 at angle a1
/// (degrees), w0 wide at its foot and w1 at its tip; `bend` > 0 eases the sweep so the spoke
/// curves like a blade (0: straight in angle).
std::vector<Vec2> SpokeOutline(float r0, float a0, float r1, float a1, float w0, float w1, float bend = 0,
                               int steps = 12) {
    std::vector<Vec2> left, right;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float eased = bend > 0 ? std::pow(t, 1.0f + bend) : t;
        const float r = r0 + (r1 - r0) * t;
        const float a = a0 + (a1 - a0) * eased;
        const Vec2 p = Polar(kCentre, r, a);
        // Direction along the spoke, from a small step forward.
        const float t2 = std::min(1.0f, t + 0.01f), t1 = std::max(0.0f, t - 0.01f);
        auto at = [&](float tt) {
            const float e = bend > 0 ? std::pow(tt, 1.0f + bend) : tt;
            return Polar(kCentre, r0 + (r1 - r0) * tt, a0 + (a1 - a0) * e);
        };
        Vec2 d = at(t2) - at(t1);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        d = d * (1.0f / len);
        const Vec2 n{-d.y, d.x};
        const float w = 0.5f * (w0 + (w1 - w0) * t);
        left.push_back(p + n * w);
        right.push_back(p - n * w);
    }
    std::vector<Vec2> outline = left;
    for (auto it = right.rbegin(); it != right.rend(); ++it) outline.push_back(*it);
    return outline;
}

/// A spoke with its side face: a grey copy turned a little, then the white face on top.
void Spoke(DrawList& list, float r0, float a0, float r1, float a1, float w0, float w1, float bend = 0) {
    list.FillPolygon(SpokeOutline(r0, a0 - 4.5f, r1, a1 - 4.5f, w0 + 0.006f, w1 + 0.006f, bend), kSideFace);
    list.FillPolygon(SpokeOutline(r0, a0, r1, a1, w0, w1, bend), kFace);
}

/// The barrel seen through the spokes: a dark ring from the disc's edge to the lip.
void Barrel(DrawList& list) { list.FillRing(kCentre, kDiscRadius - 0.004f, kRimLipInner + 0.002f, kBarrel); }

/// The lip of the rim with its shadow line and a highlight.
void Lip(DrawList& list, float inner = kRimLipInner) {
    list.FillRing(kCentre, inner, kRimRadius, kFace);
    list.FillRing(kCentre, inner, inner + 0.006f, Grey(0.55f));
    list.FillArc(kCentre, kRimRadius - 0.008f, kRimRadius - 0.003f, 100, 170, Grey(1, 1));
}

/// Hub with its cap and five wheel nuts.
void Hub(DrawList& list, float radius = kHubRadius, int nuts = 5) {
    list.FillCircle(kCentre, radius + 0.004f, kSideFace);
    list.FillCircle(kCentre, radius, kFace);
    for (int i = 0; i < nuts; ++i) list.FillCircle(Polar(kCentre, radius * 0.72f, 90.0f + 360.0f * i / nuts), 0.0085f, Grey(0.42f));
    list.FillCircle(kCentre, radius * 0.46f, Grey(0.80f));
    list.FillCircle(kCentre, radius * 0.22f, Grey(0.45f));
}

void EvenSpokes(DrawList& list, int count, float w0, float w1, float offset = 90) {
    for (int i = 0; i < count; ++i) {
        const float a = offset + 360.0f * i / count;
        Spoke(list, kHubRadius - 0.01f, a, kRimLipInner + 0.004f, a, w0, w1);
    }
}

// --- the 14 designs -----------------------------------------------------------------------------

void ClassicFive(DrawList& list) {
    Barrel(list);
    EvenSpokes(list, 5, 0.070f, 0.050f);
    Lip(list);
    Hub(list);
}

void SplitFive(DrawList& list) {
    Barrel(list);
    for (int i = 0; i < 5; ++i) {
        const float a = 90.0f + 72.0f * i;
        Spoke(list, kHubRadius - 0.005f, a - 4, kRimLipInner + 0.004f, a - 13, 0.026f, 0.022f);
        Spoke(list, kHubRadius - 0.005f, a + 4, kRimLipInner + 0.004f, a + 13, 0.026f, 0.022f);
    }
    Lip(list);
    Hub(list);
}

void TenSpoke(DrawList& list) {
    Barrel(list);
    EvenSpokes(list, 10, 0.026f, 0.020f);
    Lip(list);
    Hub(list);
}

void SixGrooved(DrawList& list) {
    Barrel(list);
    EvenSpokes(list, 6, 0.062f, 0.058f);
    for (int i = 0; i < 6; ++i) {
        const float a = 90.0f + 60.0f * i;
        list.FillPolygon(SpokeOutline(kHubRadius + 0.01f, a, kRimLipInner - 0.012f, a, 0.016f, 0.020f), Grey(0.30f));
    }
    Lip(list);
    Hub(list, kHubRadius, 6);
}

void Mesh(DrawList& list) {
    Barrel(list);
    constexpr float ring = 0.150f;
    for (int i = 0; i < 10; ++i) {
        const float a = 90.0f + 36.0f * i;
        Spoke(list, kHubRadius - 0.01f, a, ring, a, 0.022f, 0.016f);
        Spoke(list, ring - 0.004f, a, kRimLipInner + 0.004f, a + 18, 0.012f, 0.012f);
        Spoke(list, ring - 0.004f, a, kRimLipInner + 0.004f, a - 18, 0.012f, 0.012f);
    }
    list.FillRing(kCentre, ring - 0.008f, ring + 0.006f, kFace);
    Lip(list);
    Hub(list);
}

void Turbine(DrawList& list) {
    Barrel(list);
    for (int i = 0; i < 14; ++i) {
        const float a = 90.0f + 360.0f * i / 14;
        Spoke(list, kHubRadius - 0.01f, a, kRimLipInner + 0.004f, a + 48, 0.030f, 0.020f, 0.8f);
    }
    Lip(list);
    Hub(list);
}

void DeepDish(DrawList& list) {
    // A wide polished lip around a flat face with round holes.
    list.FillCircle(kCentre, kRimLipInner, Grey(0.90f));
    list.FillRing(kCentre, 0.168f, 0.182f, Grey(0.62f));
    for (int i = 0; i < 8; ++i) {
        const Vec2 c = Polar(kCentre, 0.122f, 90.0f + 45.0f * i);
        list.FillCircle(c + Vec2{0.004f, -0.004f}, 0.030f, Grey(0.55f));
        list.FillCircle(c, 0.028f, kHole);
    }
    Lip(list, 0.182f);
    list.FillArc(kCentre, 0.192f, 0.238f, 110, 160, Grey(1, 1));
    Hub(list, 0.056f);
}

void ThreeBlade(DrawList& list) {
    Barrel(list);
    for (int i = 0; i < 3; ++i) {
        const float a = 90.0f + 120.0f * i;
        Spoke(list, kHubRadius - 0.02f, a, kRimLipInner + 0.004f, a + 14, 0.085f, 0.120f, 0.4f);
    }
    Lip(list);
    Hub(list, 0.070f, 3);
}

void YSpoke(DrawList& list) {
    Barrel(list);
    constexpr float fork = 0.118f;
    for (int i = 0; i < 5; ++i) {
        const float a = 90.0f + 72.0f * i;
        Spoke(list, kHubRadius - 0.01f, a, fork + 0.012f, a, 0.052f, 0.040f);
        Spoke(list, fork - 0.006f, a, kRimLipInner + 0.004f, a - 24, 0.024f, 0.020f);
        Spoke(list, fork - 0.006f, a, kRimLipInner + 0.004f, a + 24, 0.024f, 0.020f);
    }
    Lip(list);
    Hub(list);
}

void Slotted(DrawList& list) {
    list.FillCircle(kCentre, kRimLipInner, kFace);
    for (int i = 0; i < 6; ++i) {
        const float a = 90.0f + 60.0f * i;
        ArtPath slot(Polar(kCentre, 0.100f, a - 13));
        slot.ArcTo(kCentre, 0.100f, a - 13, a + 13, 8).ArcTo(kCentre, 0.200f, a + 19, a - 19, 12);
        list.FillPolygon(slot.points(), kSideFace);
        ArtPath hole(Polar(kCentre, 0.106f, a - 11));
        hole.ArcTo(kCentre, 0.106f, a - 11, a + 11, 8).ArcTo(kCentre, 0.194f, a + 17, a - 17, 12);
        list.FillPolygon(hole.points(), kHole);
    }
    Lip(list);
    Hub(list);
}

void Twisted(DrawList& list) {
    Barrel(list);
    for (int i = 0; i < 5; ++i) {
        const float a = 90.0f + 72.0f * i;
        Spoke(list, kHubRadius - 0.01f, a, kRimLipInner + 0.004f, a - 75, 0.060f, 0.030f, 1.2f);
    }
    Lip(list);
    Hub(list);
}

void Wire(DrawList& list) {
    Barrel(list);
    for (int i = 0; i < 32; ++i) {
        const float a = 360.0f * i / 32;
        const float lean = (i % 2 == 0) ? 22.0f : -22.0f;
        list.Line(Polar(kCentre, 0.070f, a), Polar(kCentre, kRimLipInner + 0.004f, a + lean), 0.0065f, kFace);
    }
    Lip(list);
    // A big chrome hub with a two-eared spinner.
    list.FillCircle(kCentre, 0.082f, kSideFace);
    list.FillCircle(kCentre, 0.076f, kFace);
    list.FillRing(kCentre, 0.058f, 0.064f, Grey(0.6f));
    const Vec2 ears[] = {{-0.110f, -0.016f}, {0.110f, -0.016f}, {0.110f, 0.016f}, {-0.110f, 0.016f}};
    list.FillPolygon(ears, Grey(0.72f));
    list.FillCircle(kCentre, 0.030f, Grey(0.85f));
}

void AeroCover(DrawList& list) {
    list.FillCircle(kCentre, kRimLipInner, kFace);
    // A shallow cone towards the middle.
    list.FillRing(kCentre, 0.150f, kRimLipInner, Grey(0.86f));
    for (int i = 0; i < 5; ++i) {
        const float a = 90.0f + 72.0f * i;
        list.FillPolygon(SpokeOutline(0.080f, a, 0.218f, a + 62, 0.012f, 0.040f, 0.3f), kHole);
    }
    list.FillRing(kCentre, 0.066f, 0.074f, Grey(0.55f));
    Lip(list);
    Hub(list, 0.058f, 0);
}

void Star(DrawList& list) {
    Barrel(list);
    for (int i = 0; i < 7; ++i) {
        const float a = 90.0f + 360.0f * i / 7;
        Spoke(list, kHubRadius - 0.01f, a, kRimLipInner + 0.006f, a, 0.085f, 0.006f);
    }
    Lip(list);
    Hub(list, kHubRadius, 7);
}

using Design = void (*)(DrawList&);
constexpr std::array<Design, kRimsDesignCount> kRimsDesigns = {
    ClassicFive, SplitFive, TenSpoke, SixGrooved, Mesh,    Turbine,   DeepDish,
    ThreeBlade,  YSpoke,    Slotted,  Twisted,    Wire,    AeroCover, Star,
};

VectorPicture MakeTyre() {
    return VectorPicture::Record([](DrawList& list) {
        list.FillCircle(kCentre, kWheelRadius, {0.075f, 0.075f, 0.085f, 1});
        list.FillRing(kCentre, kWheelRadius - 0.010f, kWheelRadius, {0.045f, 0.045f, 0.05f, 1});
        // The sidewall's bulge catches the light in a thin ring, brightest at the top.
        list.FillRing(kCentre, 0.300f, 0.307f, {0.20f, 0.20f, 0.22f, 1});
        list.FillArc(kCentre, 0.300f, 0.307f, 60, 150, {0.30f, 0.30f, 0.32f, 1});
        // Bead and the dark inside of the rim.
        list.FillRing(kCentre, kRimRadius, kRimRadius + 0.012f, {0.12f, 0.12f, 0.13f, 1});
        list.FillCircle(kCentre, kRimRadius, {0.03f, 0.03f, 0.035f, 1});
    });
}

VectorPicture MakeDisc() {
    return VectorPicture::Record([](DrawList& list) {
        list.FillCircle(kCentre, kDiscRadius, kFace);
        list.FillRing(kCentre, kDiscRadius - 0.010f, kDiscRadius, Grey(0.78f));
        // Cross-drilled holes in three staggered rings show the disc turning.
        for (int ring = 0; ring < 3; ++ring) {
            const float r = 0.118f + 0.028f * ring;
            for (int i = 0; i < 12; ++i) {
                const float a = 360.0f * i / 12 + 10.0f * ring;
                list.FillCircle(Polar(kCentre, r, a), 0.0075f, Grey(0.38f));
            }
        }
        // The hat in the middle with its bolts.
        list.FillCircle(kCentre, 0.090f, Grey(0.70f));
        list.FillRing(kCentre, 0.084f, 0.090f, Grey(0.55f));
        for (int i = 0; i < 5; ++i) list.FillCircle(Polar(kCentre, 0.062f, 18.0f + 72.0f * i), 0.009f, Grey(0.45f));
    });
}

VectorPicture MakeCalliper() {
    return VectorPicture::Record([](DrawList& list) {
        // A curved block over the disc's edge, at the top and towards the back of the car.
        constexpr float from = 112, to = 168;
        constexpr float inner = 0.128f, outer = 0.222f;
        const float mid = 0.5f * (inner + outer), half = 0.5f * (outer - inner);
        ArtPath body(Polar(kCentre, outer, from));
        body.ArcTo(kCentre, outer, from, to, 16)
            .ArcTo(Polar(kCentre, mid, to), half, to, to + 180, 10)
            .ArcTo(kCentre, inner, to, from, 12)
            .ArcTo(Polar(kCentre, mid, from), half, from + 180, from + 360, 10);
        list.FillPolygon(body.points(), kFace);
        // Lower edge in shade, a raised window for the maker's name, two bolts.
        list.FillArc(kCentre, inner, inner + 0.014f, from, to, Grey(0.72f));
        list.FillArc(kCentre, mid - 0.018f, mid + 0.018f, from + 12, to - 12, Grey(0.86f));
        list.FillCircle(Polar(kCentre, mid, from + 2), 0.010f, Grey(0.5f));
        list.FillCircle(Polar(kCentre, mid, to - 2), 0.010f, Grey(0.5f));
    });
}

}  // namespace

const VectorPicture& TyrePicture() {
    static const VectorPicture picture = MakeTyre();
    return picture;
}

const VectorPicture& DiscPicture() {
    static const VectorPicture picture = MakeDisc();
    return picture;
}

const VectorPicture& CalliperPicture() {
    static const VectorPicture picture = MakeCalliper();
    return picture;
}

const VectorPicture& RimsPicture(int design) {
    static const std::array<VectorPicture, kRimsDesignCount> pictures = [] {
        std::array<VectorPicture, kRimsDesignCount> made;
        for (int i = 0; i < kRimsDesignCount; ++i) made[i] = VectorPicture::Record(kRimsDesigns[i]);
        return made;
    }();
    static const VectorPicture none;
    if (design < 0 || design >= kRimsDesignCount) return none;
    return pictures[design];
}

}  // namespace dr::art
