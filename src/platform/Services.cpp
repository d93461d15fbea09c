/*
 * Logs each request by name and hands its callback to the engine's queue instead of calling it
 * directly, so a caller gets no result before its own call returns.
 */
#include "platform/Services.h"

#include "platform/Engine.h"

namespace dr {

void StandInServices::Initialize(std::function<void(bool ok, std::string error)> done) {
    calls.push_back("InitializeCore");
    // Copied at the time of the call, so changing the flag later does not alter an answer already
    // queued.
    const bool fails = coreFails;
    engine_.Post([done = std::move(done), fails] {
        if (done) done(!fails, fails ? "service core unavailable" : "");
    });
}

void StandInServices::Authenticate(std::function<void(bool signedIn)> done) {
    calls.push_back("Authenticate");
    engine_.Post([done = std::move(done)] {
        if (done) done(true);
    });
}

void StandInServices::InitializeSdk(std::function<void(bool ready)> done) {
    calls.push_back("InitializeAds");
    const bool fails = adsFail;
    engine_.Post([done = std::move(done), fails] {
        if (done) done(!fails);
    });
}

void StandInServices::MoveTaskToBack() {
    calls.push_back("MoveTaskToBack");
    engine_.RequestQuit();
}

}  // namespace dr
