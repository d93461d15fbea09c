/*
 * These tests check Camera2D's mapping between world units, with y up, and screen pixels, with y
 * down from the top-left corner. The second camera value is half the visible height, so the scale
 * depends on the viewport's height and the visible width on its aspect.
 */
#include "platform/render/Camera2D.h"

#include <gtest/gtest.h>

namespace dr {
namespace {

TEST(Camera2D, MapsWorldToScreenAndBack) {
    struct Case {
        const char* name;
        Camera2D camera;
        Vec2 viewport;
        Vec2 world;
        Vec2 screen;
    };
    // 576 pixels high showing 2 × 5.625 units: 51.2 pixels per unit.
    const Camera2D race{{100, 2}, 5.625f};
    // In the last case 400 pixels show 2 units, 200 pixels each: x = 50 + 0.25 * 200 = 100 and y =
    // 200 + 200 = 400.
    const std::vector<Case> cases = {
        {"camera position is the viewport centre", race, {1280, 576}, {100, 2}, {640, 288}},
        {"up in the world is up on screen", race, {1280, 576}, {100, 3}, {640, 288 - 51.2f}},
        {"right in the world is right on screen", race, {1280, 576}, {101, 2}, {640 + 51.2f, 288}},
        {"top-left corner", race, {1280, 576}, {100 - 12.5f, 2 + 5.625f}, {0, 0}},
        {"bottom-right corner", race, {1280, 576}, {100 + 12.5f, 2 - 5.625f}, {1280, 576}},
        {"a taller viewport shows the same height", Camera2D{{0, 0}, 1}, {100, 400}, {0.25f, -1}, {50 + 50, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 screen = c.camera.WorldToScreen(c.world, c.viewport);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        // Starts from the expected screen point, not the computed one, so errors in the two
        // directions cannot cancel out.
        const Vec2 back = c.camera.ScreenToWorld(c.screen, c.viewport);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

TEST(Camera2D, VisibleWidthFollowsTheAspect) {
    const Camera2D camera{{0, 0}, 5.625f};
    // 20:9 shows 25 units of strip.
    EXPECT_NEAR(camera.HalfExtents({1280, 576}).x * 2, 25, 1e-3f);
    EXPECT_NEAR(camera.HalfExtents({1920, 1080}).x * 2, 20, 1e-3f);
    EXPECT_NEAR(camera.PixelsPerUnit({1280, 576}), 51.2f, 1e-4f);
}

}  // namespace
}  // namespace dr
