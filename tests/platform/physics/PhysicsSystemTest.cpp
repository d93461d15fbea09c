/*
 * These tests run an Engine together with a PhysicsSystem and check how components on scene
 * objects turn into Box2D bodies, fixtures and joints, and how positions pass between the two
 * sides. The shared fixture builds an object while it is inactive and then switches it on, so a
 * test states the finished object and runs the engine by frames or seconds. Results are read back
 * from the objects, or from the physics world where the number of bodies matters. The tests at the
 * end build engine and system by hand, because the order in which the two go away is what they
 * examine.
 */
#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"

namespace dr::test {
namespace {

constexpr float kStep = Clock::kPhysicsStep;

// Stores a copy of the name at each entry, in order, so a repeated entry shows up as a second
// element.
class TriggerLog : public Behaviour {
public:
    std::vector<std::string> entered;
    void OnTriggerEntered(Collider2D& other) override { entered.push_back(other.object().name); }
};

// `engine` must stay declared before `physics`: members are constructed in this order and
// destroyed in reverse, so the system has a live engine both when it attaches and when it goes.
struct PhysicsScene : ::testing::Test {
    Engine engine;
    PhysicsSystem physics{engine};

    /// An object whose parts are all set before it comes to life (as in a scene builder).
    template <class Build>
    SceneObject& Make(const char* name, Vec3 at, Build build, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        o.SetActive(false);
        o.SetPosition(at);
        build(o);
        o.SetActive(true);
        return o;
    }
    SceneObject& Ground() {
        // A collider without a rigid body component, so it stands still. One unit high and centred
        // at y = -0.5, it has its top at y = 0, and it reaches from x = -100 to x = 100.
        return Make("Ground", {0, -0.5f, 0}, [](SceneObject& o) { o.AddComponent<Collider2D>().size = {200, 1}; });
    }
    SceneObject& Box(const char* name, Vec3 at) {
        return Make(name, at, [](SceneObject& o) {
            o.AddComponent<RigidBody2DComponent>();
            o.AddComponent<Collider2D>();
        });
    }
    TriggerLog& Trigger(Vec3 at, Vec2 size, CollisionFilter filter = {}) {
        // Capturing by reference is fine here, since Make runs the builder before it returns.
        SceneObject& area = Make("Area", at, [&](SceneObject& o) {
            auto& c = o.AddComponent<Collider2D>();
            c.isTrigger = true;
            c.size = size;
            c.filter = filter;
            o.AddComponent<TriggerLog>();
        });
        return *area.GetComponent<TriggerLog>();
    }
};

TEST_F(PhysicsScene, DynamicBodiesMoveTheirObjects) {
    Ground();
    SceneObject& box = Box("Box", {0, 5, 0});
    EXPECT_EQ(PhysicsSystem::Of(engine), &physics);
    engine.RunFor(0.5f);
    // At 9.81 units/s² half a second of fall is about 1.23 units, which puts the box near 3.77.
    EXPECT_LT(box.position().y, 4.0f);
    engine.RunFor(3);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);   // resting on the ground
}

TEST_F(PhysicsScene, ChildBodiesFollowTheirOwnBodiesNotTheParent) {
    Ground();
    SceneObject& parent = Box("Parent", {0, 3, 0});
    // Both objects fall 2.5 units. If the parent's fall were added to the child's own, the child
    // would end about 2.5 units too low.
    SceneObject& child = Make("Child", {5, 3, 0}, [](SceneObject& o) {
        o.AddComponent<RigidBody2DComponent>();
        o.AddComponent<Collider2D>();
    }, &parent);
    engine.RunFor(3);
    EXPECT_NEAR(parent.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(child.position().x, 5, 0.02f);
    EXPECT_NEAR(child.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, ObjectsMovedByGameCodeTakeTheirBodiesAlong) {
    Ground();
    SceneObject& box = Box("Box", {0, 0.5f, 0});
    engine.RunFor(0.5f);
    // The ground still lies under x = 40. If the body's old position won over the object's, x
    // would be back near 0 after this frame.
    box.SetPosition({40, 0.5f, 0});
    engine.RunFrame(kStep);
    EXPECT_NEAR(box.GetComponent<RigidBody2DComponent>()->body().GetPosition().x, 40, 1e-3f);
    // A static collider's own body follows its object too.
    SceneObject& ground = *engine.Find("Ground");
    // The ground's top drops to y = -10. In one second the box falls about 4.9 units from 0.5, so
    // it is well below -2 but has not landed yet.
    ground.SetPosition({0, -10.5f, 0});
    engine.RunFor(1);
    EXPECT_LT(box.position().y, -2);
}

TEST_F(PhysicsScene, TriggerEntriesReachTheBehavioursOfTheTriggersObjectOncePerEntry) {
    Ground();
    // The area covers x from 4.5 to 5.5 and y from -1 to 3. It also overlaps the ground, which
    // must not be logged as an entry.
    TriggerLog& log = Trigger({5, 1, 0}, {1, 4});
    SceneObject& box = Make("Box", {0, 0.5f, 0}, [](SceneObject& o) {
        o.AddComponent<RigidBody2DComponent>().SetVelocity({5, 0});
        // Box2D mixes the friction of two fixtures as the root of their product, so 0 on one side
        // is enough to keep the box at 5 units/s. In three seconds it passes right through the
        // area.
        o.AddComponent<Collider2D>().friction = 0;
    });
    engine.RunFor(3);
    ASSERT_EQ(log.entered.size(), 1u);
    EXPECT_EQ(log.entered[0], "Box");
}

TEST_F(PhysicsScene, ABodyThatFollowsItsObjectEntersAStaticTrigger) {
    // The computer car's case: moved by its own law, still seen by the finish line, and
    // touching nothing solid.
    Ground();
    // A pair meets when each mask holds the other's category: the car's mask 0x0008 names the
    // trigger's category, and the trigger's mask 0xFFFF takes in the car's 0x0004.
    TriggerLog& log = Trigger({10, 1, 0}, {0.5f, 4}, {0x0008, 0xFFFF, 0});
    SceneObject& car = Make("Car", {0, 0.5f, 0}, [](SceneObject& o) {
        o.AddComponent<RigidBody2DComponent>().followsObject = true;
        o.AddComponent<Collider2D>().filter = {0x0004, 0x0008, 0};
    });
    // A hundred moves of 0.2 take the car from x = 0 to x = 20, in and out of the trigger between
    // 9.75 and 10.25.
    for (int i = 0; i < 100; ++i) {
        Vec3 p = car.position();
        p.x += 0.2f;
        car.SetPosition(p);
        engine.RunFrame(kStep);
        EXPECT_NEAR(car.position().y, 0.5f, 1e-6f);   // no gravity, no road
    }
    ASSERT_EQ(log.entered.size(), 1u);
    EXPECT_EQ(log.entered[0], "Car");
}

TEST_F(PhysicsScene, HiddenAndDestroyedObjectsTakeTheirBodiesAway) {
    SceneObject& box = Box("Box", {0, 5, 0});
    engine.RunFrame(kStep);
    EXPECT_EQ(physics.world().GetBodyCount(), 1);
    box.SetActive(false);
    // Hiding and showing change the body count at once, with no frame in between. Destroy is
    // followed by a frame before the count is read.
    EXPECT_EQ(physics.world().GetBodyCount(), 0);
    box.SetActive(true);
    EXPECT_EQ(physics.world().GetBodyCount(), 1);
    // The body count alone would not show whether the collider got its fixture back too.
    EXPECT_TRUE(box.GetComponent<Collider2D>()->fixture().IsValid());
    engine.Destroy(box);
    engine.RunFrame(kStep);
    EXPECT_EQ(physics.world().GetBodyCount(), 0);
}

TEST_F(PhysicsScene, WheelJointMotorDrivesTheWheelAndReportsItsSpeed) {
    Ground();
    WheelJoint2DComponent* jointPtr = nullptr;
    SceneObject& car = Make("Car", {0, 1.5f, 0}, [&](SceneObject& o) {
        o.AddComponent<RigidBody2DComponent>().fixedRotation = true;   // one wheel: it must not tip
        o.AddComponent<Collider2D>();
        SceneObject& wheel = engine.CreateObject("Wheel", &o);
        // The wheel's centre starts at y = 0.7 and its lowest point at 0.4, so the car first drops
        // onto its wheel. With the wheel on the ground the chassis clears it by about 0.6.
        wheel.localPosition = {0, -0.8f, 0};
        auto& wheelBody = wheel.AddComponent<RigidBody2DComponent>();
        auto& tyre = wheel.AddComponent<Collider2D>();
        tyre.shape = Collider2D::Shape::Circle;
        tyre.radius = 0.3f;
        tyre.friction = 1;
        auto& joint = o.AddComponent<WheelJoint2DComponent>();
        joint.connectedBody = wheelBody;
        joint.useMotor = true;
        // Two turns a second, clockwise because negative, which rolls towards +x. With radius 0.3
        // that is about 3.8 units/s, so 0.5 units in the first second leaves ample room for the
        // drop and the run-up.
        joint.SetMotor({-720, 50});
        jointPtr = &joint;
    });
    WheelJoint2DComponent& joint = *jointPtr;
    engine.RunFor(1);
    ASSERT_TRUE(joint.joint().IsValid());
    EXPECT_NEAR(joint.jointSpeed(), -720, 5);
    EXPECT_GT(car.position().x, 0.5f);   // rolled forward
    joint.SetMotor({0, -5});
    EXPECT_EQ(joint.motor().maxMotorTorque, 0.0f);   // never negative
}

TEST_F(PhysicsScene, CentreOfMassGivenBeforeTheBodyExistsIsKept) {
    SceneObject& box = engine.CreateObject("Box");
    box.SetActive(false);
    auto& body = box.AddComponent<RigidBody2DComponent>();
    box.AddComponent<Collider2D>();
    // No body exists while the object is inactive, so the component has to hold both values and
    // apply them when the body is made, in place of those that follow from the collider.
    body.SetCenterOfMass({0.25f, -0.1f});
    body.SetMass(50);
    box.SetActive(true);
    engine.RunFrame(kStep);
    EXPECT_NEAR(body.centerOfMass().x, 0.25f, 1e-5f);
    EXPECT_NEAR(body.centerOfMass().y, -0.1f, 1e-5f);
    EXPECT_NEAR(body.mass(), 50, 1e-3f);
}

TEST(PhysicsSystem, WithoutASystemTheComponentsAreInert) {
    Engine engine;
    SceneObject& box = engine.CreateObject("Box");
    auto& body = box.AddComponent<RigidBody2DComponent>();
    box.AddComponent<Collider2D>();
    engine.RunFor(0.5f);
    EXPECT_FALSE(body.isRealized());
    EXPECT_EQ(box.position().y, 0);
}

TEST(PhysicsSystem, OnceDetachedTheEngineMayOutliveTheSystem) {
    Engine engine;
    SceneObject* box = nullptr;
    {
        PhysicsSystem physics(engine);
        box = &engine.CreateObject("Box");
        box->AddComponent<RigidBody2DComponent>();
        box->AddComponent<Collider2D>();
        engine.RunFor(0.2f);
        // Has to come before the system's destructor at the end of this block, as the engine and
        // the box live on.
        physics.Detach();
    }
    EXPECT_EQ(PhysicsSystem::Of(engine), nullptr);
    const float y = box->position().y;
    engine.RunFor(0.2f);
    // Exact equality is intended: without the system nothing may move the box any more.
    EXPECT_EQ(box->position().y, y);
    // The components are torn down here although the world that held their bodies is gone.
    engine.Destroy(*box);
    engine.RunFrame(kStep);
}

TEST(PhysicsSystem, ItMayOutliveItsEngine) {
    // The runner's order: the system out of the frame, the engine (and its scene) gone, then
    // the system.
    auto engine = std::make_unique<Engine>();
    auto physics = std::make_unique<PhysicsSystem>(*engine);
    SceneObject& box = engine->CreateObject("Box");
    box.AddComponent<RigidBody2DComponent>();
    box.AddComponent<Collider2D>();
    engine->RunFor(0.2f);
    EXPECT_EQ(physics->world().GetBodyCount(), 1);
    engine->RemoveSystem(physics.get());
    engine.reset();   // the objects remove their bodies as they go
    // The world belongs to the system, so it can still be asked after the engine has gone.
    EXPECT_EQ(physics->world().GetBodyCount(), 0);
    physics.reset();
}

}  // namespace
}  // namespace dr::test
