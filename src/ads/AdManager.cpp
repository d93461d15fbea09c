/*
 * Passes advertising calls straight to the engine's SDK object and holds no advertising state of
 * its own. The first manager created becomes `instance` and is kept across scenes.
 */
#include "ads/AdManager.h"

#include "platform/Engine.h"

namespace dr {

AdManager* AdManager::instance = nullptr;

void AdManager::OnCreated() {
    if (instance && instance != this) {
        // The copy leaves before claiming `instance`, so the manager already running stays in
        // place.
        engine().Destroy(object());
        return;
    }
    instance = this;
    engine().KeepAcrossScenes(object());
}

void AdManager::OnDestroyed() {
    // Destroying a surplus copy must not clear the pointer to the survivor.
    if (instance == this) instance = nullptr;
}

void AdManager::InitializeAds(std::function<void(bool)> onReady) { engine().adsSdk().InitializeSdk(std::move(onReady)); }
void AdManager::LoadBanner() { engine().adsSdk().LoadBanner(); }
void AdManager::LoadInterstitialAd() { engine().adsSdk().LoadInterstitial(); }
void AdManager::LoadRewardedAd() { engine().adsSdk().LoadRewarded(); }
void AdManager::ShowBanner() { engine().adsSdk().ShowBanner(); }
void AdManager::HideBanner() { engine().adsSdk().HideBanner(); }
void AdManager::ShowInterstitialAd() { engine().adsSdk().ShowInterstitial(); }

}  // namespace dr
