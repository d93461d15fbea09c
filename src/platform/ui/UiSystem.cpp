/*
 * Turns window and injected input into calls on interface controls, focused text fields and key
 * bindings. Events queue up until ProcessInput, which handles them in order: pointer events are
 * hit tested against the canvases and dispatched to the object with the controls, keys go to the
 * focused field or else to the bindings. Each pointer remembers what it pressed and what it is
 * over. The layout is computed on demand and marked stale whenever something may have changed it,
 * so a hit test sees the effect of earlier events in the same frame.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextInput.h"
#include "platform/window/Window.h"

namespace dr::ui {

namespace {
// Lets Of find the system from an engine alone. The list is made on first use, so it exists
// whenever the first UiSystem registers; each system adds itself when constructed and removes
// itself when destroyed.
std::vector<std::pair<const Engine*, UiSystem*>>& Systems() {
    static std::vector<std::pair<const Engine*, UiSystem*>> systems;
    return systems;
}

// Pointer ids index `pointers_` directly, so the pointer methods check them here first; events
// with an id outside the range are ignored.
bool ValidPointer(int pointer) { return pointer >= 0 && pointer < UiSystem::kMaxPointers; }
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    pending_.reserve(64);
    frameEvents_.reserve(64);
    canvases_.reserve(16);
    Systems().emplace_back(&engine, this);
}

UiSystem::~UiSystem() {
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [this](const auto& entry) { return entry.second == this; }), s.end());
}

UiSystem* UiSystem::Of(const Engine& engine) {
    for (const auto& [e, system] : Systems())
        if (e == &engine) return system;
    return nullptr;
}

void UiSystem::SetWindow(Window* window) { window_ = window; }

// ---- Queueing ------------------------------------------------------------------------------

void UiSystem::Enqueue(const InputEvent& event) { pending_.push_back(event); }

void UiSystem::InjectPointer(int pointer, PointerPhase phase, Vec2 screenPosition) {
    InputEvent e;
    e.type = phase == PointerPhase::Down ? InputEventType::PointerDown
             : phase == PointerPhase::Up ? InputEventType::PointerUp
                                         : InputEventType::PointerMove;
    e.pointer = pointer;
    e.position = screenPosition;
    // An up is never pressed and a down is. A finger that moves counts as pressed, while a mouse
    // move counts so only if its button is already down, else it is a hover.
    e.pressed = phase != PointerPhase::Up && (phase == PointerPhase::Down || IsPointerDown(pointer) ||
                                              pointer != InputEvent::kMousePointer);
    Enqueue(e);
}

void UiSystem::InjectKey(Key key, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = key;
    Enqueue(e);
}

void UiSystem::InjectText(std::string_view utf8) {
    // Split on character boundaries into events that fit the event's buffer (with its NUL).
    while (!utf8.empty()) {
        // Leaves one byte for the NUL. If the cut would fall inside a character, `take` moves back
        // to that character's first byte, so a two-byte character across the limit goes whole into
        // the next event.
        std::size_t take = std::min(utf8.size(), InputEvent{}.text.size() - 1);
        while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80) --take;
        // Only continuation bytes were found, so there is no boundary to cut at; cutting at full
        // length keeps the loop moving forward.
        if (take == 0) take = std::min(utf8.size(), InputEvent{}.text.size() - 1);
        InputEvent e;
        e.type = InputEventType::TextInput;
        std::memcpy(e.text.data(), utf8.data(), take);
        e.text[take] = '\0';
        Enqueue(e);
        utf8.remove_prefix(take);
    }
}

void UiSystem::InjectControllerButton(ControllerButton button, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::ControllerButtonDown : InputEventType::ControllerButtonUp;
    e.controller = 0;
    e.button = button;
    Enqueue(e);
}

void UiSystem::InjectControllerAxis(ControllerAxis axis, float value) {
    InputEvent e;
    e.type = InputEventType::ControllerAxisMoved;
    e.controller = 0;
    e.axis = axis;
    e.axisValue = value;
    Enqueue(e);
}

bool UiSystem::InjectTap(const SceneObject& element, int pointer) {
    const RectTransform* rt = element.GetComponent<RectTransform>();
    if (!rt) return false;
    // The centre is taken now, but the events are handled in the next ProcessInput. True means the
    // tap was queued: the press goes to whatever is on top at that point by then.
    const auto rect = rt->ComputeScreenRect();
    if (!rect) return false;
    InjectPointer(pointer, PointerPhase::Down, rect->center());
    InjectPointer(pointer, PointerPhase::Up, rect->center());
    return true;
}

// ---- The input phase -----------------------------------------------------------------------

void UiSystem::ProcessInput(Engine&) {
    bindings_.BeginFrame();
    frameEvents_.clear();
    if (window_) window_->PollEvents(frameEvents_);
    // Injected events come after the window's own. The queue is emptied before processing, so
    // whatever a handler injects waits for the next frame and does not alter the list being
    // walked.
    frameEvents_.insert(frameEvents_.end(), pending_.begin(), pending_.end());
    pending_.clear();

    layoutFresh_ = false;
    for (const InputEvent& e : frameEvents_) Process(e);

    // A focused field that went away (its scene unloaded, its object destroyed) ends the typing.
    if (textInputOn_ && !focused_) {
        textInputOn_ = false;
        if (window_) window_->StopTextInput();
    }
}

void UiSystem::Process(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown:
            PointerDown(e.pointer, e.position);
            break;
        case InputEventType::PointerMove:
            PointerMove(e.pointer, e.position, e.pressed);
            break;
        case InputEventType::PointerUp:
            PointerUp(e.pointer, e.position);
            break;
        case InputEventType::KeyDown:
            KeyDown(e);
            break;
        case InputEventType::KeyUp:
            // Releases reach the bindings even while a field has the focus; otherwise a key held
            // down before the field was pressed would stay down in the game.
            bindings_.OnKey(e.key, false);
            break;
        case InputEventType::TextInput:
            if (TextInput* input = focused_.Get()) input->Type(e.Text());
            break;
        case InputEventType::ControllerButtonDown:
            bindings_.OnButton(e.button, true);
            break;
        case InputEventType::ControllerButtonUp:
            bindings_.OnButton(e.button, false);
            break;
        case InputEventType::ControllerAxisMoved:
            bindings_.OnAxis(e.axis, e.axisValue);
            break;
        case InputEventType::ControllerRemoved:
            // A removed controller sends no more releases, so everything it held is let go here.
            bindings_.ReleaseAll();
            break;
        case InputEventType::ControllerAdded:
            break;
        case InputEventType::WindowResized:
            Screen::SetSize(e.width, e.height);
            // The canvases were laid out for the old size, so the next pointer event in this frame
            // needs a new layout.
            layoutFresh_ = false;
            break;
        case InputEventType::QuitRequested:
            engine_.RequestQuit();
            break;
    }
}

void UiSystem::KeyDown(const InputEvent& e) {
    if (TextInput* input = focused_.Get()) {
        // The field has the keyboard: editing keys edit, the others do nothing in the game.
        if (e.key == Key::Backspace) input->Backspace();
        else if (e.key == Key::Enter || e.key == Key::Escape || e.key == Key::Back) SetFocus(nullptr);
        return;
    }
    // Repeats are dropped only for the bindings; a held backspace keeps deleting in a focused
    // field because that branch returned earlier.
    if (!e.repeat) bindings_.OnKey(e.key, true);
}

// ---- Pointers ------------------------------------------------------------------------------

UiSystem::Hit UiSystem::HitTest(Vec2 screenPoint) {
    // Collects and lays out the canvases once, then reuses the result for later events until
    // something clears the flag.
    if (!layoutFresh_) {
        Canvas::CollectRoots(engine_, canvases_);
        for (Canvas* c : canvases_) c->Layout();
        layoutFresh_ = true;
    }
    // Goes from the last canvas to the first, so a later one in the list wins. The list may be
    // older than the latest event, hence the check for canvases that are gone or disabled.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->IsAlive() || !canvas->enabled) continue;
        const int node = canvas->HitTest(screenPoint);
        if (node < 0) continue;
        Hit hit;
        hit.canvas = canvas;
        hit.node = node;
        // The node hit may be a plain graphic; the controls are looked up from it. Without any,
        // the hit still ends the search with `controls` null, so a panel blocks what lies on
        // canvases beneath it.
        const int controls = canvas->ControlNodeOf(node);
        if (controls >= 0) hit.controls = canvas->nodes()[static_cast<std::size_t>(controls)].object;
        return hit;
    }
    return {};
}

void UiSystem::Dispatch(SceneObject& object, Canvas* canvas, Call call, int pointer, Vec2 position) {
    PointerEvent e;
    e.pointer = pointer;
    e.screenPosition = position;
    // If the object has no node on the canvas, for example because it was hidden while held, the
    // event carries only the pointer and the screen position; the local and normalized positions
    // stay zero.
    if (canvas && canvas->IsAlive()) {
        const int node = canvas->NodeOf(object);
        if (node >= 0) e = canvas->MakeEvent(node, pointer, position);
    }
    // The object may be given more components, or be destroyed, by what the controls do.
    const auto& components = object.components();
    // Walks by index because a handler may add components, which can move the vector's storage and
    // would invalidate iterators.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!object.IsAlive()) break;
        auto* target = dynamic_cast<PointerTarget*>(components[i].get());
        if (!target || !target->IsAlive()) continue;
        switch (call) {
            case Call::Down: target->OnPointerDown(e); break;
            case Call::Up: target->OnPointerUp(e); break;
            case Call::Click: target->OnPointerClick(e); break;
            case Call::Drag: target->OnDrag(e); break;
        }
    }
    // What the controls did may have changed the interface: lay it out again before the
    // next hit test.
    if (call != Call::Drag) layoutFresh_ = false;
}

void UiSystem::UpdateOver(int pointer, const Hit& hit) {
    PointerState& p = pointers_[static_cast<std::size_t>(pointer)];
    SceneObject* old = p.over.Get();
    // Moving within the same object sends nothing, so enter and exit come once per crossing; exit
    // on the old object comes before enter on the new one.
    if (old == hit.controls) return;
    if (old) {
        for (const auto& c : old->components())
            if (auto* target = dynamic_cast<PointerTarget*>(c.get()); target && target->IsAlive())
                target->OnPointerExit(pointer);
    }
    p.over = hit.controls;
    p.overCanvas = hit.canvas;
    if (SceneObject* now = hit.controls) {
        for (const auto& c : now->components())
            if (auto* target = dynamic_cast<PointerTarget*>(c.get()); target && target->IsAlive())
                target->OnPointerEnter(pointer);
    }
}

void UiSystem::PointerDown(int pointer, Vec2 position) {
    if (!ValidPointer(pointer)) return;
    PointerState& p = pointers_[static_cast<std::size_t>(pointer)];
    if (p.down) PointerUp(pointer, p.position);   // a lost release: end the old press first
    p.position = position;
    const Hit hit = HitTest(position);
    // Hover is updated first, so a finger, which has no hover before it touches, gets
    // OnPointerEnter before OnPointerDown.
    UpdateOver(pointer, hit);

    // A press anywhere but on the focused field ends its editing.
    if (TextInput* input = focused_.Get(); input && &input->object() != hit.controls) SetFocus(nullptr);

    // Recorded before the dispatch, so handlers already see IsPointerDown and PressedObject for
    // this press. With no control under the pointer it still counts as down, with nothing pressed.
    p.down = true;
    p.pressed = hit.controls;
    p.pressedCanvas = hit.canvas;
    if (hit.controls) Dispatch(*hit.controls, hit.canvas, Call::Down, pointer, position);
}

void UiSystem::PointerMove(int pointer, Vec2 position, bool pressed) {
    if (!ValidPointer(pointer)) return;
    PointerState& p = pointers_[static_cast<std::size_t>(pointer)];
    p.position = position;
    // Touches only count while they touch; the mouse hovers.
    if (!p.down && pointer != InputEvent::kMousePointer) return;
    // Hover follows the pointer, but the drag goes to the object that was pressed, so a slider
    // keeps moving after the pointer leaves its bar.
    UpdateOver(pointer, HitTest(position));
    if (p.down)
        if (SceneObject* target = p.pressed.Get()) Dispatch(*target, p.pressedCanvas.Get(), Call::Drag, pointer, position);
}

void UiSystem::PointerUp(int pointer, Vec2 position) {
    if (!ValidPointer(pointer)) return;
    PointerState& p = pointers_[static_cast<std::size_t>(pointer)];
    if (!p.down) return;
    p.position = position;
    // Taken before OnPointerUp runs, so whether this is a click depends on what lay under the
    // pointer at release, not on what the handler then shows or hides.
    const Hit hit = HitTest(position);
    SceneObject* target = p.pressed.Get();
    Canvas* canvas = p.pressedCanvas.Get();
    // The press is cleared before the handlers run: they see the pointer as up, and a new press
    // begun from a handler is not wiped afterwards. `target` and `canvas` were read out above for
    // this reason.
    p.down = false;
    p.pressed.Reset();
    p.pressedCanvas.Reset();
    if (target) {
        // Released wherever it is: a held pedal lets go even off the pedal, or hidden.
        Dispatch(*target, canvas, Call::Up, pointer, position);
        if (target->IsAlive() && target == hit.controls) Dispatch(*target, canvas, Call::Click, pointer, position);
    }
    // The mouse stays where it is, so it is tested again after the handlers may have changed the
    // interface. A lifted finger is over nothing: the empty hit sends the exit.
    UpdateOver(pointer, pointer == InputEvent::kMousePointer ? HitTest(position) : Hit{});
}

bool UiSystem::IsPointerDown(int pointer) const {
    return ValidPointer(pointer) && pointers_[static_cast<std::size_t>(pointer)].down;
}

SceneObject* UiSystem::PressedObject(int pointer) const {
    return ValidPointer(pointer) ? pointers_[static_cast<std::size_t>(pointer)].pressed.Get() : nullptr;
}

void UiSystem::ReleaseAllPointers() {
    for (int i = 0; i < kMaxPointers; ++i) {
        PointerState& p = pointers_[static_cast<std::size_t>(i)];
        if (!p.down) continue;
        // Tells the controls directly instead of going through Dispatch, so letting go this way
        // sends no click.
        if (SceneObject* target = p.pressed.Get()) {
            for (const auto& c : target->components())
                if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsAlive()) s->ReleaseAllPointers();
        }
        p = {};
    }
    for (PointerState& p : pointers_) p.over.Reset();
}

void UiSystem::SetFocus(TextInput* input) {
    TextInput* old = focused_.Get();
    if (old == input) return;
    // Changed before the fields are told, so an onEndEdit handler of the old field already finds
    // the new one as focused. The early return above also stops a handler that sets the same focus
    // again.
    focused_ = input;
    if (old) old->SetFocused(false);
    if (input) input->SetFocused(true);
    const bool wantTextInput = focused_.Get() != nullptr;
    // Moving from one field to another leaves the window's text input running; it is started or
    // stopped only when going between no field and some field.
    if (wantTextInput != textInputOn_) {
        textInputOn_ = wantTextInput;
        if (window_) {
            if (wantTextInput) window_->StartTextInput();
            else window_->StopTextInput();
        }
    }
}

void UiSystem::OnSceneUnloading(Engine&) {
    // The scene's controls go; nothing of them is pressed, hovered or focused any more.
    for (PointerState& p : pointers_) p = {};
    // Clears the flag directly instead of through SetFocused, so no onEndEdit handlers run while
    // the scene is going away. `textInputOn_` stays set, and the next ProcessInput sees that no
    // field is focused and stops the window's text input.
    if (TextInput* input = focused_.Get()) input->focused_ = false;
    focused_.Reset();
    layoutFresh_ = false;
}

}  // namespace dr::ui
