/*
 * Reads and controls a Box2D wheel joint through a weak handle. Each call looks the joint up again
 * with WheelJointOf; when that gives null, the call returns zero, false or an empty handle, or
 * does nothing. Angles and angular speeds are degrees outside and radians inside, converted here,
 * while lengths and torques pass through unchanged. The frequency, damping ratio and user data
 * live in the world's joint record, found by the joint's index, because Box2D itself holds only
 * the stiffness and damping worked out from them.
 */
#include "platform/physics/WheelJoint2D.h"

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace dr {

using namespace physics_detail;

bool WheelJoint2D::IsValid() const { return WheelJointOf(m_handle) != nullptr; }

// Body A of the Box2D joint is the car and body B the wheel, so Box2D's relative speeds are those
// of the wheel as seen from the car.
RigidBody2D WheelJoint2D::GetBody() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? RigidBody2D{m_handle.world->HandleOf(j->GetBodyA())} : RigidBody2D{};
}

RigidBody2D WheelJoint2D::GetWheel() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? RigidBody2D{m_handle.world->HandleOf(j->GetBodyB())} : RigidBody2D{};
}

// ---- motor -----------------------------------------------------------------------------------

bool WheelJoint2D::IsMotorEnabled() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j && j->IsMotorEnabled();
}

void WheelJoint2D::EnableMotor(bool enabled) {
    if (b2WheelJoint* j = WheelJointOf(m_handle)) j->EnableMotor(enabled);
}

float WheelJoint2D::GetMotorSpeed() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? ToDegrees(j->GetMotorSpeed()) : 0.0f;
}

void WheelJoint2D::SetMotorSpeed(float degreesPerSecond) {
    // A NaN or infinite speed is ignored and the earlier target stays; in the solver it would
    // spread to the velocities of both bodies.
    b2WheelJoint* j = WheelJointOf(m_handle);
    // Both turn counter-clockwise for positive values: only the unit changes.
    if (j && IsFinite(degreesPerSecond)) j->SetMotorSpeed(ToRadians(degreesPerSecond));
}

float WheelJoint2D::GetMaxMotorTorque() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetMaxMotorTorque() : 0.0f;
}

void WheelJoint2D::SetMaxMotorTorque(float newtonMetres) {
    // A negative limit would let the motor push the wheel away from its target speed.
    // std::max(0, NaN) is 0 as well.
    if (b2WheelJoint* j = WheelJointOf(m_handle)) j->SetMaxMotorTorque(std::max(0.0f, newtonMetres));
}

float WheelJoint2D::GetMotorTorque() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    if (j == nullptr) return 0.0f;
    // The motor's impulse is that of the last sub-step.
    const float subStep = kPhysicsStep / static_cast<float>(m_handle.world->def.substeps);
    // Box2D multiplies the stored impulse by the inverse time step it is given, so this must be
    // the inverse of the sub-step. With 4 sub-steps, passing the inverse of the whole step would
    // report a quarter of the torque.
    return j->GetMotorTorque(1.0f / subStep);
}

// ---- state -------------------------------------------------------------------------------------

float WheelJoint2D::GetJointSpeed() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? ToDegrees(j->GetJointAngularSpeed()) : 0.0f;
}

float WheelJoint2D::GetJointAngle() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? ToDegrees(j->GetJointAngle()) : 0.0f;
}

float WheelJoint2D::GetJointTranslation() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::GetJointLinearSpeed() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetJointLinearSpeed() : 0.0f;
}

// ---- suspension --------------------------------------------------------------------------------

bool WheelJoint2D::SetSuspension(float frequency, float dampingRatio) {
    b2WheelJoint* j = WheelJointOf(m_handle);
    // Everything is checked before anything is written, so a refused call leaves both the spring
    // and the record as they were. Zero is accepted: a frequency of 0 gives no stiffness and no
    // damping, hence no spring.
    if (j == nullptr || !IsFinite(frequency) || frequency < 0 || !IsFinite(dampingRatio) || dampingRatio < 0) {
        return false;
    }
    float stiffness = 0;
    float damping = 0;
    // The spring is sized for the reduced mass of the pair. A 900 kg car and a 100 kg wheel give
    // 900 * 100 / 1000 = 90 kg; at 2 Hz that is a stiffness of 90 * (2 pi * 2)², about 14200.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // Box2D does not wake the bodies for a new spring; a parked car would never settle to it.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
    // The values are kept as they were asked for, since working them back from the stiffness would
    // give other numbers once a mass has changed.
    JointRecord& record = m_handle.world->joints.At(WorldImpl::IndexOf(j)).record;
    record.frequency = frequency;
    record.dampingRatio = dampingRatio;
    return true;
}

float WheelJoint2D::GetFrequency() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    // The null test must come first, because IndexOf takes the index from the joint.
    return j ? m_handle.world->joints.At(WorldImpl::IndexOf(j)).record.frequency : 0.0f;
}

float WheelJoint2D::GetDampingRatio() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? m_handle.world->joints.At(WorldImpl::IndexOf(j)).record.dampingRatio : 0.0f;
}

float WheelJoint2D::GetStiffness() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetStiffness() : 0.0f;
}

float WheelJoint2D::GetDamping() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetDamping() : 0.0f;
}

bool WheelJoint2D::IsLimitEnabled() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j && j->IsLimitEnabled();
}

void WheelJoint2D::EnableLimit(bool enabled) {
    if (b2WheelJoint* j = WheelJointOf(m_handle)) j->EnableLimit(enabled);
}

bool WheelJoint2D::SetLimits(float lower, float upper) {
    b2WheelJoint* j = WheelJointOf(m_handle);
    // Box2D asserts that lower <= upper, so a reversed pair must not reach it. Equal limits are
    // allowed and hold the wheel at one point of the axis while the limit is enabled.
    if (j == nullptr || !IsFinite(lower) || !IsFinite(upper) || lower > upper) return false;
    j->SetLimits(lower, upper);
    return true;
}

float WheelJoint2D::GetLowerLimit() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetLowerLimit() : 0.0f;
}

float WheelJoint2D::GetUpperLimit() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    return j ? j->GetUpperLimit() : 0.0f;
}

std::uintptr_t WheelJoint2D::GetUserData() const {
    b2WheelJoint* j = WheelJointOf(m_handle);
    // A joint that is gone reads 0, just like one whose user data is 0; IsValid tells the two
    // apart.
    return j ? m_handle.world->joints.At(WorldImpl::IndexOf(j)).record.userData : 0;
}

void WheelJoint2D::SetUserData(std::uintptr_t userData) {
    if (b2WheelJoint* j = WheelJointOf(m_handle)) m_handle.world->joints.At(WorldImpl::IndexOf(j)).record.userData = userData;
}

}  // namespace dr
