#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

namespace ui {
class PointerHandler;
class Button;
}  // namespace ui
class EngineController;
class CarController;

/// The race screen's controls, by touch, mouse, keyboard and game controller, written the way
/// the engine model takes them: the gas pedal between the idle throttle and 1 (a trigger in
/// between), `resetGasPedalPosition` on release and `checkTutorialGas` on every press; the shift
/// pedal from 0 to exactly 1 when fully pressed; the gear buttons, the engine start, the back
/// and the sound buttons.
///
/// Keyboard: Up or W gas, Space or S shift pedal, E or Right gear up, Q or Left gear down,
/// Enter start the engine, M sound, Escape back. Controller: right trigger gas, left trigger
/// shift pedal, right / left shoulder gear up / down, A start, Y sound, B back.
class RaceControls : public Behaviour {
public:
    Ref<EngineController> engineModel;
    Ref<CarController> car;
    Ref<ui::PointerHandler> gasPedal;
    Ref<ui::PointerHandler> shiftPedal;
    Ref<ui::Button> gearUpButton, gearDownButton, startButton, backButton, soundButton;

    /// A trigger pulled this far counts as fully pressed (its last bit of travel is noise).
    static constexpr float kFullPress = 0.98f;

    /// The actions and their keys and buttons (called once per race scene).
    static void BindInputs(Engine& engine);

    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    bool pointerGas_ = false;
    bool pointerShift_ = false;
    bool gasDown_ = false;
    float shiftWritten_ = -1;
};

}  // namespace dr
