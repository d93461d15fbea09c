/*
 * Carries the purchase steps the shops share: AskToPay puts up the question, and a shop's yes
 * handler can then call Pay and SaveAndRecheck, in that order so that the save includes the
 * payment.
 */
#include "garage/ShopSupport.h"

#include "core/GameController.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementsManager.h"

namespace dr {

std::string PaymentQuestion(int price) {
    return "Are you sure ? <b>You will pay $ " + std::to_string(price) + "</b>";
}

PopUp* AskToPay(Engine& engine, const TemplateRef& popUp, SceneObject* parent, int price, PopUpHandler yes,
                PopUpHandler no, bool atParentPosition) {
    if (!popUp || !parent) return nullptr;
    const Vec3 where = atParentPosition ? parent->position() : Vec3{};
    SceneObject& copy = engine.Instantiate(*popUp, where, 0, parent);
    copy.localScale = {1, 1, 1};
    if (auto* rect = copy.GetComponent<ui::RectTransform>()) rect->sizeDelta = {0, 0};
    PopUp* question = copy.GetComponent<PopUp>();
    // A template without a PopUp cannot take an answer, so the copy is removed instead of staying
    // under the parent.
    if (!question) {
        engine.Destroy(copy);
        return nullptr;
    }
    question->Message = PaymentQuestion(price);
    // Cleared first, so answers already on the copy do not run beside the shop's own.
    question->resetListeners();
    question->yesButtonClicked.Add(std::move(yes));
    question->noButtonClicked.Add(std::move(no));
    return question;
}

void Pay(GameController& gc, int price) {
    gc.setPlayerMoney(gc.playerMoney() - price);
    // Counts the full price even where the money is floored at 0, so check the balance before
    // paying.
    gc.totalmoneySpend += price;
}

void SaveAndRecheck(Engine& engine, GameController& gc) {
    gc.SavePlayerData();
    gc.SaveStatsData();
    if (SceneObject* holder = engine.FindWithTag("AchievementManager"))
        if (auto* achievements = holder->GetComponent<AchievementsManager>()) achievements->CheckAchToSave();
}

void Warn(const Ref<MainMenuController>& menu, const std::string& text) {
    if (auto* m = menu.Get()) m->DisplayWarning(text);
}

}  // namespace dr
