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
constexpr Color kSteel{0.55f, 0.58f, 0.63f, 1};
constexpr Color kSteelDark{0.30f, 0.32f, 0.36f, 1};

void Chequer(DrawList& list, Vec2 min, Vec2 cells, float cell) {
    for (int i = 0; i < static_cast<int>(cells.x); ++i)
        for (int j = 0; j < static_cast<int>(cells.y); ++j)
            list.FillRect({min.x + i * cell, min.y + j * cell}, {cell, cell},
                          (i + j) % 2 == 0 ? Color{0.05f, 0.05f, 0.05f, 1} : Color{0.97f, 0.97f, 0.97f, 1});
}
}  // namespace

SpriteRef RoadPiece() {
    static const SpriteRef sprite = MakeSprite("Road", {-8.05f, -kRoadDepth}, {16.1f, kRoadDepth + 2.6f}, [](DrawList& l) {
        const float h = kRoadPieceLength / 2 + 0.05f;   // a hair of overlap hides the seams
        // The far lane sits higher up the picture: the strip seen slightly from above.
        const Vec2 surface[] = {{-h, 0}, {h, 0}, {h, 1.9f}, {-h, 1.9f}};
        l.FillPolygonVerticalGradient(surface, kAsphalt, kAsphaltLight);
        for (float x = -h + 0.5f; x < h; x += 4.0f) l.FillRect({x, 0.92f}, {2.2f, 0.08f}, kLaneLine);
        l.FillRect({-h, 1.9f}, {2 * h, 0.12f}, kLaneLine);
        for (int i = 0; i < 16; ++i)
            l.FillRect({-h + i * 1.0f, 1.98f}, {1.0f, 0.16f}, i % 2 == 0 ? kKerbRed : kKerbWhite);
        l.FillRect({-h, 2.14f}, {2 * h, 0.4f}, kVerge);
        l.FillRect({-h, -kRoadDepth}, {2 * h, kRoadDepth}, kSoil);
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
        Chequer(l, {-1.08f, 6.02f}, {8, 1}, 0.27f);
        l.Text("FINISH", {0, 6.95f}, 0.55f, {1.0f, 0.56f, 0.12f, 1}, TextAlign::Center);
    });
    return sprite;
}

SpriteRef Sky() {
    static const SpriteRef sprite = MakeSprite("Sky", [](DrawList& l) {
        const Vec2 sky[] = {{-40, -8}, {40, -8}, {40, 14}, {-40, 14}};
        l.FillPolygonVerticalGradient(sky, {0.98f, 0.80f, 0.58f, 1}, {0.30f, 0.52f, 0.82f, 1});
        l.FillCircle({14, 6}, 1.4f, {1.0f, 0.93f, 0.75f, 0.9f});
    });
    return sprite;
}

SpriteRef Skyline() {
    static const SpriteRef sprite = MakeSprite("Skyline", {0, 0}, {kBackdropTile, 9}, [](DrawList& l) {
        // Far hills: a soft band, then a city skyline in front of it.
        std::vector<Vec2> hills;
        hills.reserve(44);
        hills.push_back({0, 0});
        for (int i = 0; i <= 40; ++i) {
            const float x = static_cast<float>(i);
            hills.push_back({x, 2.6f + 1.1f * std::sin(x * 0.31f) + 0.6f * std::sin(x * 0.77f + 1.3f)});
        }
        hills.push_back({kBackdropTile, 0});
        l.FillPolygon(hills, {0.45f, 0.58f, 0.70f, 1});
        const float towers[][3] = {{3, 1.2f, 4.5f}, {5, 1.6f, 6.2f}, {7.5f, 1.0f, 3.8f}, {12, 2.0f, 5.4f},
                                   {15, 1.2f, 7.0f}, {21, 1.5f, 4.2f}, {24, 1.1f, 5.8f}, {29, 1.8f, 4.8f},
                                   {33, 1.3f, 6.6f}, {36.5f, 1.0f, 3.9f}};
        for (auto& t : towers) {
            l.FillRect({t[0], 0}, {t[1], t[2]}, {0.36f, 0.45f, 0.58f, 1});
            for (float y = 0.6f; y < t[2] - 0.4f; y += 0.7f)
                l.FillRect({t[0] + 0.2f, y}, {t[1] - 0.4f, 0.18f}, {0.55f, 0.64f, 0.76f, 1});
        }
    });
    return sprite;
}

SpriteRef Grandstand() {
    static const SpriteRef sprite = MakeSprite("Grandstand", {0, 0}, {kBackdropTile, 4.2f}, [](DrawList& l) {
        // Stepped stands with a crowd of dots, a roof, and the fence in front.
        l.FillRect({2, 0}, {14, 3.2f}, {0.35f, 0.37f, 0.42f, 1});
        for (int row = 0; row < 5; ++row) {
            l.FillRect({2, 0.5f + row * 0.5f}, {14, 0.08f}, {0.5f, 0.52f, 0.56f, 1});
            for (int seat = 0; seat < 27; ++seat) {
                const float hue = static_cast<float>((seat * 7 + row * 3) % 5) / 5.0f;
                l.FillCircle({2.4f + seat * 0.5f + (row % 2) * 0.25f, 0.75f + row * 0.5f}, 0.12f,
                             {0.6f + 0.4f * hue, 0.35f + 0.3f * (1 - hue), 0.3f + 0.5f * hue, 1});
            }
        }
        l.FillRect({1.6f, 3.2f}, {14.8f, 0.3f}, {0.85f, 0.30f, 0.20f, 1});
        l.FillRect({24, 0}, {10, 2.2f}, {0.35f, 0.37f, 0.42f, 1});
        l.Text("DRAG RACE", {29, 1.1f}, 0.8f, {1.0f, 0.56f, 0.12f, 1}, TextAlign::Center);
        for (float x = 0; x <= kBackdropTile; x += 1.0f) l.FillRect({x, 0}, {0.06f, 1.0f}, {0.65f, 0.67f, 0.7f, 1});
        l.FillRect({0, 0.95f}, {kBackdropTile, 0.06f}, {0.65f, 0.67f, 0.7f, 1});
    });
    return sprite;
}

}  // namespace dr::strip
