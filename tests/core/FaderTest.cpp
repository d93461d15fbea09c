/*
 * Drives the fader's routines frame by frame and watches what they do to the blur, the overlay,
 * the text and the menu. Build loads a scene with these parts at a chosen blur level, and Run
 * plays a fade to its end and returns the level after each frame. The tests cover the steps, the
 * bounds, a fade with nothing to clear, and the warning handed to the menu.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Fader.h"
#include "core/GameController.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dr {
namespace {

/// A scene with the main camera's blur, the fader with its overlay and text, and a menu that
/// counts the warnings it is handed.
struct FaderFixture : ::testing::Test {
    Engine engine;
    Fader* fader = nullptr;
    BlurEffect* blur = nullptr;
    ui::Image* overlay = nullptr;
    ui::Text* text = nullptr;

    // May be called again within a test: the scene is built anew and the pointers are set to its
    // objects, so earlier copies of them must not be kept. startLevel is captured by value because
    // the builder outlives this call.
    void Build(int scene, float startLevel) {
        engine.RegisterScene(scene, [&, startLevel](Engine& e) {
            SceneObject& camera = e.CreateObject("Main Camera");
            camera.tag = "MainCamera";
            blur = &camera.AddComponent<BlurEffect>();
            blur->enabled = startLevel > 0;
            blur->blurSize = startLevel;
            e.CreateObject("Menu").AddComponent<MainMenuController>();
            SceneObject& f = e.CreateObject("Fader");
            overlay = &f.AddComponent<ui::Image>();
            overlay->enabled = false;
            fader = &f.AddComponent<Fader>();
            SceneObject& t = e.CreateObject("FadeText", &f);
            text = &t.AddComponent<ui::Text>();
            fader->fadeText = text;
            // Starts hidden, so text seen later was switched on by the fade.
            t.SetActive(false);
        });
        engine.LoadSceneNow(scene);
    }
    MainMenuController& menu() { return *engine.FindFirst<MainMenuController>(); }

    /// Runs a fade frame by frame and records the blur level of every frame.
    std::vector<float> Run(Routine fade) {
        std::vector<float> levels;
        auto handle = fader->StartRoutine(std::move(fade));
        // The cap of 200 frames, about 3.3 seconds, ends the test if a fade never finishes.
        while (handle.IsRunning() && levels.size() < 200) {
            engine.RunFrame(1.0f / 60);
            levels.push_back(blur->blurSize);
        }
        return levels;
    }
};

TEST_F(FaderFixture, FadeInBlursInSixStepsAndShowsItsTextFromTheThird) {
    Build(kQuickRaceScene, 0);
    auto handle = fader->StartRoutine(fader->FadeIn("Loading..."));
    // Checked before any frame has run: the opening part of the fade is done by the time
    // StartRoutine returns.
    EXPECT_TRUE(overlay->enabled);
    EXPECT_TRUE(blur->enabled);
    std::vector<std::pair<float, bool>> seen;
    while (handle.IsRunning()) {
        engine.RunFrame(1.0f / 240);   // small frames see every step
        // Several frames pass on one level, so an entry is added only when the level changes; the
        // text state is taken at that same moment.
        if (blur->blurSize > 0 && (seen.empty() || seen.back().first != blur->blurSize))
            seen.emplace_back(blur->blurSize, text->object().activeSelf());
    }
    // Six steps of 0.5 up to 3, with the text switched on along with the third, at 1.5.
    const std::vector<std::pair<float, bool>> expected = {{0.5f, false}, {1.0f, false}, {1.5f, true},
                                                          {2.0f, true},  {2.5f, true},  {3.0f, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(text->text, "Loading...");
}

TEST_F(FaderFixture, FadeInWithoutTextNeverShowsIt) {
    Build(kQuickRaceScene, 0);
    Run(fader->FadeIn(""));
    EXPECT_FLOAT_EQ(blur->blurSize, 3);
    EXPECT_FALSE(text->object().activeSelf());
}

TEST_F(FaderFixture, ALevelStaysWithinItsBoundsWhateverItStartsFrom) {
    struct Case {
        float start;
        bool fadeIn;
    };
    // Starts that do not fit the 0.5 step: 2.8 + 0.5 would pass the maximum of 3, and 0.3 - 0.5
    // would fall below 0. 3.0 is already at its end, and 4.2 begins above the range and must still
    // come down.
    for (const Case c : {Case{2.8f, true}, Case{0.3f, false}, Case{3.0f, true}, Case{4.2f, false}}) {
        Build(kQuickRaceScene, c.start);
        const std::vector<float> levels = Run(c.fadeIn ? fader->FadeIn("") : fader->FadeOut(""));
        for (float level : levels) {
            if (c.fadeIn) EXPECT_LE(level, fader->blurMax) << c.start;
            else EXPECT_GE(level, fader->blurMin) << c.start;
        }
        EXPECT_FLOAT_EQ(blur->blurSize, c.fadeIn ? fader->blurMax : fader->blurMin) << c.start;
    }
}

TEST_F(FaderFixture, FadeOutOnAClearScreenEndsAfterItsPauseWithEverythingOff) {
    Build(kQuickRaceScene, 0);
    // Build leaves both off at level 0, so they are switched on by hand to show that the fade
    // switches them off.
    overlay->enabled = true;
    blur->enabled = true;
    const std::vector<float> levels = Run(fader->FadeOut(""));
    // 0.1 * 60 = 6 frames, with one more allowed for the frame in which the routine ends.
    EXPECT_LE(levels.size(), 7u);   // 0.1 s at 60 frames a second
    EXPECT_FALSE(overlay->enabled);
    EXPECT_FALSE(blur->enabled);
}

TEST_F(FaderFixture, AWarningReachesTheMenuOnlyInTheMenuScene) {
    Build(kMainMenuScene, 3);
    Run(fader->FadeOut("No Players Found!"));
    EXPECT_EQ(menu().lastWarning(), "No Players Found!");
    // This scene has a menu as well, so the count of 0 comes from the scene's number and not from
    // a menu that is absent.
    Build(kQuickRaceScene, 3);
    Run(fader->FadeOut("No Players Found!"));
    EXPECT_EQ(menu().warningsShown(), 0);
}

}  // namespace
}  // namespace dr
