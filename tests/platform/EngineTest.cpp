/*
 * Checks the engine's rules for scenes, objects and frames by running small scenes and comparing
 * what their hooks logged. The behaviours append a line per hook call to one global list, which
 * the fixture empties before a test starts and some tests empty again midway, so that just the
 * step under check is left in it. A test registers a scene builder under an index, loads it with
 * LoadSceneNow, which runs the creation and activation hooks, and then drives frames by hand.
 * First-frame hooks, scene switches asked for with LoadScene and the hooks of destroyed objects
 * wait for such a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dr {
namespace {

// Global because the behaviours are made inside scene builders, which get nothing but the engine.
// It outlives a test, so whatever one test leaves here would show up in the next unless cleared.
std::vector<std::string> gEvents;

/// Records its hooks, and on creation looks for another object by tag.
class Probe : public Behaviour {
public:
    std::string lookFor;
    bool foundOnCreate = false;
    void OnCreated() override {
        gEvents.push_back("created " + object().name);
        // The lookup runs inside the creation hook itself, so it succeeds for an object made later
        // in the builder only if the whole scene exists before the first hook runs.
        if (!lookFor.empty()) foundOnCreate = engine().FindWithTag(lookFor) != nullptr;
    }
    void OnEnabled() override { gEvents.push_back("enabled " + object().name); }
    void OnFirstFrame() override { gEvents.push_back("first " + object().name); }
    void OnDisabled() override { gEvents.push_back("disabled " + object().name); }
    void OnDestroyed() override { gEvents.push_back("destroyed " + object().name); }
};

// Logs bare step names without the object's name, so it suits a scene with a single probe, where
// the list is then the order of steps within a frame.
class FrameOrderProbe : public Behaviour {
public:
    void OnPhysicsStep() override { gEvents.push_back("physics"); }
    void OnFrame() override { gEvents.push_back("frame"); }
    void OnLateFrame() override { gEvents.push_back("late"); }
};

class Thrower : public Behaviour {
public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

class Counter : public Behaviour {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// GoogleTest builds a new fixture for each test, so the engine starts out fresh, while the global
// event list has to be emptied by hand.
struct EngineFixture : ::testing::Test {
    Engine engine;
    void SetUp() override { gEvents.clear(); }
};

TEST_F(EngineFixture, SceneLoadMakesAllObjectsThenCreationHooksThenActivationHooks) {
    engine.RegisterScene(0, [](Engine& e) {
        auto& a = e.CreateObject("A").AddComponent<Probe>();
        // A is made before the tagged object B. Hooks run during the building of A would find no
        // such tag and leave foundOnCreate false.
        a.lookFor = "LaterTag";
        SceneObject& b = e.CreateObject("B");
        b.tag = "LaterTag";
        b.AddComponent<Probe>();
    });
    engine.LoadSceneNow(0);
    // Grouped by hook and not by object: both creations come before either activation. No "first"
    // entry is there yet, since loading runs no frame.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"created A", "created B", "enabled A", "enabled B"}));
    auto* a = engine.Find("A")->GetComponent<Probe>();
    EXPECT_TRUE(a->foundOnCreate);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(gEvents.back(), "first B");
}

TEST_F(EngineFixture, LoadingASceneDestroysAllButKeptObjects) {
    engine.RegisterScene(0, [](Engine& e) {
        e.CreateObject("Scene0Object").AddComponent<Probe>();
        SceneObject& kept = e.CreateObject("Kept");
        e.KeepAcrossScenes(kept);
    });
    engine.RegisterScene(1, [](Engine& e) { e.CreateObject("Scene1Object"); });
    engine.LoadSceneNow(0);
    // A Ref and not a plain pointer, because the object is gone after the switch and the handle
    // must be able to tell so.
    Ref<SceneObject> old = engine.Find("Scene0Object");
    gEvents.clear();
    engine.LoadScene(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);  // the switch waits for the next frame
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_FALSE(old);
    EXPECT_NE(engine.Find("Kept"), nullptr);
    EXPECT_NE(engine.Find("Scene1Object"), nullptr);
    // Disabling comes before destroying. The list was cleared after the first load, so the
    // creation entries of scene 0 are not in it.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"disabled Scene0Object", "destroyed Scene0Object"}));
}

TEST_F(EngineFixture, ObjectsBeingDestroyedAreOutOfLookupsAndRefsAtOnce) {
    engine.RegisterScene(0, [](Engine& e) {
        SceneObject& first = e.CreateObject("First");
        first.tag = "T";
        first.AddComponent<Probe>();
        // Made a child of First, to show that destroying a parent takes its descendants out of
        // lookups and refs in the same moment.
        SceneObject& child = e.CreateObject("Child", &first);
        child.AddComponent<Counter>();
        SceneObject& second = e.CreateObject("Second");
        second.tag = "T";
    });
    engine.LoadSceneNow(0);
    SceneObject* first = engine.FindWithTag("T");
    Ref<Counter> childCounter = engine.Find("Child")->GetComponent<Counter>();
    gEvents.clear();
    engine.Destroy(*first);
    // Both objects carry the tag T. With First marked for destruction the same lookup passes on to
    // Second, before any frame has run.
    EXPECT_EQ(engine.FindWithTag("T")->name, "Second");
    EXPECT_FALSE(childCounter);
    EXPECT_EQ(engine.FindFirst<Counter>(), nullptr);
    EXPECT_TRUE(gEvents.empty());  // the hooks run at the end of the frame
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"disabled First", "destroyed First"}));
    // First and Child are both gone after the frame, which leaves Second alone.
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(EngineFixture, TemplatesBelongToNoSceneAndCopiesAreFresh) {
    // The builder is run against a root that already has the template's name, and it makes its
    // child through the root's own engine. The name Car is what the copies are checked for below.
    TemplateRef templ = MakeTemplate("Car", [](SceneObject& root) {
        root.tag = "Copy";
        root.AddComponent<Counter>();
        root.engine().CreateObject("Wheel", &root).localPosition = {1, 0, 0};
    });
    engine.RegisterScene(0, [](Engine&) {});
    engine.RegisterScene(1, [](Engine&) {});
    engine.LoadSceneNow(0);
    engine.LoadSceneNow(1);  // the template outlives both scenes
    SceneObject& a = engine.Instantiate(*templ, {10, 2, 0}, 0);
    SceneObject& b = engine.Instantiate(*templ, {20, 2, 0}, 0);
    EXPECT_EQ(a.name, "Car");
    EXPECT_NE(a.GetComponent<Counter>(), b.GetComponent<Counter>());
    // The wheel sits at local x 1, so it lands at 10 + 1 = 11 for the first copy and 20 + 1 = 21
    // for the second. A wheel shared between copies could not satisfy both.
    EXPECT_FLOAT_EQ(a.FindChild("Wheel")->position().x, 11);
    EXPECT_FLOAT_EQ(b.FindChild("Wheel")->position().x, 21);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(a.GetComponent<Counter>()->frames, 1);
}

TEST_F(EngineFixture, FrameOrderIsInputPhysicsFrameLateRoutines) {
    engine.RegisterScene(0, [](Engine& e) {
        auto& probe = e.CreateObject("P").AddComponent<FrameOrderProbe>();
        (void)probe;
    });
    engine.LoadSceneNow(0);
    auto* probe = engine.FindFirst<FrameOrderProbe>();
    // The probe is passed as a parameter and not captured. Parameters are kept in the coroutine
    // frame, while captures would live in the temporary lambda object, which is gone by the time
    // the routine resumes.
    probe->StartRoutine([](FrameOrderProbe&) -> Routine {
        while (true) {
            co_await NextFrame{};
            gEvents.push_back("routine");
        }
    }(*probe));
    // Starting the routine runs it to its first wait, and clearing here leaves the frame's own
    // entries alone to compare.
    gEvents.clear();
    engine.Post([] { gEvents.push_back("report"); });
    engine.RunFrame(0.02f);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"report", "physics", "frame", "late", "routine"}));
    gEvents.clear();
    engine.RunFrame(0.05f);  // two physics steps due, the remainder carried over
    EXPECT_EQ(gEvents, (std::vector<std::string>{"physics", "physics", "frame", "late", "routine"}));
    // The counts fit a step of 0.02 s: the first frame gives one step, the second gives two out of
    // 0.05 s and keeps 0.01 s, so three in total.
    EXPECT_EQ(engine.clock().physicsStepCount, 3u);
}

TEST_F(EngineFixture, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    engine.RegisterScene(0, [](Engine& e) {
        // The thrower is made before the counter, so that with hooks run in creation order the
        // exception comes first and the counter shows whether the frame went on.
        e.CreateObject("Thrower").AddComponent<Thrower>();
        e.CreateObject("Counter").AddComponent<Counter>();
    });
    engine.LoadSceneNow(0);
    // Emptied so that an older line holding the same word cannot satisfy the check.
    Log::ClearRecent();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.FindFirst<Counter>()->frames, 1);
    bool logged = false;
    for (auto& line : Log::Recent()) logged |= line.error && line.text.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EngineFixture, DeactivatingAnObjectRunsTheHooksOfItsChildren) {
    engine.RegisterScene(0, [](Engine& e) {
        SceneObject& parent = e.CreateObject("Parent");
        e.CreateObject("Child", &parent).AddComponent<Probe>();
    });
    engine.LoadSceneNow(0);
    SceneObject* parent = engine.Find("Parent");
    gEvents.clear();
    parent->SetActive(false);
    // A search through the engine passes over objects under an inactive parent, while a search
    // from the parent itself still reaches them.
    EXPECT_EQ(engine.Find("Child"), nullptr);
    EXPECT_NE(parent->FindChild("Child"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"disabled Child", "enabled Child"}));
}

TEST_F(EngineFixture, TransformsComposeThroughParents) {
    engine.RegisterScene(0, [](Engine& e) {
        SceneObject& parent = e.CreateObject("Parent");
        parent.localPosition = {10, 5, 0};
        // A quarter turn carries the child's offset (2, 0) to (0, 2). Added to the parent's (10,
        // 5) that gives the world position (10, 7), and the inverse transform leads from there
        // back to x 2.
        parent.localRotation = 90;
        SceneObject& child = e.CreateObject("Child", &parent);
        child.localPosition = {2, 0, 0};
    });
    engine.LoadSceneNow(0);
    SceneObject* child = engine.Find("Child");
    EXPECT_NEAR(child->position().x, 10, 1e-5);
    EXPECT_NEAR(child->position().y, 7, 1e-5);
    EXPECT_NEAR(engine.Find("Parent")->InverseTransformPoint({10, 7}).x, 2, 1e-5);
    // Sets the world position, so the parent's offset and turn must be undone in the child's local
    // position for it to read back as zero.
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-5);
    EXPECT_NEAR(child->position().y, 0, 1e-5);
}

}  // namespace
}  // namespace dr
