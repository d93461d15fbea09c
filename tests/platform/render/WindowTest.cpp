// The window and its graphics-card drawing path, headless: SDL's offscreen video driver gives a
// real window with an OpenGL renderer (Mesa's software OpenGL) and no display. Where that cannot
// start, these tests are skipped.

#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/render/RenderTestPictures.h"
#include "platform/render/SdlRenderer.h"
#include "platform/window/PointerIds.h"

namespace dr {
namespace {

using test::IsColor;
using test::kBlack;
using test::kRed;

/// The OpenGL driver keeps a few allocations of its own until the program ends; under the leak
/// checker they are not this program's leaks. Everything the window tests allocate on this
/// thread is left out of the check (the offscreen tests check the renderer's own code).
struct DriverAllocationsNotChecked {
#if defined(__SANITIZE_ADDRESS__)
    // The two calls form a pair that must stay balanced on one thread; tying them to the object's
    // lifetime ensures this even when a test returns early.
    DriverAllocationsNotChecked() { __lsan_disable(); }
    ~DriverAllocationsNotChecked() { __lsan_enable(); }
#endif
};

class HeadlessWindow : public ::testing::Test {
protected:
    // Declared first so that it is destroyed last: members go in reverse order, so closing the
    // window still happens with the leak check off.
    DriverAllocationsNotChecked notChecked;

    void SetUp() override {
        // Respect a driver chosen from outside (for example x11 under xvfb-run).
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.width = 320;
        options.height = 144;
        // Frames need not wait for a display's refresh, which would only slow the tests down.
        options.renderer.vsync = false;
        std::string whyNot;
        window = Window::Create(options, &whyNot);
        // A skip in SetUp also keeps the test body from running, so the tests can use the window
        // without checking for null.
        if (!window) GTEST_SKIP() << "no headless window here: " << whyNot;
        // Opening a window can queue events of its own. They are taken out here so that the tests
        // can count exactly the events they push.
        std::vector<InputEvent> startup;
        window->PollEvents(startup);
    }

    RgbaImage Read() {
        RgbaImage image;
        EXPECT_TRUE(window->renderer().ReadPixels(image));
        return image;
    }

    // Starts from an empty vector each time, so the result holds only what arrived since the last
    // poll.
    std::vector<InputEvent> Pump() {
        std::vector<InputEvent> events;
        window->PollEvents(events);
        return events;
    }

    std::unique_ptr<Window> window;
    DrawList list;
};

TEST_F(HeadlessWindow, DrawsARectangleAtItsPixels) {
    SdlRenderer& renderer = window->renderer();
    ASSERT_EQ(renderer.OutputSize(), (Vec2{320, 144}));
    list.FillRect({40, 20}, {100, 50}, kRed);
    renderer.BeginFrame(kBlack);
    renderer.DrawScreen(list);
    renderer.EndFrame();
    const RgbaImage image = Read();
    ASSERT_EQ(image.width, 320);
    // Every third pixel is enough to bracket the sides: columns 39 and 42 lie around the left edge
    // at 40, and 138 and 141 around the right one at 140. Rows 18 and 21, 69 and 72 do the same
    // for top and bottom.
    for (int y = 0; y < image.height; y += 3)
        for (int x = 0; x < image.width; x += 3) {
            const bool inside = x >= 40 && x < 140 && y >= 20 && y < 70;
            ASSERT_TRUE(inside ? IsColor(image, x, y, 255, 0, 0) : IsColor(image, x, y, 0, 0, 0))
                << "pixel " << x << "," << y << " on " << renderer.BackendName();
        }
}

TEST_F(HeadlessWindow, BlursLikeTheOffscreenRenderer) {
    SdlRenderer& renderer = window->renderer();
    // Made at the window's size, so that the two edge widths can be compared pixel for pixel.
    auto offscreen = SdlRenderer::CreateOffscreen(320, 144);
    ASSERT_NE(offscreen, nullptr);
    DrawList other;
    for (float level : {1.0f, 3.0f, 10.0f}) {
        SCOPED_TRACE(level);
        test::DrawHardEdge(renderer, list, level);
        test::DrawHardEdge(*offscreen, other, level);
        RgbaImage cpu;
        ASSERT_TRUE(offscreen->ReadPixels(cpu));
        const int onCard = test::EdgeWidth(Read());
        const int onCpu = test::EdgeWidth(cpu);
        // Two different filters; the same blur size within a factor of about 1.5.
        EXPECT_GE(onCard * 3, onCpu * 2) << "card " << onCard << " cpu " << onCpu;
        // Multiplying across keeps the comparison in whole numbers. If the offscreen edge is 12
        // pixels wide, the window's may be 8 to 18.
        EXPECT_LE(onCard * 2, onCpu * 3) << "card " << onCard << " cpu " << onCpu;
    }
    // The loop ended with the strongest blur; a frame at level 0 must show nothing of it.
    test::DrawHardEdge(renderer, list, 0);
    EXPECT_EQ(test::EdgeWidth(Read()), 0);
}

TEST_F(HeadlessWindow, TurnsSdlEventsIntoInputEvents) {
    const Vec2 size = window->OutputSize();
    // SDL_PushEvent returns 1 when the event was queued and copies it, so the same variable can be
    // changed and pushed again.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };

    // Zeroed, so the fields not set below have known values; the key event, for one, starts with
    // repeat at 0.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 123456789;
    // SDL gives finger positions as a share of the window from 0 to 1. In a window 320 by 144 this
    // is the pixel (80, 72).
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    push(e);
    e.tfinger.fingerId = 987654321;
    e.tfinger.x = 0.75f;
    push(e);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 123456789;
    // The finger has moved before lifting, so the event must carry the position of the lift, 0.3
    // of the width, and not that of the press.
    e.tfinger.x = 0.3f;
    push(e);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.which = 0;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    push(click);
    click.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: ignored
    click.button.x = 99;
    push(click);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_g;
    push(key);
    key.key.keysym.sym = SDLK_F5;
    key.key.repeat = 1;
    push(key);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The first letter takes two bytes in UTF-8, so the text must pass through as bytes and not as
    // one character per byte.
    std::strcpy(text.text.text, "Ä1");
    push(text);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    const std::vector<InputEvent> events = Pump();
    // Nine events went in and the mouse copy of the touch is dropped. ASSERT, because the checks
    // below index up to 7.
    ASSERT_EQ(events.size(), 8u);

    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].pointer, 1);
    EXPECT_FLOAT_EQ(events[0].position.x, 0.25f * size.x);
    EXPECT_FLOAT_EQ(events[0].position.y, 0.5f * size.y);
    EXPECT_EQ(events[1].type, InputEventType::PointerDown);
    EXPECT_EQ(events[1].pointer, 2) << "a second finger has its own id";
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].pointer, 1) << "the first finger keeps its id until it lifts";
    EXPECT_FLOAT_EQ(events[2].position.x, 0.3f * size.x);
    EXPECT_FALSE(events[2].cancelled);

    EXPECT_EQ(events[3].type, InputEventType::PointerDown);
    // The mouse has a fixed pointer value of its own and does not use up one of the finger ids.
    EXPECT_EQ(events[3].pointer, InputEvent::kMousePointer);
    EXPECT_EQ(events[3].position, (Vec2{10, 20}));

    EXPECT_EQ(events[4].type, InputEventType::KeyDown);
    EXPECT_EQ(events[4].key, Key::G);
    EXPECT_FALSE(events[4].repeat);
    EXPECT_EQ(events[5].key, Key::F5);
    EXPECT_TRUE(events[5].repeat);

    EXPECT_EQ(events[6].type, InputEventType::TextInput);
    EXPECT_EQ(events[6].Text(), "Ä1");
    EXPECT_EQ(events[7].type, InputEventType::QuitRequested);
}

TEST_F(HeadlessWindow, LosingFocusLiftsEveryPressedPointer) {
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 55;
    finger.tfinger.x = 0.9f;
    finger.tfinger.y = 0.9f;
    push(finger);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    push(click);
    // Confirms that both pointers are down and empties the queue, so the next poll shows only what
    // the loss of focus causes.
    ASSERT_EQ(Pump().size(), 2u);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    const std::vector<InputEvent> events = Pump();
    ASSERT_EQ(events.size(), 2u);
    // The mouse is lifted before the finger, although the finger was pressed first; the test fixes
    // this order.
    EXPECT_EQ(events[0].type, InputEventType::PointerUp);
    EXPECT_EQ(events[0].pointer, InputEvent::kMousePointer);
    EXPECT_TRUE(events[0].cancelled) << "taken away, not a click";
    EXPECT_EQ(events[1].type, InputEventType::PointerUp);
    EXPECT_EQ(events[1].pointer, 1);
    EXPECT_TRUE(events[1].cancelled);
    // The focus event carries no position, so the window has to remember the last one of each
    // finger, here 0.9 of both sides.
    EXPECT_EQ(events[1].position, (Vec2{0.9f * window->OutputSize().x, 0.9f * window->OutputSize().y}))
        << "where the finger was last";

    // The finger's late lift is then unknown and reported no more.
    finger.type = SDL_FINGERUP;
    // Same touch and finger numbers as the press, but losing focus has already released them, so a
    // second PointerUp would be one too many.
    push(finger);
    EXPECT_TRUE(Pump().empty());
}

TEST_F(HeadlessWindow, ControllerAxesAreScaled) {
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 3;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 32767;
    push(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The range is uneven, from -32768 to 32767, yet both ends must give a full 1. Dividing this
    // value by 32767 would give about -1.00003, which EXPECT_FLOAT_EQ does not accept.
    axis.caxis.value = -32768;
    push(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 3;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(button);
    const std::vector<InputEvent> events = Pump();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].axis, ControllerAxis::RightTrigger);
    EXPECT_FLOAT_EQ(events[0].axisValue, 1);
    EXPECT_EQ(events[1].axis, ControllerAxis::LeftX);
    EXPECT_FLOAT_EQ(events[1].axisValue, -1);
    EXPECT_EQ(events[2].type, InputEventType::ControllerButtonDown);
    EXPECT_EQ(events[2].button, ControllerButton::A);
    EXPECT_EQ(events[2].controller, 3);
}

TEST(PointerIds, GivesSmallIdsAndReusesThemAfterTheLift) {
    PointerIds ids;
    // A finger is known by the pair of touch device and finger number, and large SDL numbers
    // become small ids counted from 1.
    EXPECT_EQ(ids.Press(1, 1000), 1);
    EXPECT_EQ(ids.Press(1, 2000), 2);
    EXPECT_EQ(ids.Press(2, 1000), 3) << "same finger number on another screen is another finger";
    EXPECT_EQ(ids.Press(1, 1000), 1) << "a repeated press keeps the id";
    // Release returns the id it frees, so the caller can still report which pointer lifted. After
    // that the pair is unknown, and a second release gives nothing.
    EXPECT_EQ(ids.Release(1, 1000), 1);
    EXPECT_EQ(ids.Find(1, 1000), std::nullopt);
    EXPECT_EQ(ids.Release(1, 1000), std::nullopt);
    // Ids 2 and 3 are still held, so the new finger gets the lowest free one and not the next
    // higher number.
    EXPECT_EQ(ids.Press(9, 9), 1) << "the lifted finger's id is free again";
    // Three ids are already taken, so the last presses of this loop find none free. Their results
    // are ignored; the loop only has to fill the table.
    for (int i = 0; i < PointerIds::kMaxFingers; ++i) ids.Press(50, i);
    EXPECT_EQ(ids.Press(60, 0), std::nullopt) << "no id left";
}

}  // namespace
}  // namespace dr
