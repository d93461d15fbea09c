#pragma once

// A drag strip on the headless engine, the smallest scene that races: a road from behind the
// start to the end of the run-off, a finish-line trigger, the player car (and, if asked, a
// computer car), a stand-in race flow whose countdown releases the cars, and a finish line that
// finishes each car it reports.

#include <memory>
#include <optional>

#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "scenes/CarTemplates.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"
#include "vehicle/Driver.h"
#include "vehicle/EngineController.h"
#include "vehicle/RaceEvents.h"

namespace dr::test {

/// The race flow's part of a race: the countdown after the engine start, then both cars go at
/// one instant of the game clock.
class StandInRaceFlow : public Behaviour, public RaceFlowEvents {
public:
    /// Length of the countdown, game seconds.
    float countdownSeconds = 3;
    int countdowns = 0;
    int localFinishReports = 0;

    void QuickRaceCountDown() override {
        ++countdowns;
        StartRoutine(CountDown());
    }
    void LocalPlayerFinishRace(float, float) override { ++localFinishReports; }

private:
    Routine CountDown() {
        co_await WaitForSeconds{countdownSeconds};
        const double now = engine().clock().gameTime;
        if (SceneObject* player = engine().FindWithTag("Player"))
            if (auto* car = player->GetComponent<CarController>()) {
                car->gameStarted = true;
                car->startTime = now;
            }
        if (SceneObject* computer = engine().FindWithTag("AICar"))
            if (auto* ai = computer->GetComponent<AIController>()) {
                ai->gameStarted = true;
                ai->startTime = now;
            }
    }
};

/// The finish line: finishes each car whose collider enters it, and counts the reports.
class StripFinishLine : public Behaviour {
public:
    int playerReports = 0;
    int computerReports = 0;
    int otherReports = 0;

    void OnTriggerEntered(Collider2D& other) override {
        SceneObject& body = other.object();
        if (body.tag == "Player") {
            ++playerReports;
            if (auto* car = body.GetComponent<CarController>()) car->finishGame();
        } else if (body.tag == "AICar") {
            ++computerReports;
            if (auto* ai = body.GetComponent<AIController>()) ai->finishGame();
        } else {
            ++otherReports;
        }
    }
};

struct StripOptions {
    /// Where the finish line stands and where the road ends, world units along x.
    float finishX = 250;
    float roadEndX = 504;
    PlayerCarTuning tuning;
    /// A built-in driver on the player car (none: the test works the controls itself).
    std::optional<DriverPlan> driver;
    /// A computer car of this difficulty setting D (1, 2 or 3); none when 0.
    float computerDifficulty = 0;
    /// Where the player car stands when the scene is made.
    Vec3 carPosition{0, 0, 0};
    /// Scene index of the strip: 1 is the quick race (the start ends with the countdown).
    int sceneIndex = 1;
};

/// The engine, its physics and the strip scene, loaded.
class Strip {
public:
    explicit Strip(StripOptions options = {}) : options_(std::move(options)), engine_(), physics_(engine_) {
        engine_.RegisterScene(options_.sceneIndex, [this](Engine& e) { Build(e); });
        engine_.LoadSceneNow(options_.sceneIndex);
        if (options_.computerDifficulty > 0) {
            computerTemplate_ = MakeComputerCarTemplate();
            SceneObject& ai = engine_.Instantiate(*computerTemplate_, {0, 0, 0});
            computer_ = ai.GetComponent<AIController>();
            computer_->difficulty = options_.computerDifficulty;
            computer_->levelDistance = options_.finishX;
            computer_->SetEnabled(true);
        }
    }

    ~Strip() { physics_.Detach(); }

    Engine& engine() { return engine_; }
    PhysicsSystem& physics() { return physics_; }
    SceneObject& carObject() { return *carObject_; }
    CarController& car() { return *carObject_->GetComponent<CarController>(); }
    EngineController& engineModel() { return *carObject_->GetComponent<EngineController>(); }
    Driver* driver() { return carObject_->GetComponent<Driver>(); }
    AIController* computer() { return computer_.Get(); }
    StandInRaceFlow& flow() { return *flow_; }
    StripFinishLine& finishLine() { return *finishLine_; }
    const StripOptions& options() const { return options_; }

    /// Runs frames until the player car has finished and stands still (or the time is up).
    bool RaceToStandstill(float maxSeconds = 90, float frameTime = 1.0f / 60) {
        return engine_.RunUntil(
            [&] { return car().playerFinished && std::abs(car().rb->velocity().x) < 0.05f; }, maxSeconds,
            frameTime);
    }

private:
    void Build(Engine& e) {
        SceneObject& road = e.CreateObject("Road");
        road.tag = "GroundParent";
        constexpr float kRoadStartX = -40;
        road.localPosition = {(kRoadStartX + options_.roadEndX) / 2, -0.5f, 0};
        auto& surface = road.AddComponent<Collider2D>();
        surface.size = {options_.roadEndX - kRoadStartX, 1};
        surface.friction = kRoadFriction;
        surface.filter = {collision::kRoad, 0xFFFF, 0};

        SceneObject& finish = e.CreateObject("FinishLine");
        finish.tag = "FinishLine";
        finish.localPosition = {options_.finishX, 5, 0};
        auto& area = finish.AddComponent<Collider2D>();
        area.isTrigger = true;
        area.size = {0.5f, 10};
        area.filter = {collision::kTrigger, 0xFFFF, 0};
        finishLine_ = finish.AddComponent<StripFinishLine>();

        SceneObject& flow = e.CreateObject("RaceFlow");
        flow_ = flow.AddComponent<StandInRaceFlow>();

        SceneObject& car = e.CreateObject("PlayerCar");
        car.localPosition = options_.carPosition;
        BuildPlayerCar(car, options_.tuning);
        car.GetComponent<CarController>()->levelDistance = options_.finishX;
        if (options_.driver) car.AddComponent<Driver>(*options_.driver);
        carObject_ = car;
    }

    StripOptions options_;
    Engine engine_;
    PhysicsSystem physics_;
    TemplateRef computerTemplate_;
    Ref<SceneObject> carObject_;
    Ref<AIController> computer_;
    Ref<StandInRaceFlow> flow_;
    Ref<StripFinishLine> finishLine_;
};

}  // namespace dr::test
