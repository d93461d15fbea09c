#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace dr {

namespace ui {
class Text;
}
class CarController;
class AIController;
class GameController;

/// The finish line of the quick race: finishes each car as it crosses, waits for both, decides
/// win, loss or draw, pays the reward, counts the statistics and best values, and shows the
/// result table.
class QuickGameFinishLine : public Behaviour {
public:
    Ref<CarController> cc;
    Ref<AIController> aic;
    GameController* gc = nullptr;
    Ref<SceneObject> scoreTable;
    Ref<ui::Text> firstPlayerName, secondPlayerName;
    Ref<ui::Text> firstPlayerFinishTime, secondPlayerFinishTime;
    Ref<ui::Text> firstPlayerMaxSpeed, secondPlayerMaxSpeed;
    Ref<ui::Text> finishText;
    bool returningMainMenu = false;
    Ref<SceneObject> backButton;

    /// The result table's button: back to the menu, once the car is below 30 km/h.
    void returnMainMenu();

    /// The outcome shown, once known.
    enum class Outcome { None, Win, Loss, Draw };
    Outcome outcome() const { return outcome_; }

    void OnCreated() override;
    void OnTriggerEntered(Collider2D& other) override;

    /// "12.34 sec" and "123.45 km/h", whatever the machine's locale.
    static std::string TimeText(float seconds);
    static std::string SpeedText(float kmh);

private:
    Routine ResultWait();
    void FillTable(bool playerFirst, float tp, float ta);
    Outcome outcome_ = Outcome::None;
};

}  // namespace dr
