#pragma once

#include "platform/Ref.h"

namespace dr {

class Engine;
class SceneObject;

/// Something attached to a scene object: a behaviour of the game, a sprite, a sound source, a
/// rigid body. Owned by its object; destroyed with it.
class Component : public Trackable {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;

    template <class T>
    T* GetComponent() const;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
};

}  // namespace dr

// A component's GetComponent is defined with the scene object, which every user needs anyway.
#include "platform/SceneObject.h"
