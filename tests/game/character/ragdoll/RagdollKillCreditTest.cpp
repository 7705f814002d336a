// The ability that struck a ragdoll is credited with the body's death, and a ragdoll back from its pool
// starts without the last one's.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/character/body/Human.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "tests/game/character/body/BodyFixture.h"

namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Human;
using Game::Enemy::RagdollStatus;
using Game::Enemy::RagdollWakeUper;

class RagdollStatusKillCredit : public game_test::BodyFixture {
protected:
    // The status sits on the same object as the wake-up component, somewhere below the ragdoll's
    // root, so it is reached through that component. Nothing in the chain is checked for null, so
    // the knock-down must have given the human a ragdoll.
    Ref<RagdollStatus> KnockDown(const Ref<Human>& human) {
        human->ReplaceOnRagdoll(true, false);
        return human->CurrentRagdoll()->GetComponentInChildren<RagdollWakeUper>()->GetComponent<RagdollStatus>();
    }
};

TEST_F(RagdollStatusKillCredit, ADeathThroughTheRagdollIsCreditedToTheAbilityThatStruckIt) {
    const auto human = AddHumanoid("Kicked", {0.0f, 0.3f, 0.0f});
    const auto status = KnockDown(human);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->KilledByAbillity, WeaponNameList::None);
    status->KilledByAbillity = WeaponNameList::SuperKick;
    // The hit goes to the status and the test never writes the human's field, so the credit read
    // below must have been carried over on death.
    status->OnHit(DamageType::Instant, nullptr, 1000.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_TRUE(human->IsDead());
    EXPECT_EQ(human->KilledByAbillity, WeaponNameList::SuperKick);

    // Knocked down after the first death, so this body can be given the status that was last
    // marked SuperKick.
    const auto next = AddHumanoid("Next", {3.0f, 0.3f, 0.0f});
    const auto again = KnockDown(next);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->KilledByAbillity, WeaponNameList::None) << "a status from the pool starts afresh";
    again->OnHit(DamageType::Instant, nullptr, 1000.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    // With no ability set on the status, the death leaves the human's credit at None.
    EXPECT_EQ(next->KilledByAbillity, WeaponNameList::None);
}

}  // namespace
