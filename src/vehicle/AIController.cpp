#include "vehicle/AIController.h"

#include "garage/ColorManager.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/ui/Slider.h"
#include "scenes/art/CarArt.h"

namespace dr {

namespace {
constexpr float kKmhPerUnitPerSecond = 3.6f;
constexpr float kDegreesPerRadian = 180.0f / kPi;
}  // namespace

float AIController::PaceFor(float difficultySetting, float u) {
    const float low = 0.35f * difficultySetting;
    const float high = 0.5f * difficultySetting;
    return 2.1f + low + (high - low) * Clamp01(u);
}

void AIController::OnFirstFrame() {
    // 1. The opponent's track-position bar.
    if (SceneObject* bar = engine().FindWithTag("AIPosition")) positionSlider = bar->GetComponent<ui::Slider>();
    // 2.
    aiFinished = false;
    time = 0;
    gameStarted = false;
    speed = 0;
    speedLimit = 45;
    // 3., 4. The pace: 2.1 plus a uniform draw from [0.35 D, 0.5 D].
    const float D = difficulty;
    difficulty = 2.1f + engine().random().Range(0.35f * D, 0.5f * D);
    acceleration = difficulty;
    // 5.
    ShowPosition();
    // 6.
    Paint();
}

void AIController::OnPhysicsStep() {
    // The clock and the movement advance by the physics step, so the pace does not depend
    // on the frame rate.
    if (gameStarted) MovementStep(engine().clock().physicsStep);
}

void AIController::MovementStep(float h) {
    SceneObject& car = object();
    Vec3 position = car.position();
    if (position.x <= levelDistance) {
        acceleration = difficulty - speed / speedLimit;
        time += h;
        speed = time * acceleration;
        position.x += speed * h;
        car.SetPosition(position);
        TurnWheels(speed * h);
        ShowPosition();
    } else {
        // Past the line: brakes to a stand and stays there.
        speed = speed > 0 ? std::max(speed - kBrakePerStep, 0.0f) : 0.0f;
        position.x += speed * h;
        car.SetPosition(position);
        TurnWheels(speed * h);
    }
    maxSpeed = std::max(maxSpeed, speed * kKmhPerUnitPerSecond);
}

void AIController::TurnWheels(float distance) {
    // A wheel rolling forward (towards +x) turns clockwise: negative degrees.
    if (!(wheelRadius > 0)) return;
    const float degrees = -distance / wheelRadius * kDegreesPerRadian;
    for (SceneObject* wheel : {frontWheel.Get(), backWheel.Get()})
        if (wheel) wheel->localRotation = std::fmod(wheel->localRotation + degrees, 360.0f);
}

void AIController::ShowPosition() {
    positionValue_ = levelDistance != 0 ? object().position().x / levelDistance : 0.0f;
    if (ui::Slider* bar = positionSlider.Get()) bar->SetValue(positionValue_);
}

void AIController::finishGame() {
    // Timed once, at the first report.
    if (aiFinished) return;
    aiFinished = true;
    finishTime = static_cast<float>(engine().clock().gameTime - startTime);
}

void AIController::Paint() {
    // The artwork the long-lived paint holders keep: 14 preset colours, rims and decal designs.
    // Without the holders (a test bench scene) the game's own artwork serves.
    ColorManager* colors = ColorManager::instance;
    RimsManager* rims = RimsManager::instance;
    StickerManager* decals = StickerManager::instance;
    PaintFrom(colors ? std::span<const Color>(colors->paletteColors) : std::span<const Color>(art::PresetPaintColors()),
              rims ? std::span<const SpriteRef>(rims->rimsSprites) : std::span<const SpriteRef>(art::RimsSprites()),
              decals ? std::span<const SpriteRef>(decals->stickerSprites)
                     : std::span<const SpriteRef>(art::DecalSprites()));
}

void AIController::PaintFrom(std::span<const Color> colors, std::span<const SpriteRef> rims,
                             std::span<const SpriteRef> decals) {
    Random& random = engine().random();
    auto pickColor = [&]() -> const Color* {
        return colors.empty() ? nullptr : &colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors.size())))];
    };
    auto tint = [](const Ref<SpriteRenderer>& layer, const Color* color) {
        if (SpriteRenderer* r = layer.Get(); r && color) r->color = *color;
    };
    // 1. Body.
    tint(body, pickColor());
    // 2. Rims: a colour and a design, the rear copying the front.
    const Color* rimsColor = pickColor();
    tint(rimsF, rimsColor);
    tint(rimsB, rimsColor);
    if (!rims.empty()) {
        const SpriteRef& design = rims[static_cast<std::size_t>(random.Range(0, static_cast<int>(rims.size())))];
        for (const Ref<SpriteRenderer>* layer : {&rimsF, &rimsB})
            if (SpriteRenderer* r = layer->Get()) r->sprite = design;
    }
    // 3., 4. Brake callipers and discs.
    const Color* breakColor = pickColor();
    tint(breakF, breakColor);
    tint(breakB, breakColor);
    const Color* discColor = pickColor();
    tint(discF, discColor);
    tint(discB, discColor);
    // 5. Decal: always a design (whether its layer shows is scene data).
    tint(stickerR, pickColor());
    if (!decals.empty())
        if (SpriteRenderer* r = stickerR.Get())
            r->sprite = decals[static_cast<std::size_t>(random.Range(0, static_cast<int>(decals.size())))];
}

}  // namespace dr
