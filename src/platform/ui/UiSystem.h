#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/InputBindings.h"
#include "platform/window/InputEvent.h"

namespace dr {
class Engine;
class SceneObject;
class Window;
}  // namespace dr

namespace dr::ui {

class Canvas;
class TextInput;

enum class PointerPhase : std::uint8_t { Down, Move, Up };

/// The interface's input: takes the frame's events (from the window, or injected by tests and
/// scripts), finds what each pointer presses on the canvases, top-most first, and tells the
/// controls; follows every pointer on its own (a finger on the gas pedal and another on the
/// shift pedal); gives the keyboard to the focused text field; feeds the key and
/// game-controller bindings the game's behaviours read.
///
/// What a press hits: the top-most enabled graphic that catches pointers (on an active object,
/// in an enabled canvas); from it up through its parents, the first object with controls gets
/// the press. A graphic with no control above it (a full-screen overlay) swallows the press, so
/// nothing beneath it is pressed.
class UiSystem final : public EngineSystem {
public:
    /// Pointer ids followed: the mouse (0) and up to 15 fingers.
    static constexpr int kMaxPointers = 16;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The interface system of `engine`, or null.
    static UiSystem* Of(const Engine& engine);

    /// Polls this window's events every frame (null: only injected events). A quit request
    /// asks the engine to quit; a resize sets the Screen size; the window's text input runs
    /// while a text field has the focus.
    void SetWindow(Window* window);

    // Events for the next input phase -----------------------------------------------------
    void Enqueue(const InputEvent& event);
    /// A pointer going down, moving or up at `screenPosition` (output pixels, origin top-left).
    void InjectPointer(int pointer, PointerPhase phase, Vec2 screenPosition);
    void InjectKey(Key key, bool down);
    /// Typed characters (UTF-8); longer texts are split into several events.
    void InjectText(std::string_view utf8);
    void InjectControllerButton(ControllerButton button, bool down);
    void InjectControllerAxis(ControllerAxis axis, float value);
    /// A press and release at the centre of `element` (an interface object) on the screen, as a
    /// finger taps it; false if it is not laid out on an active canvas.
    bool InjectTap(const SceneObject& element, int pointer = 1);

    /// Handles one event at once (the input phase does this for every queued event).
    void Process(const InputEvent& event);

    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }

    TextInput* focused() const { return focused_.Get(); }
    /// Gives the keyboard to `input` (null: to nobody); the field that had it ends its editing.
    void SetFocus(TextInput* input);
    bool IsPointerDown(int pointer) const;
    /// What the pointer pressed (the object with controls), or null.
    SceneObject* PressedObject(int pointer) const;
    /// Lets go of every pointer: held controls are released (the window lost the focus).
    void ReleaseAllPointers();

    void ProcessInput(Engine& engine) override;
    void OnSceneUnloading(Engine& engine) override;

private:
    struct Hit {
        Canvas* canvas = nullptr;
        int node = -1;
        SceneObject* controls = nullptr;   // the object whose controls get the press
    };
    struct PointerState {
        bool down = false;
        Vec2 position{};
        Ref<SceneObject> pressed;
        Ref<Canvas> pressedCanvas;
        Ref<SceneObject> over;
        Ref<Canvas> overCanvas;
    };
    enum class Call : std::uint8_t { Down, Up, Click, Drag };

    Hit HitTest(Vec2 screenPoint);
    void PointerDown(int pointer, Vec2 position);
    void PointerMove(int pointer, Vec2 position, bool pressed);
    void PointerUp(int pointer, Vec2 position);
    void UpdateOver(int pointer, const Hit& hit);
    void Dispatch(SceneObject& object, Canvas* canvas, Call call, int pointer, Vec2 position);
    void KeyDown(const InputEvent& event);

    Engine& engine_;
    Window* window_ = nullptr;
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> frameEvents_;
    std::vector<Canvas*> canvases_;
    bool layoutFresh_ = false;
    std::array<PointerState, kMaxPointers> pointers_{};
    Ref<TextInput> focused_;
    bool textInputOn_ = false;
    InputBindings bindings_;
};

}  // namespace dr::ui
