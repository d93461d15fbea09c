/*
 * Exercises the object pool through a small scene: copies made in advance, taking, giving back,
 * and the road that GameController lays. Build registers and loads a scene whose pool has two
 * entries, Road first and Cone second, and the tests then work on the pool's static instance. An
 * object taken out has no parent and is still inactive until its user activates it.
 */
#include <gtest/gtest.h>

#include "Utility/ObjectPool.h"
#include "core/GameController.h"
#include "platform/Engine.h"

namespace dr {
namespace {

struct PoolFixture : ::testing::Test {
    Engine engine;
    // The height of -1.5 is there to be found again in the road test, where only x may change.
    TemplateRef road = MakeTemplate("Road", [](SceneObject& root) { root.localPosition = {0, -1.5f, 0}; });
    TemplateRef cone = MakeTemplate("Cone", [](SceneObject&) {});
    ObjectPool* pool = nullptr;

    // Gives Road the asked number of ready copies and Cone one, so Pool[0] holds the roads. `pool`
    // is null until this has run.
    void Build(int roadCount) {
        engine.RegisterScene(1, [this, roadCount](Engine& e) {
            auto& p = e.CreateObject("Pool").AddComponent<ObjectPool>();
            p.Entries = {{road, roadCount}, {cone, 1}};
        });
        engine.LoadSceneNow(1);
        pool = ObjectPool::instance;
    }
};

TEST_F(PoolFixture, CopiesMadeInAdvanceWaitInactiveUnderTheContainer) {
    Build(3);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Pool.size(), 2u);
    EXPECT_EQ(pool->Pool[0].size(), 3u);
    SceneObject* first = pool->Pool[0][0].Get();
    EXPECT_EQ(first->name, "Road");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), pool->ContainerObject.Get());
}

TEST_F(PoolFixture, TakingGivesIdleObjectsFirstThenNewCopiesUnlessOnlyPooled) {
    Build(1);
    SceneObject* idle = pool->GetObjectForType("Road", false);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->parent(), nullptr);
    EXPECT_FALSE(idle->activeSelf());  // the caller activates it
    // The single ready copy is out, so asking for pooled objects only yields null instead of a new
    // copy.
    EXPECT_EQ(pool->GetObjectForType("Road", true), nullptr);
    SceneObject* fresh = pool->GetObjectForType("Road", false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, idle);
    EXPECT_EQ(fresh->name, "Road");
    EXPECT_EQ(pool->GetObjectForType("road", false), nullptr);  // type names are case-sensitive
    pool->PoolObject(*fresh);
    // The object given back is the one handed out again, which proves it was stored and not
    // destroyed.
    EXPECT_EQ(pool->GetObjectForType("Road", true), fresh);
}

TEST_F(PoolFixture, AnObjectOfNoEntryIsLeftAsItIs) {
    Build(0);
    SceneObject& stranger = engine.CreateObject("Stranger");
    pool->PoolObject(stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.parent(), nullptr);
}

TEST_F(PoolFixture, BuildRoadPlacesOneLessPieceThanItsLengthFromSixteenOn) {
    struct Case {
        int length;
        std::size_t pieces;
        float lastX;
    };
    Build(2);
    auto& gc = engine.CreateObject("GameController").AddComponent<GameController>();
    // Pieces stand 16 apart starting at 16, one fewer than the length: 32 gives 31 pieces, the
    // last at 31 * 16 = 496, and 52 gives 51, the last at 816. Lengths 1 and 0 give none.
    for (const Case c : {Case{32, 31, 496}, Case{52, 51, 816}, Case{1, 0, 0}, Case{0, 0, 0}}) {
        // A new parent per case, so the child count covers this road alone.
        SceneObject& ground = engine.CreateObject("GroundParent");
        gc.groundParent = &ground;
        gc.buildRoad(c.length);
        ASSERT_EQ(ground.children().size(), c.pieces) << c.length;
        // front() and back() are undefined on an empty list.
        if (c.pieces == 0) continue;
        EXPECT_FLOAT_EQ(ground.children().front()->position().x, 16);
        EXPECT_FLOAT_EQ(ground.children().back()->position().x, c.lastX);
        EXPECT_FLOAT_EQ(ground.children().back()->position().y, -1.5f);  // keeps its own y
        EXPECT_TRUE(ground.children().back()->activeInHierarchy());
    }
}

}  // namespace
}  // namespace dr
