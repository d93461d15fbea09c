/*
 * Owns the SDL window, its renderer and the open game controllers, and turns SDL's events into
 * InputEvents. Create starts SDL, builds everything into an Impl and queues an event for each
 * controller already plugged in; PollEvents hands those out first and then passes each waiting SDL
 * event through Translate. Translate keeps the state that later events depend on: whether the
 * mouse is pressed, which finger has which pointer id and which controllers are open. Pointer
 * positions leave here in output pixels, whatever unit SDL used. The Impl destructor undoes the
 * set-up, also when Create fails halfway.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <SDL.h>

#include "platform/Log.h"
#include "platform/window/PointerIds.h"

namespace dr {
namespace {

// Used both to start and to quit, so the two calls stay matched in SDL's per-subsystem counts.
constexpr Uint32 kCoreSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
/// Full deflection of a stick or trigger as SDL reports it.
constexpr float kAxisFullScale = 32767.0f;

// Letters, digits and function keys are mapped by offset, which works only while both SDL's codes
// and the Key enumerators run without gaps: SDLK_c is SDLK_a + 2 and so gives Key::A + 2, Key::C.
// Inserting an enumerator inside one of these runs would shift the keys after it.
Key KeyFrom(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        // The keypad's Enter is not told apart from the main one.
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_AC_BACK: return Key::Back;
        default: return Key::Unknown;
    }
}

// A button without a counterpart becomes Unknown; Translate still sends an event for it.
ControllerButton ButtonFrom(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DpadRight;
        default: return ControllerButton::Unknown;
    }
}

ControllerAxis AxisFrom(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return ControllerAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return ControllerAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return ControllerAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return ControllerAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return ControllerAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return ControllerAxis::RightTrigger;
        default: return ControllerAxis::Unknown;
    }
}

// The other fields keep their defaults, so callers fill in only those their event type uses.
InputEvent Make(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

// What the window holds while it lives. Create makes it only after the core SDL systems have
// started, because its destructor always quits them.
struct Window::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    // Remembers whether the controller subsystem started, so that it is quit only in that case and
    // no controller is looked for without it.
    bool controllersStarted = false;
    struct OpenController {
        // SDL's instance id, which stays the same while the controller is plugged in; a device
        // index can shift when others come or go.
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<OpenController> controllers;
    // Finger ids start at 1, so they never collide with the mouse's 0.
    PointerIds fingers;
    /// Where each finger (by pointer id) was last seen, output pixels.
    std::array<Vec2, PointerIds::kMaxFingers + 1> fingerPositions{};
    // Mirrors the last button state sent out, so presses and releases always alternate.
    bool mousePressed = false;
    /// Events made outside the pump (controllers found at start-up), handed out first.
    std::vector<InputEvent> pending;

    // The order matters: controllers close before their subsystem quits, and the renderer goes
    // before the window it draws to. The window is null when Create failed to open it.
    ~Impl() {
        for (OpenController& c : controllers) SDL_GameControllerClose(c.controller);
        controllers.clear();
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(kCoreSystems);
    }

    /// From window coordinates (what SDL gives mouse events in) to output pixels.
    Vec2 ToOutput(float x, float y) const {
        // The two sizes differ on high-density displays: with a window of 800x600 and an output of
        // 1600x1200, (400, 300) becomes (800, 600).
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const Vec2 out = OutputPixels();
        // A window without a size would mean dividing by zero, so the point is passed on unscaled.
        if (ww <= 0 || wh <= 0) return {x, y};
        return {x * out.x / static_cast<float>(ww), y * out.y / static_cast<float>(wh)};
    }

    /// Opens the controller at SDL's device index if it is not open yet; true if it was opened.
    bool OpenControllerAt(int deviceIndex, int& instanceId) {
        // Joysticks that SDL has no controller mapping for are left alone.
        if (!controllersStarted || !SDL_IsGameController(deviceIndex)) return false;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // A controller opened at start-up may be reported again as added; the match on its
        // instance id keeps it from being opened and announced twice.
        for (const OpenController& c : controllers)
            if (c.id == id) return false;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) {
            Log::Errorf("window: cannot open game controller {}: {}", deviceIndex, SDL_GetError());
            return false;
        }
        const SDL_JoystickID openedId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        controllers.push_back({openedId, controller});
        // Written only on success; callers must look at the result before using the id.
        instanceId = openedId;
        return true;
    }

    // Closes the controller with this instance id. The result is false for a device that was never
    // opened here, so its removal is not announced either.
    bool CloseController(SDL_JoystickID id) {
        for (auto it = controllers.begin(); it != controllers.end(); ++it) {
            if (it->id == id) {
                SDL_GameControllerClose(it->controller);
                controllers.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Lifts every pressed pointer: the window lost the keyboard and mouse, and a finger held on
    /// a pedal must not stay pressed while the game cannot see it lift.
    void ReleaseAllPointers(std::vector<InputEvent>& out) {
        if (mousePressed) {
            InputEvent e = Make(InputEventType::PointerUp);
            e.pointer = InputEvent::kMousePointer;
            int x = 0, y = 0;
            // No mouse event comes with the loss of focus, so SDL is asked for the position, which
            // it gives in window coordinates.
            SDL_GetMouseState(&x, &y);
            e.position = ToOutput(static_cast<float>(x), static_cast<float>(y));
            e.cancelled = true;
            out.push_back(e);
            // A real button release arriving later now matches this state and is dropped, so the
            // pointer is not lifted twice.
            mousePressed = false;
        }
        fingers.ForEachActive([&](int id) {
            InputEvent e = Make(InputEventType::PointerUp);
            e.pointer = id;
            // SDL's focus event carries no touch positions, so the last one stored by Translate is
            // used.
            e.position = fingerPositions[id];
            e.cancelled = true;
            out.push_back(e);
        });
        // Cleared only after the loop has read the ids. A finger still on the screen is unknown
        // from here on: its moves and its lift are ignored until it touches again.
        fingers.Clear();
    }

    /// The output size in pixels as it is now (the renderer only learns it at its next frame).
    Vec2 OutputPixels() const {
        int w = 0, h = 0;
        // Without a renderer, or when it reports no usable size, the window's own size stands in,
        // which equals the pixel size unless the display is scaled.
        if (SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h) != 0 || w <= 0 || h <= 0)
            SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // Appends at most one event to `out` for an SDL event, except on loss of focus, which lifts
    // each pressed pointer. SDL events with no case here are dropped.
    void Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.push_back(Make(InputEventType::QuitRequested));
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for every change of size, whether the user or the program caused
                // it. The size is read back in output pixels, since the event itself carries
                // window units.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    InputEvent e = Make(InputEventType::WindowResized);
                    const Vec2 size = OutputPixels();
                    e.width = static_cast<int>(size.x);
                    e.height = static_cast<int>(size.y);
                    out.push_back(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ReleaseAllPointers(out);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches are reported as fingers; SDL's copies of them as mouse clicks are not.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                // Drops a press while already pressed and a release without a press, such as the
                // one that follows a release made on loss of focus.
                if (down == mousePressed) break;
                mousePressed = down;
                InputEvent e = Make(down ? InputEventType::PointerDown : InputEventType::PointerUp);
                e.pointer = InputEvent::kMousePointer;
                e.position = ToOutput(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                e.pressed = down;
                out.push_back(e);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                InputEvent e = Make(InputEventType::PointerMove);
                e.pointer = InputEvent::kMousePointer;
                e.position = ToOutput(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                // Moves are sent with the button up as well, which lets the receiver follow a
                // hovering mouse.
                e.pressed = mousePressed;
                out.push_back(e);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A touch comes from a touch screen, never from the mouse pretending to be one.
                if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                std::optional<int> id;
                InputEventType type;
                if (ev.type == SDL_FINGERDOWN) {
                    // Only a touch hands out an id; moves look it up, and a lift looks it up and
                    // frees it for the next finger.
                    id = fingers.Press(ev.tfinger.touchId, ev.tfinger.fingerId);
                    type = InputEventType::PointerDown;
                } else if (ev.type == SDL_FINGERMOTION) {
                    id = fingers.Find(ev.tfinger.touchId, ev.tfinger.fingerId);
                    type = InputEventType::PointerMove;
                } else {
                    id = fingers.Release(ev.tfinger.touchId, ev.tfinger.fingerId);
                    type = InputEventType::PointerUp;
                }
                // No id means that all of them were taken when this finger touched, or that its
                // pointer was already lifted on loss of focus.
                if (!id) break;
                // Touch positions come as fractions of the window.
                const Vec2 size = OutputPixels();
                InputEvent e = Make(type);
                e.pointer = *id;
                // A touch at (0.5, 0.25) on an output of 1920x1080 lands at (960, 270).
                e.position = {ev.tfinger.x * size.x, ev.tfinger.y * size.y};
                e.pressed = type != InputEventType::PointerUp;
                // Kept for ReleaseAllPointers. The array has one entry more than there are fingers
                // because ids start at 1; entry 0 stays unused.
                fingerPositions[*id] = e.position;
                out.push_back(e);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent e = Make(ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp);
                e.key = KeyFrom(ev.key.keysym.sym);
                // Repeats are passed on and marked, so the receiver decides whether a held key
                // acts again.
                e.repeat = ev.key.repeat != 0;
                out.push_back(e);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent e = Make(InputEventType::TextInput);
                const std::size_t length = strnlen(ev.text.text, sizeof ev.text.text);
                // One byte is kept back for the terminator that InputEvent::Text() needs to find
                // the end: at most 31 of the 32 bytes hold text.
                const std::size_t kept = std::min(length, e.text.size() - 1);
                std::memcpy(e.text.data(), ev.text.text, kept);
                e.text[kept] = '\0';
                out.push_back(e);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                int id = -1;
                // When a controller is added, `which` is a device index, not an instance id; the
                // id for the event comes from opening it.
                if (OpenControllerAt(ev.cdevice.which, id)) {
                    InputEvent e = Make(InputEventType::ControllerAdded);
                    e.controller = id;
                    out.push_back(e);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED:
                // On removal `which` is the instance id, so it can be compared with the ids in the
                // list directly.
                if (CloseController(ev.cdevice.which)) {
                    InputEvent e = Make(InputEventType::ControllerRemoved);
                    e.controller = ev.cdevice.which;
                    out.push_back(e);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                InputEvent e = Make(ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::ControllerButtonDown
                                                                        : InputEventType::ControllerButtonUp);
                e.controller = ev.cbutton.which;
                e.button = ButtonFrom(ev.cbutton.button);
                out.push_back(e);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                InputEvent e = Make(InputEventType::ControllerAxisMoved);
                e.controller = ev.caxis.which;
                e.axis = AxisFrom(ev.caxis.axis);
                const float value = static_cast<float>(ev.caxis.value) / kAxisFullScale;
                const bool trigger = e.axis == ControllerAxis::LeftTrigger || e.axis == ControllerAxis::RightTrigger;
                // SDL's range is lopsided: -32768 / 32767 falls just below -1 and is clamped to
                // it. Triggers are held to 0 to 1.
                e.axisValue = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
                out.push_back(e);
                break;
            }
            // The graphics device was lost and made anew, which takes the textures with it. The
            // renderer is told directly and no input event is made.
            case SDL_RENDER_DEVICE_RESET:
                renderer->OnDeviceReset();
                break;
            default:
                break;
        }
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because destroying it through the unique_ptr needs the
// full type.
Window::~Window() = default;

// Returns null on failure and, if `whyNot` is given, fills it in with SDL's reason when SDL video
// or the window fails; the renderer's factory gets the same pointer. The hints are set before SDL
// video starts and the window opens, so they already hold for both.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* whyNot) {
    // Each touch is one pointer and the mouse another; SDL would otherwise report every touch
    // a second time as a mouse click (and every click as a touch), pressing buttons twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The phone's back button arrives as Key::Back instead of closing the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // A click that brings the window to the front also presses what is under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    if (SDL_InitSubSystem(kCoreSystems) != 0) {
        if (whyNot) *whyNot = std::string("cannot start SDL video: ") + SDL_GetError();
        // Nothing to undo yet: Impl, whose destructor quits these systems, does not exist at this
        // point.
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Failing here is not fatal: the window opens without controllers, and the flag keeps the
    // later controller code from running.
    impl->controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->controllersStarted) Log::Errorf("window: no game controllers: {}", SDL_GetError());

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width or height of zero or less is raised to 1 pixel.
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) {
        if (whyNot) *whyNot = std::string("cannot open the window: ") + SDL_GetError();
        // Dropping `impl` on this and the next early return closes what was opened so far and
        // quits the SDL systems.
        return nullptr;
    }
    impl->renderer = SdlRenderer::CreateForWindow(impl->window, options.renderer, whyNot);
    if (!impl->renderer) return nullptr;

    // SDL starts with text input on; the name field turns it on when it needs it.
    SDL_StopTextInput();

    if (impl->controllersStarted) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            int id = -1;
            if (impl->OpenControllerAt(i, id)) {
                InputEvent e = Make(InputEventType::ControllerAdded);
                e.controller = id;
                // Create has no event list to write to, so these wait in `pending` for the first
                // PollEvents.
                impl->pending.push_back(e);
            }
        }
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Valid for the window's whole life, as Create hands out no window without a renderer.
SdlRenderer& Window::renderer() { return *impl_->renderer; }

// Appends to `out` without clearing it; the caller empties it between frames if it wants only new
// events.
void Window::PollEvents(std::vector<InputEvent>& out) {
    if (!impl_->pending.empty()) {
        out.insert(out.end(), impl_->pending.begin(), impl_->pending.end());
        // Cleared so that the start-up controllers are announced once only.
        impl_->pending.clear();
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) impl_->Translate(ev, out);
}

void Window::StartTextInput() { SDL_StartTextInput(); }
void Window::StopTextInput() { SDL_StopTextInput(); }
bool Window::TextInputActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }
// Asks for the size at each call, so it is right straight after a resize, even before the next
// frame is drawn.
Vec2 Window::OutputSize() const { return impl_->OutputPixels(); }
// Copied into a string first because SDL needs a terminating NUL, which a string_view does not
// promise.
void Window::SetTitle(std::string_view title) { SDL_SetWindowTitle(impl_->window, std::string(title).c_str()); }
// Counts the controllers opened successfully, not all joysticks plugged in.
int Window::ControllerCount() const { return static_cast<int>(impl_->controllers.size()); }

}  // namespace dr
