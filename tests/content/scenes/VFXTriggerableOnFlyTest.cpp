// The flight particles under the player's body in the game scene play with super-flight and stop when it
// ends or the body is switched off or on.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/PlayerManager.h"
#include "game/weapons/effects/VFXTriggerableOnFly.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

TEST(VFXTriggerableOnFly, TheFlightParticlesFollowSuperFlightAndStopWhenTheBodyIsSwitched) {
    GameSceneRun run;
    const auto& players = Game::Character::CharacterController::PlayerManager::Instance();
    const auto& body = players.DefaulPlayer();
    ASSERT_TRUE(body);
    const auto fx = body->GetComponentInChildren<::VFXTriggerableOnFly>();
    ASSERT_TRUE(fx);
    const auto particles = fx->ParticleSystems.at(0);
    EXPECT_FALSE(particles->isEmitting()) << "on the ground at start";
    players.DefaulAnimationController()->StartSuperFlyEvent();
    EXPECT_TRUE(particles->isEmitting());
    players.DefaulAnimationController()->StopSuperFlyEvent();
    EXPECT_FALSE(particles->isEmitting());
    for (const bool active : {false, true}) {
        players.DefaulAnimationController()->StartSuperFlyEvent();
        body->gameObject().SetActive(active);
        EXPECT_FALSE(particles->isEmitting()) << active;
    }
}

}  // namespace
}  // namespace game_test
