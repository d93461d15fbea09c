/*
 * Keeps one sign-in manager alive across scene loads and passes the sign-in result to the menu.
 * SignIn starts the request, ProcessAuthentication records the outcome when the answer arrives,
 * and OnSceneChanged repeats the recorded state to a newly loaded menu.
 */
#include "core/GameServicesManager.h"

#include "core/GameController.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace dr {

void GameServicesManager::OnCreated() {
    // One manager for the whole run: the menu scene brings a copy on every load.
    for (GameServicesManager* other : [&] {
             std::vector<GameServicesManager*> all;
             engine().FindAll(all, true);
             return all;
         }())
        if (other != this && other->object().survivesSceneLoads()) {
            engine().Destroy(object());
            return;
        }
    engine().KeepAcrossScenes(object());
}

void GameServicesManager::SignIn() {
    mainMenuControl = engine().FindFirst<MainMenuController>();
    // The answer can arrive after this manager is gone, so the callback holds a Ref and does
    // nothing once that is empty.
    Ref<GameServicesManager> self(this);
    engine().gameServicesClient().Authenticate([self](bool signedIn) {
        if (auto* m = self.Get())
            m->ProcessAuthentication(signedIn ? SignInStatus::Success : SignInStatus::InternalError);
    });
}

void GameServicesManager::ProcessAuthentication(SignInStatus status) {
    auto* menu = mainMenuControl.Get();
    if (menu) menu->DisableAllButtons();
    // Only a success writes mAuthenticated; a failed attempt leaves an earlier true in place.
    if (status == SignInStatus::Success) {
        mAuthenticated = true;
        Log::Debug("Login successful!");
    }
    if (menu) {
        menu->EnableAllButtons();
        menu->GameServicesAuthorised(mAuthenticated);
    }
}

void GameServicesManager::OnSceneChanged() {
    if (engine().ActiveSceneIndex() != kMainMenuScene) return;
    mainMenuControl = engine().FindFirst<MainMenuController>();
    if (auto* menu = mainMenuControl.Get()) menu->GameServicesAuthorised(mAuthenticated);
}

}  // namespace dr
