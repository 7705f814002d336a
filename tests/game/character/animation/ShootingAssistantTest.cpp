/*
 * Checks how the shoot animation's state behaviour turns animation progress into weapon attacks.
 * Some tests call OnStateEnter and OnStateUpdate by hand with chosen normalized times; another
 * feeds a shooting request through the input driver and lets the animator run. Both paths end in a
 * CountingGun held by the body's WeaponController, which separates being asked to attack from
 * really shooting. An attack also needs a request recorded in the controller beforehand, so the
 * armed setup makes one and the last test leaves it out.
 */
#include "game/character/animation/ShootingAssistant.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/character/animation/AnimationFixture.h"

namespace {

using Game::Character::ShootingAssistant;
using Game::Weapons::WeaponController;

// A gun that shoots when its cooldown allows and notes every call and every shot.
class CountingGun : public Game::Weapons::Weapon {
    ENGINE_COMPONENT(CountingGun)

public:
    // Counts requests, including those refused during the cooldown; shots holds the times of the
    // accepted ones.
    int calls = 0;
    std::vector<float> shots;
    void Attack(const engine::Ref<HitEntity>& /*owner*/) override {
        ++calls;
        if (IsOnCooldown()) {
            return;
        }
        // Starts the cooldown that the check above reads. Without it each call would count as a
        // shot.
        MarkAttack();
        shots.push_back(engine::Time::time());
    }
    // Both aimed overloads forward to the plain one, so a request is counted once whichever
    // overload the controller picks.
    void Attack(const engine::Ref<HitEntity>& owner, const engine::Vector3&) override { Attack(owner); }
    void Attack(const engine::Ref<HitEntity>& owner, const engine::Ref<HitEntity>&) override { Attack(owner); }
};

class ShootingAssistantTest : public game_test::AnimationFixture {
protected:
    static constexpr float kAttackDelay = 0.25f;

    struct Armed {
        Body body;
        engine::Ref<WeaponController> weapons;
        engine::Ref<CountingGun> gun;
    };

    Armed AddArmedBody() {
        AddGround(0.0f);
        Armed armed{AddBody({0.0f, 0.0f, 0.0f}), {}, {}};
        armed.weapons = armed.body.object->AddComponent<WeaponController>();
        const auto gunObject =
            engine::GameObject::Create("Gun", engine::Ref<engine::Transform>(armed.body.object->transform()));
        armed.gun = gunObject->AddComponent<CountingGun>();
        armed.gun->AttackDelay = kAttackDelay;
        armed.weapons->currentWeapon = armed.gun;
        // Records the request that the assistant later repeats. It does not reach the gun yet: the
        // first test expects one call in total after the first update.
        armed.weapons->Attack();
        return armed;
    }

    // Sets just the animation progress; the whole part counts finished cycles, so 1.4 is 40 % into
    // the second one.
    static engine::anim::AnimatorStateInfo At(float normalizedTime) {
        engine::anim::AnimatorStateInfo info;
        info.normalizedTime = normalizedTime;
        return info;
    }
};

TEST_F(ShootingAssistantTest, FiresOnItsFirstUpdateAndAgainOnceTheCycleIsPastNineTenths) {
    Armed armed = AddArmedBody();
    engine.RunFor(0.1f);
    ShootingAssistant assistant;
    assistant.OnStateEnter(*armed.body.animator, At(0.0f), 1);
    // One cycle should last one attack delay, so the speed is 1 / 0.25 = 4.
    EXPECT_FLOAT_EQ(armed.body.animator->GetFloat("ShootSpeed"), 1.0f / kAttackDelay);

    struct Update {
        float normalizedTime;
        int callsAfter;
    };
    // Past 0.9 the flag clears on every update, so each later update fires again.
    const Update updates[] = {{0.05f, 1}, {0.5f, 1}, {0.89f, 1}, {0.91f, 1},
                              {0.95f, 2}, {1.4f, 3}, {2.2f, 4}};
    // The update at 0.05 fires and sets the flag, which blocks 0.5 and 0.89. At 0.91 the flag is
    // still set, so that update only clears it, and 0.95 makes the second call. The time is not
    // wrapped to a single cycle: 1.4 and 2.2 also count as past 0.9 and fire.
    for (const Update& u : updates) {
        assistant.OnStateUpdate(*armed.body.animator, At(u.normalizedTime), 1);
        EXPECT_EQ(armed.gun->calls, u.callsAfter) << "at " << u.normalizedTime;
    }
    // A new entry re-arms: a state left before 0.9 fires once per entry.
    assistant.OnStateEnter(*armed.body.animator, At(0.0f), 1);
    assistant.OnStateUpdate(*armed.body.animator, At(0.1f), 1);
    assistant.OnStateUpdate(*armed.body.animator, At(0.6f), 1);
    EXPECT_EQ(armed.gun->calls, 5);
}

TEST_F(ShootingAssistantTest, ShotsOverTimeFollowTheWeaponsCooldown) {
    Armed armed = AddArmedBody();
    Game::Character::CharacterController::AttackState shooting;
    shooting.MeleeAttackState = Game::Character::CharacterController::MeleeAttackState::None;
    shooting.RangedAttackState = Game::Character::CharacterController::RangedAttackState::Shoot;
    shooting.RangedWeaponType = Game::Weapons::RangedWeaponType::Pistol;
    shooting.Aim = true;
    // The driver sends this record again in every physics step, so the trigger stays held until
    // the record is changed.
    armed.body.driver->input.AttackState = shooting;
    engine.RunFor(2.0f);

    EXPECT_TRUE(armed.body.animator->GetCurrentAnimatorStateInfo(1).IsName(
        content::ShootStateName(shooting.RangedWeaponType)));
    const std::vector<float>& shots = armed.gun->shots;
    ASSERT_GE(shots.size(), 2u);
    for (size_t i = 1; i < shots.size(); ++i) {
        // The gun may not shoot before its cooldown ends, apart from rounding. The upper bound
        // allows for the wait between the end of the cooldown and the next update that asks for a
        // shot.
        EXPECT_GE(shots[i] - shots[i - 1], kAttackDelay - 1e-4f);
        EXPECT_LE(shots[i] - shots[i - 1], kAttackDelay + 0.05f);
    }
    const float firing = shots.back() - shots.front();
    // Compares intervals, not shots: 8 shots spread over 1.8 s make 7 intervals against an
    // expected 7.2, within the tolerance of one.
    EXPECT_NEAR(static_cast<float>(shots.size() - 1), firing / kAttackDelay, 1.0f);
    // The animation asks more often than the gun may shoot.
    EXPECT_GT(armed.gun->calls, static_cast<int>(shots.size()));

    armed.body.driver->input.AttackState->RangedAttackState =
        Game::Character::CharacterController::RangedAttackState::Idle;
    // Gives the animator time to leave the shoot state before the count is taken. As shots is a
    // reference to the gun's own list, the later comparison sees anything fired in the last
    // second.
    engine.RunFor(0.5f);
    const size_t stopped = shots.size();
    engine.RunFor(1.0f);
    EXPECT_EQ(shots.size(), stopped);
}

TEST_F(ShootingAssistantTest, WithoutAWeaponControllerItLogsAndMakesNoAttack) {
    AddGround(0.0f);
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.1f);
    // The sink is added after the body has run and removed before the expectations, so it catches
    // just what the two calls below log.
    const auto sink = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(sink);
    ShootingAssistant assistant;
    assistant.OnStateEnter(*body.animator, At(0.0f), 1);
    assistant.OnStateUpdate(*body.animator, At(0.1f), 1);
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "Can't find WeaponController"));
    // The flag is set although no attack was made, so a missing controller does not lead to a new
    // attempt on each update early in the cycle.
    EXPECT_TRUE(assistant.shooted);
    // There is no weapon to take a delay from, so the speed parameter reads 1.
    EXPECT_FLOAT_EQ(body.animator->GetFloat("ShootSpeed"), 1.0f);
}

TEST_F(ShootingAssistantTest, WithoutARecordedRequestTheCycleMakesNoAttack) {
    AddGround(0.0f);
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    const auto weapons = body.object->AddComponent<WeaponController>();
    const auto gun = body.object->AddComponent<CountingGun>();
    gun->AttackDelay = kAttackDelay;
    // The weapon is in hand but the controller's Attack is never called, so there is no recorded
    // request to repeat. That is the one step AddArmedBody has and this setup lacks.
    weapons->currentWeapon = gun;
    engine.RunFor(0.1f);
    const auto sink = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(sink);
    ShootingAssistant assistant;
    assistant.OnStateEnter(*body.animator, At(0.0f), 1);
    assistant.OnStateUpdate(*body.animator, At(0.1f), 1);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(gun->calls, 0);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "Unsupported attack method!"));
}

}  // namespace
