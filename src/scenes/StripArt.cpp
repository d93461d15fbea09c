/*
 * Draws the road, start line and finish line as vector sprites in world units, with y = 0 at the
 * near edge of the road. Each function makes its sprite on the first call and returns the same one
 * afterwards. The shapes must stay inside the bounds passed to MakeSprite, and later shapes cover
 * earlier ones.
 */
#include "scenes/StripArt.h"

#include <cmath>

#include "platform/render/DrawList.h"

namespace dr::strip {

namespace {
constexpr Color kAsphalt{0.17f, 0.18f, 0.20f, 1};
constexpr Color kAsphaltLight{0.22f, 0.23f, 0.25f, 1};
constexpr Color kLaneLine{0.92f, 0.90f, 0.82f, 1};
constexpr Color kKerbRed{0.85f, 0.18f, 0.16f, 1};
constexpr Color kKerbWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kVerge{0.22f, 0.45f, 0.24f, 1};
constexpr Color kSoil{0.30f, 0.24f, 0.18f, 1};
constexpr Color kSoilDeep{0.24f, 0.19f, 0.15f, 1};
// The earth drawn below the road reaches under the lowest view of the camera.
constexpr float kSoilDepth = 6.0f;
constexpr Color kSteel{0.55f, 0.58f, 0.63f, 1};
constexpr Color kSteelDark{0.30f, 0.32f, 0.36f, 1};

// cells holds counts of squares, not a size; fractions are cut off. The bottom left square is
// dark.
void Chequer(DrawList& list, Vec2 min, Vec2 cells, float cell) {
    for (int i = 0; i < static_cast<int>(cells.x); ++i)
        for (int j = 0; j < static_cast<int>(cells.y); ++j)
            list.FillRect({min.x + i * cell, min.y + j * cell}, {cell, cell},
                          (i + j) % 2 == 0 ? Color{0.05f, 0.05f, 0.05f, 1} : Color{0.97f, 0.97f, 0.97f, 1});
}
}  // namespace

SpriteRef RoadPiece() {
    static const SpriteRef sprite = MakeSprite("Road", {-8.05f, -kSoilDepth}, {16.1f, kSoilDepth + 2.6f}, [](DrawList& l) {
        const float h = kRoadPieceLength / 2 + 0.05f;   // a hair of overlap hides the seams
        // The far lane sits higher up the picture: the strip seen slightly from above.
        const Vec2 surface[] = {{-h, 0}, {h, 0}, {h, 1.9f}, {-h, 1.9f}};
        l.FillPolygonVerticalGradient(surface, kAsphalt, kAsphaltLight);
        // Four dashes start 4 apart, from -7.55 to 4.45. The next piece, 16 further on, starts its
        // first at 8.45, so the rhythm carries across the seam.
        for (float x = -h + 0.5f; x < h; x += 4.0f) l.FillRect({x, 0.92f}, {2.2f, 0.08f}, kLaneLine);
        l.FillRect({-h, 1.9f}, {2 * h, 0.12f}, kLaneLine);
        // Sixteen blocks end at 7.95, exactly where the next piece begins. The even count ends on
        // white, so red follows there.
        for (int i = 0; i < 16; ++i)
            l.FillRect({-h + i * 1.0f, 1.98f}, {1.0f, 0.16f}, i % 2 == 0 ? kKerbRed : kKerbWhite);
        l.FillRect({-h, 2.14f}, {2 * h, 0.4f}, kVerge);
        l.FillRect({-h, -kSoilDepth}, {2 * h, kSoilDepth}, kSoil);
        // Covers the lower 4.8 of the soil, leaving the lighter colour only in the top kRoadDepth.
        l.FillRect({-h, -kSoilDepth}, {2 * h, kSoilDepth - kRoadDepth}, kSoilDeep);
        l.FillRect({-h, -0.12f}, {2 * h, 0.12f}, {0.12f, 0.12f, 0.13f, 1});
    });
    return sprite;
}

SpriteRef StartLine() {
    static const SpriteRef sprite = MakeSprite("StartLine", {-0.3f, 0}, {0.6f, 2}, [](DrawList& l) {
        l.FillRect({-0.15f, 0.02f}, {0.3f, 1.86f}, kKerbWhite);
    });
    return sprite;
}

SpriteRef FinishLine() {
    static const SpriteRef sprite = MakeSprite("FinishLine", {-1.2f, 0}, {2.4f, 7.6f}, [](DrawList& l) {
        Chequer(l, {-0.4f, 0.02f}, {2, 7}, 0.27f);
        // The gantry: two posts and a chequered board across the top.
        l.FillRect({-1.05f, 0}, {0.18f, 6.2f}, kSteel);
        l.FillRect({0.87f, 0}, {0.18f, 6.2f}, kSteelDark);
        l.FillRoundedRect({-1.2f, 5.9f}, {2.4f, 1.6f}, 0.12f, {0.08f, 0.08f, 0.09f, 1});
        // Eight squares of 0.27 make 2.16, centred on the 2.4 wide board.
        Chequer(l, {-1.08f, 6.02f}, {8, 1}, 0.27f);
        l.Text("FINISH", {0, 6.95f}, 0.55f, {1.0f, 0.56f, 0.12f, 1}, TextAlign::Center);
    });
    return sprite;
}

}  // namespace dr::strip
