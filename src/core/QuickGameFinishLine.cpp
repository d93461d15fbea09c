/*
 * Settles a race between the player's car and one computer car. The trigger callback only tells
 * the crossing car to finish, while a routine started at creation watches flags on both cars and
 * goes on once both are set. It then compares the finish times, updates money, counters and best
 * values on the shared game controller, and shows the table last. The menu button has the
 * controller save those values before it leaves the scene.
 */
#include "core/QuickGameFinishLine.h"

#include <fmt/format.h>

#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Text.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"

namespace dr {

namespace {
// The result table's button waits until the car rolls slower than this, km/h.
constexpr float kReturnSpeedLimit = 30.0f;
constexpr float kLookInterval = 1.0f;   // game seconds between two looks of the result wait
}  // namespace

std::string QuickGameFinishLine::TimeText(float seconds) { return fmt::format("{:.2f} sec", seconds); }
std::string QuickGameFinishLine::SpeedText(float kmh) { return fmt::format("{:.2f} km/h", kmh); }

void QuickGameFinishLine::OnCreated() {
    if (auto* car = cc.Get()) car->finishTime = 100;
    // May still be null here; ResultWait looks again before it uses it, and returnMainMenu has its
    // own fallback.
    gc = GameController::instance;
    returningMainMenu = false;
    StartRoutine(ResultWait());
}

void QuickGameFinishLine::OnTriggerEntered(Collider2D& other) {
    // Hidden for whatever collider enters, before the tag is looked at.
    if (auto* back = backButton.Get()) back->SetActive(false);
    SceneObject& body = other.object();
    if (body.tag == "Player") {
        if (auto* car = body.GetComponent<CarController>()) car->finishGame();
    } else if (body.tag == "AICar") {
        if (auto* ai = body.GetComponent<AIController>()) ai->finishGame();
    }
}

// A coroutine that polls once per kLookInterval. The computer car is looked up by tag only once,
// after gameStarted, so it must exist by then. After the last wait there is no further suspension,
// so outcome, counters and table change in one go.
Routine QuickGameFinishLine::ResultWait() {
    // 1. until the race has started
    while (!cc || !cc->gameStarted) co_await WaitForSeconds{kLookInterval};
    // 2. the computer car
    if (SceneObject* o = engine().FindWithTag("AICar")) aic = o->GetComponent<AIController>();
    // 3. until both have finished: a look at once, then once a second
    while (!cc || !aic || !cc->playerFinished || !aic->aiFinished) co_await WaitForSeconds{kLookInterval};

    // 4. the outcome
    const float tp = cc->finishTime;
    const float ta = aic->finishTime;
    // Without a controller the routine ends here: nothing is counted and the table stays as it
    // was.
    if (!gc) gc = GameController::instance;
    if (!gc) co_return;
    // The lower time wins: 12.31 against 12.34 is a win. A draw needs exactly equal floats, so two
    // times that both print as "12.31 sec" can still give a winner.
    if (tp < ta) {
        outcome_ = Outcome::Win;
        FillTable(true, tp, ta);
        int reward = -1;
        switch (gc->quickRaceDifficulty) {
            case 0: reward = gc->quickeasyReward; break;
            case 1: reward = gc->quicknormalReward; break;
            case 2: reward = gc->quickhardReward; break;
            default: break;   // an edited settings file: the win counts, nothing is paid
        }
        // -1 marks an unknown difficulty. A configured reward of 0 still passes and sets the text,
        // while an unknown one leaves finishText unchanged.
        if (reward >= 0) {
            gc->setPlayerMoney(gc->playerMoney() + reward);
            gc->totalmoneyEarned += reward;
            if (auto* t = finishText.Get()) t->text = fmt::format("You Win ${} Reward!", reward);
        }
        gc->quickRaceWins += 1;
    } else if (tp > ta) {
        outcome_ = Outcome::Loss;
        FillTable(false, tp, ta);
        if (auto* t = finishText.Get()) t->text = "You Lost!";
        gc->quickRaceLosts += 1;
    } else {
        outcome_ = Outcome::Draw;
        // On equal times the player takes the first row.
        FillTable(true, tp, ta);
        if (auto* t = finishText.Get()) t->text = "Draw!";
        gc->quickRaceDraws += 1;
    }

    // 6. best values of the length, whatever the outcome
    auto keepBest = [&](float& bestTime, float& bestSpeed) {
        // A best time of 0 means none is stored yet, so a first run of 14.2 is kept and a later
        // 13.9 replaces it. Speed needs no such case, since a positive speed already beats 0.
        if (bestTime == 0 || tp < bestTime) bestTime = tp;
        if (cc->maxSpeed > bestSpeed) bestSpeed = cc->maxSpeed;
    };
    // Another mode value leaves the best values alone, but the race is still counted below.
    if (gc->quickRaceMode == 0) keepBest(gc->bestTimeHalf, gc->bestSpeedHalf);
    else if (gc->quickRaceMode == 1) keepBest(gc->bestTimeFull, gc->bestSpeedFull);

    // 7.-8.
    gc->quickGamesPlayed += 1;
    gc->returningPlayer += 1;
    if (auto* table = scoreTable.Get()) table->SetActive(true);
}

// Dereferences gc, cc and aic without a check, so call it only after ResultWait has tested all
// three.
void QuickGameFinishLine::FillTable(bool playerFirst, float tp, float ta) {
    const std::string name = gc->playerName.empty() ? "Player" : gc->playerName;
    const float playerSpeed = cc->maxSpeed;
    const float aiSpeed = aic->maxSpeed;
    auto row = [](Ref<ui::Text>& n, Ref<ui::Text>& t, Ref<ui::Text>& s, const std::string& who, float time,
                  float speed) {
        if (auto* x = n.Get()) x->text = who;
        if (auto* x = t.Get()) x->text = TimeText(time);
        if (auto* x = s.Get()) x->text = SpeedText(speed);
    };
    if (playerFirst) {
        row(firstPlayerName, firstPlayerFinishTime, firstPlayerMaxSpeed, name, tp, playerSpeed);
        row(secondPlayerName, secondPlayerFinishTime, secondPlayerMaxSpeed, "AI", ta, aiSpeed);
    } else {
        row(firstPlayerName, firstPlayerFinishTime, firstPlayerMaxSpeed, "AI", ta, aiSpeed);
        row(secondPlayerName, secondPlayerFinishTime, secondPlayerMaxSpeed, name, tp, playerSpeed);
    }
}

void QuickGameFinishLine::returnMainMenu() {
    GameController* g = gc ? gc : GameController::instance;
    if (!g) return;
    // The sound plays even when the press is then refused.
    if (auto* source = g->aSource.Get()) source->Play();
    // Exactly 30 km/h is still refused; without a car only the flag can block the return.
    if (returningMainMenu || (cc && cc->speed >= kReturnSpeedLimit)) return;
    // Set before saving, so a second press cannot save and leave again.
    returningMainMenu = true;
    g->SavePlayerData();
    g->SaveStatsData();
    g->returnMainMenu("");
}

}  // namespace dr
