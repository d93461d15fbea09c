/*
 * Places an object in its scene tree and converts between local and world space. World values are
 * computed on demand by walking up the parents, so nothing is cached and a change to a parent
 * shows at once. Parent and child links are plain pointers, while components are owned here.
 * Changes of parent, active flag or components are reported to the engine.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace dr {

// Needs an attached component, since Attach is what sets object_.
Engine& Component::engine() const { return object_->engine(); }

SceneObject::SceneObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(engine) {}

SceneObject::~SceneObject() = default;

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 SceneObject::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    // Multiplies scales along the chain and ignores rotation, so it is only approximate for a
    // rotated child of an unevenly scaled parent.
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
    }
    return s;
}

Vec2 SceneObject::TransformPoint(Vec2 local) const {
    // Scale, then rotate, then move: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes
    // (2, 0), (0, 2), then (5, 2).
    Vec2 p{local.x * localScale.x, local.y * localScale.y};
    p = Rotate(p, localRotation);
    p = p + localPosition.xy();
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec2 SceneObject::InverseTransformPoint(Vec2 world) const {
    // Undoes the steps in reverse, outermost parent first. An axis with zero scale gives 0 instead
    // of a division by zero.
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition.xy(), -localRotation);
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0};
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition;
    const Vec2 p = parent_->TransformPoint(localPosition.xy());
    // Depth is a plain sum up the chain, untouched by scale or rotation.
    return {p.x, p.y, parent_->position().z + localPosition.z};
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vec2 p = parent_->InverseTransformPoint(world.xy());
    localPosition = {p.x, p.y, world.z - parent_->position().z};
}

float SceneObject::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

void SceneObject::SetRotation(float worldDegrees) {
    localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    // Read before the links change, since both depend on the old parent. Scale is not preserved,
    // so the world size may change.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        scene_ = parent_->scene_;
        persistent_ = parent_->persistent_;
    }
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // A new parent can change whether the object is active in the hierarchy.
    if (live_) engine_.OnActiveChanged(*this);
}

void SceneObject::RemoveChild(SceneObject* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (!child->IsAlive() || child->name != head) continue;
        // The last name may lie at any depth below, but each earlier part must be a direct child:
        // "Wheels/Front" needs a child Wheels, then searches its whole subtree. If that fails, the
        // next sibling with the same name is tried.
        if (slash == std::string_view::npos) return child;
        if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    if (slash == std::string_view::npos) {
        for (SceneObject* child : children_)
            if (child->IsAlive())
                if (SceneObject* found = child->FindChild(path)) return found;
    }
    return nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live_ && IsAlive()) engine_.OnActiveChanged(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Taken before the move, which leaves the pointer null.
    Component& c = *component;
    components_.push_back(std::move(component));
    engine_.OnComponentAttached(*this, c);
}

}  // namespace dr
