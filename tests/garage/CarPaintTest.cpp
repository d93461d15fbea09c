#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "garage/MenuCar.h"
#include "garage/PlayerCarData.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/art/CarArt.h"
#include "scenes/art/CarLayers.h"

namespace dr {
namespace {

constexpr int kMenu = 0;
constexpr int kRace = 1;

/// The player's paint the fixtures put on the controller.
struct Paint {
    Color body{0.84f, 0.07f, 0.10f, 1};
    Color sticker{1.0f, 0.80f, 0.06f, 1};
    Color brake{0.08f, 0.20f, 0.68f, 1};
    Color disc{0.30f, 0.32f, 0.36f, 1};
    Color rims{0.09f, 0.09f, 0.10f, 1};
    int stickerIndex = 14;
    int rimsIndex = 0;
};

/// What one layer shows.
struct LayerState {
    const VectorSprite* sprite;
    Color color;
    bool enabled;
    friend bool operator==(const LayerState&, const LayerState&) = default;
};

LayerState StateOf(const SpriteRenderer* sr) { return {sr->sprite.get(), sr->color, sr->enabled}; }

/// A main menu with the game controller (switched off, so no start-up runs: the test sets its
/// paint fields), the two sprite holders with the game's artwork, and the garage car built from
/// the shared car layers. A race scene with the player's car.
class CarPaintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearRecent();
        engine.RegisterScene(kMenu, [this](Engine& e) {
            SceneObject& controller = e.CreateObject("GameController");
            controller.AddComponent<GameController>().SetEnabled(false);
            e.CreateObject("StickerManager").AddComponent<StickerManager>().stickerSprites = stickerSprites;
            e.CreateObject("RimsManager").AddComponent<RimsManager>().rimsSprites = art::RimsSprites();

            SceneObject& car = e.CreateObject("GarageCar");
            car.tag = "MenuCar";
            const art::CarLayers layers = art::BuildCarLayers(car);
            menuLayers = layers;
            mCar = &car.AddComponent<MenuCar>();
            art::WireMenuCar(*mCar, layers);
        });
        engine.RegisterScene(kRace, [this](Engine& e) {
            SceneObject& car = e.CreateObject("PlayerCar");
            car.tag = "Player";
            const art::CarLayers layers = art::BuildCarLayers(car);
            raceLayers = layers;
            art::WirePlayerCarData(car.AddComponent<PlayerCarData>(), layers);
        });
    }

    void LoadMenu(const Paint& paint) {
        engine.LoadSceneNow(kMenu);
        ASSERT_NE(GameController::instance, nullptr);
        GameController& gc = *GameController::instance;
        gc.carBodyColor = paint.body;
        gc.carStickerColor = paint.sticker;
        gc.carBreakColor = paint.brake;
        gc.carDiscColor = paint.disc;
        gc.carRimsColor = paint.rims;
        gc.playerStickerIndex = paint.stickerIndex;
        gc.playerRimsIndex = paint.rimsIndex;
    }

    static std::array<const SpriteRenderer*, 8> PaintLayers(const art::CarLayers& l) {
        return {l.body, l.rimsF, l.rimsB, l.breakF, l.breakB, l.discF, l.discB, l.sticker};
    }

    static std::vector<LayerState> Picture(const art::CarLayers& l) {
        std::vector<LayerState> states;
        for (const SpriteRenderer* sr : PaintLayers(l)) states.push_back(StateOf(sr));
        return states;
    }

    static void ExpectColours(const art::CarLayers& l, const Paint& p) {
        EXPECT_EQ(l.body->color, p.body);
        EXPECT_EQ(l.rimsF->color, p.rims);
        EXPECT_EQ(l.rimsB->color, p.rims);
        EXPECT_EQ(l.breakF->color, p.brake);
        EXPECT_EQ(l.breakB->color, p.brake);
        EXPECT_EQ(l.discF->color, p.disc);
        EXPECT_EQ(l.discB->color, p.disc);
        EXPECT_EQ(l.sticker->color, p.sticker);
    }

    static bool Logged(const std::string& part) {
        for (const Log::Line& line : Log::Recent())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<SpriteRef> stickerSprites = art::DecalSprites();
    Engine engine;
    art::CarLayers menuLayers;
    art::CarLayers raceLayers;
    MenuCar* mCar = nullptr;
};

TEST_F(CarPaintFixture, GarageCarWearsThePlayersPaint) {
    Paint paint;
    paint.stickerIndex = 0;
    paint.rimsIndex = 5;
    LoadMenu(paint);
    mCar->AssaignColors();
    ExpectColours(menuLayers, paint);
    EXPECT_EQ(menuLayers.rimsF->sprite, art::RimsSprites()[5]);
    EXPECT_EQ(menuLayers.rimsB->sprite, art::RimsSprites()[5]);
    // Index 0 shows the first decal.
    EXPECT_TRUE(menuLayers.sticker->enabled);
    EXPECT_EQ(menuLayers.sticker->sprite, art::DecalSprites()[0]);
}

// With no decal (14) the decal layer keeps its hidden start and the decal sprites are never
// looked at: the holder here has none at all, and nothing is logged about a missing one.
TEST_F(CarPaintFixture, NoDecalLeavesTheLayerHiddenAndNeverReadsTheSprites) {
    stickerSprites.clear();
    Paint paint;
    paint.stickerIndex = 14;
    LoadMenu(paint);
    mCar->AssaignColors();
    EXPECT_FALSE(menuLayers.sticker->enabled);
    EXPECT_FALSE(menuLayers.sticker->sprite);
    EXPECT_EQ(menuLayers.sticker->color, paint.sticker);
    EXPECT_FALSE(Logged("decal sprite"));
}

// An index outside the artwork (a damaged save file, a message from a newer game) is refused:
// the layers keep what they showed, a line goes to the debug log, and nothing crashes.
TEST_F(CarPaintFixture, IndexesOutsideTheArtworkLeaveTheLayersAsTheyAre) {
    struct Case {
        int sticker;
        int rims;
    };
    for (const Case c : {Case{15, 14}, Case{-1, -1}, Case{1000, 99}}) {
        SCOPED_TRACE(::testing::Message() << "decal " << c.sticker << " rims " << c.rims);
        Paint paint;
        paint.stickerIndex = c.sticker;
        paint.rimsIndex = c.rims;
        LoadMenu(paint);
        const SpriteRef rimsBefore = menuLayers.rimsF->sprite;
        Log::ClearRecent();
        mCar->AssaignColors();
        EXPECT_FALSE(menuLayers.sticker->enabled);
        EXPECT_FALSE(menuLayers.sticker->sprite);
        EXPECT_EQ(menuLayers.rimsF->sprite, rimsBefore);
        EXPECT_EQ(menuLayers.rimsB->sprite, rimsBefore);
        ExpectColours(menuLayers, paint);
        EXPECT_TRUE(Logged("no decal sprite"));
        EXPECT_TRUE(Logged("no rims sprite"));
    }
}

TEST_F(CarPaintFixture, PaintingTwiceGivesTheSamePicture) {
    Paint paint;
    paint.stickerIndex = 7;
    paint.rimsIndex = 11;
    LoadMenu(paint);
    mCar->AssaignColors();
    const std::vector<LayerState> once = Picture(menuLayers);
    mCar->AssaignColors();
    EXPECT_EQ(Picture(menuLayers), once);
}

TEST_F(CarPaintFixture, ChangeRimsSetsBothWheels) {
    LoadMenu({});
    for (int index : {0, 6, 13}) {
        mCar->ChangeRims(index);
        EXPECT_EQ(menuLayers.rimsF->sprite, art::RimsSprites()[index]);
        EXPECT_EQ(menuLayers.rimsB->sprite, art::RimsSprites()[index]);
    }
    mCar->ChangeRims(14);
    EXPECT_EQ(menuLayers.rimsF->sprite, art::RimsSprites()[13]);
}

// The race car paints itself when it is set up, from the controller that came with the menu.
TEST_F(CarPaintFixture, RaceCarPaintsItselfAtSetUp) {
    Paint paint;
    paint.stickerIndex = 13;
    paint.rimsIndex = 2;
    LoadMenu(paint);
    engine.LoadSceneNow(kRace);
    EXPECT_FALSE(raceLayers.sticker->enabled);
    engine.RunFrame(1.0f / 60);
    ExpectColours(raceLayers, paint);
    EXPECT_EQ(raceLayers.rimsF->sprite, art::RimsSprites()[2]);
    EXPECT_EQ(raceLayers.rimsB->sprite, art::RimsSprites()[2]);
    EXPECT_TRUE(raceLayers.sticker->enabled);
    EXPECT_EQ(raceLayers.sticker->sprite, art::DecalSprites()[13]);
}

TEST_F(CarPaintFixture, RaceCarWithoutDecalKeepsItHidden) {
    Paint paint;
    paint.stickerIndex = 14;
    LoadMenu(paint);
    engine.LoadSceneNow(kRace);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(raceLayers.sticker->enabled);
    EXPECT_FALSE(raceLayers.sticker->sprite);
    EXPECT_EQ(raceLayers.body->color, paint.body);
}

}  // namespace
}  // namespace dr
