#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Color.h"
#include "platform/render/DrawList.h"
#include "scenes/art/CarArt.h"
#include "scenes/art/CarArtParts.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

/// A small black-and-white picture: which cells of a grid over a window of the plane the
/// drawing covers with light ("painted") colour. Dark holes and shadow count as unpainted, so
/// two designs that differ only by where their openings are still differ here.
struct Mask {
    int width = 0, height = 0;
    Vec2 min{}, max{};
    std::vector<unsigned char> cells;

    Mask(int w, int h, Vec2 lo, Vec2 hi) : width(w), height(h), min(lo), max(hi), cells(static_cast<std::size_t>(w) * h, 0) {}

    Vec2 CellCentre(int x, int y) const {
        return {min.x + (max.x - min.x) * (x + 0.5f) / width, min.y + (max.y - min.y) * (y + 0.5f) / height};
    }
};

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

/// Fills the mask with the picture's triangles, each turned by `degrees` about the origin, in
/// drawing order: a light triangle paints its cells, a dark opaque one clears them.
void Rasterise(const VectorPicture& picture, float degrees, Mask& mask) {
    std::fill(mask.cells.begin(), mask.cells.end(), 0);
    const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    const auto points = picture.Points();
    const auto colors = picture.Colors();
    const auto indices = picture.Indices();
    const float cellW = (mask.max.x - mask.min.x) / mask.width, cellH = (mask.max.y - mask.min.y) / mask.height;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 p[3];
        float alpha = 0, light = 0;
        for (int k = 0; k < 3; ++k) {
            const Vec2 q = points[indices[i + k]];
            p[k] = {c * q.x - s * q.y, s * q.x + c * q.y};
            alpha += colors[indices[i + k]].a / 3;
            light += Luminance(colors[indices[i + k]]) / 3;
        }
        if (alpha < 0.5f) continue;  // shading and glints
        const unsigned char value = light > 0.5f ? 1 : 0;
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (area == 0) continue;
        const int x0 = std::max(0, static_cast<int>((std::min({p[0].x, p[1].x, p[2].x}) - mask.min.x) / cellW));
        const int x1 = std::min(mask.width - 1, static_cast<int>((std::max({p[0].x, p[1].x, p[2].x}) - mask.min.x) / cellW));
        const int y0 = std::max(0, static_cast<int>((std::min({p[0].y, p[1].y, p[2].y}) - mask.min.y) / cellH));
        const int y1 = std::min(mask.height - 1, static_cast<int>((std::max({p[0].y, p[1].y, p[2].y}) - mask.min.y) / cellH));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 q = mask.CellCentre(x, y);
                auto edge = [&](Vec2 a, Vec2 b) { return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * area; };
                if (edge(p[0], p[1]) >= 0 && edge(p[1], p[2]) >= 0 && edge(p[2], p[0]) >= 0)
                    mask.cells[static_cast<std::size_t>(y) * mask.width + x] = value;
            }
    }
}

/// Share of the cells painted in either mask that are painted in only one of them: 0 for the
/// same picture, 1 for two pictures that do not overlap at all.
float DistinctShare(const Mask& a, const Mask& b) {
    int either = 0, one = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        if (a.cells[i] || b.cells[i]) ++either;
        if (a.cells[i] != b.cells[i]) ++one;
    }
    return either ? static_cast<float>(one) / either : 0.0f;
}

/// Share of the cells inside `region` (a list of cell flags) in which two masks differ.
float Difference(const Mask& a, const Mask& b, const std::vector<unsigned char>& region) {
    int differ = 0, total = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        if (!region[i]) continue;
        ++total;
        if (a.cells[i] != b.cells[i]) ++differ;
    }
    return total ? static_cast<float>(differ) / total : 0.0f;
}

// Every rims design differs from every other one at a glance: whatever angle the second one has
// turned to, at least an eighth of the rim's face is painted in one and open in the other.
TEST(CarArt, RimsDesignsArePairwiseVisiblyDifferent) {
    constexpr int kCells = 64;
    constexpr float kTurnStep = 5;      // degrees
    constexpr float kMinDifference = 1.0f / 8;
    const Vec2 lo{-kRimRadius, -kRimRadius}, hi{kRimRadius, kRimRadius};
    std::vector<unsigned char> face(kCells * kCells, 0);
    {
        Mask probe(kCells, kCells, lo, hi);
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                const Vec2 q = probe.CellCentre(x, y);
                const float r = std::sqrt(q.x * q.x + q.y * q.y);
                face[y * kCells + x] = (r > kHubRadius + 0.01f && r < kRimLipInner) ? 1 : 0;
            }
    }
    std::vector<Mask> upright;
    for (int i = 0; i < kRimsDesignCount; ++i) {
        ASSERT_FALSE(RimsPicture(i).Empty()) << "design " << i;
        upright.emplace_back(kCells, kCells, lo, hi);
        Rasterise(RimsPicture(i), 0, upright.back());
    }
    float closest = 1;
    Mask turned(kCells, kCells, lo, hi);
    for (int j = 0; j < kRimsDesignCount; ++j) {
        for (float angle = 0; angle < 360; angle += kTurnStep) {
            Rasterise(RimsPicture(j), angle, turned);
            for (int i = 0; i < j; ++i) {
                const float d = Difference(upright[i], turned, face);
                closest = std::min(closest, d);
                EXPECT_GE(d, kMinDifference) << "rims " << i << " and " << j << " turned by " << angle;
            }
        }
    }
    std::printf("closest pair of rims designs differs on %.0f %% of the face\n", closest * 100);
}

// Every decal differs from every other one at a glance: of what the two paint together, at
// least a third is painted by only one of them, and that is at least 3 % of the body's side.
TEST(CarArt, DecalDesignsArePairwiseVisiblyDifferent) {
    constexpr int kWide = 180, kHigh = 52;
    constexpr float kMinDistinctShare = 1.0f / 3;
    constexpr float kMinDifference = 0.03f;
    const Vec2 lo{-kCarLength / 2, 0}, hi{kCarLength / 2, kCarHeight};
    std::vector<unsigned char> side(kWide * kHigh, 0);
    Mask probe(kWide, kHigh, lo, hi);
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x) side[y * kWide + x] = BodyRegion().Contains(probe.CellCentre(x, y)) ? 1 : 0;

    std::vector<Mask> masks;
    for (int i = 0; i < kDecalDesignCount; ++i) {
        ASSERT_FALSE(DecalPicture(i).Empty()) << "decal " << i;
        masks.emplace_back(kWide, kHigh, lo, hi);
        Rasterise(DecalPicture(i), 0, masks.back());
    }
    float closestShare = 1, closestDifference = 1;
    for (int i = 0; i < kDecalDesignCount; ++i)
        for (int j = 0; j < i; ++j) {
            const float share = DistinctShare(masks[i], masks[j]);
            const float d = Difference(masks[i], masks[j], side);
            closestShare = std::min(closestShare, share);
            closestDifference = std::min(closestDifference, d);
            EXPECT_GE(share, kMinDistinctShare) << "decals " << i << " and " << j;
            EXPECT_GE(d, kMinDifference) << "decals " << i << " and " << j;
        }
    std::printf("closest pair of decals: %.0f %% of what they paint, %.0f %% of the body side\n",
                closestShare * 100, closestDifference * 100);
}

double Area(const VectorPicture& picture) {
    double area = 0;
    const auto points = picture.Points();
    const auto indices = picture.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

double OutlineArea(const std::vector<Vec2>& outline) {
    double twice = 0;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        twice += static_cast<double>(outline[j].x) * outline[i].y - static_cast<double>(outline[i].x) * outline[j].y;
    return std::fabs(twice) / 2;
}

// Cutting a drawing to the body keeps exactly the part inside: a sheet over the whole car,
// drawn as one rectangle or as many small strips, becomes the body itself.
TEST(CarArt, CuttingToTheBodyKeepsExactlyWhatIsInside) {
    const double body = OutlineArea(BodyOutline());
    const VectorPicture sheet = VectorPicture::RecordClipped(
        [](DrawList& list) { list.FillRect({-3, -1}, {6, 3}, Color::White()); }, BodyRegion());
    EXPECT_NEAR(Area(sheet), body, body * 1e-4);
    const VectorPicture strips = VectorPicture::RecordClipped(
        [](DrawList& list) {
            for (int i = 0; i < 37; ++i) {
                const float x0 = -2.5f + 5.0f * i / 37, x1 = -2.5f + 5.0f * (i + 1) / 37;
                list.AddTriangle({x0, -0.2f}, {x1, -0.2f}, {x1, 1.5f}, Color::White());
                list.AddTriangle({x0, -0.2f}, {x1, 1.5f}, {x0, 1.5f}, Color::White());
            }
        },
        BodyRegion());
    EXPECT_NEAR(Area(strips), body, body * 1e-4);
    // A drawing wholly inside the body stays as it was.
    const VectorPicture door = VectorPicture::RecordClipped(
        [](DrawList& list) { list.FillRect({-0.5f, 0.3f}, {1.0f, 0.4f}, Color::White()); }, BodyRegion());
    EXPECT_EQ(door.TriangleCount(), 2u);
    EXPECT_NEAR(Area(door), 0.4, 1e-6);
}

// Decals and the body's shading are cut to the body: no corner lies outside its outline.
TEST(CarArt, DecalsStayOnTheBody) {
    constexpr float kTolerance = 1e-3f;
    const PaintRegion& body = BodyRegion();
    ASSERT_FALSE(body.Empty());
    for (int i = 0; i < kDecalDesignCount; ++i) {
        int outside = 0;
        for (Vec2 p : DecalPicture(i).Points()) {
            const bool in = p.x >= body.MinX() - kTolerance && p.x <= body.MaxX() + kTolerance &&
                            p.y >= body.Lower(p.x) - kTolerance && p.y <= body.Upper(p.x) + kTolerance;
            if (!in) ++outside;
        }
        EXPECT_EQ(outside, 0) << "decal " << i;
    }
}

// The tinted layers are drawn in white where the paint shows, so the renderer's colour is the
// colour the player bought: the body entirely, the others over most of their area.
TEST(CarArt, PaintLayersAreDrawnWhite) {
    for (Color c : BodyPicture().Colors()) EXPECT_EQ(c, Color::White());
    auto whiteShare = [](const VectorPicture& picture) {
        double white = 0, total = 0;
        const auto points = picture.Points();
        const auto colors = picture.Colors();
        const auto indices = picture.Indices();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec2 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
            const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            total += area;
            if (colors[indices[i]] == Color::White()) white += area;
        }
        return total > 0 ? white / total : 0.0;
    };
    EXPECT_GT(whiteShare(DiscPicture()), 0.5);
    EXPECT_GT(whiteShare(CalliperPicture()), 0.5);
    for (int i = 0; i < kDecalDesignCount; ++i) EXPECT_GT(whiteShare(DecalPicture(i)), 0.5) << "decal " << i;
}

// The holders' artwork: 14 preset colours, 14 rims and 14 decal sprites, each with its extent.
TEST(CarArt, SpritesForTheHolders) {
    EXPECT_EQ(PresetPaintColors().size(), 14u);
    ASSERT_EQ(RimsSprites().size(), 14u);
    ASSERT_EQ(DecalSprites().size(), 14u);
    for (const auto& list : {RimsSprites(), DecalSprites()})
        for (const SpriteRef& sprite : list) {
            ASSERT_TRUE(sprite);
            EXPECT_TRUE(sprite->draw);
            EXPECT_TRUE(sprite->HasBounds()) << sprite->name;
        }
    EXPECT_TRUE(RimsPicture(14).Empty());
    EXPECT_TRUE(DecalPicture(-1).Empty());
    EXPECT_TRUE(DecalPicture(kDecalDesignCount).Empty());
}

}  // namespace
}  // namespace dr::art
