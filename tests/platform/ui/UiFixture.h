#pragma once

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene2d/RenderSystem.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace dr::test {

/// A headless engine with the interface and drawing systems, on the default 1280 × 576
/// screen, and one screen canvas of 1600 × 720 canvas units (0.8 pixels per unit).
struct UiFixture : ::testing::Test {
    Engine engine;
    ui::UiSystem uiSystem{engine};
    RenderSystem renderSystem{engine};
    ui::Canvas* canvas = nullptr;

    void SetUp() override {
        Screen::Reset();
        engine.AddSystem(&uiSystem);
        engine.AddSystem(&renderSystem);
        canvas = &ui::CreateCanvas(engine, "Canvas");
    }
    void TearDown() override { Screen::Reset(); }

    SceneObject& root() { return canvas->object(); }
    void Frame() { engine.RunFrame(1.0f / 60); }

    /// Canvas units (y up) of the test canvas to screen pixels.
    static Vec2 ToScreen(Vec2 canvasPoint) { return {canvasPoint.x * 0.8f, 576 - canvasPoint.y * 0.8f}; }

    void Down(int pointer, Vec2 canvasPoint) { uiSystem.InjectPointer(pointer, ui::PointerPhase::Down, ToScreen(canvasPoint)); }
    void Move(int pointer, Vec2 canvasPoint) { uiSystem.InjectPointer(pointer, ui::PointerPhase::Move, ToScreen(canvasPoint)); }
    void Up(int pointer, Vec2 canvasPoint) { uiSystem.InjectPointer(pointer, ui::PointerPhase::Up, ToScreen(canvasPoint)); }
    void Tap(Vec2 canvasPoint, int pointer = 1) {
        Down(pointer, canvasPoint);
        Up(pointer, canvasPoint);
        Frame();
    }

    /// A button placed by its canvas rectangle (bottom-left corner and size), counting its clicks.
    ui::Button& PlaceButton(SceneObject& parent, const char* name, Vec2 min, Vec2 size, int& clicks) {
        ui::Button& b = ui::CreateButton(parent, name, name, [&clicks] { ++clicks; });
        ui::RectTransform& r = ui::RectOf(b.object());
        r.SetFixed({0, 0}, size, min, Vec2{0, 0});
        return b;
    }
};

}  // namespace dr::test
