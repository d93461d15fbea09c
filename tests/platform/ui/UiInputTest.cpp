/*
 * Feeds pointer, text, key, controller and window events into the interface and checks what its
 * buttons, hold controls, sliders, text fields and named bindings report. The tests that go
 * through the interface system queue their events first and then run a frame, which handles them
 * in the order they were queued, so one frame can hold a whole press and release. Fixtures place
 * their elements at known canvas rectangles after the base set-up, and their handlers write to
 * counters or logs that the tests read back. Two tests at the level of a single class, for the
 * slider's value and the bindings, run without an interface system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/scene2d/Camera.h"
#include "platform/ui/Animator.h"

namespace dr::test {
namespace {

// Two buttons overlapping in canvas units: Back (200,200)-(600,400), Front (400,300)-(800,500).
struct OverlapFixture : UiFixture {
    // Both counters are captured by reference in the buttons' click handlers, so they must live as
    // long as the buttons. They add up over a test unless it resets them.
    int backClicks = 0;
    int frontClicks = 0;
    ui::Button* back = nullptr;
    ui::Button* front = nullptr;
    void SetUp() override {
        // The base set-up must run first: it creates the canvas that root() dereferences.
        UiFixture::SetUp();
        back = &PlaceButton(root(), "Back", {200, 200}, {400, 200}, backClicks);
        // Created after Back, which makes it the later sibling and so the one on top where the two
        // overlap, x 400 to 600 and y 300 to 400.
        front = &PlaceButton(root(), "Front", {400, 300}, {400, 200}, frontClicks);
    }
};

TEST_F(OverlapFixture, PressGoesToTheTopMostElementOnly) {
    Tap({500, 350});   // where both are: the later sibling is drawn on top
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Tap({250, 250});   // only the back one
    EXPECT_EQ(backClicks, 1);
    Tap({1000, 600});  // neither
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

// The rival button covers (450,320)-(550,420), so the tap at (500,370) lies inside it, Front and
// Back alike. Which one gets the click depends on the canvas order alone.
TEST_F(OverlapFixture, HigherCanvasesAndSharpCanvasesAreHitFirst) {
    struct Case {
        const char* name;
        int sortOrder;
        // False makes the canvas sharp, which outranks the sort order: the last case wins at -5,
        // where the blurred canvas with the same order loses.
        bool blurredWithScene;
        bool otherWins;
    };
    const Case cases[] = {
        {"higher sort order", 5, true, true},
        {"lower sort order", -5, true, false},
        {"sharp over the blur, lower sort order", -5, false, true},
    };
    for (const Case& c : cases) {
        ui::Canvas& other = ui::CreateCanvas(engine, "Other", {1600, 720}, c.sortOrder);
        other.blurredWithScene = c.blurredWithScene;
        int otherClicks = 0;
        PlaceButton(other.object(), "OtherButton", {450, 320}, {100, 100}, otherClicks);
        frontClicks = 0;
        Tap({500, 370});
        EXPECT_EQ(otherClicks, c.otherWins ? 1 : 0) << c.name;
        EXPECT_EQ(frontClicks, c.otherWins ? 0 : 1) << c.name;
        // The click handler refers to otherClicks, which is local to this pass of the loop, so the
        // button has to go before the pass ends. A canvas left behind could also catch the next
        // case's tap.
        engine.Destroy(other.object());
        Frame();
    }
}

TEST_F(OverlapFixture, ABlockingOverlayStopsPressesBeneathIt) {
    // Sort order 10 puts this canvas above the fixture's own, so the overlay is asked before the
    // buttons are.
    ui::Canvas& overlayCanvas = ui::CreateCanvas(engine, "Fader", {1600, 720}, 10);
    ui::Image& overlay = ui::CreateImage(overlayCanvas.object(), "Overlay", {0, 0, 0, 0});   // invisible
    ui::RectOf(overlay.object()).SetStretch();

    Tap({500, 350});
    EXPECT_EQ(frontClicks, 0) << "a transparent full-screen image still catches the press";

    // From here on, three separate switches each let the press through: the image's raycastTarget,
    // its object's active flag and its canvas's enabled flag. The previous switch is turned back
    // on before the next is turned off, so each tap tests a single one, and frontClicks rises by
    // one each time.
    overlay.raycastTarget = false;
    Tap({500, 350});
    EXPECT_EQ(frontClicks, 1);

    overlay.raycastTarget = true;
    overlay.object().SetActive(false);
    Tap({500, 350});
    EXPECT_EQ(frontClicks, 2);

    overlay.object().SetActive(true);
    overlayCanvas.enabled = false;
    Tap({500, 350});
    EXPECT_EQ(frontClicks, 3);
}

TEST_F(OverlapFixture, LabelsLetPressesThroughToTheirButton) {
    // The label fills the button and sits on top of its image; it catches nothing itself.
    ASSERT_NE(front->object().FindChild("Label"), nullptr);
    // The centre of Front: 400 + 400 / 2 across and 300 + 200 / 2 up, a point that the label
    // covers.
    Tap({600, 400});
    EXPECT_EQ(frontClicks, 1);
}

// A script for pointer 1 over two frames. The events of a list are queued together before their
// frame runs, and an empty list still gets its frame.
struct ClickCase {
    const char* name;
    std::vector<std::pair<ui::PointerPhase, Vec2>> firstFrame;
    std::vector<std::pair<ui::PointerPhase, Vec2>> secondFrame;
    bool interactable = true;
    /// Done to the button between the two frames.
    enum class Between { Nothing, MakeNotInteractable, Hide } between = Between::Nothing;
    // Clicks expected in total after both frames.
    int clicks;
};

TEST_F(OverlapFixture, AClickFiresOnceOnReleaseOverTheSameInteractableButton) {
    using P = ui::PointerPhase;
    // Right of Back's edge at x 600 and above its top at y 400, so Back cannot take part in the
    // outcome.
    const Vec2 on{700, 450};     // the front button only
    const Vec2 off{1200, 650};   // nothing
    const ClickCase cases[] = {
        {"press and release in one frame", {{P::Down, on}, {P::Up, on}}, {}, true, ClickCase::Between::Nothing, 1},
        {"press, then release a frame later", {{P::Down, on}}, {{P::Up, on}}, true, ClickCase::Between::Nothing, 1},
        {"slide off, slide back, release", {{P::Down, on}, {P::Move, off}}, {{P::Move, on}, {P::Up, on}}, true,
         ClickCase::Between::Nothing, 1},
        {"release elsewhere", {{P::Down, on}}, {{P::Up, off}}, true, ClickCase::Between::Nothing, 0},
        {"press elsewhere, release on it", {{P::Down, off}}, {{P::Up, on}}, true, ClickCase::Between::Nothing, 0},
        {"a second release without a press", {{P::Down, on}, {P::Up, on}}, {{P::Up, on}}, true,
         ClickCase::Between::Nothing, 1},
        {"not interactable", {{P::Down, on}, {P::Up, on}}, {}, false, ClickCase::Between::Nothing, 0},
        {"made not interactable while pressed", {{P::Down, on}}, {{P::Up, on}}, true,
         ClickCase::Between::MakeNotInteractable, 0},
        {"hidden while pressed", {{P::Down, on}}, {{P::Up, on}}, true, ClickCase::Between::Hide, 0},
    };
    for (const ClickCase& c : cases) {
        // Earlier cases leave the button unusable or hidden, so its state and the counter are set
        // afresh before the events are queued.
        front->interactable = c.interactable;
        front->object().SetActive(true);
        frontClicks = 0;
        for (const auto& [phase, at] : c.firstFrame) uiSystem.InjectPointer(1, phase, ToScreen(at));
        Frame();
        // The change falls after the press was handled and before the release is queued. A click
        // therefore depends on the button's state at release, not just on how it was when pressed.
        if (c.between == ClickCase::Between::MakeNotInteractable) front->interactable = false;
        if (c.between == ClickCase::Between::Hide) front->object().SetActive(false);
        for (const auto& [phase, at] : c.secondFrame) uiSystem.InjectPointer(1, phase, ToScreen(at));
        Frame();
        EXPECT_EQ(frontClicks, c.clicks) << c.name;
        // Each script ends with a release, and the pointer must be up afterwards even if the
        // button was hidden or unusable by then.
        EXPECT_FALSE(uiSystem.IsPointerDown(1)) << c.name;
    }
}

TEST_F(OverlapFixture, AClickThatDestroysItsButtonRunsNoFurtherHandler) {
    // A pop-up's answer: the first handler removes the pop-up.
    int later = 0;
    // Drops the counting handler that PlaceButton installed, so that the destroying handler is the
    // first to run.
    front->onClick.clear();
    // Destroys the button while its own handler list is being run. The loop over the handlers has
    // to stop here instead of going on to the next entry.
    front->onClick.push_back([&] { engine.Destroy(front->object()); });
    front->onClick.push_back([&] { ++later; });
    Tap({700, 450});
    EXPECT_EQ(later, 0);
    EXPECT_EQ(engine.Find("Front"), nullptr);
    Tap({700, 450});   // nothing there any more
    EXPECT_EQ(backClicks, 0);
}

TEST_F(OverlapFixture, ButtonTintShowsItsStateOnTheTargetGraphic) {
    ui::Image& image = *front->targetGraphic;
    // The resting tint is read after a frame, like the pressed and disabled ones below.
    Frame();
    EXPECT_EQ(image.stateTint(), front->colors.normalColor);
    Down(1, {700, 450});
    Frame();
    EXPECT_EQ(front->currentState(), ui::Selectable::State::Pressed);
    EXPECT_EQ(image.stateTint(), front->colors.pressedColor);
    Up(1, {700, 450});
    // Release and loss of interactable reach the same frame, and the disabled colour is what shows
    // afterwards.
    front->interactable = false;
    Frame();
    EXPECT_EQ(image.stateTint(), front->colors.disabledColor);
    // The state tint is kept apart from the image's colour, so changing state does not overwrite
    // the colour that was set on the image.
    EXPECT_EQ(image.color, ui::look::kAccent) << "the game's own colour is left alone";
}

struct PedalFixture : UiFixture {
    // Shift pedal on the left, gas pedal on the right, as on the race screen.
    ui::PointerHandler* shift = nullptr;
    ui::PointerHandler* gas = nullptr;
    // Handler calls of both pedals in the order they happened, which lets a test check order and
    // number at once.
    std::vector<std::string> log;
    void SetUp() override {
        UiFixture::SetUp();
        shift = &ui::CreateHoldControl(root(), "Shift", "SHIFT");
        ui::RectOf(shift->object()).SetFixed({0, 0}, {240, 300}, {40, 40});
        gas = &ui::CreateHoldControl(root(), "Gas", "GAS");
        // Anchored to the bottom right corner, so the offset of -40 counts inwards: the pedal
        // spans x 1320 to 1560 and y 40 to 340.
        ui::RectOf(gas->object()).SetFixed({1, 0}, {240, 300}, {-40, 40});
        shift->onPointerDown.push_back([this] { log.push_back("shift down"); });
        shift->onPointerUp.push_back([this] { log.push_back("shift up"); });
        gas->onPointerDown.push_back([this] { log.push_back("gas down"); });
        gas->onPointerUp.push_back([this] { log.push_back("gas up"); });
    }
    // Centres of the pedals: 40 + 240 / 2 = 160 for the left one, 1600 - 40 - 240 / 2 = 1440 for
    // the right one, and 40 + 300 / 2 = 190 up for both.
    static constexpr Vec2 kShift{160, 190};
    static constexpr Vec2 kGas{1440, 190};
};

TEST_F(PedalFixture, TwoFingersHoldTwoControlsAndReleaseThemIndependently) {
    Down(1, kGas);
    Frame();
    Down(2, kShift);
    Frame();
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(shift->isPressed());

    Up(1, kGas);
    Frame();
    EXPECT_FALSE(gas->isPressed());
    EXPECT_TRUE(shift->isPressed());

    // The shift finger slides off the pedal before it lifts: the pedal still lets go.
    Move(2, {800, 600});
    // The point (800,600) is outside both pedals. The hold belongs to the pointer that started it,
    // so moving away does not end it; only the lift does.
    Frame();
    EXPECT_TRUE(shift->isPressed());
    Up(2, {800, 600});
    Frame();
    EXPECT_FALSE(shift->isPressed());

    EXPECT_EQ(log, (std::vector<std::string>{"gas down", "shift down", "gas up", "shift up"}));
}

// Presses are counted per control. The handlers run at the change from none to one and from one to
// none, so two fingers give one down and one up in the log.
TEST_F(PedalFixture, TwoFingersOnOneControlReleaseItWhenTheLastLifts) {
    Down(1, kGas);
    // Still inside the gas pedal, away from its centre.
    Down(2, {1400, 150});
    Frame();
    EXPECT_EQ(gas->pressCount(), 2);
    Up(1, kGas);
    Frame();
    EXPECT_TRUE(gas->isPressed());
    Up(2, {1400, 150});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"gas down", "gas up"}));
}

TEST_F(PedalFixture, AHeldControlHiddenByTheGameStillLetsGo) {
    Down(1, kGas);
    Frame();
    gas->object().SetActive(false);   // the race ends and its controls are hidden
    Frame();
    Up(1, kGas);
    Frame();
    // Exactly one release must be logged. The test leaves open whether hiding the pedal or lifting
    // the finger brings it.
    EXPECT_EQ(log, (std::vector<std::string>{"gas down", "gas up"}));
}

TEST_F(PedalFixture, LosingThePointersReleasesHeldControls) {
    Down(1, kGas);
    Down(2, kShift);
    Frame();
    // Takes effect at once: the checks below run without another frame. The pedals' release
    // handlers are called too, in the order in which the pointers went down.
    uiSystem.ReleaseAllPointers();
    EXPECT_FALSE(gas->isPressed());
    EXPECT_FALSE(shift->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"gas down", "shift down", "gas up", "shift up"}));
}

TEST_F(PedalFixture, DragReportsWhereOverTheControlThePointerIs) {
    std::vector<float> heights;
    // The position is relative to the control's own rectangle, from 0 at the bottom to 1 at the
    // top: (190 - 40) / 300 = 0.5 and (340 - 40) / 300 = 1.
    shift->onDrag.push_back([&](const ui::PointerEvent& e) { heights.push_back(e.normalizedPosition.y); });
    Down(1, {160, 40});    // bottom edge
    Move(1, {160, 190});   // middle
    Move(1, {160, 340});   // top edge
    Frame();
    // The press itself is not a drag, and the two moves of one frame are reported separately, not
    // merged into the last. The assertion also guards the indexing below.
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], 0.5f, 1e-4f);
    EXPECT_NEAR(heights[1], 1.0f, 1e-4f);
}

TEST_F(UiFixture, SliderDragMapsThePointerToTheValue) {
    ui::Slider& slider = ui::CreateSlider(root(), "Slider", 0, 100);
    ui::RectOf(slider.object()).SetFixed({0.5f, 0.5f}, {400, 40}, {0, 0});   // canvas x 600..1000
    std::vector<float> reported;
    slider.onValueChanged.push_back([&](float v) { reported.push_back(v); });

    struct Step {
        ui::PointerPhase phase;
        float canvasX;
        float value;
    };
    // The value is (x - 600) / 400 of the range, limited to its ends: x 700 gives 25, while 1200
    // gives 100 and 400 gives 0. The drag goes on beyond the slider's edges because the pointer is
    // still held.
    const Step steps[] = {
        {ui::PointerPhase::Down, 700, 25}, {ui::PointerPhase::Move, 900, 75}, {ui::PointerPhase::Move, 1200, 100},
        {ui::PointerPhase::Move, 400, 0},  {ui::PointerPhase::Move, 800, 50}, {ui::PointerPhase::Up, 800, 50},
        {ui::PointerPhase::Move, 950, 50},   // no longer held
    };
    for (const Step& s : steps) {
        uiSystem.InjectPointer(1, s.phase, ToScreen({s.canvasX, 360}));
        Frame();
        EXPECT_NEAR(slider.value(), s.value, 1e-3f) << "at canvas x " << s.canvasX;
    }
    // One report for each change: 25, 75, 100, 0 and 50. The release at the same place and the
    // move after it add none.
    EXPECT_EQ(reported.size(), 5u);
    // The fill's anchors follow the value.
    ASSERT_TRUE(slider.fillRect);
    EXPECT_NEAR(slider.fillRect->anchorMax.x, 0.5f, 1e-4f);

    slider.wholeNumbers = true;
    slider.interactable = true;
    // (603 - 600) / 400 of 100 is 0.75, which whole numbers round to 1.
    Down(1, {603, 360});   // 0.75 of the range
    Frame();
    EXPECT_EQ(slider.value(), 1.0f);
    // Left in the queue without a frame of its own, so the next frame handles it ahead of the new
    // press and pointer 1 is free again by then.
    Up(1, {603, 360});

    slider.interactable = false;
    // Would give 75 if the slider took the press.
    Down(1, {900, 360});
    Frame();
    EXPECT_EQ(slider.value(), 1.0f) << "a slider that cannot be used does not move";
}

// The default range is 0 to 1. The calls give 0.5, no change, 1 (from 7) and 0 (from -3), hence
// three notifications from four calls.
TEST(SliderTest, SetValueLimitsToTheRangeAndTellsOnlyChanges) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Slider");
    ui::Slider& slider = o.AddComponent<ui::Slider>();
    int calls = 0;
    slider.onValueChanged.push_back([&](float) { ++calls; });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7);
    slider.SetValue(-3);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(calls, 3);
    // Stores the value but leaves the handlers uncalled, so the count stays at three.
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(slider.normalizedValue(), 0.25f);
}

struct NameFieldFixture : UiFixture {
    ui::TextInput* field = nullptr;
    std::vector<std::string> ended;
    int changes = 0;
    void SetUp() override {
        UiFixture::SetUp();
        // The last argument is the length limit, counted in characters.
        field = &ui::CreateTextInput(root(), "Name", "Enter name...", 8);
        // Centred on the canvas, the field spans x 560 to 1040 and y 324 to 396, so a tap at
        // (800,360) focuses it.
        ui::RectOf(field->object()).SetFixed({0.5f, 0.5f}, {480, 72}, {0, 0});
        field->onEndEdit.push_back([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.push_back([this](const std::string&) { ++changes; });
    }
};

TEST_F(NameFieldFixture, TypingFillsTheFieldUpToItsLimit) {
    Tap({800, 360});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(uiSystem.focused(), field);

    uiSystem.InjectText("Hello");
    Frame();
    EXPECT_EQ(field->text, "Hello");
    // Eleven characters in all, so the text is cut at eight: the part that fits is kept instead of
    // the whole input being refused.
    uiSystem.InjectText("World!");
    Frame();
    EXPECT_EQ(field->text, "HelloWor") << "eight characters at most";
    uiSystem.InjectKey(Key::Backspace, true);
    uiSystem.InjectKey(Key::Backspace, false);
    // Seven characters plus this one reach the limit of eight, though the text is then nine bytes
    // long. A limit counted in bytes would refuse it.
    uiSystem.InjectText("\xC3\xA9");   // é: one character of two bytes
    Frame();
    EXPECT_EQ(field->text, "HelloWo\xC3\xA9");
    uiSystem.InjectKey(Key::Backspace, true);
    Frame();
    EXPECT_EQ(field->text, "HelloWo") << "backspace removes the whole character";

    uiSystem.InjectKey(Key::Enter, true);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"HelloWo"}));
    // The two words, the first backspace, the accented letter and the second backspace. The word
    // that was cut short counts once, and Enter changes nothing.
    EXPECT_EQ(changes, 5);

    uiSystem.InjectText("x");   // nobody has the keyboard now
    Frame();
    EXPECT_EQ(field->text, "HelloWo");
}

TEST_F(NameFieldFixture, ControlCharactersAndBrokenBytesAreDropped) {
    Tap({800, 360});
    // The literal is split because a hex escape takes in any hex digits that follow, so the d and
    // e would become part of it. 0xFF cannot occur in UTF-8, and 0xC3 needs a continuation byte
    // that e is not, so the stray byte is dropped and e is kept.
    uiSystem.InjectText("a\nb\tc\x1b" "d\xFF\xC3" "e");
    Frame();
    EXPECT_EQ(field->text, "abcde");
}

TEST_F(NameFieldFixture, APressElsewhereEndsTheEditing) {
    Tap({800, 360});
    uiSystem.InjectText("Ann");
    Frame();
    // Outside the field. Losing the focus this way reports the text through onEndEdit just as
    // Enter does.
    Tap({100, 650});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
}

TEST_F(NameFieldFixture, TheFieldShowsItsTextPlainAndItsPlaceholderWhenEmpty) {
    Frame();
    EXPECT_TRUE(field->placeholder->enabled);
    Tap({800, 360});
    uiSystem.InjectText("<b>x");
    Frame();
    EXPECT_FALSE(field->placeholder->enabled);
    EXPECT_FALSE(field->textComponent->richText) << "typed tags show as typed";
    // Pins only the beginning, so the component may show something more after the typed text.
    EXPECT_TRUE(field->textComponent->text.starts_with("<b>x"));
}

TEST_F(NameFieldFixture, KeysGoToTheFieldNotToTheGameWhileItIsEdited) {
    uiSystem.bindings().BindKey(Key::A, "Gas");
    Tap({800, 360});
    uiSystem.InjectKey(Key::A, true);
    Frame();
    EXPECT_FALSE(uiSystem.bindings().IsHeld("Gas"));
    // Enter and the key after it share a frame. Each key is routed by the focus at its own turn,
    // so Enter ends the editing and A already reaches the bindings.
    uiSystem.InjectKey(Key::Enter, true);
    uiSystem.InjectKey(Key::A, true);
    Frame();
    EXPECT_TRUE(uiSystem.bindings().IsHeld("Gas"));
}

TEST_F(UiFixture, RotatedElementsAreHitWhereTheyAreDrawn) {
    int clicks = 0;
    ui::Button& needle = PlaceButton(root(), "Needle", {700, 350}, {200, 20}, clicks);
    // The turn is about the pivot. With the pivot in the middle, the position must become the
    // bar's centre, 700 + 100 and 350 + 10, to leave the unturned bar where it was.
    ui::RectOf(needle.object()).pivot = {0.5f, 0.5f};
    ui::RectOf(needle.object()).anchoredPosition = {800, 360};
    needle.object().localRotation = 90;   // now upright: canvas x 790..810, y 260..460
    // Above the unturned bar, which ends at y 370, so a hit here shows that the rotation is taken
    // into account.
    Tap({800, 440});
    EXPECT_EQ(clicks, 1);
    Tap({880, 360});   // inside the unturned bar, outside the turned one
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, WorldSpaceCanvasesFollowTheCamera) {
    SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.AddComponent<Camera>().orthographicSize = 5;   // 10 units high: 57.6 px per unit
    ui::Canvas& panel = ui::CreateCanvas(engine, "Panel", {400, 400});
    panel.renderMode = ui::CanvasRenderMode::WorldSpace;
    panel.worldUnitsPerUnit = 0.01f;                               // 4 × 4 world units
    int clicks = 0;
    ui::Button& b = ui::CreateButton(panel.object(), "Stats", "Stats", [&] { ++clicks; });
    ui::RectOf(b.object()).SetStretch();

    // The middle of the 1280 × 576 screen, given directly in pixels because ToScreen fits the
    // fixture's own canvas only.
    uiSystem.InjectPointer(1, ui::PointerPhase::Down, {640, 288});
    uiSystem.InjectPointer(1, ui::PointerPhase::Up, {640, 288});
    Frame();
    EXPECT_EQ(clicks, 1);

    cameraObject.localPosition = {5, 0, -10};   // the panel is now 5 units left of the centre
    uiSystem.InjectPointer(1, ui::PointerPhase::Down, {640, 288});
    uiSystem.InjectPointer(1, ui::PointerPhase::Up, {640, 288});
    Frame();
    EXPECT_EQ(clicks, 1);
    // Five units are 288 pixels, so the panel's centre is now at x 352. It reaches 2 units, or
    // 115.2 pixels, to either side, which is why the press at 640 missed it.
    uiSystem.InjectPointer(1, ui::PointerPhase::Down, {640 - 5 * 57.6f, 288});
    uiSystem.InjectPointer(1, ui::PointerPhase::Up, {640 - 5 * 57.6f, 288});
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, InjectTapPressesAnElementByItsPlaceOnTheScreen) {
    int clicks = 0;
    ui::Button& b = PlaceButton(root(), "Start", {1200, 40}, {300, 120}, clicks);
    // Queues the tap at the element's own place, so the caller needs no coordinates but still has
    // to run a frame. It returns false for an inactive element.
    ASSERT_TRUE(uiSystem.InjectTap(b.object()));
    Frame();
    EXPECT_EQ(clicks, 1);
    b.object().SetActive(false);
    EXPECT_FALSE(uiSystem.InjectTap(b.object()));
}

TEST(InputBindingsTest, KeysButtonsAndTriggersHoldNamedActions) {
    ui::InputBindings b;
    b.BindKey(Key::Right, "Gas");
    // The threshold decides when the action is held; the value follows the axis below it too, so
    // 0.3 reads as 0.3 without being held.
    b.BindAxis(ControllerAxis::RightTrigger, "Gas", 0.5f);
    b.BindButton(ControllerButton::Start, "Start");
    // A negative threshold binds the negative half of the axis, and the value comes out positive:
    // -0.9 reads as 0.9.
    b.BindAxis(ControllerAxis::LeftX, "Left", -0.5f);

    struct Step {
        const char* name;
        void (*act)(ui::InputBindings&);
        bool gasHeld, gasPressed, gasReleased;
        float gasValue;
    };
    // State carries over from step to step, so their order matters. With several inputs on one
    // action the largest value counts, and the action is released when the last input lets go: the
    // key keeps it held after the trigger returns to 0.
    const Step steps[] = {
        {"trigger pulled a little", [](ui::InputBindings& x) { x.OnAxis(ControllerAxis::RightTrigger, 0.3f); }, false,
         false, false, 0.3f},
        {"trigger pulled far", [](ui::InputBindings& x) { x.OnAxis(ControllerAxis::RightTrigger, 0.8f); }, true, true,
         false, 0.8f},
        {"key as well", [](ui::InputBindings& x) { x.OnKey(Key::Right, true); }, true, false, false, 1.0f},
        {"trigger let go, key still down", [](ui::InputBindings& x) { x.OnAxis(ControllerAxis::RightTrigger, 0); },
         true, false, false, 1.0f},
        {"key up", [](ui::InputBindings& x) { x.OnKey(Key::Right, false); }, false, false, true, 0.0f},
        {"key down and up in one frame",
         [](ui::InputBindings& x) {
             // A tap shorter than a frame still shows as both pressed and released, although the
             // action is not held when the frame is read.
             x.OnKey(Key::Right, true);
             x.OnKey(Key::Right, false);
         },
         false, true, true, 0.0f},
        {"nothing", [](ui::InputBindings&) {}, false, false, false, 0.0f},
    };
    for (const Step& s : steps) {
        // Clears the pressed and released marks of the previous step but keeps what is held, so it
        // has to come before the step's events.
        b.BeginFrame();
        s.act(b);
        EXPECT_EQ(b.IsHeld("Gas"), s.gasHeld) << s.name;
        EXPECT_EQ(b.WasPressed("Gas"), s.gasPressed) << s.name;
        EXPECT_EQ(b.WasReleased("Gas"), s.gasReleased) << s.name;
        EXPECT_FLOAT_EQ(b.Value("Gas"), s.gasValue) << s.name;
    }
    b.OnAxis(ControllerAxis::LeftX, -0.9f);
    EXPECT_TRUE(b.IsHeld("Left"));
    EXPECT_FLOAT_EQ(b.Value("Left"), 0.9f);
    EXPECT_FALSE(b.IsHeld("Unbound"));
}

TEST_F(UiFixture, BindingsReadTheFramesKeysAndControllerEvents) {
    uiSystem.bindings().BindButton(ControllerButton::Start, "Start");
    uiSystem.InjectControllerButton(ControllerButton::Start, true);
    Frame();
    EXPECT_TRUE(uiSystem.bindings().WasPressed("Start"));
    // A frame without events: the press mark lasts one frame, while the hold remains until
    // something ends it.
    Frame();
    EXPECT_FALSE(uiSystem.bindings().WasPressed("Start"));
    EXPECT_TRUE(uiSystem.bindings().IsHeld("Start"));
    InputEvent unplug;
    // No button release is sent here, so removing the controller must itself let go of what it
    // held.
    unplug.type = InputEventType::ControllerRemoved;
    uiSystem.Enqueue(unplug);
    Frame();
    EXPECT_FALSE(uiSystem.bindings().IsHeld("Start"));
}

TEST_F(UiFixture, WindowEventsResizeTheScreenAndAskToQuit) {
    InputEvent resize;
    resize.type = InputEventType::WindowResized;
    resize.width = 2400;
    resize.height = 1080;
    uiSystem.Enqueue(resize);
    InputEvent quit;
    quit.type = InputEventType::QuitRequested;
    uiSystem.Enqueue(quit);
    Frame();
    // The size is held by Screen itself, not by the engine, so the fixture's tear-down resets it
    // for the tests that follow.
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace dr::test
