#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Clock.h"
#include "platform/EngineSystem.h"
#include "platform/ObjectTemplate.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

namespace dr {

/// Where the engine keeps the player's files, and how it runs.
struct EngineConfig {
    /// The persistent data directory (already made and writable); empty = nothing is stored.
    std::filesystem::path dataDirectory;
    bool headless = true;
    std::uint64_t randomSeed = 0x5EED;
};

/// The frame loop, the clocks and the scene manager. Scenes are addressed by build index and
/// made by their builders; loading a scene destroys every object of the old one except those
/// kept across loads, makes all objects of the new one, then runs their creation hooks, then
/// their became-active hooks.
class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes ---------------------------------------------------------------------------------
    void RegisterScene(int buildIndex, SceneBuilder builder);
    /// Asks for a scene; the switch happens between frames, at the start of the next one.
    void LoadScene(int buildIndex);
    /// Loads a scene right now (start-up, tests); not from inside a hook.
    void LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    bool SceneLoadPending() const { return pendingScene_ >= 0; }

    // Objects --------------------------------------------------------------------------------
    /// Makes an empty, active object in the active scene (or under `parent`).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// A fresh copy of a template, placed at a world position and z rotation (degrees).
    SceneObject& Instantiate(const ObjectTemplate& templ, Vec3 position, float rotationZ = 0,
                             SceneObject* parent = nullptr);
    /// Marks an object and its children for destruction: from now on they are out of every
    /// lookup and every reference to them reads as empty; their hooks run at the end of the frame.
    void Destroy(SceneObject& object);
    /// Keeps a root object (and its children) alive across scene loads.
    void KeepAcrossScenes(SceneObject& object);

    /// First active object with the tag, skipping objects being destroyed.
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    SceneObject* Find(std::string_view name) const;
    /// First live component or behaviour of a kind on an active object (or any, with includeInactive).
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!o->IsAlive() || !o->live_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!o->IsAlive() || !o->live_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (const auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
        }
    }
    std::size_t ObjectCount() const;

    // Time -----------------------------------------------------------------------------------
    const Clock& clock() const { return clock_; }
    /// One frame in the frame order: input and interface events; the physics steps due (every
    /// physics hook, then the world step with its trigger reports); every frame hook; the late
    /// frame hooks; the routines whose waits are due; the audio; the end of destroyed objects;
    /// drawing. `realSeconds` < 0 steps the real-time clock by the frame time.
    void RunFrame(float frameTime, double realSeconds = -1);
    /// Runs frames of `frameTime` until `gameSeconds` of game time have passed.
    void RunFor(float gameSeconds, float frameTime = 1.0f / 60);
    /// Runs frames until the condition holds or `maxGameSeconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float maxGameSeconds, float frameTime = 1.0f / 60);

    // Routines and tasks ---------------------------------------------------------------------
    Scheduler& scheduler() { return scheduler_; }
    /// Starts a task: a routine that belongs to no behaviour, so no behaviour can stop it.
    RoutineHandle StartTask(Routine routine);
    /// Runs `work` on the main thread at the start of the next frame (platform reports).
    void Post(std::function<void()> work);

    // Services of the engine -----------------------------------------------------------------
    const std::filesystem::path& dataDirectory() const { return config_.dataDirectory; }
    bool headless() const { return config_.headless; }
    Preferences& preferences() { return *preferences_; }
    Random& random() { return random_; }
    AudioMixer& mixer() { return mixer_; }
    StandInServices& standInServices() { return *services_; }
    ServiceCore& serviceCore() { return *serviceCore_; }
    GameServicesClient& gameServicesClient() { return *gameServices_; }
    AdsSdk& adsSdk() { return *ads_; }
    Host& host() { return *host_; }
    void SetServiceCore(ServiceCore* core) { serviceCore_ = core ? core : services_.get(); }
    void SetAdsSdk(AdsSdk* ads) { ads_ = ads ? ads : services_.get(); }
    void SetHost(Host* host) { host_ = host ? host : services_.get(); }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    /// Asks the runner to end the program after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Called by the runner just before it ends (window closed, quit): the game saves here.
    std::function<void()> onQuit;

    // Used by components -----------------------------------------------------------------------
    void OnComponentAttached(SceneObject& object, Component& component);
    void OnActiveChanged(SceneObject& object);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    /// Calls each behaviour of `object` with `hook` (the trigger reports of the physics world).
    void ForEachBehaviourOn(SceneObject& object, const std::function<void(Behaviour&)>& hook);

private:
    void ApplyPendingSceneLoad();
    void UnloadSceneObjects();
    void MakeLive(SceneObject& root);
    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b);
    void RunFirstFrameHooks();
    void FlushDestroyed();
    void DestroyNow(SceneObject& object);
    void MarkDestroying(SceneObject& object);
    template <class F>
    void Call(Behaviour& b, const char* hook, F&& f);

    EngineConfig config_;
    Clock clock_;
    Scheduler scheduler_;
    Random random_;
    AudioMixer mixer_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<StandInServices> services_;
    ServiceCore* serviceCore_ = nullptr;
    GameServicesClient* gameServices_ = nullptr;
    AdsSdk* ads_ = nullptr;
    Host* host_ = nullptr;

    std::map<int, SceneBuilder> builders_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int buildingScene_ = -1;   // scene whose builder runs now

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;       // in the order they were attached
    std::vector<SceneObject*> destroyQueue_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedNow_;
    double physicsAccumulator_ = 0;
    double elapsedGameTime_ = 0;   // game time at the end of the last frame
    bool quitRequested_ = false;
    bool behavioursDirty_ = false;
};

}  // namespace dr
