#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dr {

class Engine;

/// The service core, initialised once at start-up; reports on the main thread.
class ServiceCore {
public:
    virtual ~ServiceCore() = default;
    virtual void Initialize(std::function<void(bool ok, std::string error)> done) = 0;
};

/// The game-services client: sign-in (achievements and leaderboards come with their own work).
class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;
    virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
};

/// The advertising SDK: initialisation and the three kinds of advertisement.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void InitializeSdk(std::function<void(bool ready)> done) = 0;
    virtual void LoadBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
};

/// The host the game runs in: on a phone it moves the task to the back; on the desktop it
/// closes the window once everything is saved.
class Host {
public:
    virtual ~Host() = default;
    virtual void MoveTaskToBack() = 0;
};

/// Stand-ins that answer at once with success (through the engine's queue, on the main thread)
/// and keep a log of the calls they got, for tests and for the debug log.
class StandInServices : public ServiceCore, public GameServicesClient, public AdsSdk, public Host {
public:
    explicit StandInServices(Engine& engine) : engine_(engine) {}

    void Initialize(std::function<void(bool ok, std::string error)> done) override;
    void Authenticate(std::function<void(bool signedIn)> done) override;
    void InitializeSdk(std::function<void(bool ready)> done) override;
    void LoadBanner() override { calls.push_back("LoadBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void LoadRewarded() override { calls.push_back("LoadRewarded"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void MoveTaskToBack() override;

    /// What the stand-ins were asked, in order.
    std::vector<std::string> calls;
    /// Make the service core report a failure instead (tests).
    bool coreFails = false;
    /// Make the advertising SDK report that it did not initialise (tests).
    bool adsFail = false;

private:
    Engine& engine_;
};

}  // namespace dr
