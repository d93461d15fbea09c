/*
 * Plays one quick race by driving the real game frame by frame, then prints the result as JSON.
 * RunSim waits for the menu, sets the options and starts the race; after that each pass of its
 * loop runs one frame and checks what has become possible. The stages follow in order: seat the
 * driver, copy the result, press the result button, see the menu return. The figures are copied
 * into RaceRecord because the race scene's objects are gone by the time the line is printed.
 */
#include "app/Sim.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "app/Game.h"
#include "Utility/JsonText.h"
#include "core/GameController.h"
#include "core/QuickGameFinishLine.h"
#include "menus/MainMenuController.h"
#include "platform/ui/Button.h"
#include "platform/Engine.h"
#include "platform/HeadlessRunner.h"
#include "platform/audio/AudioOutput.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"
#include "vehicle/Driver.h"
#include "vehicle/GameTutorial.h"

namespace dr {

namespace {

// A race that has no result this long after the start button is stuck.
constexpr double kResultTimeout = 600;
// The start-up and the return to the menu take a second or two; this is plenty.
constexpr double kMenuTimeout = 30;
constexpr float kReturnSpeedLimit = 30.0f;   // km/h, the result button's rule

std::string FloatJson(float v) {
    std::string out;
    AppendJsonNumber(out, v);
    return out;
}

// The returned text carries its own quotes, so the output chain in RunSim adds none around it.
std::string StringJson(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

// Filled once, on the first frame with an outcome. The figures of a car that can no longer be
// found stay 0.
struct RaceRecord {
    QuickGameFinishLine::Outcome outcome = QuickGameFinishLine::Outcome::None;
    float playerTime = 0, playerSpeed = 0, aiTime = 0, aiSpeed = 0;
    bool tutorialShown = false;
};

}  // namespace

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    GameOptions gameOptions;
    gameOptions.dataDirectory = options.dataDirectory;
    gameOptions.headless = true;
    gameOptions.seed = options.seed;
    gameOptions.recordFrames = false;
    std::string error;
    auto game = Game::Create(gameOptions, error);
    if (!game) {
        err << "dragrace sim: " << error << "\n";
        return kSimSetupFailed;
    }
    Engine& engine = game->engine();
    HeadlessRunner runner;
    // Capture starts before the first frame is run, so the sound of the start-up and the menu is
    // in the file as well.
    if (options.wavFile && !StartWavCapture(engine, game->audio(), *options.wavFile)) {
        err << "dragrace sim: cannot write " << options.wavFile->string() << "\n";
        return kSimSetupFailed;
    }

    // The menu is up once the start-up sequence has run.
    if (!runner.RunUntil(engine, [] { return GameController::instance && GameController::instance->startupFinished(); },
                         kMenuTimeout)) {
        err << "dragrace sim: the menu did not come up\n";
        return kSimSetupFailed;
    }
    // The reference holds through both scene changes, since the controller's object is kept across
    // scenes.
    GameController& gc = *GameController::instance;

    // Length and difficulty through the menu's options (each saved at once), then its START.
    MainMenuController* menu = engine.FindFirst<MainMenuController>();
    if (!menu) {
        err << "dragrace sim: the menu is not there\n";
        return kSimSetupFailed;
    }
    menu->changeQuickRaceMode(options.length);
    menu->changeQuickRaceDiff(options.difficulty);
    // Both are read before the start, so a later difference belongs to this race.
    const int moneyBefore = gc.playerMoney();
    const int returnsBefore = gc.menuReturns();
    SceneObject* startObject = engine.Find("StartButton");
    ui::Button* startButton = startObject ? startObject->GetComponent<ui::Button>() : nullptr;
    // Clicking takes the same path as a player would; the direct call covers a button that is
    // absent or not interactable.
    if (startButton && startButton->interactable) startButton->Click();
    else menu->StartQuickRace();

    RaceRecord race;
    Ref<QuickGameFinishLine> finishLine;
    Ref<CarController> car;
    bool driverSeated = false;
    bool resultPressed = false;
    // The limits run on game time, so a slow machine does not use them up sooner.
    const double start = engine.clock().gameTime;
    while (true) {
        if (engine.clock().gameTime - start > kResultTimeout && race.outcome == QuickGameFinishLine::Outcome::None) {
            err << "dragrace sim: no result " << kResultTimeout << " s after the start\n";
            return kSimNoResult;
        }
        // This limit also counts from the start, not from the result: a result at 590 s leaves 40
        // s for the return, one at 100 s leaves 530 s.
        if (engine.clock().gameTime - start > kResultTimeout + kMenuTimeout) {
            err << "dragrace sim: the menu did not come back after the result\n";
            return kSimNoResult;
        }
        engine.RunFrame(runner.frameTime);

        // Tried again on each frame until the race scene is fully loaded and its player object is
        // found; then done once.
        if (!driverSeated && engine.ActiveSceneIndex() == kQuickRaceScene && !engine.SceneLoadPending()) {
            if (SceneObject* player = engine.FindWithTag("Player")) {
                car = player->GetComponent<CarController>();
                player->AddComponent<Driver>(options.firstGearDriver ? DriverPlan::FirstGearOnly() : DriverPlan::Shifter());
                finishLine = engine.FindFirst<QuickGameFinishLine>();
                driverSeated = true;
            }
        }
        // One frame with a step above 0 is enough; the flag is never taken back.
        if (driverSeated && !race.tutorialShown)
            if (SceneObject* t = engine.FindWithTag("Tutorial"))
                if (auto* tutorial = t->GetComponent<GameTutorial>(); tutorial && tutorial->step() > 0)
                    race.tutorialShown = true;

        // The check on the recorded outcome makes this a one-time copy.
        if (auto* line = finishLine.Get(); line && race.outcome == QuickGameFinishLine::Outcome::None &&
                                           line->outcome() != QuickGameFinishLine::Outcome::None) {
            race.outcome = line->outcome();
            if (auto* cc = line->cc.Get()) {
                race.playerTime = cc->finishTime;
                race.playerSpeed = cc->maxSpeed;
            }
            if (auto* ai = line->aic.Get()) {
                race.aiTime = ai->finishTime;
                race.aiSpeed = ai->maxSpeed;
            }
        }
        // The result table's button, once the car rolls slower than 30 km/h.
        if (race.outcome != QuickGameFinishLine::Outcome::None && !resultPressed)
            if (auto* line = finishLine.Get(); line && car && car->speed < kReturnSpeedLimit) {
                line->returnMainMenu();
                resultPressed = true;
            }
        // The counter rises at the very end of the controller's return routine, so the loop also
        // sees the fade-out through.
        if (resultPressed && gc.menuReturns() > returnsBefore) break;
    }

    if (options.wavFile && !StopWavCapture(game->audio())) {
        err << "dragrace sim: writing " << options.wavFile->string() << " failed\n";
        return kSimSetupFailed;
    }
    // Counts failures of the whole run, start-up included. With one or more, no result line is
    // printed.
    if (gc.saveFailures() > 0) {
        err << "dragrace sim: a save failed (see the error log)\n";
        return kSimSaveFailed;
    }

    // The loop cannot end without an outcome, so what is neither win nor loss is a draw.
    const char* outcome = race.outcome == QuickGameFinishLine::Outcome::Win    ? "win"
                          : race.outcome == QuickGameFinishLine::Outcome::Loss ? "loss"
                                                                               : "draw";
    // Going from 5000 to 5600 on a win prints 600; a loss or a draw prints 0.
    const int reward = race.outcome == QuickGameFinishLine::Outcome::Win ? gc.playerMoney() - moneyBefore : 0;
    const std::string name = gc.playerName.empty() ? "Player" : gc.playerName;
    out << "{\"outcome\": \"" << outcome << "\", \"length\": \"" << (options.length == 0 ? "half" : "full")
        << "\", \"difficulty\": " << options.difficulty << ", \"player\": {\"name\": " << StringJson(name)
        << ", \"time\": " << FloatJson(race.playerTime) << ", \"maxSpeed\": " << FloatJson(race.playerSpeed)
        << "}, \"opponent\": {\"name\": \"AI\", \"time\": " << FloatJson(race.aiTime)
        << ", \"maxSpeed\": " << FloatJson(race.aiSpeed) << "}, \"reward\": " << reward
        << ", \"money\": " << gc.playerMoney() << ", \"tutorial\": " << (race.tutorialShown ? "true" : "false")
        << "}\n";
    return kSimOk;
}

}  // namespace dr
