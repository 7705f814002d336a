// The player body's way down and back: the swap for a ragdoll ends the sprint's shake and the flight, and
// the reset input resurrects the body, dead or alive.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/SprintShake.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/transformer/Transformer.h"
#include "game/npc/EntityManager.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/ui/minimap/MiniMap.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CameraEffects::EffectManager;
using Game::Character::CameraEffects::SprintShake;

// The game scene with the humanoid body, played with the desktop controls.
class PlayerDeath : public SaveStoreFixture {
protected:
    using Player = Game::Character::CharacterController::Player;
    using PlayerManager = Game::Character::CharacterController::PlayerManager;

    // Scenes must be registered before one can be loaded by name. The second of running time lets
    // the scene start up before a test asks PlayerManager for the body.
    PlayerDeath() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFor(1.0f);
    }
    // Input is set through static calls, not through the fixture's own members, so it is let go
    // here. As a destructor this also runs when a failed ASSERT leaves a test with a key still
    // held.
    ~PlayerDeath() override {
        engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
        for (const char* button : {"Sprint", "Fly", "Reset"})
            engine::input::VirtualInput::SetButtonUp(button);
    }

    // Switches to the given template and lets half a second pass, except for the robot: then the
    // body the scene already has is returned as it is. The reference is read from the manager
    // after the switch, so it is the new body and not the replaced one.
    Ref<Player> Body(std::string_view templateName = content::kPlayerHumanoidTemplate) {
        if (templateName != content::kPlayerRobotTemplate) {
            PlayerManager::Instance().SwitchPlayer(engine::Templates::Get(templateName));
            engine.RunFor(0.5f);
        }
        return PlayerManager::Instance().Player;
    }

    static Game::Character::CameraManager& Cameras() { return Game::Character::CameraManager::Instance(); }
    static void Hold(const char* button) { engine::input::VirtualInput::SetButtonDown(button); }
    static void Release(const char* button) { engine::input::VirtualInput::SetButtonUp(button); }
};

TEST_F(PlayerDeath, FallingIntoARagdollStopsTheSprintShake) {
    const Ref<Player> body = Body();
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 1.0f);
    Hold("Sprint");
    engine.RunFor(0.5f);
    ASSERT_EQ(body->State(), Player::MoveState::Sprint);
    const Ref<SprintShake> shake = EffectManager::Instance()->GetComponent<SprintShake>();
    // Makes sure that the shake is running first; otherwise the check after the fall would pass
    // without proving anything.
    ASSERT_TRUE(shake && shake->Playing());
    body->ReplaceOnRagdoll(true, false);
    ASSERT_TRUE(body->CurrentRagdoll());
    // No frame runs after ReplaceOnRagdoll, so the call itself has to stop the shake.
    EXPECT_FALSE(shake->Playing());
}

TEST_F(PlayerDeath, FallingIntoARagdollEndsTheFlightUnlessTheBodyKeepsFlying) {
    const Ref<Player> body = Body();
    // Both cases use the same body, so the second depends on the clean-up at the end of the first.
    for (const bool keepFlying : {false, true}) {
        SCOPED_TRACE(keepFlying);
        body->GetAnimationController()->UseSuperFly = true;
        body->GetAnimationController()->KeepFlyingAfterRagdoll = keepFlying;
        // The key is pressed for 0.1 s and let go for another 0.1 s, so the flight asserted next
        // does not depend on holding it.
        Hold("Fly");
        engine.RunFor(0.1f);
        Release("Fly");
        engine.RunFor(0.1f);
        ASSERT_TRUE(body->IsFlying());
        body->ReplaceOnRagdoll(true, false);
        ASSERT_TRUE(body->CurrentRagdoll());
        EXPECT_EQ(body->IsFlying(), keepFlying);
        // Brings the body back from its ragdoll, then resets its movement, since the flight kept
        // in one case must not carry over into a later one. The half second lets it settle before
        // the Fly key is used again.
        body->Resurrect();
        body->ResetMoveState();
        engine.RunFor(0.5f);
    }
}

// The reset key while the body lies dead; its object, inactive, reads no input, so the key's routine is
// called as the physics step calls it.
TEST_F(PlayerDeath, TheResurrectedBodyStandsAgainWholeRegisteredAndFollowedByTheCamera) {
    const Ref<Player> body = Body();
    int resurrected = 0;
    // Counts the event's calls, so that a resurrection announced twice would fail as well as one
    // not announced.
    body->ResurrectedEvent.Add([&resurrected] { ++resurrected; });
    body->Die();
    ASSERT_TRUE(body->IsDead());
    ASSERT_TRUE(body->CurrentRagdoll());
    ASSERT_FALSE(body->gameObject().activeSelf());
    // Lowered by hand, so that the full stamina expected below can only come from the
    // resurrection.
    body->stats.stamina.Current = 10.0f;

    // The checks up to the next RunFor see the state this call leaves, with no frame in between to
    // finish the work.
    body->Resurrect();
    EXPECT_FALSE(body->IsDead());
    EXPECT_EQ(resurrected, 1);
    EXPECT_FLOAT_EQ(body->Health.Current, body->Health.Max);
    EXPECT_FLOAT_EQ(body->stats.stamina.Current, body->stats.stamina.Max);
    EXPECT_FALSE(body->CurrentRagdoll());
    EXPECT_TRUE(body->gameObject().activeInHierarchy());
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(body->rigidbody->isKinematic);
    // The camera, the minimap and the entity manager each keep a reference of their own to whom
    // they follow, so each is checked for pointing at the body again.
    EXPECT_EQ(Cameras().CameraTarget, Ref<engine::Transform>(body->transform()));
    EXPECT_EQ(Cameras().GetCurrentCameraMode(), Cameras().ActivateModeOnStart);
    EXPECT_EQ(Game::MiniMap::MiniMap::Instance().Target, Ref<engine::Transform>(body->transform()));
    EXPECT_EQ(EntityManager::Instance().Player(), Ref<HitEntity>(body));
    // A second of play shows that the new life lasts: the body neither dies again nor hangs in the
    // air.
    engine.RunFor(1.0f);
    EXPECT_FALSE(body->IsDead()) << "it plays on";
    EXPECT_TRUE(body->GetAnimationController()->AnimOnGround());
}

// The reset key on a living body: back on its feet with full health and stamina, but no resurrection.
TEST_F(PlayerDeath, TheResetKeyPutsALivingBodyBackWithFullHealthAndStamina) {
    const Ref<Player> body = Body();
    int resurrected = 0;
    body->ResurrectedEvent.Add([&resurrected] { ++resurrected; });
    // Both values start well below full, so the refill is visible, while the body stays alive.
    body->Health.Current = 30.0f;
    body->stats.stamina.Current = 10.0f;
    // This body is active and reads input, so the real key is used; it is held for 0.1 s to give
    // the game frames in which to notice it.
    Hold("Reset");
    engine.RunFor(0.1f);
    Release("Reset");
    EXPECT_FLOAT_EQ(body->Health.Current, body->Health.Max);
    EXPECT_FLOAT_EQ(body->stats.stamina.Current, body->stats.stamina.Max);
    EXPECT_EQ(resurrected, 0) << "a living body is not resurrected";
}

TEST_F(PlayerDeath, TheResurrectedRobotIsARobotThatCanTurnIntoACarAgain) {
    const Ref<Player> body = Body(content::kPlayerRobotTemplate);
    // Fetched before the death and used again after it, so the checks concern the same component
    // on the same body, not a fresh copy.
    const auto transformer = body->GetComponent<Transformer>();
    ASSERT_TRUE(transformer);
    body->Die();
    ASSERT_TRUE(body->IsDead());
    // Death has to undo the transformer's set-up first; otherwise Inited() at the end would say
    // nothing about the resurrection.
    ASSERT_FALSE(transformer->Inited());
    body->Resurrect();
    EXPECT_FALSE(body->IsDead());
    EXPECT_TRUE(body->gameObject().activeInHierarchy());
    // The form and the set-up are checked apart, since being in robot form does not by itself show
    // that the transformer is ready. The test ends at that readiness and starts no change into a
    // car.
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
    EXPECT_TRUE(transformer->Inited());
}

}  // namespace
}  // namespace game_test
