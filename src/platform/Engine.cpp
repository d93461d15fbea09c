/*
 * Drives the game: owns the scene objects, advances the clocks and calls the hooks of behaviours
 * in a fixed frame order. Objects live in `objects_`, while `behaviours_` holds raw pointers into
 * them for the per-frame loops. Flags on the behaviour record which hooks have run, so activation
 * and destruction can be asked for repeatedly without doubling a hook. Destruction has two stages:
 * `Destroy` marks and queues, `FlushDestroyed` runs the last hooks and frees at the end of the
 * frame. Scene switches wait for the start of the next frame.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace dr {

namespace {
// A slow frame runs at most this many physics steps; the rest of the backlog is dropped so a
// stall never turns into a spiral of catching up.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// Frames longer than this (a debugger stop, a dragged window) count as this long.
constexpr float kMaxFrameTime = 0.1f;
}  // namespace

// Members are initialised in their declared order, so `config_` already holds the moved
// configuration when `random_` reads its seed, and `clock_` exists before `scheduler_` is given
// it.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), scheduler_(clock_), random_(config_.randomSeed) {
    preferences_ = config_.dataDirectory.empty()
                       ? std::make_unique<Preferences>()
                       : std::make_unique<Preferences>(config_.dataDirectory / "preferences.txt");
    // One object fills all four service roles. The setters for the core, the ads and the host come
    // back to it when given null.
    services_ = std::make_unique<StandInServices>(*this);
    serviceCore_ = services_.get();
    gameServices_ = services_.get();
    ads_ = services_.get();
    host_ = services_.get();
    // The address may be that of the Behaviour part or of the whole derived object, and the two
    // differ when Behaviour is not the first base, so both are compared. No match gives a null
    // life block.
    scheduler_.lifeOfBehaviourAt = [this](const void* address) -> std::shared_ptr<LifeBlock> {
        for (Behaviour* b : behaviours_)
            if (b && (static_cast<const void*>(b) == address || dynamic_cast<const void*>(b) == address))
                return b->lifeBlock();
        return nullptr;
    };
    objects_.reserve(256);
    behaviours_.reserve(256);
    destroyQueue_.reserve(64);
    posted_.reserve(16);
    postedNow_.reserve(16);
}

Engine::~Engine() {
    // Routines first: their frames may hold references into the objects.
    scheduler_.KillAll();
    // `objects_` is still whole while these hooks run; its members are destroyed after this body
    // ends.
    for (auto& o : objects_) {
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->created_) {
                if (b->enabledCalled_) Call(*b, "OnDisabled", [&] { b->OnDisabled(); });
                Call(*b, "OnDestroyed", [&] { b->OnDestroyed(); });
            }
    }
    behaviours_.clear();
}

// Keeps an exception inside the hook that threw it, so the remaining behaviours and the rest of
// the frame still run. The callers set `created_`, `enabledCalled_` or `started_` beforehand, so a
// hook that threw counts as run and is not tried again.
template <class F>
void Engine::Call(Behaviour& b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Errorf("{} of {} threw: {}", hook, b.object().name, e.what());
    } catch (...) {
        Log::Errorf("{} of {} threw an unknown exception", hook, b.object().name);
    }
}

// Scenes ------------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) { builders_[buildIndex] = std::move(builder); }

// A second request before the switch replaces the first.
void Engine::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void Engine::ApplyPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    // Cleared before loading, so a `LoadScene` call made by a hook of the new scene stays pending
    // for the next frame.
    pendingScene_ = -1;
    LoadSceneNow(index);
}

void Engine::LoadSceneNow(int buildIndex) {
    auto it = builders_.find(buildIndex);
    if (it == builders_.end()) {
        // An unknown index is turned away before anything is unloaded, so the current scene stays
        // as it was.
        Log::Errorf("no scene with build index {}", buildIndex);
        return;
    }
    // Systems are told while the old objects still exist, so they can let go of them.
    for (EngineSystem* s : systems_) s->OnSceneUnloading(*this);
    UnloadSceneObjects();
    activeScene_ = buildIndex;

    // 1. make every object of the scene, no hooks yet
    const std::size_t first = objects_.size();
    // While this is not negative, `CreateObject` leaves `live_` false and `OnComponentAttached`
    // merely registers behaviours, which holds their hooks back.
    buildingScene_ = buildIndex;
    try {
        it->second(*this);
    } catch (const std::exception& e) {
        // Objects made before the throw are kept and come to life below like those of a complete
        // scene.
        Log::Errorf("building scene {} failed: {}", buildIndex, e.what());
    }
    buildingScene_ = -1;

    // 2. creation hooks of all, then 3. became-active hooks of all
    std::vector<SceneObject*> made;
    // The hooks below may create objects and grow `objects_`, so they work from this snapshot.
    // Objects added by a hook are live at once and get their own hooks as their behaviours are
    // attached.
    made.reserve(objects_.size() - first);
    for (std::size_t i = first; i < objects_.size(); ++i) {
        objects_[i]->live_ = true;
        made.push_back(objects_[i].get());
    }
    std::vector<Behaviour*> fresh;
    for (SceneObject* o : made)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) fresh.push_back(b);
    // An earlier hook may have destroyed or hidden a later object, so the state is checked again
    // here. A behaviour skipped because its object is inactive gets `OnCreated` from `Activate`
    // once the object is shown.
    for (Behaviour* b : fresh)
        if (b->IsAlive() && b->object().IsAlive() && b->object().activeInHierarchy() && !b->created_) {
            b->created_ = true;
            Call(*b, "OnCreated", [&] { b->OnCreated(); });
        }
    for (Behaviour* b : fresh)
        if (b->IsAlive() && b->object().IsAlive()) Activate(*b);
    // Channels that play on awake start with their scene.
    for (SceneObject* o : made)
        if (o->IsAlive() && o->activeInHierarchy())
            for (auto& c : o->components_)
                if (auto* source = dynamic_cast<AudioSource*>(c.get()); source && source->playOnAwake) source->Play();
}

void Engine::UnloadSceneObjects() {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->persistent_ && !o->parent_) roots.push_back(o.get());
    // All roots are marked before the first is taken down, so a last hook that looks up another
    // object of the old scene finds it dead instead of half removed.
    for (SceneObject* r : roots) MarkDestroying(*r);
    for (SceneObject* r : roots) DestroyNow(*r);
    // Objects destroyed earlier may still be queued though they were just freed. Their pointers
    // are compared, not followed, and dropped; those to surviving objects stay for
    // `FlushDestroyed`.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](SceneObject* o) {
                                           return std::none_of(objects_.begin(), objects_.end(),
                                                               [o](auto& p) { return p.get() == o; });
                                       }),
                        destroyQueue_.end());
}

// Objects -----------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    // The vector owns the object through a pointer, so the returned reference stays valid when the
    // vector grows.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.scene_ = buildingScene_ >= 0 ? buildingScene_ : activeScene_;
    o.live_ = buildingScene_ < 0;
    if (parent) o.SetParent(parent);
    return o;
}

SceneObject& Engine::Instantiate(const ObjectTemplate& templ, Vec3 position, float rotationZ, SceneObject* parent) {
    // Build the copy with hooks held back, then bring the whole tree to life at once, so that
    // every creation hook of the copy sees all of its parts.
    const int savedBuilding = buildingScene_;
    buildingScene_ = activeScene_;
    const std::size_t first = objects_.size();
    SceneObject& root = CreateObject(templ.name, parent);
    root.SetPosition(position);
    root.SetRotation(rotationZ);
    try {
        // If building throws, the root is still returned with the parts it has so far.
        if (templ.build) templ.build(root);
    } catch (const std::exception& e) {
        Log::Errorf("copying template {} failed: {}", templ.name, e.what());
    }
    buildingScene_ = savedBuilding;
    // Inside a scene builder or another template's build the hooks are left to the outer call,
    // whose own range of new objects includes this copy.
    if (savedBuilding < 0) {
        std::vector<Behaviour*> fresh;
        for (std::size_t i = first; i < objects_.size(); ++i) {
            objects_[i]->live_ = true;
            for (auto& c : objects_[i]->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) fresh.push_back(b);
        }
        for (Behaviour* b : fresh)
            if (b->IsAlive() && b->object().activeInHierarchy() && !b->created_) {
                b->created_ = true;
                Call(*b, "OnCreated", [&] { b->OnCreated(); });
            }
        for (Behaviour* b : fresh)
            if (b->IsAlive()) Activate(*b);
    }
    return root;
}

void Engine::OnComponentAttached(SceneObject& object, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    // Registered even while its object is being built; the frame loops pass it over until
    // `enabledCalled_` is set.
    behaviours_.push_back(b);
    if (!object.live_) return;
    if (object.activeInHierarchy()) {
        b->created_ = true;
        Call(*b, "OnCreated", [&] { b->OnCreated(); });
    }
    if (b->IsAlive()) Activate(*b);
}

// Brings a behaviour up to the state it should have. Since the two flags are tested first, calling
// it again does nothing. A disabled behaviour on an active object still gets `OnCreated`, but
// `OnEnabled` waits until it is enabled.
void Engine::Activate(Behaviour& b) {
    SceneObject& o = b.object();
    if (!o.IsAlive() || !b.IsAlive() || !o.live_ || !o.activeInHierarchy()) return;
    if (!b.created_) {
        b.created_ = true;
        Call(b, "OnCreated", [&] { b.OnCreated(); });
        // `OnCreated` may have destroyed its own object, in which case `OnEnabled` must not
        // follow.
        if (!b.IsAlive() || !o.IsAlive()) return;
    }
    if (b.enabled_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        Call(b, "OnEnabled", [&] { b.OnEnabled(); });
    }
}

void Engine::Deactivate(Behaviour& b) {
    // Without an earlier `OnEnabled` there is nothing to undo, so the two hooks stay paired.
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    Call(b, "OnDisabled", [&] { b.OnDisabled(); });
    scheduler_.StopAll(&b);
}

void Engine::OnActiveChanged(SceneObject& object) {
    // The tree is walked to the end before any hook runs, because a hook may add components or
    // move children and upset the walk.
    std::vector<Behaviour*> affected;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) affected.push_back(b);
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
    for (Behaviour* b : affected) {
        if (!b->IsAlive()) continue;
        // Asked anew for each behaviour, since a hook run earlier in this loop may have switched
        // the object or the behaviour again.
        if (b->object().activeInHierarchy() && b->enabled_) Activate(*b);
        else Deactivate(*b);
    }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    // During building the new value is just kept in `enabled_`, which `Activate` reads later.
    if (!b.object().live_) return;
    if (b.enabled_) Activate(b);
    else Deactivate(b);
}

void Engine::MarkDestroying(SceneObject& object) {
    // Also ends the descent at a subtree that was destroyed earlier on its own.
    if (object.destroying_) return;
    object.destroying_ = true;
    object.MarkDead();
    for (auto& c : object.components_) static_cast<Trackable&>(*c).MarkDead();
    for (SceneObject* child : object.children_) MarkDestroying(*child);
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroying_) return;
    // Behaviours see themselves go inactive before they go.
    MarkDestroying(object);
    // Memory is not freed here, so a hook can destroy its own object and still return normally.
    destroyQueue_.push_back(&object);
}

void Engine::DestroyNow(SceneObject& root) {
    std::vector<SceneObject*> all;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
    // Last hooks run for the whole tree, a parent before its children, while no object of it has
    // been freed yet.
    for (SceneObject* o : all)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                scheduler_.StopAll(b);
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    Call(*b, "OnDisabled", [&] { b->OnDisabled(); });
                }
                if (b->created_) Call(*b, "OnDestroyed", [&] { b->OnDestroyed(); });
                // The slot is emptied instead of erased, so the positions of other behaviours do
                // not shift; `FlushDestroyed` closes the gaps in one go.
                std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
                behavioursDirty_ = true;
            }
    // A parent that survives must not keep a pointer to the freed root.
    if (root.parent_) root.parent_->RemoveChild(&root);
    for (SceneObject* o : all) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<SceneObject>& p) {
                                      return std::find(all.begin(), all.end(), p.get()) != all.end();
                                  }),
                   objects_.end());
}

void Engine::FlushDestroyed() {
    // Entries are taken off before their hooks run, and the loop goes on until the queue is empty,
    // so objects destroyed by an `OnDestroyed` go in the same flush.
    while (!destroyQueue_.empty()) {
        SceneObject* o = destroyQueue_.back();
        destroyQueue_.pop_back();
        // A child queued on its own may already be gone with its parent.
        if (std::none_of(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; })) continue;
        DestroyNow(*o);
    }
    if (behavioursDirty_) {
        behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
        behavioursDirty_ = false;
    }
}

void Engine::KeepAcrossScenes(SceneObject& object) {
    // Unloading looks at the flag of root objects, so marking a child alone would not save it; the
    // whole tree is kept, whichever member was passed.
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        o->scene_ = -1;
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    // `objects_` is in order of creation, so among several matches the oldest wins. Objects still
    // being built are not found.
    for (const auto& o : objects_)
        if (o->IsAlive() && o->live_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Engine::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    // Matches are appended; what `out` already holds stays.
    for (const auto& o : objects_)
        if (o->IsAlive() && o->live_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
}

SceneObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->IsAlive() && o->live_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o->IsAlive(); }));
}

// Frames ------------------------------------------------------------------------------------

void Engine::RunFirstFrameHooks() {
    // Hooks may attach behaviours and make the vector reallocate, so the loop uses an index and
    // reads the size each time; a newcomer is reached in the same pass.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour that is not active yet keeps `started_` false and is tried again next frame.
        if (!b || b->started_ || !b->IsAlive() || !b->enabledCalled_) continue;
        b->started_ = true;
        Call(*b, "OnFirstFrame", [&] { b->OnFirstFrame(); });
    }
}

void Engine::RunFrame(float frameTime, double realSeconds) {
    ApplyPendingSceneLoad();

    // The clocks: game time at the start of this frame.
    frameTime = std::clamp(frameTime, 0.0f, kMaxFrameTime);
    // Hooks read the time at which the frame starts, while `elapsedGameTime_` already holds its
    // end.
    clock_.gameTime = elapsedGameTime_;
    elapsedGameTime_ += frameTime;
    clock_.frameTime = frameTime;
    // Moves a fifth of the way to the new length: from 0.0167 s, one frame of 0.1 s gives about
    // 0.0333 s.
    clock_.smoothedFrameTime += (frameTime - clock_.smoothedFrameTime) * 0.2f;
    clock_.realTime += realSeconds >= 0 ? realSeconds : frameTime;
    ++clock_.frameCount;

    // 1. input and interface events, platform reports
    postedNow_.swap(posted_);
    // Work posted from inside this loop lands in the other vector and runs next frame, so the list
    // walked here does not change.
    for (auto& work : postedNow_) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Errorf("platform report threw: {}", e.what());
        }
    }
    postedNow_.clear();
    for (EngineSystem* s : systems_) s->ProcessInput(*this);
    RunFirstFrameHooks();

    // 2. the physics steps due
    physicsAccumulator_ += frameTime;
    int steps = 0;
    // Steps are paid from saved-up frame time. At 1/60 s the first frame saves 0.0167 and runs
    // none, the second reaches 0.0333, runs one and keeps 0.0133; six frames give five steps. The
    // small margin keeps rounding from delaying a step that is due.
    while (physicsAccumulator_ + 1e-9 >= Clock::kPhysicsStep && steps < kMaxPhysicsStepsPerFrame) {
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->IsAlive() && b->enabledCalled_) Call(*b, "OnPhysicsStep", [&] { b->OnPhysicsStep(); });
        }
        for (EngineSystem* s : systems_) s->StepPhysics(*this);
        physicsAccumulator_ -= Clock::kPhysicsStep;
        ++clock_.physicsStepCount;
        ++steps;
    }
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0;

    // 3. every-frame hooks, then the late ones
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->IsAlive() && b->enabledCalled_) Call(*b, "OnFrame", [&] { b->OnFrame(); });
    }
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->IsAlive() && b->enabledCalled_) Call(*b, "OnLateFrame", [&] { b->OnLateFrame(); });
    }

    // 4. routines whose waits are due
    scheduler_.RunDue();
    // Objects destroyed in this frame still exist during the audio update and are gone by the time
    // the systems draw.
    for (EngineSystem* s : systems_) s->UpdateAudio(*this);
    FlushDestroyed();

    // 5. drawing
    for (EngineSystem* s : systems_) s->Draw(*this);
}

void Engine::RunFor(float gameSeconds, float frameTime) {
    // The margin absorbs rounding: 0.1 s in frames of 0.02 s takes five frames, not six. Frames
    // count at their clamped length, so 1 s in frames of 0.5 s takes ten. `frameTime` must be
    // above zero for time to advance.
    const double end = elapsedGameTime_ + gameSeconds;
    while (elapsedGameTime_ < end - 1e-6 && !quitRequested_) RunFrame(frameTime);
}

bool Engine::RunUntil(const std::function<bool()>& condition, float maxGameSeconds, float frameTime) {
    const double end = elapsedGameTime_ + maxGameSeconds;
    // Tested before the time limit, so a condition that already holds runs no frame, and one met
    // by the last frame still counts.
    while (!condition()) {
        if (elapsedGameTime_ >= end - 1e-6 || quitRequested_) return false;
        RunFrame(frameTime);
    }
    return true;
}

RoutineHandle Engine::StartTask(Routine routine) { return scheduler_.Start(std::move(routine), nullptr, nullptr); }

void Engine::Post(std::function<void()> work) { posted_.push_back(std::move(work)); }

void Engine::AddSystem(EngineSystem* system) {
    // Adding a system twice has no effect, so it is not called twice per frame. Systems run in the
    // order they were added and are not owned: remove one before it is destroyed.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::ForEachBehaviourOn(SceneObject& object, const std::function<void(Behaviour&)>& hook) {
    // Indexed with the size read each time, as `hook` may attach another component to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get()); b && b->IsAlive() && b->enabledCalled_)
            Call(*b, "OnTriggerEntered", [&] { hook(*b); });
}

}  // namespace dr
