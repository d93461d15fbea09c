/*
 * Builds the race screen's widgets and the fader canvas. BuildRaceHud hangs everything under one
 * canvas and returns a RaceHud of plain pointers, which own nothing and are usable only while
 * those scene objects live. Label and Panel pair creating a widget with placing it. DrawRevCounter
 * and DrawNeedle are draw callbacks for custom-shaped images; the dial's scale and the needle's
 * rotation have to agree.
 */
#include "scenes/RaceHud.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/Fader.h"
#include "platform/Engine.h"
#include "platform/ui/UiFactory.h"

namespace dr {

using namespace ui;

namespace {

constexpr Color kDial{0.07f, 0.08f, 0.10f, 0.92f};
constexpr Color kDialRim{0.85f, 0.87f, 0.90f, 1};
constexpr Color kRedZone{0.92f, 0.16f, 0.14f, 1};
constexpr Color kNeedle{1.0f, 0.35f, 0.12f, 1};

// The rev counter's scale: the needle turns 0.024 degrees per rpm from 96 degrees (0 rpm)
// left of straight up; the dial shows 0 to 8000 with the red zone from 7000.
constexpr float kDialMaxRpm = 8000;
constexpr float kRedZoneRpm = 7000;
// Straight up is 90 degrees, so 0 rpm sits at 90 + 96 = 186. Rising revs lower the angle and so
// turn clockwise: 7000 rpm gives 18 degrees, 8000 gives -6.
float DialAngle(float rpm) { return 186.0f - 0.024f * rpm; }   // degrees from +x, counter-clockwise

// Sizes are fractions of a radius taken from the shorter side, so the dial stays round in any box.
// Shapes go in from back to front, with ticks and text last.
void DrawRevCounter(DrawList& list, const UiRect& rect, Color tint) {
    const Vec2 c = rect.center();
    const float r = 0.5f * std::min(rect.width(), rect.height());
    list.FillCircle(c, r, kDial);
    list.FillRing(c, r * 0.94f, r, kDialRim);
    // The higher rpm comes first because it has the smaller angle: the arc goes from -6 up to 18
    // degrees.
    list.FillArc(c, r * 0.70f, r * 0.90f, DialAngle(kDialMaxRpm), DialAngle(kRedZoneRpm), kRedZone);
    // Seventeen ticks stand 500 rpm apart. An even k marks a full thousand and gets a longer,
    // thicker tick with a digit; k = 14 is 7000 rpm, the first red one.
    for (int k = 0; k <= 16; ++k) {
        const float rpm = 500.0f * k;
        const float a = DialAngle(rpm) * kPi / 180.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const bool major = k % 2 == 0;
        const float inner = major ? 0.72f : 0.80f;
        list.Line(c + dir * (r * inner), c + dir * (r * 0.90f), major ? r * 0.035f : r * 0.02f,
                  rpm >= kRedZoneRpm ? kRedZone : kDialRim);
        if (major) {
            // k / 2 is at most 8, so the digit and its terminator fit.
            char label[4];
            std::snprintf(label, sizeof label, "%d", k / 2);
            list.Text(label, c + dir * (r * 0.56f), r * 0.16f, kDialRim, TextAlign::Center);
        }
    }
    list.Text("x1000 rpm", c + Vec2{0, -r * 0.38f}, r * 0.10f, look::kDimText, TextAlign::Center);
    (void)tint;
}

void DrawNeedle(DrawList& list, const UiRect& rect, Color tint) {
    // The needle points up from the element's pivot (its bottom centre); the element turns.
    const float w = rect.width();
    const Vec2 base{rect.min.x + 0.5f * w, rect.min.y};
    // The corners follow the outline in order; swapping two would make the sides cross. A 12 by
    // 100 needle is 12 wide at the base and 0.24 * 12 = 2.88 at the tip.
    const Vec2 pts[] = {base + Vec2{-0.5f * w, 0}, base + Vec2{0.5f * w, 0}, base + Vec2{0.12f * w, rect.height()},
                        base + Vec2{-0.12f * w, rect.height()}};
    list.FillConvexPolygon(pts, tint);
}

// The anchor is a fraction of the parent, {0, 1} being its top left corner. The offset is measured
// from there with y upwards, so a negative y moves down from a top edge.
Text& Label(SceneObject& parent, const char* name, const std::string& text, float size, Vec2 anchor, Vec2 boxSize,
            Vec2 offset, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
    Text& t = CreateText(parent, name, text, size, look::kText, align);
    t.bold = bold;
    RectOf(t.object()).SetFixed(anchor, boxSize, offset);
    return t;
}

// Returns the object, not the image, because callers use it as the parent of further widgets.
SceneObject& Panel(SceneObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 offset) {
    Image& image = CreateImage(parent, name, look::kPanel, ImageShape::RoundedRectangle);
    RectOf(image.object()).SetFixed(anchor, size, offset);
    return image.object();
}

}  // namespace

RaceHud BuildRaceHud(Engine& engine, const char* opponentLabel) {
    RaceHud hud;
    Canvas& canvas = CreateCanvas(engine, "RaceCanvas");
    hud.canvas = &canvas;
    SceneObject& root = canvas.object();

    // Top left: back and sound.
    hud.back = &CreateButton(root, "BackButton", "BACK", {}, 30);
    RectOf(hud.back->object()).SetFixed({0, 1}, {150, 84}, {24, -24});
    hud.sound = &CreateButton(root, "SoundButton", "SOUND", {}, 30);
    hud.sound->object().tag = "inGameSoundButton";
    RectOf(hud.sound->object()).SetFixed({0, 1}, {170, 84}, {190, -24});

    // Bottom middle, between the pedals: where both cars are between the start and the finish.
    SceneObject& bars = Panel(root, "PositionBars", {0.5f, 0}, {640, 110}, {0, 16});
    Label(bars, "YouLabel", "YOU", 24, {0, 1}, {90, 40}, {10, -10}, TextAnchor::MiddleLeft, true);
    hud.playerPosition = &CreateSlider(bars, "PlayerPosition", 0, 1, true);
    // The two rows mirror each other: this one hangs 17 below the panel's top edge, the opponent's
    // stands 17 above the bottom edge. Equal widths keep the two cars' positions comparable.
    RectOf(hud.playerPosition->object()).SetFixed({0, 1}, {510, 26}, {110, -17});
    Label(bars, "OpponentLabel", opponentLabel, 24, {0, 0}, {90, 40}, {10, 10}, TextAnchor::MiddleLeft, true);
    hud.opponentPosition = &CreateSlider(bars, "OpponentPosition", 0, 1, true);
    hud.opponentPosition->object().tag = "AIPosition";
    RectOf(hud.opponentPosition->object()).SetFixed({0, 0}, {510, 26}, {110, 17});
    // The sliders only display progress, so dragging them is switched off.
    for (Slider* s : {hud.playerPosition, hud.opponentPosition}) s->interactable = false;

    // Top right: speed in big digits, the gear in its box.
    SceneObject& speedPanel = Panel(root, "SpeedPanel", {1, 1}, {330, 130}, {-24, -20});
    hud.speed = &Label(speedPanel, "SpeedText", "0", 84, {0, 0.5f}, {210, 120}, {10, 0}, TextAnchor::MiddleRight, true);
    Label(speedPanel, "SpeedUnit", "km/h", 28, {1, 0.5f}, {100, 60}, {-10, -18}, TextAnchor::MiddleLeft);
    SceneObject& gearBox = Panel(root, "GearBox", {1, 1}, {130, 130}, {-370, -20});
    Image& gearFrame = CreateImage(gearBox, "GearFrame", look::kAccent, ImageShape::RoundedRectangle);
    RectOf(gearFrame.object()).SetStretch();
    gearFrame.color = {1, 1, 1, 0};
    gearFrame.raycastTarget = false;
    hud.gear = &Label(gearBox, "GearText", "N", 80, {0.5f, 0.5f}, {120, 120}, {0, 0}, TextAnchor::MiddleCenter, true);
    hud.gear->color = look::kAccent;

    // Top middle: the rev counter with its needle.
    Image& dial = CreateImage(root, "RevCounter", kDial, ImageShape::Circle);
    // The custom shape replaces the circle given at creation, and DrawRevCounter paints the whole
    // dial.
    dial.shape = ImageShape::Custom;
    dial.customDraw = DrawRevCounter;
    dial.raycastTarget = false;
    RectOf(dial.object()).SetFixed({0.5f, 1}, {240, 240}, {0, -10});
    Image& needle = CreateImage(dial.object(), "RpmNeedle", kNeedle);
    needle.shape = ImageShape::Custom;
    needle.customDraw = DrawNeedle;
    needle.raycastTarget = false;
    // The last argument puts the pivot at the needle's bottom centre, and the anchor puts it on
    // the dial's centre, so rotation swings the needle around the hub. Its length of 100 reaches
    // 0.83 of the dial's radius of 120, into the ring of ticks.
    RectOf(needle.object()).SetFixed({0.5f, 0.5f}, {12, 100}, {0, 0}, Vec2{0.5f, 0});
    // Rotation 0 points straight up, so 96 rests the needle on the 0 mark. To match DialAngle at
    // other revs the rotation has to be 96 - 0.024 * rpm, for example 0 at 4000 rpm.
    needle.object().localRotation = 96;
    hud.rpmNeedle = &needle;
    Image& hub = CreateImage(dial.object(), "NeedleHub", kDialRim, ImageShape::Circle);
    hub.raycastTarget = false;
    RectOf(hub.object()).SetFixed({0.5f, 0.5f}, {26, 26}, {0, 0});

    // The pedals: shift (clutch) on the left, gas on the right, the gear buttons by the gas.
    hud.shiftPedal = &CreateHoldControl(root, "ShiftPedal", "SHIFT", 34);
    RectOf(hud.shiftPedal->object()).SetFixed({0, 0}, {230, 320}, {30, 30});
    hud.gasPedal = &CreateHoldControl(root, "GasPedal", "GAS", 34);
    RectOf(hud.gasPedal->object()).SetFixed({1, 0}, {230, 320}, {-30, 30});
    hud.gearUp = &CreateButton(root, "GearUpButton", "GEAR +", {}, 30);
    RectOf(hud.gearUp->object()).SetFixed({1, 0}, {170, 130}, {-290, 190});
    hud.gearDown = &CreateButton(root, "GearDownButton", "GEAR -", {}, 30);
    RectOf(hud.gearDown->object()).SetFixed({1, 0}, {170, 130}, {-290, 40});

    // The engine start button, in the middle until the engine runs.
    hud.startEngine = &CreateButton(root, "StartEngineButton", "START ENGINE", {}, 40);
    RectOf(hud.startEngine->object()).SetFixed({0.5f, 0.5f}, {420, 130}, {0, -60});

    // The tutorial's hint panels and its skip control (shown by the tutorial).
    const char* hints[3] = {"Press START ENGINE", "Hold SHIFT and press GEAR + for first gear",
                            "Press GAS to start the countdown"};
    // All three panels take the same spot and start hidden, so showing two together would overlap
    // them. Names count from 1 but the array from 0: TutorialStep1 is tutorialSteps[0].
    for (int i = 0; i < 3; ++i) {
        SceneObject& step = Panel(root, ("TutorialStep" + std::to_string(i + 1)).c_str(), {0.5f, 0.5f}, {820, 90},
                                  {0, 60});
        Label(step, "Hint", hints[i], 34, {0.5f, 0.5f}, {800, 80}, {0, 0});
        step.SetActive(false);
        hud.tutorialSteps[i] = &step;
    }
    hud.skipTutorial = &CreateButton(root, "SkipTutorialButton", "SKIP TUTORIAL", {}, 26);
    RectOf(hud.skipTutorial->object()).SetFixed({1, 1}, {260, 70}, {-24, -165});
    hud.skipTutorial->object().SetActive(false);

    // The result table, hidden until the result is known.
    SceneObject& table = Panel(root, "ResultTable", {0.5f, 0.5f}, {860, 440}, {0, 20});
    // Panel gave this object its image, so the lookup finds one.
    table.GetComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.97f};
    hud.resultTable = &table;
    hud.finishText = &Label(table, "FinishText", "", 52, {0.5f, 1}, {820, 90}, {0, -20}, TextAnchor::MiddleCenter, true);
    hud.finishText->color = look::kAccent;
    for (int row = 0; row < 2; ++row) {
        // Rows go down from the table's top edge: -135 for first place, -215 for second. With
        // boxes 60 high that leaves a gap of 20.
        const float y = -135.0f - 80.0f * row;
        Label(table, "Place", row == 0 ? "1." : "2.", 36, {0, 1}, {60, 60}, {30, y}, TextAnchor::MiddleLeft, true);
        hud.rowName[row] = &Label(table, "Name", "", 36, {0, 1}, {300, 60}, {90, y}, TextAnchor::MiddleLeft, true);
        hud.rowTime[row] = &Label(table, "Time", "", 34, {0, 1}, {200, 60}, {360, y}, TextAnchor::MiddleRight);
        hud.rowSpeed[row] = &Label(table, "Speed", "", 34, {0, 1}, {240, 60}, {590, y}, TextAnchor::MiddleRight);
    }
    hud.resultButton = &CreateButton(table, "ResultButton", "CONTINUE", {}, 34);
    RectOf(hud.resultButton->object()).SetFixed({0.5f, 0}, {300, 84}, {0, 26});
    table.SetActive(false);

    // The countdown: its text counts when its animation runs.
    hud.countdownText = &Label(root, "CountDown", "", 200, {0.5f, 0.5f}, {600, 260}, {0, 80},
                               TextAnchor::MiddleCenter, true);
    hud.countdownText->color = look::kAccent;
    // Both countdown pointers lead to the same widget, one to its object and one to its text.
    hud.countdown = &hud.countdownText->object();
    hud.countdown->tag = "CountDown";
    return hud;
}

// The overlay image and the Fader sit on the canvas root itself, and only the text is a child. The
// Fader receives pointers to both.
void BuildFader(Engine& engine) {
    Canvas& canvas = CreateCanvas(engine, "FaderCanvas", {1600, 720}, 100);
    canvas.blurredWithScene = false;
    SceneObject& root = canvas.object();
    root.tag = "Fader";
    Image& overlay = root.AddComponent<Image>();
    overlay.color = {0.05f, 0.06f, 0.08f, 0.35f};
    RectOf(root).SetStretch();
    auto& fader = root.AddComponent<Fader>();
    fader.img = &overlay;
    Text& text = CreateText(root, "FadeText", "", 56, look::kText, TextAnchor::MiddleCenter);
    text.bold = true;
    RectOf(text.object()).SetStretch();
    // Only the text starts inactive; the overlay is active from the start with an alpha of 0.35.
    text.object().SetActive(false);
    fader.fadeText = &text;
}

}  // namespace dr
