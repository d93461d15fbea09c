#include "vehicle/CarController.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/EngineController.h"
#include "vehicle/RaceEvents.h"

namespace dr {

namespace {
constexpr float kOneShotVolume = 0.8f;
/// The multiplayer broadcast clock's period, game seconds.
constexpr double kBroadcastPeriod = 0.16;
/// km/h per world unit per second (one unit is one metre).
constexpr float kKmhPerUnitPerSecond = 3.6f;
}  // namespace

float CarController::SpeedKmh(float velocityX) { return std::floor(velocityX * kKmhPerUnitPerSecond); }

float CarController::NeedleRotation(float engineRpm) { return engineRpm * -0.024f + 96; }

void CarController::OnCreated() {
    if (setUp_) return;
    setUp_ = true;
    // 1.
    playerFinished = false;
    // 2. The centre of mass from the marker's local position.
    if (!rb) rb = GetComponent<RigidBody2DComponent>();
    if (rb && centerofM) rb->SetCenterOfMass(centerofM->localPosition.xy());
    // 3. The wheel joints on the car object, in the order they were added.
    std::vector<WheelJoint2DComponent*> joints;
    for (const auto& c : object().components())
        if (auto* j = dynamic_cast<WheelJoint2DComponent*>(c.get()); j && j->IsAlive()) joints.push_back(j);
    if (!joints.empty()) frontWheel = joints[0];
    if (joints.size() > 1) backWheel = joints[1];
    // 4.
    aSource = GetComponent<AudioSource>();
    // 5.
    if (!engineControl) engineControl = GetComponent<EngineController>();
    if (EngineController* ec = engineControl.Get()) {
        ec->Assaignments();
        // 6.
        SetGearText(ec->gear);
    }
}

void CarController::SetGearText(int gearNumber) {
    EngineController* ec = engineControl.Get();
    if (ec && ec->engineStarted)
        if (AudioSource* sound = aSource.Get()) sound->PlayOneShot(shiftGearClip, kOneShotVolume);
    const char* label = EngineController::GearLabel(gearNumber);
    if (*label == '\0') return;
    if (ui::Text* text = gearText.Get()) text->text.assign(label);
}

void CarController::ShowSpeed(int kmh) {
    if (kmh == shownSpeed_) return;
    shownSpeed_ = kmh;
    ui::Text* text = speadText.Get();
    if (!text) return;
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, kmh);
    text->text.assign(digits, result.ptr);   // short: stays in the string's own buffer
}

void CarController::OnFrame() {
    const double now = engine().clock().gameTime;
    if (isMultiplayer && now > _nextBroadcastTime) _nextBroadcastTime = now + kBroadcastPeriod;

    // 1. Track position.
    positionValue_ = levelDistance > 0 ? Clamp01(object().position().x / levelDistance) : 0.0f;
    if (ui::Slider* slider = positionSlider.Get()) slider->SetValue(positionValue_);
    // 2.
    EngineController* ec = engineControl.Get();
    if (ec) rpm = ec->rpm;
    // 3., 4. Speed, and the top speed of the scene (rolling back changes neither).
    speed = SpeedKmh(rb ? rb->velocity().x : 0.0f);
    if (speed >= 0) {
        ShowSpeed(static_cast<int>(speed));
        if (speed > maxSpeed) maxSpeed = speed;
    }
    // 5. Rev needle.
    needleRotation_ = NeedleRotation(rpm);
    if (ui::Image* needle = rpmImg.Get()) needle->object().localRotation = needleRotation_;
}

void CarController::StartEngine() {
    EngineController* ec = engineControl.Get();
    if (!ec) return;
    // One start sequence at a time; a finished car stays off (a second sequence would call
    // the race flow again and restart both race clocks).
    if (ec->engineStarted || starting_ || playerFinished) return;
    if (ec->gear != 0 && ec->shiftPedalValue != 1.0f) return;
    if (AudioSource* sound = aSource.Get()) sound->PlayOneShot(engineStartClip, kOneShotVolume);
    starting_ = true;
    if (!StartRoutine(StartSequence()).IsRunning()) starting_ = false;
}

Routine CarController::StartSequence() {
    // 1.
    co_await WaitForSeconds{0.75f};
    // 2. Crank.
    while (EngineController* ec = engineControl.Get()) {
        if (ec->rpm >= 3500) break;
        ec->rpm += (7000 - ec->rpm) * Clamp01(2 * engine().clock().frameTime);
        co_await NextFrame{};
    }
    // 3. Settle to idle.
    while (EngineController* ec = engineControl.Get()) {
        if (ec->rpm <= 1000) break;
        ec->rpm += (700 - ec->rpm) * Clamp01(engine().clock().frameTime);
        co_await NextFrame{};
    }
    // 4. The engine runs.
    EngineController* ec = engineControl.Get();
    if (!ec) {
        starting_ = false;
        co_return;
    }
    ec->engineStarted = true;
    ec->rpm = ec->mingasPedalValue * ec->rpmRedLine;
    starting_ = false;
    // 5.
    co_await WaitForSeconds{1.0f};
    // 6. Tell the race flow, once per race (a restart after EngineOff only restarts the engine).
    if (raceCalledOut_) co_return;
    raceCalledOut_ = true;
    switch (engine().ActiveSceneIndex()) {
        case 1:   // quick race
            if (engine().preferences().GetInt("Tutorial", 0) != 0) {
                if (TutorialEvents* tutorial = FindTutorial(engine())) tutorial->EngineStarted();
            } else if (RaceFlowEvents* flow = FindRaceFlow(engine())) {
                flow->QuickRaceCountDown();
            }
            break;
        case 2:   // online race
        case 3:   // local race
            readyTostart = true;
            break;
        default:
            break;
    }
}

void CarController::EngineOff() {
    if (EngineController* ec = engineControl.Get()) ec->engineStarted = false;
}

void CarController::finishGame() {
    // Timed once, at the first report; later reports change nothing.
    if (playerFinished) return;
    // 1.-4.
    gameStarted = false;
    finishTime = static_cast<float>(engine().clock().gameTime - startTime);
    if (EngineController* ec = engineControl.Get()) ec->engineStarted = false;
    playerFinished = true;
    // 5. The local race sends the result to the other phone.
    if (engine().ActiveSceneIndex() == 3)
        if (RaceFlowEvents* flow = FindRaceFlow(engine())) flow->LocalPlayerFinishRace(finishTime, maxSpeed);
}

}  // namespace dr
