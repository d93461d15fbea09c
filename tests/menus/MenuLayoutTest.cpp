#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "menus/MainMenuAnimation.h"
#include "platform/scene2d/Camera.h"
#include "platform/ui/RectTransform.h"
#include "menus/MenuFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasurer.h"

namespace dr {
namespace {

using test::MenuFixture;

/// Window shapes from a squarish desktop window to an ultra-wide one.
struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{1024, 768}, {1280, 800}, {1280, 720}, {1280, 576}, {2400, 1080}, {2520, 1080}, {3440, 1080}};

std::optional<ui::UiRect> OnScreen(SceneObject& o) {
    auto* rect = o.GetComponent<ui::RectTransform>();
    return rect ? rect->ComputeScreenRect() : std::nullopt;
}

bool Inside(const ui::UiRect& r, Shape s) {
    return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max().x <= s.width + 0.5f && r.max().y <= s.height + 0.5f;
}

bool Overlap(const ui::UiRect& a, const ui::UiRect& b) {
    return a.min.x < b.max().x - 0.5f && b.min.x < a.max().x - 0.5f && a.min.y < b.max().y - 0.5f &&
           b.min.y < a.max().y - 0.5f;
}

/// The garage car's extent on the screen, from its length and the main camera.
ui::UiRect CarOnScreen(Engine& engine) {
    const Camera* camera = Camera::Main(engine);
    const Vec2 a = camera->WorldToScreenPoint({-2.25f, 0});
    const Vec2 b = camera->WorldToScreenPoint({2.25f, 1.27f});
    return {{a.x, b.y}, {b.x - a.x, a.y - b.y}};
}

struct MenuLayout : MenuFixture {
    /// Set DRAGRACE_MENU_SCREENS to a directory to keep a picture of each shape there.
    void Keep(const std::string& name) {
        if (const char* to = std::getenv("DRAGRACE_MENU_SCREENS")) render->ScreenshotNow(std::filesystem::path(to) / name);
    }
};

TEST_F(MenuLayout, EveryControlIsOnTheScreenAndNoneCoversAnotherOnAnyWindowShape) {
    const char* topBar[] = {"NameField", "MoneyPill", "StatsButton", "OffersButton", "SoundButton", "ExitButton"};
    const char* bottom[] = {"QuickRaceTab", "LocalRaceTab", "OnlineRaceTab", "GarageTab", "QuickRaceMenu"};
    for (Shape s : kShapes) {
        Screen::SetSize(s.width, s.height);
        StartGame();
        Run(0.5f);
        std::vector<ui::UiRect> placed;
        for (const char* name : topBar) placed.push_back(*OnScreen(Named(name)));
        for (const char* name : bottom) placed.push_back(*OnScreen(Named(name)));
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(Inside(placed[i], s)) << s.width << "x" << s.height << " " << i;
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(Overlap(placed[i], placed[j])) << s.width << "x" << s.height << " " << i << " " << j;
        }
        // The car stands clear of the race panel and inside the picture.
        const ui::UiRect car = CarOnScreen(*engine);
        EXPECT_TRUE(Inside(car, s)) << s.width << "x" << s.height;
        EXPECT_FALSE(Overlap(car, *OnScreen(Named("QuickRaceMenu")))) << s.width << "x" << s.height;
        Keep(fmt::format("menu-{}x{}.png", s.width, s.height));

        // Each side panel, once in, is whole on the screen and the car has moved clear of it.
        for (const char* side : {"StatsButton", "OffersButton"}) {
            ASSERT_TRUE(Tap(side));
            Run(1.0f);
            const char* panel = side == std::string("StatsButton") ? "StatsPanel" : "OffersPanel";
            const ui::UiRect r = *OnScreen(Named(panel));
            EXPECT_TRUE(Inside(r, s)) << panel << " " << s.width << "x" << s.height;
            EXPECT_FALSE(Overlap(CarOnScreen(*engine), r)) << panel << " " << s.width << "x" << s.height;
            Keep(fmt::format("{}-{}x{}.png", panel, s.width, s.height));
        }
    }
}

TEST_F(MenuLayout, AResizedWindowKeepsTheLayoutBoxWholeAndTheCarInScale) {
    StartGame();
    const float carWidthBefore = CarOnScreen(*engine).width() / static_cast<float>(Screen::width());
    Screen::SetSize(1024, 768);
    Run(0.1f);
    const ui::UiRect exit = *OnScreen(Named("ExitButton"));
    const ui::UiRect name = *OnScreen(Named("NameField"));
    EXPECT_TRUE(Inside(exit, {1024, 768}));
    EXPECT_TRUE(Inside(name, {1024, 768}));
    // The whole 1600-unit width is kept: the car keeps its share of the width.
    EXPECT_NEAR(CarOnScreen(*engine).width() / 1024.0f, carWidthBefore, 0.01f);
}

}  // namespace
}  // namespace dr

namespace dr {
namespace {

TEST_F(MenuLayout, EveryQuestionOfTheMenuFitsItsPopUpBox) {
    StartGame();
    const char* questions[] = {"Exit the game ?", "Are you sure ? <b>You will pay $ 75000</b>",
                               "Are you sure ? <b>You will pay $ 1000000</b>", "watch a <b>short</b> video ?"};
    for (const char* question : questions) {
        menu().QuitGamePopup();
        Run(0.05f);
        SceneObject& message = Named("PopUpMessage");
        auto* text = message.GetComponent<ui::Text>();
        text->text = question;
        const ui::TextMeasurer measure;
        const float room = message.GetComponent<ui::RectTransform>()->sizeDelta.x;
        EXPECT_LE(text->PreferredWidth(measure), room) << question;
        EXPECT_EQ(text->PlainText().find('<'), std::string::npos) << "the tags are not shown";
    }
    Keep("popup-question.png");
    // The box fits the narrowest window the menu is made for.
    Screen::SetSize(1024, 768);
    Run(0.05f);
    EXPECT_TRUE(Inside(*OnScreen(Named("PopUpBox")), {1024, 768}));
}

}  // namespace
}  // namespace dr
