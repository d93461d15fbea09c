// The body of the car: its outline, the flat white paint layer, the shading and glass on top of
// it, and the dark underbody with the wheel wells behind the wheels.

#include <memory>

#include "platform/render/DrawList.h"
#include "scenes/art/ArtPath.h"
#include "scenes/art/CarArtParts.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

/// Sill height between the wheels and under the bumpers, world units.
constexpr float kSill = 0.185f;

std::vector<Vec2> MakeBodyOutline() {
    // Counter-clockwise from the bottom of the tail: along the sill and over the wheel
    // arches to the nose, then back over the bonnet, the windscreen, the roof and the
    // fastback to the tail.
    ArtPath path({-2.14f, 0.235f});
    path.LineTo({-1.86f, 0.205f})
        .LineTo({kRearArchCentre.x - kArchRadius - 0.012f, 0.30f})
        .LineTo({kRearArchCentre.x - kArchRadius, kRearArchCentre.y})
        .ArcTo(kRearArchCentre, kArchRadius, 180, 0, 40)
        .LineTo({kRearArchCentre.x + kArchRadius + 0.012f, 0.30f})
        .LineTo({-0.95f, 0.205f})
        .QuadTo({-0.2f, kSill - 0.004f}, {0.90f, 0.20f})
        .LineTo({kFrontArchCentre.x - kArchRadius - 0.012f, 0.30f})
        .LineTo({kFrontArchCentre.x - kArchRadius, kFrontArchCentre.y})
        .ArcTo(kFrontArchCentre, kArchRadius, 180, 0, 40)
        .LineTo({kFrontArchCentre.x + kArchRadius + 0.012f, 0.30f})
        .LineTo({1.82f, 0.20f})
        .LineTo({2.10f, 0.172f})
        // the nose
        .CubicTo({2.20f, 0.175f}, {2.262f, 0.30f}, {2.255f, 0.44f}, 16)
        .CubicTo({2.25f, 0.54f}, {2.21f, 0.61f}, {2.10f, 0.645f}, 16)
        // the front wing, crowned over the wheel, up to the foot of the windscreen
        .CubicTo({1.80f, 0.74f}, {1.45f, 0.85f}, {0.98f, 0.895f}, 28)
        // the windscreen
        .CubicTo({0.70f, 0.97f}, {0.36f, 1.16f}, {0.08f, 1.228f}, 24)
        // the roof
        .CubicTo({-0.17f, 1.268f}, {-0.52f, 1.262f}, {-0.82f, 1.205f}, 24)
        // the fastback down to the deck
        .CubicTo({-1.15f, 1.14f}, {-1.55f, 1.02f}, {-1.86f, 0.975f}, 24)
        // the deck and the ducktail lip
        .CubicTo({-2.00f, 0.955f}, {-2.12f, 0.955f}, {-2.225f, 0.982f}, 12)
        .LineTo({-2.245f, 0.935f})
        // the tail
        .CubicTo({-2.262f, 0.80f}, {-2.262f, 0.55f}, {-2.235f, 0.40f}, 16)
        .CubicTo({-2.215f, 0.30f}, {-2.19f, 0.255f}, {-2.14f, 0.235f}, 10);
    std::vector<Vec2> points = path.Take();
    points.pop_back();  // the last point closes onto the first
    return points;
}

// --- the pieces of the shading ----------------------------------------------------------------

/// The side window, car space, counter-clockwise.
std::vector<Vec2> WindowOutline() {
    ArtPath path({0.86f, 0.915f});
    path.CubicTo({0.62f, 1.005f}, {0.34f, 1.135f}, {0.08f, 1.175f}, 20)
        .CubicTo({-0.18f, 1.212f}, {-0.55f, 1.205f}, {-0.85f, 1.145f}, 20)
        .CubicTo({-1.12f, 1.09f}, {-1.40f, 1.01f}, {-1.58f, 0.975f}, 16)
        .CubicTo({-1.45f, 0.955f}, {-1.25f, 0.94f}, {-1.05f, 0.935f}, 10)
        .LineTo({0.86f, 0.915f});
    std::vector<Vec2> points = path.Take();
    points.pop_back();
    return points;
}

/// Fills the strip between two edges given as functions of x, as one quad per step so that
/// each piece stays small where the strip is cut to the body; the colour runs from
/// `atLower` on the lower edge to `atUpper` on the upper one.
template <class Lower, class Upper>
void FillBand(DrawList& list, float fromX, float toX, Lower lowerEdge, Upper upperEdge, Color atLower, Color atUpper,
              int steps = 48) {
    for (int i = 0; i < steps; ++i) {
        const float x0 = fromX + (toX - fromX) * static_cast<float>(i) / steps;
        const float x1 = fromX + (toX - fromX) * static_cast<float>(i + 1) / steps;
        const Vec2 a{x0, lowerEdge(x0)}, b{x1, lowerEdge(x1)}, c{x1, upperEdge(x1)}, d{x0, upperEdge(x0)};
        list.AddTriangle(a, b, c, atLower, atLower, atUpper);
        list.AddTriangle(a, c, d, atLower, atUpper, atUpper);
    }
}

/// The shoulder crease: from above the rear wheel down towards the nose, world units.
float CreaseY(float x) {
    const float t = (x + 2.25f) / 4.5f;
    return 0.86f - 0.16f * t * t;
}

/// The light, shadow and trim drawn over the paint, cut to the body's outline. The flank
/// between the two bands shows the paint exactly as bought.
void DrawShadeOnPaint(DrawList& list) {
    // The shadow band: the lower flank turns away from the sky.
    FillBand(
        list, -2.4f, 2.4f, [](float) { return 0.12f; }, [](float) { return 0.50f; }, Grey(0, 0.38f), Grey(0, 0.0f),
        24);
    // The light band sits on the shoulder crease, with a thin shadow just under it.
    {
        auto below = [](float x) { return CreaseY(x) - 0.018f; };
        auto above = [](float x) { return CreaseY(x) + 0.055f; };
        FillBand(list, -2.4f, 2.4f, below, above, Grey(1, 0.0f), Grey(1, 0.42f));
        auto crease = [](float x) { return CreaseY(x) - 0.03f; };
        FillBand(list, -2.4f, 2.4f, crease, below, Grey(0, 0.10f), Grey(0, 0.10f));
    }
    // A glint along the roof and the top of the bonnet.
    {
        auto top = [](float x) { return BodyRegion().Upper(x) + 0.01f; };
        auto under = [](float x) { return BodyRegion().Upper(x) - 0.035f; };
        FillBand(list, -2.3f, 2.3f, under, top, Grey(1, 0.0f), Grey(1, 0.30f), 120);
    }
    // Wheel-arch lips: a dark edge just inside each opening.
    for (Vec2 c : {kRearArchCentre, kFrontArchCentre}) {
        list.FillArc(c, kArchRadius - 0.01f, kArchRadius + 0.014f, -8, 188, Grey(0, 0.40f));
        list.FillArc(c, kArchRadius + 0.014f, kArchRadius + 0.022f, 10, 170, Grey(1, 0.14f));
    }
    // Panel seams of the door and the bonnet.
    const Color seam = Grey(0, 0.38f);
    const Vec2 door[] = {{0.80f, 0.905f}, {0.86f, 0.62f}, {0.86f, 0.30f}, {0.78f, 0.225f},
                         {-0.62f, 0.225f}, {-0.70f, 0.30f}, {-0.62f, 0.93f}};
    list.Polyline(door, 0.010f, seam);
    const Vec2 bonnet[] = {{1.02f, 0.862f}, {1.30f, 0.74f}, {1.72f, 0.66f}, {2.05f, 0.62f}};
    list.Polyline(bonnet, 0.008f, Grey(0, 0.25f));
    // Flush door handle.
    list.FillRoundedRect({-0.46f, 0.765f}, {0.20f, 0.035f}, 0.017f, Grey(0, 0.45f));
    list.FillRoundedRect({-0.45f, 0.787f}, {0.18f, 0.008f}, 0.004f, Grey(1, 0.35f));
    // Side intake ahead of the rear wheel: a slim teardrop along the flank.
    {
        ArtPath scoop({-0.62f, 0.565f});
        scoop.CubicTo({-0.78f, 0.585f}, {-0.95f, 0.58f}, {-1.04f, 0.55f}, 12)
            .CubicTo({-1.07f, 0.50f}, {-1.05f, 0.47f}, {-1.01f, 0.46f}, 8)
            .CubicTo({-0.90f, 0.50f}, {-0.76f, 0.545f}, {-0.62f, 0.565f}, 12);
        list.FillPolygon(scoop.points(), Grey(0.03f, 0.85f));
        for (int i = 0; i < 3; ++i) {
            const float x = -0.80f - 0.065f * i;
            list.Line({x, 0.575f - 0.01f * i}, {x - 0.05f, 0.50f}, 0.008f, Grey(0.3f, 0.9f));
        }
        const Vec2 lip[] = {{-0.62f, 0.572f}, {-0.80f, 0.593f}, {-0.97f, 0.588f}, {-1.045f, 0.558f}};
        list.Polyline(lip, 0.008f, Grey(1, 0.30f));
    }
    // Side skirt between the wheels, in carbon black.
    {
        auto bottom = [](float x) { return BodyRegion().Lower(x) - 0.01f; };
        auto top = [](float x) { return BodyRegion().Lower(x) + 0.055f; };
        FillBand(list, -0.96f, 0.92f, bottom, top, Grey(0.05f, 0.92f), Grey(0.05f, 0.92f), 24);
    }
    // Front splitter and intake, rear diffuser.
    {
        const Vec2 splitter[] = {{1.84f, 0.15f}, {2.27f, 0.15f}, {2.27f, 0.215f}, {1.84f, 0.232f}};
        list.FillPolygon(splitter, Grey(0.05f, 0.95f));
        ArtPath intake({2.08f, 0.26f});
        intake.LineTo({2.27f, 0.26f}).LineTo({2.27f, 0.40f}).CubicTo({2.20f, 0.40f}, {2.12f, 0.36f}, {2.08f, 0.26f}, 8);
        list.FillPolygon(intake.points(), Grey(0.03f, 0.9f));
        for (float y : {0.29f, 0.32f, 0.35f}) list.Line({2.14f, y}, {2.27f, y}, 0.008f, Grey(0.35f, 0.9f));
        const Vec2 diffuser[] = {{-2.28f, 0.20f}, {-1.86f, 0.19f}, {-1.88f, 0.27f}, {-2.28f, 0.31f}};
        list.FillPolygon(diffuser, Grey(0.05f, 0.95f));
        list.FillRoundedRect({-2.27f, 0.215f}, {0.07f, 0.05f}, 0.02f, Grey(0.55f, 1));  // exhaust
        list.FillRoundedRect({-2.26f, 0.225f}, {0.05f, 0.03f}, 0.012f, Grey(0.12f, 1));
    }
    // Lights.
    {
        ArtPath head({1.98f, 0.655f});
        head.CubicTo({2.10f, 0.64f}, {2.20f, 0.60f}, {2.245f, 0.53f}, 10)
            .LineTo({2.25f, 0.50f})
            .CubicTo({2.17f, 0.55f}, {2.07f, 0.60f}, {1.98f, 0.625f}, 10);
        list.FillPolygon(head.points(), {0.10f, 0.11f, 0.13f, 1});
        ArtPath lamp({2.01f, 0.645f});
        lamp.CubicTo({2.11f, 0.63f}, {2.19f, 0.59f}, {2.235f, 0.535f}, 10)
            .LineTo({2.24f, 0.52f})
            .CubicTo({2.16f, 0.565f}, {2.08f, 0.605f}, {2.01f, 0.628f}, 10);
        list.FillPolygon(lamp.points(), {0.93f, 0.97f, 1.0f, 1});
        const Vec2 tail[] = {{-2.255f, 0.825f}, {-2.10f, 0.845f}, {-2.10f, 0.872f}, {-2.245f, 0.862f}};
        list.FillPolygon(tail, {0.55f, 0.02f, 0.04f, 1});
        const Vec2 tailGlow[] = {{-2.25f, 0.838f}, {-2.11f, 0.853f}, {-2.11f, 0.864f}, {-2.245f, 0.856f}};
        list.FillPolygon(tailGlow, {1.0f, 0.22f, 0.22f, 1});
    }
}

void DrawGlass(DrawList& list) {
    const std::vector<Vec2> window = WindowOutline();
    // A thin black frame, then the glass.
    list.Polyline(window, 0.03f, Grey(0.04f, 1), true);
    list.FillPolygonVerticalGradient(window, {0.20f, 0.25f, 0.31f, 1}, {0.07f, 0.09f, 0.12f, 1});
    // B-pillar, leaning back with the roof.
    const Vec2 pillar[] = {{-0.50f, 0.92f}, {-0.44f, 0.92f}, {-0.62f, 1.22f}, {-0.69f, 1.22f}};
    list.FillPolygon(pillar, Grey(0.03f, 1));
}

void DrawMirror(DrawList& list) {
    ArtPath mirror({0.66f, 0.93f});
    mirror.CubicTo({0.66f, 0.985f}, {0.72f, 1.005f}, {0.80f, 0.995f}, 8)
        .CubicTo({0.86f, 0.99f}, {0.87f, 0.95f}, {0.85f, 0.925f}, 6)
        .LineTo({0.66f, 0.93f});
    list.FillPolygon(mirror.points(), Grey(0.05f, 1));
    const Vec2 glint[] = {{0.69f, 0.975f}, {0.80f, 0.985f}};
    list.Polyline(glint, 0.008f, Grey(1, 0.25f));
}

/// The glass keeps a slanted reflection of the sky.
void DrawGlassReflection(DrawList& list) {
    const Vec2 streak[] = {{-0.30f, 0.90f}, {-0.12f, 0.90f}, {0.20f, 1.25f}, {0.02f, 1.25f}};
    list.FillPolygon(streak, Grey(1, 0.10f));
    const Vec2 thin[] = {{-0.02f, 0.90f}, {0.04f, 0.90f}, {0.36f, 1.25f}, {0.30f, 1.25f}};
    list.FillPolygon(thin, Grey(1, 0.08f));
    const Vec2 rear[] = {{-1.30f, 0.90f}, {-1.20f, 0.90f}, {-0.98f, 1.25f}, {-1.08f, 1.25f}};
    list.FillPolygon(rear, Grey(1, 0.07f));
}

VectorPicture MakeBodyShade() {
    VectorPicture picture = VectorPicture::RecordClipped(DrawShadeOnPaint, BodyRegion());
    picture.Append(VectorPicture::Record(DrawGlass));
    if (auto glass = PaintRegion::FromOutline(WindowOutline())) {
        picture.Append(VectorPicture::RecordClipped(DrawGlassReflection, *glass));
    }
    picture.Append(VectorPicture::Record(DrawMirror));
    return picture;
}

/// An ellipse whose colour fades from `centreColor` in the middle to `edgeColor` at its rim.
void SoftEllipse(DrawList& list, Vec2 centre, Vec2 radii, Color centreColor, Color edgeColor) {
    constexpr int kSegments = 96;
    for (int i = 0; i < kSegments; ++i) {
        const Vec2 a = Polar({0, 0}, 1, 360.0f * i / kSegments);
        const Vec2 b = Polar({0, 0}, 1, 360.0f * (i + 1) / kSegments);
        list.AddTriangle(centre, centre + Vec2{a.x * radii.x, a.y * radii.y}, centre + Vec2{b.x * radii.x, b.y * radii.y},
                         centreColor, edgeColor, edgeColor);
    }
}

VectorPicture MakeUnderbody() {
    return VectorPicture::Record([](DrawList& list) {
        // A soft shadow on the road, darkest under the middle and under the tyres.
        SoftEllipse(list, {0.0f, 0.0f}, {2.45f, 0.10f}, Grey(0, 0.42f), Grey(0, 0));
        for (Vec2 c : {kRearWheelCentre, kFrontWheelCentre})
            SoftEllipse(list, {c.x, 0.0f}, {0.42f, 0.05f}, Grey(0, 0.35f), Grey(0, 0));
        // Wheel wells: the opening of each arch down to the sill.
        for (Vec2 c : {kRearArchCentre, kFrontArchCentre}) {
            const float r = kArchRadius + 0.01f;
            ArtPath well({c.x - r - 0.03f, 0.19f});
            well.LineTo({c.x - r, c.y}).ArcTo(c, r, 180, 0, 40).LineTo({c.x + r + 0.03f, 0.19f});
            list.FillPolygonVerticalGradient(well.points(), Grey(0.09f, 1), Grey(0.02f, 1));
        }
    });
}

}  // namespace

const std::vector<Vec2>& BodyOutline() {
    static const std::vector<Vec2> outline = MakeBodyOutline();
    return outline;
}

const PaintRegion& BodyRegion() {
    static const PaintRegion region = [] {
        auto made = PaintRegion::FromOutline(BodyOutline());
        // The outline above is drawn so that it always qualifies; an empty region would only
        // leave decals and shading out.
        return made ? *made : PaintRegion{};
    }();
    return region;
}

const VectorPicture& BodyPicture() {
    static const VectorPicture picture =
        VectorPicture::Record([](DrawList& list) { list.FillPolygon(BodyOutline(), Color::White()); });
    return picture;
}

const VectorPicture& BodyShadePicture() {
    static const VectorPicture picture = MakeBodyShade();
    return picture;
}

const VectorPicture& UnderbodyPicture() {
    static const VectorPicture picture = MakeUnderbody();
    return picture;
}

}  // namespace dr::art
