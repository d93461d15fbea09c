#pragma once

#include <functional>

#include "platform/Behaviour.h"

namespace dr {

/// The advertisements: lives for the whole run (a later copy removes itself) and talks to the
/// advertising SDK of the platform.
class AdManager : public Behaviour {
public:
    static AdManager* instance;

    /// Initialises the SDK; `onReady` gets true once it is ready, false when it is not.
    void InitializeAds(std::function<void(bool)> onReady);
    void LoadBanner();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitialAd();
    void CheckRewarded() {}
    void StopCounter() {}

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace dr
