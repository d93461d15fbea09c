/*
 * Checks a yes/no question box and a banner that hides itself, inside a small engine with one
 * scene. The fixture loads that scene before each test, and boxes are instantiated from a
 * template. Tests add handlers to a box, answer by calling its button setters directly, and
 * advance time by hand to see what remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PopUp.h"
#include "platform/Engine.h"

namespace dr {
namespace {

struct PopUpFixture : ::testing::Test {
    Engine engine;
    TemplateRef templ = MakeTemplate("PopUp", [](SceneObject& root) { root.AddComponent<PopUp>(); });
    void SetUp() override {
        engine.RegisterScene(0, [](Engine& e) { e.CreateObject("Canvas"); });
        engine.LoadSceneNow(0);
    }
    PopUp& Ask() { return *engine.Instantiate(*templ, {}, 0).GetComponent<PopUp>(); }
};

TEST_F(PopUpFixture, YesRunsEveryYesHandlerInOrderThenTheBoxGoesOnce) {
    PopUp& popUp = Ask();
    std::vector<std::string> ran;
    popUp.resetListeners();
    popUp.yesButtonClicked.Add([&] { ran.push_back("first"); });
    popUp.yesButtonClicked.Add([&] { ran.push_back("second"); });
    popUp.noButtonClicked.Add([&] { ran.push_back("no"); });
    // The handle turns false as soon as the box is answered, before a frame runs. The button flags
    // are therefore read through the plain reference before RunFrame.
    Ref<PopUp> ref(popUp);
    popUp.setYesButton(true);
    popUp.setYesButton(true);   // a second press in the same frame
    popUp.setNoButton(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(popUp.yesButton());
    EXPECT_FALSE(ref);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.FindFirst<PopUp>(true), nullptr);
}

TEST_F(PopUpFixture, AnEmptyNoListIgnoresNoAndTheBoxStays) {
    PopUp& popUp = Ask();
    popUp.resetListeners();
    popUp.resetListeners();  // empty lists: nothing to do
    popUp.setNoButton(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.FindFirst<PopUp>(), &popUp);
    EXPECT_TRUE(popUp.noButton());
}

TEST_F(PopUpFixture, ASecondQuestionReplacesTheFirstSoOnlyOneCanCharge) {
    int charged = 0;
    PopUp& first = Ask();
    first.yesButtonClicked.Add([&] { ++charged; });
    Ref<PopUp> firstRef(first);
    PopUp& second = Ask();
    second.yesButtonClicked.Add([&] { ++charged; });
    // Creating the second box is enough to retire the first; no answer or frame is needed in
    // between.
    EXPECT_FALSE(firstRef);
    second.setYesButton(true);
    EXPECT_EQ(charged, 1);
}

TEST_F(PopUpFixture, HandlersAreRemovedByTheirToken) {
    PopUp& popUp = Ask();
    int a = 0, b = 0;
    auto tokenA = popUp.yesButtonClicked.Add([&] { ++a; });
    popUp.yesButtonClicked.Add([&] { ++b; });
    EXPECT_TRUE(popUp.yesButtonClicked.Remove(tokenA));
    EXPECT_FALSE(popUp.yesButtonClicked.Remove(tokenA));
    popUp.setYesButton(true);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(PopUpFixture, TheWarningBannerGoesFiveSecondsAfterItLastBecameVisible) {
    SceneObject& banner = engine.CreateObject("Banner");
    auto& hide = banner.AddComponent<HideWarning>();
    hide.parentObj = &banner;
    engine.RunFor(3.0f);
    // Hidden at 3.0 + 2.1 = 5.1 seconds, which fails if this call restarts the wait. After a real
    // hide the count begins anew: visible at 4.9, gone at 5.1.
    banner.SetActive(true);  // shown again while shown: no new wait
    engine.RunFor(2.1f);
    EXPECT_FALSE(banner.activeSelf());
    banner.SetActive(true);
    engine.RunFor(4.9f);
    EXPECT_TRUE(banner.activeSelf());
    engine.RunFor(0.2f);
    EXPECT_FALSE(banner.activeSelf());
}

}  // namespace
}  // namespace dr
