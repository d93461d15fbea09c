/*
 * Checks that the race background swaps its picture by the car's speed and that faster bands look
 * softer sideways. The fixture builds a small scene with a camera, a player car and three tiles; a
 * test sets the car's speed, runs a frame and then looks at the sprites on the tiles or at a
 * rendered picture. Other tests check the speed-to-band rule and the set of pictures without a
 * scene, and that swapping pictures allocates nothing after a warm-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <limits>
#include <set>

#include "menus/BackGroundBlur.h"
#include "platform/Engine.h"
#include "platform/scene2d/Camera.h"
#include "platform/render/RgbaImage.h"
#include "platform/scene2d/RenderSystem.h"
#include "scenes/art/MenuArt.h"
#include "support/AllocationCounter.h"
#include "vehicle/CarController.h"

namespace dr {
namespace {

// Bands are ten wide and include their lower edge: 9.99 gives 0 and 10 gives 1. Speeds below zero
// stay in band 0 and those from 50 up stay in band 5. NaN must give 0; it needs care because
// converting it to an integer is undefined in C++.
TEST(BackGroundBlur, EachSpeedShowsThePictureOfItsBand) {
    struct Case {
        float speed;
        int band;
    } cases[] = {{-12, 0}, {0, 0},  {9, 0},  {9.99f, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 3},
                 {39, 3},  {40, 4}, {49, 4}, {50, 5},    {51, 5}, {400, 5}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(BackGroundBlur::Band(c.speed), c.band) << c.speed;
}

/// A race background over tiles, and the player's car as the speed source (its behaviour
/// switched off, so the test sets the speed it shows).
struct BackgroundFixture : ::testing::Test {
    // The engine is declared before the render system, which is built from it and so must also be
    // destroyed first.
    Engine engine;
    RenderSystem render{engine};
    CarController* car = nullptr;
    BackGroundBlur* blur = nullptr;
    SpriteRenderer* tiles[3] = {};

    void SetUp() override {
        engine.AddSystem(&render);
        // The builder runs during LoadSceneNow and fills the fixture's pointers, which are null
        // until then.
        engine.RegisterScene(1, [this](Engine& e) {
            SceneObject& camera = e.CreateObject("Main Camera");
            camera.localPosition = {20, 5, -10};
            camera.AddComponent<Camera>().orthographicSize = 5.6f;
            SceneObject& player = e.CreateObject("PlayerCar");
            player.tag = "Player";
            car = &player.AddComponent<CarController>();
            car->SetEnabled(false);
            SceneObject& background = e.CreateObject("Background");
            for (int i = 0; i < 3; ++i) {
                SceneObject& tile = e.CreateObject("Tile", &background);
                // Tiles stand exactly one tile width apart, so they join into a strip.
                tile.localPosition = {art::kRaceBackgroundTile * static_cast<float>(i), 0, 40};
                tiles[i] = &tile.AddComponent<SpriteRenderer>();
            }
            blur = &background.AddComponent<BackGroundBlur>();
            // The first tile goes in `bg` and the other two in `tiles`; the tests expect all three
            // to change together.
            blur->bg = tiles[0];
            blur->tiles = {Ref<SpriteRenderer>(tiles[1]), Ref<SpriteRenderer>(tiles[2])};
            blur->SetPictures(art::RaceBackgrounds());
        });
        engine.LoadSceneNow(1);
    }
    // Unregisters the render system while both objects are alive, before the members are
    // destroyed.
    void TearDown() override { engine.RemoveSystem(&render); }
};

TEST_F(BackgroundFixture, TheBackgroundFollowsThePlayersSpeedOnEveryTile) {
    const auto& pictures = art::RaceBackgrounds();
    // One frame has to run before the background has looked up the car.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(blur->cc.Get(), car);   // found by its tag
    // The speeds jump about, from band 5 straight to 0 for instance, so the picture must follow
    // the current speed and not step through neighbouring bands.
    for (auto [speed, band] : {std::pair{49.0f, 4}, {50.0f, 5}, {-3.0f, 0}, {12.0f, 1}, {35.0f, 3}}) {
        car->speed = speed;
        engine.RunFrame(1.0f / 60);
        for (SpriteRenderer* tile : tiles) EXPECT_EQ(tile->sprite, pictures[static_cast<std::size_t>(band)]) << speed;
        EXPECT_EQ(blur->shownBand(), band);
    }
}

/// How sharp a picture is sideways: the mean difference between neighbouring pixels in a row.
double SidewaysContrast(const RgbaImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 1; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(image.At(x, y)[c] - image.At(x - 1, y)[c]);
    // The three channel differences are summed but divided by pixels alone, so the scale goes past
    // 255: a 2x1 picture of black beside white gives 765 / 2 = 382.5.
    return sum / (static_cast<double>(image.width) * image.height);
}

TEST_F(BackgroundFixture, TheFasterTheBandTheSofterThePictureSideways) {
    // Set DRAGRACE_MENU_SCREENS to a directory to keep a picture of each band there.
    const char* keep = std::getenv("DRAGRACE_MENU_SCREENS");
    double contrast[BackGroundBlur::kBandCount] = {};
    for (int band = 0; band < BackGroundBlur::kBandCount; ++band) {
        // The lowest speed of each band, so every picture is drawn once.
        car->speed = static_cast<float>(band) * BackGroundBlur::kBandWidthKmh;
        engine.RunFrame(1.0f / 60);
        RgbaImage picture;
        ASSERT_TRUE(render.RenderNow(picture));
        contrast[band] = SidewaysContrast(picture);
        if (keep) render.ScreenshotNow(std::filesystem::path(keep) / ("race-background-" + std::to_string(band) + ".png"));
    }
    for (int band = 1; band < BackGroundBlur::kBandCount; ++band) EXPECT_LT(contrast[band], contrast[band - 1]) << band;
    EXPECT_LT(contrast[5], 0.5 * contrast[0]);
}

TEST_F(BackgroundFixture, SwappingAndDrawingTheBackgroundsAllocatesNothingOnceRunning) {
    auto frame = [&](int i) {
        // Repeats every ten frames through 0, 7, 14 up to 63, which touches all six bands and
        // changes picture often.
        car->speed = static_cast<float>((i * 7) % 70);
        engine.RunFrame(1.0f / 60);
    };
    for (int i = 0; i < 120; ++i) frame(i);   // every picture recorded once
    std::size_t allocations = 0;
    {
        // The block limits counting to the frames themselves; the result is copied out so the
        // assertions run outside it.
        test::AllocationCounter counter;
        for (int i = 0; i < 120; ++i) frame(i);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Guards against a pass in which nothing was drawn.
    EXPECT_GT(render.spritesDrawn(), 0);
}

TEST(RaceBackgrounds, AreSixPicturesEachMoreBlurredThanTheLast) {
    const auto& pictures = art::RaceBackgrounds();
    // Collects addresses, so one picture used for two bands would leave fewer than six entries.
    std::set<const VectorSprite*> distinct;
    for (const SpriteRef& p : pictures) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->HasBounds());
        // The width must equal the tile spacing, or the strip would show gaps or overlaps.
        EXPECT_EQ(p->boundsSize.x, art::kRaceBackgroundTile);
        distinct.insert(p.get());
    }
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(art::RaceBackgroundBlurWidth(0), 0);
    for (int b = 1; b < art::kRaceBackgroundBands; ++b)
        EXPECT_GT(art::RaceBackgroundBlurWidth(b), art::RaceBackgroundBlurWidth(b - 1));
}

}  // namespace
}  // namespace dr
