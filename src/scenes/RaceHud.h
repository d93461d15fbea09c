#pragma once

#include "platform/Ref.h"

namespace dr {

class Engine;
class SceneObject;
class CarController;
class EngineController;
class QuickGameFinishLine;
class GameTutorial;
namespace ui {
class Button;
class Canvas;
class Image;
class PointerHandler;
class Slider;
class Text;
}  // namespace ui

/// The widgets of a race screen, made by `BuildRaceHud` for the scene builders to wire.
struct RaceHud {
    ui::Canvas* canvas = nullptr;
    ui::Text* speed = nullptr;
    ui::Text* gear = nullptr;
    ui::Image* rpmNeedle = nullptr;
    ui::Slider* playerPosition = nullptr;
    ui::Slider* opponentPosition = nullptr;   // tagged "AIPosition"
    ui::Button* startEngine = nullptr;
    ui::PointerHandler* shiftPedal = nullptr;
    ui::PointerHandler* gasPedal = nullptr;
    ui::Button* gearUp = nullptr;
    ui::Button* gearDown = nullptr;
    ui::Button* sound = nullptr;              // tagged "inGameSoundButton"
    ui::Button* back = nullptr;
    SceneObject* countdown = nullptr;          // tagged "CountDown": its text counts
    ui::Text* countdownText = nullptr;
    // The tutorial's three hint panels and its skip control.
    SceneObject* tutorialSteps[3] = {nullptr, nullptr, nullptr};
    ui::Button* skipTutorial = nullptr;
    // The result table.
    SceneObject* resultTable = nullptr;
    ui::Text* finishText = nullptr;
    ui::Text* rowName[2] = {nullptr, nullptr};
    ui::Text* rowTime[2] = {nullptr, nullptr};
    ui::Text* rowSpeed[2] = {nullptr, nullptr};
    ui::Button* resultButton = nullptr;
};

/// Makes the race screen's interface: speed, gear, rev counter, both position bars, the engine
/// start button, the pedals and gear buttons, the sound and back buttons, the countdown, the
/// tutorial panels and the result table, laid out for a landscape phone (1600 × 720 canvas).
RaceHud BuildRaceHud(Engine& engine, const char* opponentLabel);

/// The fader of a scene (tag "Fader"): a sharp canvas over the blur with its text. The scene's
/// main camera carries the blur effect, which `blurredAtStart` sets fully faded.
void BuildFader(Engine& engine);

}  // namespace dr
