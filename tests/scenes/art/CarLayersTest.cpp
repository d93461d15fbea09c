/*
 * Builds cars from the shared art layers inside a real engine scene and checks what came out:
 * colours, draw order, wheel hierarchy and the pictures themselves. Objects are made in a
 * registered scene builder, which runs when the scene is loaded, so the tests load first and then
 * read the layer pointers the builder left behind. The remaining tests cover the singletons that
 * hold the paint artwork, and a draw list that is filled twice to see whether its storage is kept.
 */
#include <gtest/gtest.h>

#include "garage/ColorManager.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"
#include "Utility/ColorStringConverter.h"
#include "platform/Engine.h"
#include "platform/render/DrawList.h"
#include "scenes/art/CarArt.h"
#include "scenes/art/CarLayers.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

/// A scene with one car built from the shared layers.
struct CarScene {
    // The engine owns the scene, so the car pointer and the layer pointers below are good only
    // while this member lives.
    Engine engine;
    SceneObject* car = nullptr;
    CarLayers layers;

    // The builder captures the setup parameter by reference, so the scene has to be loaded before
    // this constructor returns. Loading it here also means that car and layers are filled in by
    // the time a test reads them.
    explicit CarScene(CarLayerSetup setup = {}) {
        engine.RegisterScene(0, [&](Engine& e) {
            car = &e.CreateObject("Car");
            layers = BuildCarLayers(*car, setup);
        });
        engine.LoadSceneNow(0);
    }
};

TEST(CarLayers, EightPaintLayersStartWhiteWithTheDecalHidden) {
    CarScene scene;
    const CarLayers& l = scene.layers;
    for (SpriteRenderer* sr : {l.body, l.rimsF, l.rimsB, l.breakF, l.breakB, l.discF, l.discB, l.sticker}) {
        // A fatal assertion, because the next line dereferences the pointer.
        ASSERT_NE(sr, nullptr);
        EXPECT_EQ(sr->color, Color::White());
    }
    // The decal is white like the other layers but switched off, so an undecorated car shows none.
    EXPECT_FALSE(l.sticker->enabled);
    EXPECT_TRUE(l.body->enabled);
    // Back to front: shadow, tyres, discs, callipers, rims, body, decal, shading.
    EXPECT_LT(l.underbody->sortingOrder, l.tyreF->sortingOrder);
    // Only the front wheel's layers are compared in this chain. Each link is strict, since equal
    // orders would leave the overlap undecided.
    EXPECT_LT(l.tyreF->sortingOrder, l.discF->sortingOrder);
    EXPECT_LT(l.discF->sortingOrder, l.breakF->sortingOrder);
    EXPECT_LT(l.breakF->sortingOrder, l.rimsF->sortingOrder);
    EXPECT_LT(l.rimsF->sortingOrder, l.body->sortingOrder);
    EXPECT_LT(l.body->sortingOrder, l.sticker->sortingOrder);
    EXPECT_LT(l.sticker->sortingOrder, l.bodyShade->sortingOrder);
    EXPECT_EQ(l.frontWheel->position().xy(), kFrontWheelCentre);
    EXPECT_EQ(l.rearWheel->position().xy(), kRearWheelCentre);
}

// Turning a wheel object turns its rims, disc and tyre; the calliper goes along with the
// wheel's place but stays upright with the car.
TEST(CarLayers, WheelsTurnAndCallipersStayUpright) {
    CarScene scene;
    scene.car->localRotation = 4;  // the car pitches a little under acceleration
    for (SceneObject* wheel : {scene.layers.frontWheel, scene.layers.rearWheel}) wheel->localRotation = -137;
    scene.engine.RunFrame(1.0f / 60);
    // World rotation is the car's plus the wheel's own: 4 - 137 = -133 degrees. The callipers
    // below must show the car's 4 alone, although they move with the wheels.
    for (const SpriteRenderer* sr : {scene.layers.rimsF, scene.layers.discF, scene.layers.tyreF, scene.layers.rimsB,
                                     scene.layers.discB, scene.layers.tyreB})
        EXPECT_FLOAT_EQ(sr->object().rotation(), 4 - 137);
    for (const SpriteRenderer* sr : {scene.layers.breakF, scene.layers.breakB}) EXPECT_FLOAT_EQ(sr->object().rotation(), 4);
    EXPECT_EQ(scene.layers.breakF->object().position(), scene.layers.frontWheel->position());
}

// A race car's physics wheels can carry the wheel layers instead of made ones.
TEST(CarLayers, HangsTheWheelLayersOnGivenWheels) {
    // Does not use CarScene, because the wheels must be created in the same builder before the
    // setup can point to them.
    Engine engine;
    CarLayers layers;
    SceneObject* front = nullptr;
    engine.RegisterScene(0, [&](Engine& e) {
        SceneObject& car = e.CreateObject("Car");
        front = &e.CreateObject("PhysicsFrontWheel");
        SceneObject& rear = e.CreateObject("PhysicsRearWheel");
        CarLayerSetup setup;
        setup.frontWheel = front;
        setup.rearWheel = &rear;
        setup.sortingOrder = 20;
        // Design 4 is picked explicitly, so the list needs at least five designs. The sprite check
        // below then shows that the setup's choice reached the renderer.
        setup.rims = RimsSprites()[4];
        layers = BuildCarLayers(car, setup);
    });
    engine.LoadSceneNow(0);
    EXPECT_EQ(layers.frontWheel, front);
    EXPECT_EQ(layers.rimsF->object().parent(), front);
    EXPECT_EQ(layers.rimsF->sprite, RimsSprites()[4]);
    // The setup's order goes to the lowest layer, and the topmost must stay below 20 +
    // kCarSortingSpan. Cars whose base orders lie at least one span apart therefore never
    // interleave their layers.
    EXPECT_EQ(layers.underbody->sortingOrder, 20);
    EXPECT_LT(layers.bodyShade->sortingOrder, 20 + kCarSortingSpan);
}

TEST(CarLayers, PaintHoldersCarryTheArtwork) {
    Engine engine;
    engine.RegisterScene(0, [](Engine& e) { AddPaintHolders(e); });
    engine.LoadSceneNow(0);
    ASSERT_NE(ColorManager::instance, nullptr);
    ASSERT_NE(StickerManager::instance, nullptr);
    ASSERT_NE(RimsManager::instance, nullptr);
    ASSERT_NE(ColorStringConverter::instance, nullptr);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(ColorManager::instance->paletteColors[i], PresetPaintColors()[i]);
    EXPECT_EQ(StickerManager::instance->stickerSprites, DecalSprites());
    EXPECT_EQ(RimsManager::instance->rimsSprites, RimsSprites());
}

// A car drawn the second frame adds nothing to the heap: its pictures are recorded once.
TEST(CarLayers, DrawingACarReusesTheList) {
    DrawList list;
    auto draw = [&] {
        list.Clear();
        for (const VectorPicture* picture : {&UnderbodyPicture(), &TyrePicture(), &DiscPicture(), &CalliperPicture(),
                                             &RimsPicture(3), &BodyPicture(), &DecalPicture(5), &BodyShadePicture()})
            picture->Draw(list);
    };
    draw();
    // The first draw grows the list to its full size. After Clear, the second must give the same
    // vertex count at the same address, which shows that the vertex storage was kept and not
    // allocated anew.
    const std::size_t vertices = list.Vertices().size();
    const DrawVertex* storage = list.Vertices().data();
    draw();
    EXPECT_EQ(list.Vertices().size(), vertices);
    EXPECT_EQ(list.Vertices().data(), storage);
}

}  // namespace
}  // namespace dr::art
