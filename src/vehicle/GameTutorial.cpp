#include "vehicle/GameTutorial.h"

#include "core/GameController.h"
#include "platform/Engine.h"
#include "vehicle/EngineController.h"

namespace dr {

namespace {
void Show(Ref<SceneObject>& o, bool shown) {
    if (auto* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void GameTutorial::HideAll() {
    Show(secondStep, false);
    Show(thirdStep, false);
    Show(firststep, false);
    Show(skipButton, false);
    step_ = 0;
}

void GameTutorial::SetEngineFlag(bool waiting) {
    if (auto* engineModel = ec.Get()) engineModel->tutorial = waiting;
}

void GameTutorial::StartCountDown() {
    if (GameController::instance) GameController::instance->StartQuickRaceCountDown();
}

void GameTutorial::StartTutorial() {
    Show(firststep, true);
    Show(skipButton, true);
    step_ = 1;
}

void GameTutorial::EngineStarted() {
    Show(firststep, false);
    if (tutorial) {
        Show(secondStep, true);
        SetEngineFlag(true);
        step_ = 2;
    } else {
        HideAll();
        SetEngineFlag(false);
        // The player car hands the start to the tutorial whenever the preference is not 0; with
        // no tutorial running (a preference other than 0 and 1) the race starts here, or it
        // would never start.
        StartCountDown();
    }
}

void GameTutorial::GearChanged() {
    Show(secondStep, false);
    if (tutorial) {
        Show(thirdStep, true);
        SetEngineFlag(true);
        step_ = 3;
    } else {
        Show(thirdStep, false);
        Show(firststep, false);
        Show(skipButton, false);
        step_ = 0;
    }
}

void GameTutorial::GasPedalPressed() {
    if (!tutorial) return;
    SetEngineFlag(false);
    HideAll();
    StartCountDown();
    tutorial = false;
}

void GameTutorial::SkipButton() {
    // Skipped once the engine is running (steps 2 and 3) the start sequence is over and would
    // never start the race: the countdown starts here instead.
    const bool engineAlreadyStarted = step_ >= 2;
    engine().preferences().SetInt("Tutorial", 0);
    HideAll();
    SetEngineFlag(false);
    tutorial = false;
    if (engineAlreadyStarted) StartCountDown();
}

}  // namespace dr
