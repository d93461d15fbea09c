/*
 * Builds a car as a small tree of scene objects, one sprite renderer per layer, and hands the
 * renderers to the behaviours that tint them. BuildCarLayers comes first: WireMenuCar or
 * WirePlayerCarData then pass on the pointers it returns. Depth within a car comes from sorting
 * orders counted up from the setup's base, not from the order of creation.
 */
#include "scenes/art/CarLayers.h"

#include "Utility/ColorStringConverter.h"
#include "garage/ColorManager.h"
#include "garage/MenuCar.h"
#include "garage/PlayerCarData.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"
#include "platform/Engine.h"
#include "scenes/art/CarArt.h"

namespace dr::art {
namespace {

// Back to front within a car.
enum Order { kUnderbody = 0, kTyre, kDisc, kCalliper, kRims, kBody, kDecal, kShade };

// The sprite gets a child object of its own, so the layer follows whatever moves `parent`. `order`
// is the final sorting order, with the car's base already added.
SpriteRenderer& AddLayer(Engine& engine, SceneObject& parent, const char* name, SpriteRef sprite, int order) {
    SceneObject& object = engine.CreateObject(name, &parent);
    auto& sr = object.AddComponent<SpriteRenderer>(std::move(sprite));
    sr.sortingOrder = order;
    return sr;
}

struct WheelLayers {
    SceneObject* wheel = nullptr;
    SpriteRenderer* tyre = nullptr;
    SpriteRenderer* disc = nullptr;
    SpriteRenderer* calliper = nullptr;
    SpriteRenderer* rims = nullptr;
};

// A given wheel keeps its own place and name: `centre` and `name` count only when the wheel is
// made here. Both wheels use the same four orders. With a base of 10 the tyre gets 11, the disc
// 12, the calliper 13 and the rims 14, all behind the body at 15.
WheelLayers BuildWheel(Engine& engine, SceneObject& carRoot, SceneObject* given, const char* name, Vec2 centre,
                       const CarLayerSetup& setup, const std::string& prefix) {
    WheelLayers w;
    w.wheel = given;
    if (!w.wheel) {
        w.wheel = &engine.CreateObject(name, &carRoot);
        w.wheel->localPosition = {centre.x, centre.y, 0};
    }
    const int base = setup.sortingOrder;
    w.tyre = &AddLayer(engine, *w.wheel, (prefix + "Tyre").c_str(), TyreSprite(), base + kTyre);
    w.disc = &AddLayer(engine, *w.wheel, (prefix + "Disc").c_str(), DiscSprite(), base + kDisc);
    w.calliper = &AddLayer(engine, *w.wheel, (prefix + "Brake").c_str(), CalliperSprite(), base + kCalliper);
    // The mount follows the car root, not the wheel, or the calliper would spin with the tyre.
    w.calliper->object().AddComponent<CalliperMount>().upright = &carRoot;
    SpriteRef rims = setup.rims ? setup.rims : RimsSprites().front();
    w.rims = &AddLayer(engine, *w.wheel, (prefix + "Rims").c_str(), rims, base + kRims);
    return w;
}

}  // namespace

// Runs late so that it overrides the turn the wheel has passed down in this frame. If the car
// reference yields null, the calliper's rotation is left as it is.
void CalliperMount::OnLateFrame() {
    if (SceneObject* car = upright.Get()) object().SetRotation(car->rotation());
}

CarLayers BuildCarLayers(SceneObject& carRoot, const CarLayerSetup& setup) {
    Engine& engine = carRoot.engine();
    const int base = setup.sortingOrder;
    CarLayers layers;
    layers.underbody = &AddLayer(engine, carRoot, "Underbody", UnderbodySprite(), base + kUnderbody);
    const WheelLayers rear = BuildWheel(engine, carRoot, setup.rearWheel, "RearWheel", kRearWheelCentre, setup, "Rear");
    const WheelLayers front =
        BuildWheel(engine, carRoot, setup.frontWheel, "FrontWheel", kFrontWheelCentre, setup, "Front");
    layers.body = &AddLayer(engine, carRoot, "Body", BodySprite(), base + kBody);
    // Made even without a sprite, so that the wiring below has a renderer to hand over and the
    // decal's place between body and shading is already fixed.
    layers.sticker = &AddLayer(engine, carRoot, "Sticker", nullptr, base + kDecal);
    layers.sticker->enabled = false;
    layers.bodyShade = &AddLayer(engine, carRoot, "BodyShade", BodyShadeSprite(), base + kShade);

    layers.frontWheel = front.wheel;
    layers.rearWheel = rear.wheel;
    layers.tyreF = front.tyre;
    layers.tyreB = rear.tyre;
    layers.discF = front.disc;
    layers.discB = rear.disc;
    layers.breakF = front.calliper;
    layers.breakB = rear.calliper;
    layers.rimsF = front.rims;
    layers.rimsB = rear.rims;
    return layers;
}

void WireMenuCar(MenuCar& car, const CarLayers& layers) {
    car.body = layers.body;
    car.rimsF = layers.rimsF;
    car.rimsB = layers.rimsB;
    car.breakF = layers.breakF;
    car.breakB = layers.breakB;
    car.discF = layers.discF;
    car.discB = layers.discB;
    car.stickerR = layers.sticker;
}

void WirePlayerCarData(PlayerCarData& car, const CarLayers& layers) {
    car.BodySR = layers.body;
    car.RimFrontSR = layers.rimsF;
    car.RimRearSR = layers.rimsB;
    car.BreakFrontSR = layers.breakF;
    car.BreakRearSR = layers.breakB;
    car.DiscFrontSR = layers.discF;
    car.DiscRearSR = layers.discB;
    car.DecalSR = layers.sticker;
}

void AddPaintHolders(Engine& engine) {
    auto& colors = engine.CreateObject("ColorManager").AddComponent<ColorManager>();
    const std::vector<Color>& palette = PresetPaintColors();
    // Stops at the shorter of the two lists: slots beyond the presets keep their values, and
    // presets beyond the slots are dropped.
    for (std::size_t i = 0; i < colors.paletteColors.size() && i < palette.size(); ++i) colors.paletteColors[i] = palette[i];
    engine.CreateObject("StickerManager").AddComponent<StickerManager>().stickerSprites = DecalSprites();
    engine.CreateObject("RimsManager").AddComponent<RimsManager>().rimsSprites = RimsSprites();
    engine.CreateObject("ColorStringConverter").AddComponent<ColorStringConverter>();
}

}  // namespace dr::art
