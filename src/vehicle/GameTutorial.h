#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "vehicle/RaceEvents.h"

namespace dr {

class EngineController;

/// The three-step tutorial of the quick race (tag "Tutorial"): start the engine, shift into
/// gear, press the gas. While it runs, the countdown waits for the gas press of the last step.
class GameTutorial : public Behaviour, public TutorialEvents {
public:
    Ref<SceneObject> firststep, secondStep, thirdStep;
    Ref<SceneObject> skipButton;
    /// The tutorial runs in this race.
    bool tutorial = false;
    Ref<EngineController> ec;

    void StartTutorial();
    void EngineStarted() override;
    void GearChanged() override;
    void GasPedalPressed() override;
    void SkipButton();

    /// The step shown: 0 none, 1 start the engine, 2 shift, 3 press the gas.
    int step() const { return step_; }

private:
    void HideAll();
    void SetEngineFlag(bool waiting);
    void StartCountDown();
    int step_ = 0;
};

}  // namespace dr
