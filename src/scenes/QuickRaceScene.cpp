/*
 * Builds the quick race by hand: one pass creates the scene's objects and wires their components
 * together. The race screen and the player's car come early because the finish line, countdown,
 * tutorial and controls all take pointers from them. Button and animation callbacks hold a Ref to
 * their target and look it up on each call, so a target that has gone makes the call do nothing.
 * The two template functions make the computer car and the road pieces; the road template serves
 * both the first piece and the pool.
 */
#include <algorithm>

#include "core/CountDownPrefab.h"
#include "core/GameController.h"
#include "core/QuickGameFinishLine.h"
#include "garage/PlayerCarData.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/scene2d/Camera.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "Utility/ObjectPool.h"
#include "menus/BackGroundBlur.h"
#include "scenes/CarTemplates.h"
#include "scenes/ParallaxLayer.h"
#include "scenes/RaceHud.h"
#include "scenes/Scenes.h"
#include "scenes/StripArt.h"
#include "scenes/art/CarLayers.h"
#include "scenes/art/MenuArt.h"
#include "scenes/sounds/SynthesisedSounds.h"
#include "vehicle/AIController.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/CarController.h"
#include "vehicle/EngineController.h"
#include "vehicle/EngineSoundController.h"
#include "vehicle/GameTutorial.h"
#include "vehicle/RaceControls.h"

namespace dr {

namespace {

// Sorting orders, back to front.
constexpr int kSkyOrder = -100;
constexpr int kRoadOrder = -50;
// Above the road and below both cars, so the start line looks painted on the surface.
constexpr int kLineOrder = -45;
constexpr int kOpponentOrder = -30;   // the computer car's eight orders, behind the player's
constexpr int kPlayerOrder = 0;
// Must stay above the orders of the player's car, which begin at 0, so that the cars pass behind
// the gantry.
constexpr int kGantryOrder = 20;

// The camera shows about 25 units of strip across a 20:9 screen: half of 25 / (20 / 9) high.
constexpr float kCameraHalfHeight = 5.6f;
// With the half height of 5.6 the view runs from y = -2.4 to y = 8.8, so the road surface at y = 0
// sits in the lower part of the picture.
constexpr float kCameraHeight = 3.2f;

// The top of the verge behind the far lane, where the race background stands.
constexpr float kVergeTop = 2.54f;

// The road pieces the pool makes in advance: enough for a full-length strip.
constexpr int kPooledRoadPieces = 52;

}  // namespace

/// The computer car's far lane: a little higher up the picture and further back.
constexpr float kFarLaneY = 1.05f;

// The callback receives the parts of the bare car, builds the drawn layers on its body and hands
// the resulting renderers to the car's AIController.
TemplateRef MakeDressedComputerCar() {
    return MakeComputerCarTemplate([](const ComputerCarParts& parts) {
        // Only the body is given the lane offset here; z = 1 sets it behind the player's lane.
        parts.body->localPosition = {0, kFarLaneY, 1};
        art::CarLayerSetup setup;
        setup.sortingOrder = kOpponentOrder;
        setup.frontWheel = parts.frontWheel;
        setup.rearWheel = parts.backWheel;
        const art::CarLayers layers = art::BuildCarLayers(*parts.body, setup);
        // Without an AIController on the body the car still gets its layers, but nothing is handed
        // on.
        if (auto* ai = parts.body->GetComponent<AIController>()) {
            ai->body = layers.body;
            ai->rimsF = layers.rimsF;
            ai->rimsB = layers.rimsB;
            ai->breakF = layers.breakF;
            ai->breakB = layers.breakB;
            ai->discF = layers.discF;
            ai->discB = layers.discB;
            ai->stickerR = layers.sticker;
        }
        // The computer car always wears its drawn decal.
        if (layers.sticker) layers.sticker->enabled = true;
    });
}

TemplateRef MakeRoadPieceTemplate() {
    return MakeTemplate("Road", [](SceneObject& root) {
        auto& sprite = root.AddComponent<SpriteRenderer>();
        sprite.sprite = strip::RoadPiece();
        sprite.sortingOrder = kRoadOrder;
        auto& ground = root.AddComponent<Collider2D>();
        ground.size = {strip::kRoadPieceLength, strip::kRoadDepth};
        // The box is centred half its depth down, so its top edge lies at y = 0 whatever the
        // depth. The finish trigger is measured up from the same height.
        ground.offset = {0, -strip::kRoadDepth / 2};
        ground.friction = kRoadFriction;
        ground.filter = {collision::kRoad, 0xFFFF, 0};
    });
}

// Needs the camera object to exist already, because the parallax layer reads its position every
// late frame.
static void BuildBackdrop(Engine& engine, SceneObject& camera) {
    // The race background: three tiles side by side that scroll slower than the strip, and show
    // the picture of the car's speed band, from sharp at a standstill to streaked at speed.
    SceneObject& root = engine.CreateObject("RaceBackground");
    auto& parallax = root.AddComponent<ParallaxLayer>();
    parallax.cameraObject = &camera;
    // Example with a tile 40 wide and the camera at x = 100: the layer would be at 60, which is 40
    // behind, so it steps one tile to 100 and the root is set one tile back, at 60. The tiles then
    // start at 60, 100 and 140. The camera always falls between the starts of the second and third
    // tile, hence three of them.
    parallax.follow = 0.6f;
    // Must equal the spacing used for the tiles below, or the picture would jump each time the
    // layer steps by a tile.
    parallax.tileWidth = art::kRaceBackgroundTile;
    parallax.baseY = kVergeTop;
    auto& blur = root.AddComponent<BackGroundBlur>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& tile = engine.CreateObject("Tile", &root);
        tile.localPosition = {art::kRaceBackgroundTile * i, 0, 40};
        auto& s = tile.AddComponent<SpriteRenderer>();
        s.sortingOrder = kSkyOrder;
        // The first renderer goes into bg and the other two into tiles, so together they cover the
        // whole row.
        if (i == 0) blur.bg = &s;
        else blur.tiles.push_back(&s);
    }
    // Called after the loop, when all three renderers are already registered.
    blur.SetPictures(art::RaceBackgrounds());
}

// The order of the sections matters: each one uses objects made by those before it.
void BuildQuickRaceScene(Engine& engine) {
    // The camera, starting fully blurred so the fade-out after the load is seen.
    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    // Uses CameraFollow's own lead and depth, so the starting place agrees with the constants of
    // the component that moves the camera.
    camera.localPosition = {CameraFollow::kLead, kCameraHeight, CameraFollow::kDepth};
    auto& view = camera.AddComponent<Camera>();
    view.orthographicSize = kCameraHalfHeight;
    auto& blur = camera.AddComponent<BlurEffect>();
    blur.enabled = true;
    blur.blurSize = 3;
    camera.AddComponent<CameraFollow>();
    BuildBackdrop(engine, camera);

    SceneObject& mixer = engine.CreateObject("AudioMixer");
    mixer.tag = "audioMixerComp";
    mixer.AddComponent<AudioMixerReference>().aMixer = &engine.mixer();

    // The strip: the first piece under the start, the others from the pool.
    SceneObject& groundParent = engine.CreateObject("GroundParent");
    groundParent.tag = "GroundParent";
    TemplateRef road = MakeRoadPieceTemplate();
    engine.Instantiate(*road, {0, 0, 0}, 0, &groundParent);
    auto& pool = engine.CreateObject("Pool").AddComponent<ObjectPool>();
    pool.Entries = {{road, kPooledRoadPieces}};
    SceneObject& start = engine.CreateObject("StartLine");
    auto& startSprite = start.AddComponent<SpriteRenderer>();
    startSprite.sprite = strip::StartLine();
    startSprite.sortingOrder = kLineOrder;

    // The race screen.
    RaceHud hud = BuildRaceHud(engine, "AI");

    // The player's car.
    SceneObject& player = engine.CreateObject("PlayerCar");
    PlayerCarSounds sounds;
    sounds.skid = GameSounds().skid;
    sounds.engineStart = GameSounds().engineStart;
    sounds.shiftGear = GameSounds().gearShift;
    // The layers are built by the same function as the computer car's, but the renderers go to a
    // PlayerCarData added here, which holds the parts that can be painted.
    BuildPlayerCar(player, PlayerCarTuning{}, sounds, [](const PlayerCarParts& parts) {
        art::CarLayerSetup setup;
        setup.sortingOrder = kPlayerOrder;
        setup.frontWheel = parts.frontWheel;
        setup.rearWheel = parts.backWheel;
        const art::CarLayers layers = art::BuildCarLayers(*parts.body, setup);
        auto& paint = parts.body->AddComponent<PlayerCarData>();
        paint.BodySR = layers.body;
        paint.RimFrontSR = layers.rimsF;
        paint.RimRearSR = layers.rimsB;
        paint.BreakFrontSR = layers.breakF;
        paint.BreakRearSR = layers.breakB;
        paint.DiscFrontSR = layers.discF;
        paint.DiscRearSR = layers.discB;
        paint.DecalSR = layers.sticker;
    });
    // Can only be fetched once BuildPlayerCar has run. Both components must sit on the player
    // object itself, not on its body, and the car is used straight away.
    auto* car = player.GetComponent<CarController>();
    auto* engineModel = player.GetComponent<EngineController>();
    car->gearText = hud.gear;
    car->speadText = hud.speed;
    car->positionSlider = hud.playerPosition;
    car->rpmImg = hud.rpmNeedle;

    // The engine sound on an object of its own (the car's channel is its first source).
    SceneObject& engineSound = engine.CreateObject("EngineSound");
    engineSound.AddComponent<EngineSoundController>().engineSounds = GameSounds().engineLayers;

    // The finish line with its trigger, switched on by the race set-up.
    SceneObject& finish = engine.CreateObject("FinishLine");
    finish.tag = "FinishLine";
    auto& gantry = finish.AddComponent<SpriteRenderer>();
    gantry.sprite = strip::FinishLine();
    gantry.sortingOrder = kGantryOrder;
    auto& trigger = finish.AddComponent<Collider2D>();
    trigger.isTrigger = true;
    // Thin along the strip and tall: with the offset of 4 it spans y = 0 to 8, which takes in the
    // far lane at 1.05 as well as the near one.
    trigger.size = {0.4f, 8};
    trigger.offset = {0, 4};
    // The mask names both cars' categories, so either can set off the finish, while road pieces
    // can't.
    trigger.filter = {collision::kTrigger, static_cast<std::uint16_t>(collision::kPlayerCar | collision::kComputerCar), 0};
    trigger.SetEnabled(false);
    auto& line = finish.AddComponent<QuickGameFinishLine>();
    line.cc = car;
    line.scoreTable = hud.resultTable;
    // Index 0 of each row array is the first place, index 1 the second.
    line.firstPlayerName = hud.rowName[0];
    line.secondPlayerName = hud.rowName[1];
    line.firstPlayerFinishTime = hud.rowTime[0];
    line.secondPlayerFinishTime = hud.rowTime[1];
    line.firstPlayerMaxSpeed = hud.rowSpeed[0];
    line.secondPlayerMaxSpeed = hud.rowSpeed[1];
    line.finishText = hud.finishText;
    line.backButton = &hud.back->object();
    Ref<QuickGameFinishLine> lineRef(line);
    hud.resultButton->onClick.push_back([lineRef] {
        if (auto* l = lineRef.Get()) l->returnMainMenu();
    });

    // The countdown: 3, 2, 1 with a tick each, then GO and both cars are released.
    SceneObject& countdown = *hud.countdown;
    auto& countdownSound = countdown.AddComponent<AudioSource>();
    (void)countdownSound;
    auto& count = countdown.AddComponent<CountDownPrefab>();
    count.smallSound = GameSounds().countdownTick;
    count.startSound = GameSounds().countdownStart;
    auto& animator = countdown.AddComponent<ui::Animator>();
    {
        Ref<CountDownPrefab> countRef(count);
        Ref<ui::Text> text(hud.countdownText);
        // Clears what the countdown left on screen; the emptiness test spares a write on the
        // frames when nothing is shown.
        ui::AnimatorState& idle = animator.AddState("Idle");
        idle.onUpdate = [text](float) {
            if (auto* t = text.Get(); t && !t->text.empty()) t->text.clear();
        };
        ui::AnimatorState& counting = animator.AddState("Counting");
        // Digits take one second each and GO! starts at 3.0, so it stays for 0.6 seconds before
        // Idle wipes it.
        counting.length = 3.6f;
        counting.next = "Idle";
        counting.onUpdate = [text](float seconds) {
            if (auto* t = text.Get()) {
                static const char* shown[] = {"3", "2", "1", "GO!"};
                // Whole seconds pick the text: 0.9 gives "3", 2.4 gives "1", 3.5 gives "GO!". The
                // cap at 3 keeps the index inside the array if the time ever reaches 4.
                const int step = std::min(3, static_cast<int>(seconds));
                if (t->text != shown[step]) t->text = shown[step];
            }
        };
        // The ticks fall at the same moments as the digits change, so a change to the timing has
        // to be made in both places.
        for (float at : {0.0f, 1.0f, 2.0f})
            counting.events.push_back({at, [countRef] {
                                           if (auto* c = countRef.Get()) c->playSmallSound();
                                       }});
        // Fires as GO! appears, not when the state ends at 3.6.
        counting.events.push_back({3.0f, [countRef] {
                                       if (auto* c = countRef.Get()) c->FinishCountDown();
                                   }});
        // Building the scene doesn't start the countdown: the animator rests here until something
        // plays "Counting" by name.
        animator.Play("Idle");
    }

    // The tutorial.
    SceneObject& tutorialObject = engine.CreateObject("Tutorial");
    tutorialObject.tag = "Tutorial";
    auto& tutorial = tutorialObject.AddComponent<GameTutorial>();
    tutorial.firststep = hud.tutorialSteps[0];
    tutorial.secondStep = hud.tutorialSteps[1];
    tutorial.thirdStep = hud.tutorialSteps[2];
    tutorial.skipButton = &hud.skipTutorial->object();
    // The tutorial works on the same engine model as the gear buttons and RaceControls.
    tutorial.ec = engineModel;
    Ref<GameTutorial> tutorialRef(tutorial);
    hud.skipTutorial->onClick.push_back([tutorialRef] {
        if (auto* t = tutorialRef.Get()) t->SkipButton();
    });

    // The controls.
    Ref<CarController> carRef(car);
    Ref<EngineController> engineRef(engineModel);
    hud.startEngine->onClick.push_back([carRef] {
        if (auto* c = carRef.Get()) c->StartEngine();
    });
    hud.gearUp->onClick.push_back([engineRef] {
        if (auto* e = engineRef.Get()) e->ShiftUp();
    });
    hud.gearDown->onClick.push_back([engineRef] {
        if (auto* e = engineRef.Get()) e->ShiftDown();
    });
    // The handler component lives on the button's own object, as the sound toggle's does below.
    auto& back = hud.back->object().AddComponent<SinglePlayerBackButton>();
    Ref<SinglePlayerBackButton> backRef(back);
    hud.back->onClick.push_back([backRef] {
        if (auto* b = backRef.Get()) b->ReturnMainMenu();
    });
    auto& toggler = hud.sound->object().AddComponent<InGameSoundToggler>();
    Ref<InGameSoundToggler> togglerRef(toggler);
    hud.sound->onClick.push_back([togglerRef] {
        if (auto* t = togglerRef.Get()) t->toggleSound();
    });
    // Gets the same buttons that have click callbacks above, together with the pedals, which are
    // wired only here.
    auto& controls = engine.CreateObject("RaceControls").AddComponent<RaceControls>();
    controls.engineModel = engineModel;
    controls.car = car;
    controls.gasPedal = hud.gasPedal;
    controls.shiftPedal = hud.shiftPedal;
    controls.gearUpButton = hud.gearUp;
    controls.gearDownButton = hud.gearDown;
    controls.startButton = hud.startEngine;
    controls.backButton = hud.back;
    controls.soundButton = hud.sound;

    BuildFader(engine);
}

}  // namespace dr
