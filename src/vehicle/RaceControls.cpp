/*
 * Turns pointer, key and controller input into calls on the engine model, once per frame.
 * BindInputs fills the UI system's table of named actions, while the handlers set up in OnCreated
 * only flip two pointer flags. OnFrame merges both sources by taking the larger value, so a finger
 * on the pedal and a half-pulled trigger do not fight. The last gas state and shift value are
 * remembered between frames, which is how presses, releases and changes are told apart.
 */
#include "vehicle/RaceControls.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/EngineController.h"

namespace dr {

void RaceControls::BindInputs(Engine& engine) {
    ui::UiSystem* system = ui::UiSystem::Of(engine);
    if (!system) return;
    ui::InputBindings& b = system->bindings();
    // Emptied first because this runs again for a later race scene; otherwise its bindings would
    // pile up on the earlier ones.
    b.Clear();
    b.BindKey(Key::Up, "Gas");
    b.BindKey(Key::W, "Gas");
    b.BindAxis(ControllerAxis::RightTrigger, "Gas", 0.02f);
    b.BindKey(Key::Space, "Shift");
    b.BindKey(Key::S, "Shift");
    b.BindAxis(ControllerAxis::LeftTrigger, "Shift", 0.02f);
    b.BindKey(Key::E, "GearUp");
    b.BindKey(Key::Right, "GearUp");
    b.BindButton(ControllerButton::RightShoulder, "GearUp");
    b.BindKey(Key::Q, "GearDown");
    b.BindKey(Key::Left, "GearDown");
    b.BindButton(ControllerButton::LeftShoulder, "GearDown");
    b.BindKey(Key::Enter, "Start");
    b.BindButton(ControllerButton::A, "Start");
    b.BindKey(Key::M, "Sound");
    b.BindButton(ControllerButton::Y, "Sound");
    b.BindKey(Key::Escape, "Back");
    b.BindKey(Key::Back, "Back");
    b.BindButton(ControllerButton::B, "Back");
}

void RaceControls::OnCreated() {
    BindInputs(engine());
    // The handlers hold a Ref and look it up on each call, so a pointer event that comes after
    // this behaviour is gone does nothing.
    Ref<RaceControls> self(this);
    if (auto* gas = gasPedal.Get()) {
        gas->onPointerDown.push_back([self] { if (auto* s = self.Get()) s->pointerGas_ = true; });
        gas->onPointerUp.push_back([self] { if (auto* s = self.Get()) s->pointerGas_ = false; });
    }
    if (auto* shift = shiftPedal.Get()) {
        shift->onPointerDown.push_back([self] { if (auto* s = self.Get()) s->pointerShift_ = true; });
        shift->onPointerUp.push_back([self] { if (auto* s = self.Get()) s->pointerShift_ = false; });
    }
}

void RaceControls::OnDisabled() {
    // A pedal held at this moment may never get its pointer-up; left set, the flag would keep it
    // pressed after re-enabling.
    pointerGas_ = pointerShift_ = false;
}

void RaceControls::OnFrame() {
    EngineController* ec = engineModel.Get();
    ui::UiSystem* system = ui::UiSystem::Of(engine());
    if (!ec || !system) return;
    const ui::InputBindings& b = system->bindings();

    // Gas: the pedal, a key, or a trigger part of the way.
    const float gas = std::max(pointerGas_ ? 1.0f : 0.0f, b.Value("Gas"));
    if (gas > 0) {
        // Must come before gasDown_ is set: the old value is what marks the first frame of a
        // press.
        if (!gasDown_) ec->checkTutorialGas();
        gasDown_ = true;
        const float idle = ec->mingasPedalValue;
        // Stretches the input over the range above idle: with idle 0.2, a trigger at 0.5 gives 0.2
        // + 0.5 * 0.8 = 0.6. From 0.98 on it is exactly 1.
        ec->_gasPedalPosition(gas >= kFullPress ? 1.0f : idle + gas * (1.0f - idle));
    } else if (gasDown_) {
        gasDown_ = false;
        ec->resetGasPedalPosition();
    }

    // Shift pedal: 0 .. exactly 1.
    float shift = std::max(pointerShift_ ? 1.0f : 0.0f, b.Value("Shift"));
    if (shift >= kFullPress) shift = 1.0f;
    // The start value -1 lies outside 0 to 1, so the first frame writes the pedal once even when
    // it is at rest.
    if (shift != shiftWritten_) {
        ec->_shiftPedalValue(shift);
        shiftWritten_ = shift;
    }

    // The start button shows while the engine is off and the race not yet run.
    if (auto* start = startButton.Get()) {
        const bool wanted = !ec->engineStarted && !(car && car->playerFinished);
        if (start->object().activeSelf() != wanted) start->object().SetActive(wanted);
    }

    // The buttons' keys press the buttons themselves, so a hidden or dimmed one stays unpressed.
    auto press = [](Ref<ui::Button>& button) {
        if (auto* bt = button.Get(); bt && bt->object().activeInHierarchy()) bt->Click();
    };
    if (b.WasPressed("GearUp")) press(gearUpButton);
    if (b.WasPressed("GearDown")) press(gearDownButton);
    if (b.WasPressed("Start")) press(startButton);
    if (b.WasPressed("Sound")) press(soundButton);
    if (b.WasPressed("Back")) press(backButton);
}

}  // namespace dr
