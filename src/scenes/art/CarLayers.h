#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/SpriteRenderer.h"

namespace dr {

class Engine;
class SceneObject;
class MenuCar;
class PlayerCarData;

namespace art {

/// Sorting orders one car takes, from its setup's `sortingOrder` up.
inline constexpr int kCarSortingSpan = 8;

/// How BuildCarLayers makes a car's picture.
struct CarLayerSetup {
    /// Sorting order of the car's backmost layer (its shadow); the car uses kCarSortingSpan
    /// orders from there. Give a car further back (the opponent) a lower range.
    int sortingOrder = 0;
    /// Wheel objects to hang the wheel layers on (the physics wheels of a race car). Left
    /// empty, a "FrontWheel" and a "RearWheel" are made under the car at the wheel centres.
    SceneObject* frontWheel = nullptr;
    SceneObject* rearWheel = nullptr;
    /// Sprite of the rims layers until a paint is put on (design 0 when empty).
    SpriteRef rims;
};

/// The layers of one car. The eight paint layers are the ones the car's behaviours tint; the
/// others carry their own colours. Rims, disc and tyre are children of the wheel objects and
/// turn with them; the callipers are children too, so they follow the wheels' suspension, but
/// stay upright.
struct CarLayers {
    SceneObject* frontWheel = nullptr;
    SceneObject* rearWheel = nullptr;

    SpriteRenderer* body = nullptr;
    SpriteRenderer* rimsF = nullptr;
    SpriteRenderer* rimsB = nullptr;
    SpriteRenderer* breakF = nullptr;
    SpriteRenderer* breakB = nullptr;
    SpriteRenderer* discF = nullptr;
    SpriteRenderer* discB = nullptr;
    /// Starts hidden, with no sprite.
    SpriteRenderer* sticker = nullptr;

    SpriteRenderer* underbody = nullptr;
    SpriteRenderer* bodyShade = nullptr;
    SpriteRenderer* tyreF = nullptr;
    SpriteRenderer* tyreB = nullptr;
};

/// Makes the picture of a car under `carRoot` (car space: the nose towards +x, the road under
/// the car's middle at the root's origin): shadow, body, decal and shading on child objects of
/// the root, and tyre, disc, calliper and rims on each wheel. Every paint layer starts white.
CarLayers BuildCarLayers(SceneObject& carRoot, const CarLayerSetup& setup = {});

/// Hands the eight paint layers to the garage car's and the race car's behaviours.
void WireMenuCar(MenuCar& car, const CarLayers& layers);
void WirePlayerCarData(PlayerCarData& car, const CarLayers& layers);

/// Keeps a calliper upright on its turning wheel: after every frame's movement its world
/// rotation is set to that of `upright` (the car), so it moves with the wheel but never turns.
class CalliperMount : public Behaviour {
public:
    Ref<SceneObject> upright;
    void OnLateFrame() override;
};

/// Makes the four long-lived paint holders of the scene, filled with the game's artwork: the
/// preset colours, the decal and the rims sprites, and the colour text parser. The first scene
/// that carries them supplies them for the whole run; later copies remove themselves.
void AddPaintHolders(Engine& engine);

}  // namespace art
}  // namespace dr
