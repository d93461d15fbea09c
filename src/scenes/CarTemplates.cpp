/*
 * Builds the two cars of a race out of scene objects. The player's car is a physical assembly: a
 * body with a box collider, two wheel bodies hung on wheel joints, and behaviours that are handed
 * references to those parts. The computer car is a template whose build function works on the root
 * it is given; its wheels are plain objects without bodies or joints. Both end by calling an
 * optional dress function, after the parts are wired, so that pictures can be attached to finished
 * parts.
 */
#include "scenes/CarTemplates.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"
#include "vehicle/EngineController.h"

namespace dr {

namespace {

// Gives the wheel its own body as a child of the car, so that a joint has something to hold. By
// default the centre is at y = 0.34 and the radius is 0.34, so the tyre just reaches the road at y
// = 0; change the two together.
SceneObject& MakeWheel(SceneObject& car, const char* name, Vec2 centre, const PlayerCarTuning& tuning) {
    SceneObject& wheel = car.engine().CreateObject(name, &car);
    wheel.localPosition = {centre.x, centre.y, 0};
    auto& body = wheel.AddComponent<RigidBody2DComponent>();
    body.SetMass(tuning.wheelMass);
    auto& tyre = wheel.AddComponent<Collider2D>();
    tyre.shape = Collider2D::Shape::Circle;
    tyre.radius = tuning.wheelRadius;
    tyre.friction = tuning.tyreFriction;
    // Only the road: the body alone reports the finish line.
    tyre.filter = {collision::kPlayerCar, collision::kRoad, 0};
    return wheel;
}

// The joint sits on the car and holds the wheel's body, so the wheel must have come from MakeWheel
// first. The axis is the car's vertical; the default limits allow 0.12 of travel below the rest
// place and 0.06 above it.
WheelJoint2DComponent& MakeJoint(SceneObject& car, SceneObject& wheel, const PlayerCarTuning& tuning, bool driven) {
    auto& joint = car.AddComponent<WheelJoint2DComponent>();
    joint.connectedBody = wheel.GetComponent<RigidBody2DComponent>();
    joint.axis = {0, 1};
    joint.frequency = tuning.suspensionFrequency;
    joint.dampingRatio = tuning.suspensionDamping;
    joint.enableLimit = true;
    joint.lowerTranslation = tuning.suspensionLower;
    joint.upperTranslation = tuning.suspensionUpper;
    joint.useMotor = driven;
    return joint;
}

}  // namespace

PlayerCarParts BuildPlayerCar(SceneObject& root, const PlayerCarTuning& tuning, const PlayerCarSounds& sounds,
                              const std::function<void(const PlayerCarParts&)>& dress) {
    Engine& engine = root.engine();
    root.tag = "Player";
    PlayerCarParts parts;
    parts.body = &root;

    auto& body = root.AddComponent<RigidBody2DComponent>();
    body.SetMass(tuning.bodyMass);
    body.linearDamping = tuning.drag;
    auto& shell = root.AddComponent<Collider2D>();
    // With the default tuning the box spans y = 0.425 to 1.175 (0.8 ± 0.375), so it clears the
    // road and the tyres carry the car.
    shell.size = tuning.bodySize;
    shell.offset = tuning.bodyCentre;
    shell.friction = 0.3f;
    shell.filter = {collision::kPlayerCar, static_cast<std::uint16_t>(collision::kRoad | collision::kTrigger), 0};

    auto& channel = root.AddComponent<AudioSource>();
    channel.clip = sounds.skid;
    channel.loop = true;

    SceneObject& marker = engine.CreateObject("CenterOfMass", &root);
    marker.localPosition = {tuning.centreOfMass.x, tuning.centreOfMass.y, 0};
    parts.centreOfMass = &marker;

    // The driven wheel's joint first: the engine model drives the first joint of the body.
    SceneObject& front = MakeWheel(root, "FrontWheel", tuning.frontWheelCentre, tuning);
    SceneObject& back = MakeWheel(root, "BackWheel", tuning.backWheelCentre, tuning);
    parts.frontWheel = &front;
    parts.backWheel = &back;
    MakeJoint(root, front, tuning, true);
    MakeJoint(root, back, tuning, false);

    // Wheelspin smoke where the driven tyre meets the road.
    SceneObject& smoke = engine.CreateObject("Smoke", &root);
    smoke.localPosition = {tuning.frontWheelCentre.x, 0.1f, 0};
    auto& emitter = smoke.AddComponent<ParticleEmitter>();
    parts.smoke = &smoke;

    auto& engineModel = root.AddComponent<EngineController>();
    auto& car = root.AddComponent<CarController>();
    car.rb = body;
    car.centerofM = marker;
    car.engineControl = engineModel;
    car.ps = emitter;
    car.engineStartClip = sounds.engineStart;
    car.shiftGearClip = sounds.shiftGear;

    if (dress) dress(parts);
    return parts;
}

TemplateRef MakeComputerCarTemplate(const std::function<void(const ComputerCarParts&)>& dress) {
    // The build function keeps its own copy of `dress`, so it does not depend on the caller's
    // object still being there when a car is built.
    return MakeTemplate("AICar", [dress](SceneObject& root) {
        Engine& engine = root.engine();
        root.tag = "AICar";
        ComputerCarParts parts;
        parts.body = &root;

        // Moved by its pace law; a dynamic body only so that the finish line's trigger sees it.
        auto& body = root.AddComponent<RigidBody2DComponent>();
        body.followsObject = true;
        auto& shell = root.AddComponent<Collider2D>();
        shell.size = {4.3f, 0.75f};
        shell.offset = {0, 0.8f};
        shell.filter = {collision::kComputerCar, collision::kTrigger, 0};

        SceneObject& front = engine.CreateObject("FrontWheel", &root);
        front.localPosition = {1.36f, 0.34f, 0};
        SceneObject& back = engine.CreateObject("BackWheel", &root);
        back.localPosition = {-1.40f, 0.34f, 0};
        parts.frontWheel = &front;
        parts.backWheel = &back;

        auto& ai = root.AddComponent<AIController>();
        ai.frontWheel = front;
        ai.backWheel = back;
        // Matches the height of the wheel centres above, 0.34, so the wheels turn as if rolling on
        // y = 0.
        ai.wheelRadius = 0.34f;
        // Enabled by the race flow once it has set the difficulty and the race distance.
        ai.SetEnabled(false);

        if (dress) dress(parts);
    });
}

}  // namespace dr
