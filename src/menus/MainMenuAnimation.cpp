#include "menus/MainMenuAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace dr {

namespace {
/// Straight towards `target` by at most `step`, landing on it when closer than that.
Vec3 MoveTowards(Vec3 from, Vec3 target, float step) {
    const Vec3 d = target - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance <= step || distance == 0) return target;
    return from + d * (step / distance);
}
}  // namespace

SceneObject* MainMenuAnimation::camera() {
    if (!camTransform) camTransform = &object();
    return camTransform.Get();
}

void MainMenuAnimation::SetUpStops() {
    if (stopsSet_) return;
    SceneObject* cam = camera();
    if (!cam) return;
    defaultPosition = cam->position();
    statsPosition = {-kStopOffset, defaultPosition.y, defaultPosition.z};
    menuPosition = {kStopOffset, defaultPosition.y, defaultPosition.z};
    swayCentre_ = defaultPosition.x;
    stopsSet_ = true;
}

void MainMenuAnimation::OnFirstFrame() { SetUpStops(); }

void MainMenuAnimation::moveToStatsPosition() {
    SetUpStops();
    SlideTo(statsPosition);
}

void MainMenuAnimation::moveToMenuPosition() {
    SetUpStops();
    SlideTo(menuPosition);
}

void MainMenuAnimation::moveToDefaultPosition() {
    SetUpStops();
    SlideTo(defaultPosition);
}

void MainMenuAnimation::SlideTo(Vec3 stop) {
    // A slide ends whatever chain runs now: an earlier slide or the sway.
    StopAllRoutines();
    swayCentre_ = stop.x;
    StartRoutine(moveToPosition(stop, kSlideStep));
}

Routine MainMenuAnimation::moveToPosition(Vec3 pos, float step) {
    SceneObject* cam = camera();
    if (!cam) co_return;
    // 1. already there
    if (cam->position().x == pos.x) {
        StartRoutine(shakeCamera());
        co_return;
    }
    // 2. towards the target, slowing by one step each tick
    while (true) {
        cam = camera();
        if (!cam) co_return;
        if (std::fabs(cam->position().x - pos.x) <= kArrivalDistance) {
            StartRoutine(shakeCamera());
            co_return;
        }
        if (step <= 0) step = kStepDecrease;
        cam->SetPosition(MoveTowards(cam->position(), pos, step));
        step -= kStepDecrease;
        co_await WaitForSeconds{kTickSeconds};
    }
}

Routine MainMenuAnimation::shakeCamera() {
    SceneObject* cam = camera();
    if (!cam) co_return;
    // 1. a random point within reach of the stop the camera rests at. Each leg is measured
    //    from that stop, not from wherever the last leg ended, so the legs never wander off.
    const Vec3 here = cam->position();
    const float r = engine().random().Range(-kSwayReach, kSwayReach);
    const float targetX = std::clamp(swayCentre_ + r, swayCentre_ - kSwayReach, swayCentre_ + kSwayReach);
    // 2. one slow leg there; its end starts the next leg
    co_await moveToPosition({targetX, here.y, here.z}, kSwayStep);
}

}  // namespace dr
