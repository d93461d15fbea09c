/*
 * Builds small scenes with a camera, a blur, sprites, particles and interface elements, runs
 * frames and inspects what the render system recorded or drew. A frame fills three draw lists: the
 * world, the canvases under the blur and the canvases over it. Most checks read these lists
 * directly, which needs no pixels; the screenshot and blur tests have the lists turned into an
 * image. The last test keeps a busy screen changing and demands that, once warmed up, a frame
 * makes no allocation at all.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "support/AllocationCounter.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/scene2d/Camera.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/ui/Animator.h"

namespace dr::test {
namespace {

/// A unit square drawn in white, so that the recorded colour is the renderer's tint.
SpriteRef Square() {
    // Centred on the origin, so an object's position is the middle of its square and the corners
    // lie half a unit away, which the test of moved and scaled sprites counts on.
    return MakeSprite("square", {-0.5f, -0.5f}, {1, 1}, [](DrawList& list) {
        list.FillRect({-0.5f, -0.5f}, {1, 1}, Color::White());
    });
}

struct SceneFixture : UiFixture {
    Camera* camera = nullptr;
    BlurEffect* blur = nullptr;
    void SetUp() override {
        // The base part runs first, before anything is added to the engine here.
        UiFixture::SetUp();
        SceneObject& c = engine.CreateObject("Main Camera");
        c.localPosition = {0, 0, -10};
        camera = &c.AddComponent<Camera>();
        blur = &c.AddComponent<BlurEffect>();
    }
    // Without a position the sprites lie on top of each other at the origin, so only their order,
    // depth and time of making can tell them apart.
    SpriteRenderer& AddSprite(const char* name, Color color, int order, Vec3 position = {}) {
        SceneObject& o = engine.CreateObject(name);
        o.localPosition = position;
        SpriteRenderer& s = o.AddComponent<SpriteRenderer>(Square());
        s.color = color;
        s.sortingOrder = order;
        return s;
    }
    /// The colours of the world list's triangles in drawing order, runs of one colour merged.
    std::vector<Color> DrawnColours() const {
        std::vector<Color> out;
        // A square gives several vertices of one tint, and merging the run leaves one entry per
        // sprite. Neighbours of the same colour would merge too, so sprites that are expected to
        // show need different colours.
        for (const DrawVertex& v : renderSystem.worldList().Vertices())
            if (out.empty() || !(out.back() == v.color)) out.push_back(v.color);
        return out;
    }
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kCyan{0, 1, 1, 1},
    kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(SceneFixture, SpritesAreDrawnBySortingOrderThenDepthThenMaking) {
    AddSprite("A", kRed, 5);
    AddSprite("B", kGreen, -1);
    AddSprite("C", kBlue, 2);
    AddSprite("D", kYellow, 2, {0, 0, 1});   // same order, further back
    AddSprite("E", kCyan, 2);
    AddSprite("Hidden", kGrey, 0).enabled = false;
    AddSprite("Inactive", kGrey, 0).object().SetActive(false);
    AddSprite("Far away", kGrey, 0, {100, 0, 0});
    Frame();

    // Order -1 comes first and 5 last. Among the three with order 2, D lies further from the
    // camera at z = 1 and goes first; C and E tie on depth and keep the order of their making. The
    // disabled and the inactive sprite count neither as drawn nor as culled.
    const std::vector<Color> expected{kGreen, kYellow, kBlue, kCyan, kRed};
    EXPECT_EQ(DrawnColours(), expected);
    EXPECT_EQ(renderSystem.spritesDrawn(), 5);
    EXPECT_EQ(renderSystem.spritesCulled(), 1) << "the sprite 100 units away is out of view";
}

TEST_F(SceneFixture, ASpriteMovesTurnsAndScalesWithItsObject) {
    SpriteRenderer& s = AddSprite("Wheel", kRed, 0, {2, 1, 0});
    SceneObject& parent = engine.CreateObject("Car");
    parent.localPosition = {10, 0, 0};
    // The local position (2, 1) is kept when the parent is set, not recalculated to hold the world
    // position: the centre ends up at 10 + 2 × 2 = 14 and 2 × 1 = 2.
    s.object().SetParent(&parent);
    parent.localScale = {2, 2, 1};
    // The camera follows to the sprite's new centre, so that it is in view and gets recorded.
    camera->object().localPosition = {14, 2, -10};
    Frame();
    // Local square (-0.5..0.5) at (2, 1) in the car, scaled 2: world (13..15, 1..3).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawVertex& v : renderSystem.worldList().Vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(minX, 13, 1e-4f);
    EXPECT_NEAR(maxX, 15, 1e-4f);
    EXPECT_NEAR(minY, 1, 1e-4f);
    EXPECT_NEAR(maxY, 3, 1e-4f);
    EXPECT_EQ(renderSystem.lastCamera().position, (Vec2{14, 2}));
}

TEST_F(SceneFixture, TheBlurGoesBetweenBlurredAndSharpCanvases) {
    ui::CreateText(root(), "Menu", "Menu", 40);
    ui::Canvas& faderCanvas = ui::CreateCanvas(engine, "Fader", {1600, 720}, 100);
    // This flag alone decides the list: the menu's canvas keeps its default and is recorded under
    // the blur, the fader's goes over it.
    faderCanvas.blurredWithScene = false;
    ui::CreateText(faderCanvas.object(), "FadeText", "Loading...", 40);

    blur->blurSize = 3;
    Frame();
    ASSERT_EQ(renderSystem.underBlurList().Texts().size(), 1u);
    ASSERT_EQ(renderSystem.overBlurList().Texts().size(), 1u);
    EXPECT_EQ(renderSystem.underBlurList().TextOf(renderSystem.underBlurList().Texts()[0]), "Menu");
    EXPECT_EQ(renderSystem.overBlurList().TextOf(renderSystem.overBlurList().Texts()[0]), "Loading...");
    EXPECT_EQ(renderSystem.lastBlurLevel(), 3.0f);

    blur->enabled = false;
    Frame();
    EXPECT_EQ(renderSystem.lastBlurLevel(), 0.0f);
    blur->enabled = true;
    camera->enabled = false;   // no camera: nothing to blur, the interface is still drawn
    Frame();
    EXPECT_EQ(renderSystem.lastBlurLevel(), 0.0f);
    EXPECT_FALSE(renderSystem.hadCamera());
    EXPECT_EQ(renderSystem.overBlurList().Texts().size(), 1u);
}

TEST_F(SceneFixture, HeadlessFramesAreRecordedButOnlyDrawnForAScreenshot) {
    AddSprite("A", kRed, 0);
    // Frames run without a screenshot request fill the lists but leave the count of rendered
    // frames at zero.
    engine.RunFor(0.5f);
    EXPECT_EQ(renderSystem.framesRendered(), 0u);
    EXPECT_FALSE(renderSystem.worldList().Empty());

    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "ui_screenshot.png";
    // A file left by an earlier run would make the check for its existence pass without anything
    // being written.
    std::filesystem::remove(path);
    int reports = 0;
    bool written = false;
    renderSystem.RequestScreenshot(path, [&](bool ok) {
        ++reports;
        written = ok;
    });
    // The first frame serves the request and the second must not serve it again: one report and
    // one rendered frame after both.
    Frame();
    Frame();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(written);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(renderSystem.framesRendered(), 1u);
    std::filesystem::remove(path);
}

TEST_F(SceneFixture, TheBlurSoftensWhatIsUnderItAndLeavesTheSharpCanvasCrisp) {
    camera->backgroundColor = {1, 0, 0, 1};
    // A white block on each canvas: the menu's on the right half (blurred), the fader's on
    // the left (sharp). Canvas x 200..600 and 1000..1400, y 160..560.
    ui::Image& menuBlock = ui::CreateImage(root(), "MenuBlock", Color::White());
    ui::RectOf(menuBlock.object()).SetFixed({0, 0}, {400, 400}, {1000, 160}, Vec2{0, 0});
    ui::Canvas& faderCanvas = ui::CreateCanvas(engine, "Fader", {1600, 720}, 100);
    faderCanvas.blurredWithScene = false;
    ui::Image& faderBlock = ui::CreateImage(faderCanvas.object(), "FaderBlock", Color::White());
    ui::RectOf(faderBlock.object()).SetFixed({0, 0}, {400, 400}, {200, 160}, Vec2{0, 0});
    blur->blurSize = 3;   // about 14 px of spread on a 576 px screen

    RgbaImage image;
    // No frame is run beforehand, so this call alone has to record the scene and draw it.
    ASSERT_TRUE(renderSystem.RenderNow(image));
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 576);
    // On a red background with white blocks, red is 255 in both, so green is the channel that
    // tells them apart: 0 for pure background, 255 for pure white.
    auto red = [&](int x, int y) { return image.At(x, y)[0]; };
    auto green = [&](int x, int y) { return image.At(x, y)[1]; };
    // The sharp block: left edge at 160 px, rows 128..448.
    EXPECT_EQ(green(163, 288), 255);
    EXPECT_EQ(green(156, 288), 0);
    EXPECT_EQ(red(156, 288), 255);
    // The blurred block: left edge at 800 px; just outside it is no longer pure background.
    EXPECT_GT(green(796, 288), 20);
    EXPECT_LT(green(804, 288), 250);
    // The block spans x 800..1120 and y 128..448, so its middle is 160 px from each edge, far
    // beyond the reach of the blur.
    EXPECT_EQ(green(960, 288), 255) << "the middle of the blurred block stays white";
}

TEST_F(SceneFixture, SmokeStaysInTheWorldAndTheEmitterKeepsToItsCapacity) {
    SceneObject& exhaust = engine.CreateObject("Exhaust");
    ParticleEmitter& smoke = exhaust.AddComponent<ParticleEmitter>(10);
    // 1000 a second for 0.25 s asks for 250 puffs, and none dies within its lifetime of 1 s, so
    // the capacity of 10 is what stops the count. With no radius, speed or acceleration, a puff
    // stays exactly where it was born.
    smoke.emitRate = 1000;
    smoke.lifetime = 1;
    smoke.emitRadius = 0;
    smoke.velocity = {0, 0};
    smoke.velocitySpread = {0, 0};
    smoke.acceleration = {0, 0};
    EXPECT_FALSE(smoke.isPlaying());
    smoke.Play();
    engine.RunFor(0.25f);
    EXPECT_EQ(smoke.particleCount(), 10u);

    exhaust.localPosition = {3, 0, 0};   // the car drives on
    // Stopped before the next frame, so that no puff is born at the new place and those in the
    // list are the old ones.
    smoke.Stop();
    Frame();
    // The puffs are still where they were born.
    bool nearOrigin = false;
    for (const DrawVertex& v : renderSystem.worldList().Vertices()) nearOrigin |= std::abs(v.position.x) < 1;
    EXPECT_TRUE(nearOrigin);
    // Longer than the lifetime of 1 s, so even the youngest puff has gone.
    engine.RunFor(1.1f);
    EXPECT_EQ(smoke.particleCount(), 0u);
    EXPECT_FALSE(smoke.isPlaying());
}

/// Changes what the screen shows every frame, as a race does: the speed digits, the position
/// bar, the camera.
class RaceScreenDriver : public Behaviour {
public:
    // These three are borrowed and used unchecked in OnFrame, so they must be set before the first
    // frame runs.
    ui::Text* speed = nullptr;
    ui::Slider* position = nullptr;
    SceneObject* cameraObject = nullptr;
    int frame = 0;
    void OnFrame() override {
        ++frame;
        // The number is at most 299, three digits, and to_chars writes no terminating zero, hence
        // the assignment from a pair of pointers. Formatting on the stack keeps the driver itself
        // from allocating, which would spoil the count.
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, frame % 300).ptr;
        speed->text.assign(digits, end);
        position->SetValue(static_cast<float>(frame % 100) / 100.0f);
        cameraObject->localPosition.x += 0.1f;
    }
};

TEST_F(SceneFixture, ASteadyRaceScreenAllocatesNothingPerFrame) {
    for (int i = 0; i < 40; ++i) {
        SpriteRenderer& s = AddSprite("Road", i % 2 ? kGrey : kBlue, i % 3, {static_cast<float>(i) * 2, -2, 0});
        s.sprite = MakeSprite("piece", {-1, -1}, {2, 2}, [](DrawList& list) {
            list.FillRoundedRect({-1, -1}, {2, 2}, 0.3f, Color::White());
            list.FillCircle({0, 0}, 0.4f, kRed);
        });
    }
    ParticleEmitter& smoke = engine.CreateObject("Smoke").AddComponent<ParticleEmitter>(64);
    smoke.Play();

    ui::Text& speed = ui::CreateText(root(), "Speed", "0", 80);
    speed.bold = true;
    ui::CreateText(root(), "Gear", "<b>N</b>", 60);
    ui::Slider& position = ui::CreateSlider(root(), "Position", 0, 1);
    ui::PointerHandler& gas = ui::CreateHoldControl(root(), "Gas", "GAS");
    // Spans x 1320..1560 and y 40..340 in canvas units, so the finger put down at (1440, 190)
    // lands in its middle.
    ui::RectOf(gas.object()).SetFixed({1, 0}, {240, 300}, {-40, 40});
    int drags = 0;
    gas.onDrag.push_back([&drags](const ui::PointerEvent&) { ++drags; });
    ui::Button& start = ui::CreateButton(root(), "Start", "START", [] {});
    start.interactable = false;
    ui::Animator& blink = start.object().AddComponent<ui::Animator>();
    ui::AnimatorState& state = blink.AddState("Blink");
    state.length = 0.5f;
    state.loop = true;
    state.onUpdate = [&start](float t) { start.targetGraphic->color.a = t < 0.25f ? 1.0f : 0.6f; };

    RaceScreenDriver& driver = engine.CreateObject("Driver").AddComponent<RaceScreenDriver>();
    driver.speed = &speed;
    driver.position = &position;
    driver.cameraObject = &camera->object();

    // A finger holds the gas pedal and wiggles on it every frame.
    Down(1, {1440, 190});
    auto frame = [&](int i) {
        Move(1, {1440, 190.0f + static_cast<float>(i % 7)});
        Frame();
    };
    // Warm-up: buffers may grow here to the size they need. The driver's number reaches three
    // digits at frame 100, so the text has its full length before counting starts.
    for (int i = 0; i < 120; ++i) frame(i);

    std::size_t allocations = 0;
    {
        AllocationCounter counter;
        for (int i = 0; i < 120; ++i) frame(i);
        // Read inside the block and compared after it, so that nothing the expectations allocate
        // is counted.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Of the 240 moves, two leave the finger where it was: i = 0 in either run, since 119 % 7 is 0
    // as well. The limit of 200 leaves room for that. With the checks below it proves that the
    // screen was busy, as an idle one would pass the count for nothing.
    EXPECT_GT(drags, 200);
    EXPECT_GT(renderSystem.spritesDrawn(), 0);
    EXPECT_GT(smoke.particleCount(), 0u);
}

}  // namespace
}  // namespace dr::test
