/*
 * Runs the count before a race and lets the cars go at its end. StartCountDown only starts the
 * animation, whose events then call playSmallSound and finally FinishCountDown. GameController
 * must set both car references before the count starts; a missing car is skipped.
 */
#include "core/CountDownPrefab.h"

#include "ads/AdManager.h"
#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/ui/Animator.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"

namespace dr {

void CountDownPrefab::OnCreated() { aSource = object().GetComponent<AudioSource>(); }

void CountDownPrefab::StartCountDown() {
    if (auto* animator = object().GetComponent<ui::Animator>()) animator->Play("Counting");
}

void CountDownPrefab::playSmallSound() {
    if (auto* source = aSource.Get()) source->PlayOneShot(smallSound, 1.0f);
}

void CountDownPrefab::FinishCountDown() {
    // The game clock of this frame's start: both race clocks count from this one instant.
    const double now = engine().clock().gameTime;
    // The scene decides who is released: both cars in the quick race, only the player's in the
    // online and local races, nobody elsewhere. The start sound and the banner step follow in
    // every case.
    const int scene = engine().ActiveSceneIndex();
    CarController* player = playerOne ? playerOne->GetComponent<CarController>() : nullptr;
    if (scene == kQuickRaceScene) {
        if (auto* ai = playerTwo ? playerTwo->GetComponent<AIController>() : nullptr) {
            ai->gameStarted = true;
            ai->startTime = now;
        }
        if (player) {
            player->gameStarted = true;
            player->startTime = now;
        }
    } else if (scene == kOnlineRaceScene || scene == kLocalRaceScene) {
        // The remote opponent's car follows its own messages; only the player's car starts here.
        if (player) {
            player->gameStarted = true;
            player->isMultiplayer = true;
            player->startTime = now;
        }
    }
    if (auto* source = aSource.Get()) source->PlayOneShot(startSound, 0.6f);
    GameController* gc = GameController::instance;
    if (gc && !gc->hidebanner)
        if (auto* ads = gc->adManager.Get()) ads->HideBanner();
}

void SinglePlayerBackButton::ReturnMainMenu() {
    // The text goes along with the return routine and appears as a warning once the menu's screen
    // is clear.
    if (GameController::instance) GameController::instance->returnMainMenu("You Left The Game");
}

}  // namespace dr
