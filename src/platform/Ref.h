#pragma once

#include <memory>
#include <type_traits>

namespace dr {

/// Shared between a live object and every reference to it; cleared when the object is
/// destroyed (or marked for destruction), so references read as empty from then on.
struct LifeBlock {
    bool alive = true;
};

/// Base of everything a `Ref` can point at: scene objects and their components.
class Trackable {
public:
    Trackable() : life_(std::make_shared<LifeBlock>()) {}
    Trackable(const Trackable&) : life_(std::make_shared<LifeBlock>()) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }

protected:
    friend class Engine;
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeBlock> life_;
};

/// A weak reference to a scene object or component. Reads as empty once the target has been
/// destroyed, so "the menu still exists" is `if (auto* menu = mainMenuControl.Get())`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) life_ = static_cast<const Trackable*>(target)->lifeBlock();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (target_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        target_ = nullptr;
        life_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<LifeBlock> life_;
};

}  // namespace dr
