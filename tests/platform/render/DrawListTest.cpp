/*
 * Records shapes, texts and transforms into draw lists and checks what was recorded as plain data,
 * without a renderer. Small helpers turn a list back into a bounding box, a set of triangles and a
 * covered area, so shapes are judged by where they lie and how much they cover, whatever way they
 * are split into triangles. The later tests look at what surrounds the shapes: segment counts,
 * gradients, tints, the order of commands and clearing. A last pair shows that recording again
 * into grown buffers allocates nothing, and that the counter behind this claim does count.
 */
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/AllocationCounter.h"

namespace dr {
namespace {

// Starts inside out, so the first vertex replaces all four limits. With no vertices it stays that
// way, which is why the bounds test first asserts that the list has some.
struct Bounds {
    Vec2 min{1e30f, 1e30f};
    Vec2 max{-1e30f, -1e30f};
};

// Takes in every vertex, whether or not a triangle uses it, so a stray vertex outside the shape
// widens the box as well.
Bounds BoundsOf(const DrawList& list) {
    Bounds b;
    for (const DrawVertex& v : list.Vertices()) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y)};
    }
    return b;
}

/// Every recorded triangle, as positions.
struct Triangle {
    Vec2 a, b, c;
    // Half the cross product of the edges a-b and a-c: positive when the corners run
    // counter-clockwise with y up. (0,0), (1,0), (0,1) gives 0.5; swapping the last two gives
    // -0.5.
    float SignedArea() const { return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); }
};

// Indices count from the first vertex of their own run, so a position is found at firstVertex +
// index. Each index is checked against that run's vertexCount on the way, which makes a call to
// this function a test of the index buffer too.
std::vector<Triangle> TrianglesOf(const DrawList& list) {
    std::vector<Triangle> out;
    for (const DrawCommand& run : list.Commands()) {
        if (run.kind != DrawCommand::Kind::Triangles) continue;
        // Written as an addition because the count is unsigned: count - 2 would wrap round for an
        // empty run. A count of 6 gives triangles at 0 and 3.
        for (std::uint32_t i = 0; i + 2 < run.count; i += 3) {
            const auto at = [&](std::uint32_t k) {
                const int index = list.Indices()[run.first + i + k];
                EXPECT_GE(index, 0);
                EXPECT_LT(static_cast<std::uint32_t>(index), run.vertexCount);
                return list.Vertices()[run.firstVertex + index].position;
            };
            out.push_back({at(0), at(1), at(2)});
        }
    }
    return out;
}

// Adds absolute areas, so the winding does not matter and a flipped triangle cannot cancel a good
// one. Overlapping triangles count twice, so a bad split shows up as too much area.
float CoveredArea(const DrawList& list) {
    float area = 0;
    for (const Triangle& t : TrianglesOf(list)) area += std::fabs(t.SignedArea());
    return area;
}

// The expected box is in the coordinates the list stores, after its transforms have been applied
// to the shape.
struct BoundsCase {
    const char* name;
    std::function<void(DrawList&)> record;
    Bounds expected;
};

TEST(DrawList, ShapesCoverTheirExpectedBounds) {
    const std::vector<BoundsCase> cases = {
        {"rounded rect", [](DrawList& l) { l.FillRoundedRect({10, 20}, {100, 40}, 8, Color::White()); },
         {{10, 20}, {110, 60}}},
        {"rounded rect, radius past half the height",
         [](DrawList& l) { l.FillRoundedRect({0, 0}, {100, 40}, 500, Color::White()); },
         {{0, 0}, {100, 40}}},
        {"rounded rect outline lies inside",
         [](DrawList& l) { l.StrokeRoundedRect({10, 20}, {100, 40}, 8, 3, Color::White()); },
         {{10, 20}, {110, 60}}},
        {"circle", [](DrawList& l) { l.FillCircle({5, 5}, 3, Color::White()); }, {{2, 2}, {8, 8}}},
        {"circle in world units",
         [](DrawList& l) {
             // The scale must not move any vertex: the expected box is still the centre plus or
             // minus 0.35 units. It tells the list that the radius is 17.5 pixels on screen, and
             // is set before the circle is recorded.
             l.SetPixelsPerUnit(50);
             l.FillCircle({-1, 2}, 0.35f, Color::White());
         },
         {{-1.35f, 1.65f}, {-0.65f, 2.35f}}},
        {"ellipse", [](DrawList& l) { l.FillEllipse({0, 0}, {40, 10}, Color::White()); }, {{-40, -10}, {40, 10}}},
        {"ring", [](DrawList& l) { l.FillRing({0, 0}, 20, 30, Color::White()); }, {{-30, -30}, {30, 30}}},
        {"upper half arc", [](DrawList& l) { l.FillArc({0, 0}, 10, 20, 0, 180, Color::White()); },
         {{-20, 0}, {20, 20}}},
        {"quarter pie", [](DrawList& l) { l.FillArc({0, 0}, 0, 20, 0, 90, Color::White()); }, {{0, 0}, {20, 20}}},
        {"line", [](DrawList& l) { l.Line({0, 0}, {10, 0}, 2, Color::White()); }, {{0, -1}, {10, 1}}},
        {"polyline mitres its corner",
         [](DrawList& l) {
             // Half of the width 2 lies on each side of the path. The outer edges y = -1 and x =
             // 11 meet at (11, -1), while the two ends stop flush at x = 0 and y = 10.
             const Vec2 pts[] = {{0, 0}, {10, 0}, {10, 10}};
             l.Polyline(pts, 2, Color::White());
         },
         {{0, -1}, {11, 10}}},
        {"turned and moved rect",
         [](DrawList& l) {
             // The transform set last acts on the points first: the corner (10, 2) turns to (-2,
             // 10) and then moves to (98, 10). The other order would swing the move round as well
             // and put it at (-2, 110).
             l.Translate({100, 0});
             l.Rotate(90);
             l.FillRect({0, 0}, {10, 2}, Color::White());
         },
         {{98, 0}, {100, 10}}},
        {"scaled circle",
         [](DrawList& l) {
             l.Scale(2);
             l.FillCircle({0, 0}, 1, Color::White());
         },
         {{-2, -2}, {2, 2}}},
        {"pushed transform is undone",
         [](DrawList& l) {
             // If the pop did not restore the transform, the unit square would land at 1000 to
             // 1001 on both axes.
             l.PushTransform();
             l.Translate({1000, 1000});
             l.PopTransform();
             l.FillRect({0, 0}, {1, 1}, Color::White());
         },
         {{0, 0}, {1, 1}}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        c.record(list);
        ASSERT_FALSE(list.Vertices().empty());
        const Bounds b = BoundsOf(list);
        // A thousandth of the expected width, but no less than 0.001: 0.1 for the shapes 100 wide,
        // 0.001 for the circle 0.7 wide.
        const float tolerance = 1e-3f * std::max(1.0f, c.expected.max.x - c.expected.min.x);
        EXPECT_NEAR(b.min.x, c.expected.min.x, tolerance);
        EXPECT_NEAR(b.min.y, c.expected.min.y, tolerance);
        EXPECT_NEAR(b.max.x, c.expected.max.x, tolerance);
        EXPECT_NEAR(b.max.y, c.expected.max.y, tolerance);
    }
}

TEST(DrawList, FilledShapesCoverTheirArea) {
    struct AreaCase {
        const char* name;
        std::function<void(DrawList&)> record;
        float area;
    };
    // Each rounded corner loses r * r - kPi * r * r / 4, about 55 over all four, leaving 3945 of
    // 4000. The 1 % margin is about 39, so a rectangle with square corners would not pass.
    const float r = 8;
    const std::vector<AreaCase> cases = {
        {"rounded rect", [&](DrawList& l) { l.FillRoundedRect({0, 0}, {100, 40}, r, Color::White()); },
         100 * 40 - (4 - kPi) * r * r},
        {"circle", [](DrawList& l) { l.FillCircle({3, 4}, 50, Color::White()); }, kPi * 50 * 50},
        {"ring", [](DrawList& l) { l.FillRing({0, 0}, 30, 50, Color::White()); }, kPi * (50 * 50 - 30 * 30)},
        {"outline", [](DrawList& l) { l.StrokeRoundedRect({0, 0}, {100, 40}, 0, 2, Color::White()); },
         100 * 40 - 96 * 36},
        {"concave arrow",
         [](DrawList& l) {
             // An arrow pointing right, counter-clockwise: concave at the two shaft corners.
             const Vec2 arrow[] = {{0, 4}, {6, 4}, {6, 0}, {12, 6}, {6, 12}, {6, 8}, {0, 8}};
             // The shaft is 6 by 4 and the head a triangle 12 high and 6 long: 24 + 36 = 60.
             l.FillPolygon(arrow, Color::White());
         },
         6 * 4 + 0.5f * 12 * 6},
        {"concave comb, clockwise",
         [](DrawList& l) {
             // Two notches, each 2 wide and 7 deep, are missing from a 10 by 10 square: 100 - 28 =
             // 72. Filling in one of them would add 14, far more than the margin. The points run
             // clockwise, so both windings are covered by this table.
             const Vec2 comb[] = {{0, 0}, {0, 10}, {2, 10}, {2, 3}, {4, 3}, {4, 10}, {6, 10}, {6, 3},
                                  {8, 3}, {8, 10}, {10, 10}, {10, 0}};
             l.FillPolygon(comb, Color::White());
         },
         10 * 10 - 2 * 2 * 7},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        c.record(list);
        // Chords cut a little off the curves (at most a fifth of a pixel deep): within 1 %.
        EXPECT_NEAR(CoveredArea(list), c.area, c.area * 0.01f);
    }
}

TEST(DrawList, ConcavePolygonTrianglesDoNotOverlap) {
    // If ear clipping cut a wrong ear, some triangle would lie outside (flipped winding) and
    // the covered area would exceed the polygon's.
    const Vec2 car[] = {{0, 0}, {10, 0}, {10, 2}, {8, 2.2f}, {6.5f, 3.6f}, {3.5f, 3.6f}, {2, 2.2f}, {0, 2}};
    DrawList list;
    list.FillPolygon(car, Color::White());
    const std::vector<Triangle> triangles = TrianglesOf(list);
    // A simple polygon with n corners always splits into n - 2 triangles, here 8 - 2 = 6. A
    // missing or extra one means that the clipping stopped early or used a corner twice.
    ASSERT_EQ(triangles.size(), std::size(car) - 2);
    // The corners are listed counter-clockwise, so each triangle must have a positive area. A
    // triangle with no area, from three points on one line, fails as well.
    for (const Triangle& t : triangles) EXPECT_GT(t.SignedArea(), 0) << "every triangle turns the polygon's way";
}

TEST(DrawList, CurvesGetMoreSegmentsWhenLargerOnScreen) {
    DrawList pixels;
    DrawList world;
    world.SetPixelsPerUnit(100);
    EXPECT_LT(pixels.CircleSegments(2), pixels.CircleSegments(200));
    // One unit at 100 pixels per unit is as large on screen as 100 pixels.
    EXPECT_EQ(world.CircleSegments(1), pixels.CircleSegments(100));
    // The transform's scale multiplies the pixels per unit: a radius of 1 is now 1 * 2 * 100 = 200
    // pixels on screen.
    world.Scale(2);
    EXPECT_EQ(world.CircleSegments(1), pixels.CircleSegments(200));
    // Every rim point lies on the circle.
    DrawList list;
    list.FillCircle({10, 10}, 25, Color::White());
    // Starts at 1 because vertex 0 is not held to the rim; all the others must be 25 from the
    // centre.
    for (std::size_t i = 1; i < list.Vertices().size(); ++i) {
        const Vec2 d = list.Vertices()[i].position - Vec2{10, 10};
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 25, 1e-3f);
    }
}

TEST(DrawList, GradientRunsFromLowestToHighestY) {
    DrawList list;
    // The y values run from 0 to 20, so t = y / 20 is the share of the top colour. The corner at
    // (-5, 10) lies between the two ends and must get an even mix, half red and half blue.
    const Vec2 quad[] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {-5, 10}};
    const Color bottom{0, 0, 1, 1}, top{1, 0, 0, 1};
    list.FillPolygonVerticalGradient(quad, bottom, top);
    ASSERT_EQ(list.Vertices().size(), 5u);
    for (const DrawVertex& v : list.Vertices()) {
        const float t = v.position.y / 20;
        EXPECT_NEAR(v.color.r, t, 1e-5f);
        EXPECT_NEAR(v.color.b, 1 - t, 1e-5f);
    }
}

TEST(DrawList, TintsMultiplyAndUnwind) {
    DrawList list;
    // Tints nest by multiplying each channel. Both together are (0.5, 0.5, 1, 0.5), which makes
    // (0.5, 0.5, 0.5, 0.5) of the first triangle's colour. After one pop the outer tint alone is
    // left.
    list.PushTint({1, 0.5f, 1, 0.5f});
    list.PushTint({0.5f, 1, 1, 1});
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color{1, 1, 0.5f, 1});
    list.PopTint();
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color::White());
    list.PopTint();
    list.PopTint();  // one too many: stays untinted
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color::White());
    const auto v = list.Vertices();
    ASSERT_EQ(v.size(), 9u);
    // Vertices 0, 3 and 6 open the three triangles. Exact comparison works because halves and
    // their products have exact float values.
    EXPECT_EQ(v[0].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(v[3].color, (Color{1, 0.5f, 1, 0.5f}));
    EXPECT_EQ(v[6].color, Color::White());
}

TEST(DrawList, ShapesAndTextsKeepTheirOrder) {
    DrawList list;
    list.FillRect({0, 0}, {10, 10}, Color::White());
    list.FillCircle({5, 5}, 2, Color::Black());
    // A point is turned, then scaled, then moved: (1, 0) becomes (0.866, 0.5), then (1.732, 1),
    // then (101.732, 51). The text size follows the scale, 12 * 2 = 24, and its rotation is the 30
    // degrees.
    list.Translate({100, 50});
    list.Scale(2);
    list.Rotate(30);
    list.Text("Loading...", {1, 0}, 12, Color{1, 1, 1, 0.5f}, TextAlign::Center, true);
    list.FillRect({0, 0}, {1, 1}, Color::White());

    const auto commands = list.Commands();
    // The rectangle and the circle share one command, as nothing came between them. The text ends
    // that run, so the last rectangle has to open a new one; joining it to the first would draw it
    // under the text.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Triangles);
    EXPECT_EQ(commands[1].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(commands[2].kind, DrawCommand::Kind::Triangles);
    EXPECT_EQ(commands[2].firstVertex, commands[0].vertexCount);

    const DrawText& text = list.Texts()[commands[1].first];
    EXPECT_EQ(list.TextOf(text), "Loading...");
    EXPECT_EQ(list.TextChars(text)[text.textLength], '\0');
    EXPECT_NEAR(text.size, 24, 1e-4f);
    EXPECT_NEAR(text.rotation, 30, 1e-3f);
    EXPECT_NEAR(text.position.x, 100 + 2 * std::cos(30 * kPi / 180), 1e-4f);
    EXPECT_NEAR(text.position.y, 50 + 2 * std::sin(30 * kPi / 180), 1e-4f);
    EXPECT_EQ(text.align, TextAlign::Center);
    EXPECT_TRUE(text.bold);
    TrianglesOf(list);  // checks every index lies in its run
}

TEST(DrawList, ClearForgetsPictureTransformAndTint) {
    DrawList list;
    // The offset and the black tint are chosen to show: left over after Clear, they would put the
    // triangle at (5, 5) and turn it black.
    list.Translate({5, 5});
    list.PushTint({0, 0, 0, 1});
    list.Text("x", {0, 0}, 10, Color::White());
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Texts().empty());
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color::White());
    EXPECT_EQ(list.Vertices()[0].position, (Vec2{0, 0}));
    EXPECT_EQ(list.Vertices()[0].color, Color::White());
}

/// A frame's worth of everything the list can record.
void RecordPicture(DrawList& list, int frame) {
    const Vec2 hill[] = {{-20, 0}, {-10, 3}, {-4, 1.5f}, {3, 4}, {12, 0.5f}, {20, 2}, {20, -1}, {-20, -1}};
    const Vec2 road[] = {{-20, -1}, {20, -1}, {20, -3}, {-20, -3}};
    const Vec2 spark[] = {{0, 0}, {1, 0.2f}, {2, -0.1f}, {3, 0.4f}};
    const Vec2 meshPoints[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color meshColors[] = {Color::White(), Color::Black(), Color::White(), Color::Black()};
    // Two triangles make the square and share the corners 0 and 2, so four points are enough.
    const std::uint16_t meshIndices[] = {0, 1, 2, 0, 2, 3};
    list.SetPixelsPerUnit(50);
    list.FillPolygonVerticalGradient(road, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1});
    list.FillPolygon(hill, {0.3f, 0.6f, 0.3f, 1});
    list.PushTransform();
    // Position and angle change from frame to frame but the scale does not, so the frames differ
    // in their values without the shapes growing on screen.
    list.Translate({static_cast<float>(frame) * 0.1f, 0});
    list.Rotate(static_cast<float>(frame));
    list.PushTint({1, 0, 0, 1});
    list.FillRoundedRect({-2, 0}, {4.5f, 1.2f}, 0.3f, Color::White());
    list.StrokeRoundedRect({-2, 0}, {4.5f, 1.2f}, 0.3f, 0.05f, Color::Black());
    list.FillCircle({-1.2f, 0}, 0.35f, Color::Black());
    list.FillRing({1.2f, 0}, 0.2f, 0.35f, Color::Black());
    list.FillArc({0, 2}, 0.5f, 0.6f, 0, 120, Color::White());
    list.AddMesh(meshPoints, meshColors, meshIndices);
    list.PopTint();
    list.PopTransform();
    list.Polyline(spark, 0.05f, Color::White());
    list.Line({0, 0}, {1, 1}, 0.1f, Color::White());
    // Texts of changing length, as a speed read-out is.
    list.Text(frame % 2 ? "123 km/h" : "7 km/h", {0, 5}, 0.8f, Color::White(), TextAlign::Right, true);
    list.Text("Gear", {0, 6}, 0.5f, Color::White());
}

TEST(DrawList, RecordingTheSamePictureAgainAllocatesNothing) {
    DrawList list;
    // Frame 1 is odd and so records the longer of the two speed texts. Later frames therefore
    // never need more text room than the warm-up did.
    RecordPicture(list, 1);  // warm-up: the buffers grow to fit
    list.Clear();
    RecordPicture(list, 2);
    list.Clear();

    test::AllocationCounter counter;
    for (int frame = 3; frame < 10; ++frame) {
        // Clear has to keep the memory of the buffers: giving it back would make the next
        // recording allocate and the count rise above zero.
        list.Clear();
        RecordPicture(list, frame);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against a zero count that comes from having recorded nothing.
    EXPECT_FALSE(list.Empty());
}

// Without this, a counter that never counts would let the allocation tests pass. The vector object
// and its 100 numbers are two separate allocations.
TEST(DrawList, AllocationCounterSeesAllocations) {
    test::AllocationCounter counter;
    auto* p = new std::vector<int>(100);
    delete p;
    EXPECT_GE(counter.Count(), 2u);
}

}  // namespace
}  // namespace dr
