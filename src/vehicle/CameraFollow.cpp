/*
 * Closes part of the gap between the camera and a point ahead of the player each physics step.
 */
#include "vehicle/CameraFollow.h"

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace dr {

void CameraFollow::OnCreated() {
    m_Player = engine().FindWithTag("Player");
    posY = object().position().y;
}

void CameraFollow::OnPhysicsStep() {
    const SceneObject* player = m_Player.Get();
    if (!player) return;
    const float dt = engine().clock().physicsStep;
    const float x = object().position().x;
    targetPos = player->position().x + kLead;
    // A 0.02 s step at rate 10 covers a fifth; the clamp prevents overshoot.
    object().SetPosition({x + (targetPos - x) * Clamp01(dt * followSpeed), posY, kDepth});
}

}  // namespace dr
