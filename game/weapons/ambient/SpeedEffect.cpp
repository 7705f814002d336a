/*
 * Pushes a set of speed lines along the local Z axis as the player's body gets faster, with a
 * random roll and jitter each frame. Update first makes sure it follows the current body, then
 * reads that body's speed. At or below the enabling speed the effect rests at minZPos and the
 * lines are left as they were.
 */
#include "game/weapons/ambient/SpeedEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;

void SpeedEffect::Start() {
    FollowCurrentBody();
}

void SpeedEffect::FollowCurrentBody() {
    const PlayerManager* players = PlayerManager::Current();
    const Ref<Player> current = players ? players->Player : Ref<Player>();
    // While no rigidbody is held, the lookup repeats on each call even for the same body.
    if (current == body && playerRbody)
        return;
    body = current;
    if (body)
        playerRbody = body->GetComponent<engine::physics::Rigidbody>();
}

void SpeedEffect::Update() {
    FollowCurrentBody();
    engine::Transform& self = transform();
    Vector3 local = self.localPosition();
    // An inactive body counts as standing still, which sends the effect back to rest.
    const float speed =
        playerRbody && playerRbody->gameObject().activeInHierarchy() ? playerRbody->velocity().magnitude() : 0.0f;
    if (speed <= velocityForEnableEffect) {
        local.z = minZPos;
        self.SetLocalPosition(local);
        return;
    }
    // velocityForMaxEffect must be above velocityForEnableEffect: the clamp needs its bounds in
    // order and the division below a gap that is not zero. With 10 and 30, a speed of 20 gives
    // 0.5, halfway between minZPos and maxZPos.
    const float c = std::clamp(speed, velocityForEnableEffect, velocityForMaxEffect);
    local.z = engine::Mathf::Lerp(minZPos, maxZPos,
                                  (c - velocityForEnableEffect) / (velocityForMaxEffect - velocityForEnableEffect));
    self.SetLocalPosition(local);
    // A roll about the view's forward axis: the lines point where the camera looks.
    self.SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, engine::Random::Range(-deltaRot, deltaRot)));
    RandomizeLinesZPositions();
}

void SpeedEffect::RandomizeLinesZPositions() {
    for (const Ref<engine::Transform>& line : lines) {
        if (!line)
            continue;
        Vector3 local = line->localPosition();
        // Measured from the fixed lineLocalZPos and not from the line's present place, so the
        // jitter cannot add up and carry lines away.
        local.z = lineLocalZPos + engine::Random::Range(-deltaZ, deltaZ);
        line->SetLocalPosition(local);
    }
}
