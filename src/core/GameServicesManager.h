#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

class MainMenuController;

/// Signs the player in to the game-services account and tells the menu.
class GameServicesManager : public Behaviour {
public:
    /// Sign-in results of the game-services client.
    enum class SignInStatus { Success = 0, InternalError = 1, Canceled = 2 };

    bool mAuthenticated = false;
    Ref<MainMenuController> mainMenuControl;

    void OnCreated() override;
    void SignIn();
    void ProcessAuthentication(SignInStatus status);
    void OnSceneChanged();
};

}  // namespace dr
