/*
 * Drives a single player body through held inputs, water, flight, falls and hits, and checks what
 * its step makes of them. Most tests add a player to a flat ground, run some frames so that it
 * settles, hold or release inputs, and then read the move state, the stats and the last move
 * request, which is the record handed to the animation controller. Stamina links many of them:
 * sprints, jumps and swimming spend it, a delay holds back its return, and a lack of it refuses
 * the action. Where an exact amount is compared, the refill is put off first so that it cannot
 * blur the result.
 */
#include "game/character/player/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "content/settings/Layers.h"
#include "content/templates/Weapons.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInitializer.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "game/ui/indicators/DangerIndicator.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/character/player/PlayerFixture.h"
#include "tests/support/Contacts.h"

namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using game_test::PlayerFixture;
using MoveState = Game::Character::CharacterController::Player::MoveState;
using Game::Character::CharacterController::RangedAttackState;

// Counts the stamina offers and declines them.
class StaminaOffers : public Game::UI::HelpfullAdsManager {
    ENGINE_COMPONENT(StaminaOffers)

public:
    // Adds one for a stamina offer and nothing for other kinds, then leaves the answer to the base
    // class, so the caller's callback is dealt with as usual.
    void OfferAssistance(Game::UI::HelpfullAdsType type, const HelpCallback& callback) override {
        count += type == Game::UI::HelpfullAdsType::Stamina ? 1 : 0;
        HelpfullAdsManager::OfferAssistance(type, callback);
    }
    int count = 0;
};

class PlayerStep : public PlayerFixture {
protected:
    PlayerStep() { AddGround(0.0f, 0.0f, 0.0f, {80.0f, 1.0f, 80.0f}); }

    // A loaded pistol in the additional slot, taken in hand.
    static void GivePistol(const Ref<Player>& body) {
        // The instance is put straight into slot 2, without an item or a catalogue. The slot has
        // to be filled before ChooseSlot, which takes in hand whatever it finds there.
        const auto controller = body->GetComponent<Game::Weapons::WeaponController>();
        const auto pistol = engine::Object::Instantiate(engine::Templates::Get(content::kPistolTemplate));
        pistol->transform().SetParent(Ref<engine::Transform>(body->transform()));
        controller->WeaponSet.Slots[2].WeaponInstance = pistol->GetComponent<Game::Weapons::RangedWeapon>();
        controller->ChooseSlot(2);
    }
};

// Runs a table of situations, each with a fresh body: settle for ten frames, apply the set-up,
// wait two frames, then hold for a second and compare state, water flags, record and stamina.
TEST_F(PlayerStep, InputAndSurroundingsGiveTheMoveStateStaminaAndTheRecordHandedToTheAnimation) {
    struct Case {
        const char* name;
        std::string_view body;
        // Deep water: the surface 2.5 m above the body's origin; shallow: 0.5 m.
        std::optional<float> waterAbove;
        std::function<void(PlayerStep&, const Ref<Player>&)> setUp;
        MoveState state;
        bool swimming;
        bool drowning;
        bool sprintHandedOn;
        bool aimHandedOn;
        // Sign of the stamina change over the held second: -1, 0 or +1.
        int stamina;
    };
    // Makes a set-up step that holds one input. Type and value are captured by copy, as the step
    // is called long after this function has returned.
    const auto hold = [](InputType type, std::any value) {
        return [type, value](PlayerStep& t, const Ref<Player>&) { t.Hold(type, value); };
    };
    const Case cases[] = {
        {"standing",
         content::kPlayerRobotTemplate,
         std::nullopt,
         {},
         MoveState::Default,
         false,
         false,
         false,
         false,
         0},
        {"crouching", content::kPlayerRobotTemplate, std::nullopt, hold(InputType::Crouch, true),
         MoveState::Crouch, false, false, false, false, 0},
        {"sprinting with stamina", content::kPlayerRobotTemplate, std::nullopt,
         [](PlayerStep& t, const Ref<Player>&) {
             t.Hold(InputType::Move, Vector2(0.0f, 1.0f));
             t.Hold(InputType::Sprint, true);
         },
         MoveState::Sprint, false, false, true, false, -1},
        {"sprinting without stamina", content::kPlayerRobotTemplate, std::nullopt,
         [](PlayerStep& t, const Ref<Player>& body) {
             // Stamina is emptied and its refill put off for 100 seconds, so none returns during
             // the held second and the sprint stays refused: the state falls back to Default and
             // no sprint is handed on.
             body->stats.stamina.Set(0.0f);
             body->StaminaRefillDelay = 100.0f;
             t.Hold(InputType::Move, Vector2(0.0f, 1.0f));
             t.Hold(InputType::Sprint, true);
         },
         MoveState::Default, false, false, false, false, 0},
        {"aiming a pistol", content::kPlayerRobotTemplate, std::nullopt,
         [](PlayerStep& t, const Ref<Player>& body) {
             // The pistol has to be in hand before the aim input is held, as the state is worked
             // out from both.
             GivePistol(body);
             t.Hold(InputType::Aim, true);
         },
         MoveState::Aim, false, false, false, true, 0},
        {"punching", content::kPlayerRobotTemplate, std::nullopt, hold(InputType::Fire, true), MoveState::Aim,
         false, false, false, true, 0},
        {"robot in shallow water",
         content::kPlayerRobotTemplate,
         0.5f,
         {},
         MoveState::Default,
         false,
         true,
         false,
         false,
         0},
        {"robot in deep water",
         content::kPlayerRobotTemplate,
         2.5f,
         {},
         MoveState::Default,
         false,
         true,
         false,
         false,
         0},
        {"humanoid in shallow water",
         content::kPlayerHumanoidTemplate,
         0.5f,
         {},
         MoveState::Default,
         false,
         false,
         false,
         false,
         0},
        {"humanoid swimming, punching", content::kPlayerHumanoidTemplate, 2.5f, hold(InputType::Fire, true),
         MoveState::Aim, true, false, false, false, -1},
    };
    float x = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves on before use, so the bodies stand six metres apart from x = -24 to x = 30 and one
        // case's pool does not reach the next body.
        x += 6.0f;
        if (c.waterAbove) {
            AddGround(-4.0f, x, 0.0f, {4.0f, 1.0f, 4.0f});
            AddWater(1.0f, 5.0f, x, 0.0f);
        }
        // The water surface is at height 1, so 2.5 m of water above the origin puts the body at
        // -1.5, and 0.5 m puts it at 0.5. Without water it stands on the ground at 0.
        const Vector3 start(x, c.waterAbove ? 1.0f - *c.waterAbove : 0.0f, 0.0f);
        const Ref<Player> body = AddPlayer(c.body, start);
        // In water gravity is off; otherwise the body would sink during the second and a shallow
        // case could turn into a deep one.
        body->MainRigidbody()->useGravity = !c.waterAbove;
        // The drowning cases would otherwise cost health during the held second, and a dead body
        // would no longer give the state under test.
        body->Immortal = true;
        Frames(10);
        // Set before the set-up step, so that the case without stamina can still replace it with
        // 0.
        body->stats.stamina.Set(50.0f);
        if (c.setUp)
            c.setUp(*this, body);
        Frames(2);
        // Read after two frames with the inputs held, so the difference covers the held second and
        // not the set-up's own change of the value.
        const float stamina = body->stats.stamina.Current;
        Seconds(1.0f);

        EXPECT_EQ(body->State(), c.state);
        EXPECT_EQ(body->IsSwiming, c.swimming);
        EXPECT_EQ(body->IsDrowning, c.drowning);
        const auto& record = body->LastMoveRequest();
        EXPECT_EQ(record.sprint, c.sprintHandedOn);
        EXPECT_EQ(record.crouch, c.state == MoveState::Crouch);
        ASSERT_TRUE(record.AttackState.has_value());
        EXPECT_EQ(record.AttackState->Aim, c.aimHandedOn);
        if (c.sprintHandedOn) {
            EXPECT_FLOAT_EQ(record.inputMove.y, 1.0f);
        }
        const float change = body->stats.stamina.Current - stamina;
        // The two comparisons give 0 or 1, and their difference is the sign: a change of -3 gives
        // 0 - 1 = -1. Changes of up to 0.01 count as none.
        EXPECT_EQ((change > 0.01f) - (change < -0.01f), c.stamina) << change;

        ReleaseAll();
        body->gameObject().SetActive(false);
        // The manager goes with its body, and a frame runs for the destruction to take effect,
        // before the next case adds its own player.
        engine::Object::Destroy(Ref<engine::Object>(manager->gameObject()));
        Frames(1);
    }
}

// The same body is watched for two seconds with a single flag changed in between, so the loss of
// health in the second one can be put down to sitting in the vehicle.
TEST_F(PlayerStep, WhileTheBodySitsInAVehicleItsSurfaceSensorRunsTheDrowningCheck) {
    AddGround(-4.0f, 10.0f, 0.0f, {4.0f, 1.0f, 4.0f});
    AddWater(1.0f, 5.0f, 10.0f, 0.0f);
    // At -1.5 the origin lies 2.5 m below the surface at height 1, the depth at which the table
    // above has a humanoid swim.
    const Ref<Player> body = AddPlayer(content::kPlayerHumanoidTemplate, {10.0f, -1.5f, 0.0f});
    body->MainRigidbody()->useGravity = false;
    Frames(5);
    // With the component disabled its own step no longer runs, so the drowning has to come from
    // the surface sensor.
    body->SetEnabled(false);
    const float before = body->Health.Current;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(body->Health.Current, before) << "a swimmer with stamina does not drown";
    interactions->inVehicle = true;
    Seconds(1.0f);
    EXPECT_LT(body->Health.Current, before) << "in a vehicle deep in water it drowns";
}

TEST_F(PlayerStep, APunchIsFiledWithTheWeaponControllerAndHandedOn) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(10);
    Hold(InputType::Fire, true);
    Frames(3);
    const auto weapons = body->GetComponent<Game::Weapons::WeaponController>();
    // The attack stays filed with the controller even though the record below no longer asks for a
    // blow: the two answer different questions, how to attack and whether to strike now.
    EXPECT_EQ(weapons->AttackParameters().AttackMethod, Game::Weapons::AttackMethod::Attack);
    // The strike state's entry started the swing: the fists cool down, and while they do a held key asks
    // for no new blow.
    EXPECT_TRUE(weapons->CurrentWeapon()->IsOnCooldown());
    EXPECT_FALSE(body->LastMoveRequest().AttackState->CanAttack);
    EXPECT_EQ(body->LastMoveRequest().AttackState->MeleeAttackState,
              Game::Character::CharacterController::MeleeAttackState::Idle);
}

TEST_F(PlayerStep, StaminaRunsOutInASprintAndComesBackAtItsRateAfterTheRefillDelay) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    // A high cost, so that the sprint empties the stamina within a few seconds.
    body->StaminaPerSprint = 40.0f;
    Frames(10);
    const float max = body->stats.stamina.Max;
    ASSERT_GT(max, 0.0f);
    EXPECT_FLOAT_EQ(body->stats.stamina.Current, max);
    const float regen = body->stats.stamina.RegenPerSecond;
    ASSERT_GT(regen, 0.0f);

    Hold(InputType::Move, Vector2(0.0f, 1.0f));
    Hold(InputType::Sprint, true);
    // Long enough to spend everything and one second more: a maximum of 100 at 40 a second takes
    // 2.5 s, so the run lasts 3.5 s. The refusal is then seen with the keys still held.
    Seconds(max / body->StaminaPerSprint + 1.0f);
    EXPECT_LT(body->stats.stamina.Current, body->StaminaPerSprint);
    EXPECT_EQ(body->State(), MoveState::Default) << "a sprint it cannot pay for is refused";
    EXPECT_FALSE(body->LastMoveRequest().sprint);

    ReleaseAll();
    // Lets the body come to rest, so that movement has no part in the measurement that follows.
    Seconds(2.0f);
    // Standing still, a jump's cost starts the refill delay afresh.
    body->stats.stamina.Set(10.0f);
    body->ChangeStaminaForJump();
    const float spent = body->stats.stamina.Current;
    // The delay is 1.5 s. After 1.4 s nothing may have come back; 2.1 s later 3.5 s have passed,
    // of which 2.0 s lie beyond the delay, hence twice the rate. The tolerance is a quarter of a
    // second's refill.
    Seconds(1.4f);
    EXPECT_FLOAT_EQ(body->stats.stamina.Current, spent) << "no regeneration within the refill delay";
    Seconds(2.1f);
    EXPECT_NEAR(body->stats.stamina.Current - spent, 2.0f * regen, 0.25f * regen);
}

TEST_F(PlayerStep, HoldingTheFlyInputTogglesFlightOnceAndTheNextPressTogglesItBack) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(10);
    Hold(InputType::Fly, true);
    Seconds(1.0f);
    // Sixty or so steps see the input held, and a toggle on each of them would leave the result to
    // chance. The flag changes at the press, the move state at the release.
    EXPECT_TRUE(body->IsFlying()) << "toggled once however long it is held";
    EXPECT_EQ(body->State(), MoveState::Default) << "the new way of moving waits for the release";
    Release(InputType::Fly);
    Frames(2);
    EXPECT_EQ(body->State(), MoveState::Fly);
    EXPECT_TRUE(body->LastMoveRequest().fly);

    // A second press after a release must count as a new one, which needs the hold to be forgotten
    // when the input is let go.
    Hold(InputType::Fly, true);
    Frames(2);
    Release(InputType::Fly);
    Frames(2);
    EXPECT_FALSE(body->IsFlying());
    EXPECT_EQ(body->State(), MoveState::Default);
}

TEST_F(PlayerStep, ARandomRespawnMayPlaceTheBodyOnEveryPointTheLastOneIncluded) {
    const auto flowObject = engine::GameObject::Create("Match");
    // The match object is kept inactive until the respawn option and both points are set, so its
    // components wake with the full list.
    flowObject->SetActive(false);
    flowObject->AddComponent<GameplayFlowManager>()->PlayerRespawn =
        GameplayFlowManager::PlayerRespawnOptions::Random;
    const auto deaths = flowObject->AddComponent<Game::Character::CharacterController::PlayerDieManager>();
    for (const float x : {-6.0f, 6.0f}) {
        const auto point = engine::GameObject::Create("RespawnPoint");
        point->transform().SetPosition({x, 0.0f, 5.0f});
        deaths->RessurectPoints.push_back(point);
    }
    flowObject->SetActive(true);
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(1);
    std::set<float> reached;
    // With two points an upper bound that left out the last one would always give x = -6. Twenty
    // seeds make it very unlikely that a fair choice misses either point, and fixed seeds keep the
    // result repeatable.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        // Start is called again by hand, since it is what places the body on a respawn point.
        body->Start();
        reached.insert(body->transform().position().x);
        // The guard takes the jump to the point for no movement of the body.
        ASSERT_TRUE(body->dontGoThroughThings);
        // If the guard kept the old position, it would see the jump as a fast movement through
        // whatever lies between and could move the body back.
        EXPECT_EQ(body->dontGoThroughThings->previousPosition, body->transform().position());
    }
    // Equality also rules out that a call left the body at its first position, x = 0.
    EXPECT_EQ(reached, (std::set<float>{-6.0f, 6.0f}));
}

TEST_F(PlayerStep, FlyingAboveTheHeightLimitCostsHealthAndWarnsUntilTheBodyComesDown) {
    const auto warning = engine::GameObject::Create("DangerIndicator");
    warning->SetActive(false);
    const auto indicator = warning->AddComponent<Game::UI::DangerIndicator>();
    indicator->Panel = engine::GameObject::Create("Panel", Ref<engine::Transform>(warning->transform()));
    warning->SetActive(true);
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    // A limit of 3 lies between the two heights tried below, 6 and 1.
    body->GetAnimationController()->MaxHigh = 3.0f;
    Frames(10);
    Hold(InputType::Fly, true);
    Frames(2);
    // The release is needed, as the flying state takes effect after the input is let go.
    Release(InputType::Fly);
    Frames(2);
    ASSERT_TRUE(body->IsFlying());

    struct Case {
        float height;
        bool hurt;
    };
    for (const Case c : {Case{6.0f, true}, Case{1.0f, false}}) {
        const float before = body->Health.Current;
        for (int i = 0; i < 10; ++i) {
            // The height is set again before each frame, so that the body's own movement cannot
            // carry it across the limit.
            body->transform().SetPosition({0.0f, c.height, 0.0f});
            Frames(1);
        }
        // The second round starts from the health left by the first, so it checks that the loss
        // stops and not that the health returns.
        EXPECT_EQ(body->Health.Current < before, c.hurt) << c.height;
    }
    EXPECT_TRUE(indicator->IsActive());
    EXPECT_TRUE(indicator->Panel->activeSelf());
}

TEST_F(PlayerStep, WalkScalingHalvesTheMoveRequestByTheWalkInputAndItsDefault) {
    struct Case {
        bool walkByDefault;
        bool walkHeld;
        float length;
    };
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(10);
    // The four rows are an exclusive or: the request is halved when just one of the two flags is
    // set, and the walk input turns a default walk back into a full run, as in the last row with
    // length 1.
    for (const Case& c : {Case{false, false, 1.0f}, Case{false, true, 0.5f}, Case{true, false, 0.5f},
                          Case{true, true, 1.0f}}) {
        body->WalkByDefault = c.walkByDefault;
        Hold(InputType::Move, Vector2(0.0f, 1.0f));
        if (c.walkHeld)
            Hold(InputType::Walk, true);
        else
            Release(InputType::Walk);
        Frames(2);
        EXPECT_NEAR(body->LastMoveRequest().camMove.magnitude(), c.length, 1e-4f)
            << c.walkByDefault << " " << c.walkHeld;
    }
}

TEST_F(PlayerStep, AJumpCostsItsStaminaOnceAfterTheBodyWasInitialisedTwice) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    // Initialises the body once more on top of its normal set-up. If the jump handler were then
    // registered twice, one jump would cost twice StaminaPerJump.
    manager->GetDefaultHelper()->Initializer->Initialaize();
    Frames(30);
    body->stats.stamina.Set(50.0f);
    // Puts the refill off, so that the exact difference after the jump is the cost alone.
    body->StaminaRefillDelay = 100.0f;
    body->GetAnimationController()->JumpEvent();
    EXPECT_FLOAT_EQ(body->stats.stamina.Current, 50.0f - body->StaminaPerJump);

    // One point short of the price: the input is held, but the record must not carry a jump.
    body->stats.stamina.Set(body->StaminaPerJump - 1.0f);
    Hold(InputType::Jump, true);
    Frames(2);
    EXPECT_FALSE(body->LastMoveRequest().jump) << "a jump it cannot pay for is refused";
}

TEST_F(PlayerStep, AStatUpgradeReachesTheWeaponsInHand) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(2);
    // The order matters: the level is stored first, Init reads the stored stats, and UpdateStats
    // passes them on to the weapon controller. The multiplier is read from the controller, at the
    // end of that chain.
    Game::Character::Stats::StatsManager::SaveStat(Game::Character::Stats::StatsList::MeleeWeaponDamage, 2);
    body->stats.Init();
    body->UpdateStats();
    EXPECT_FLOAT_EQ(body->WeaponController()->MeleeWeaponDamageMultipler(), 1.3f);
}

TEST_F(PlayerStep, AKnockedDownPlayerLiesFromRestAndGetsUpInControl) {
    engine::GameObject::Create("Camera")->AddComponent<Game::Character::CameraManager>();
    const Ref<Player> body = AddPlayer(content::kPlayerHumanoidTemplate, {0.0f, 0.0f, 0.0f});
    Hold(InputType::Move, Vector2(0.0f, 1.0f));
    // The run gives the body some speed first; without it a velocity of zero after the knock-down
    // would prove nothing.
    Seconds(1.0f);
    const auto animation = body->GetAnimationController();
    ASSERT_GT(animation->Velocity().magnitude(), 0.5f);
    ReleaseAll();
    body->ReplaceOnRagdoll(true, false);
    ASSERT_TRUE(body->CurrentRagdoll());
    EXPECT_EQ(animation->Velocity(), Vector3::zero()) << "the body keeps nothing of its run";
    // Switched off while the body lies, so the enabled component found after getting up must have
    // been turned on by the recovery itself.
    body->SetEnabled(false);
    // Waits for the body to become active again in place of its ragdoll and fails after 15 seconds
    // instead of waiting without end.
    ASSERT_TRUE(RunUntil([&] { return body->gameObject().activeSelf(); }, 15.0f));
    EXPECT_TRUE(body->enabled()) << "the player has the body again";
}

TEST_F(PlayerStep, RunningLowOnStaminaOffersHelpOnceUntilTheStaminaIsBack) {
    const auto ads = engine::GameObject::Create("Ads")->AddComponent<StaminaOffers>();
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(2);
    auto& stamina = body->stats.stamina;
    // The offer is due below the price of five jumps. The test moves one point to either side of
    // that line.
    const float low = 5.0f * body->StaminaPerJump;
    stamina.Set(low - 1.0f);
    // Thirty frames below the line must give one offer, so the body has to remember that it has
    // already asked.
    Frames(30);
    EXPECT_EQ(ads->count, 1) << "once, not on every step below " << low;
    // Rising above the line clears that memory, and the next drop counts as a new shortage.
    stamina.Set(low + 1.0f);
    Frames(2);
    stamina.Set(low - 1.0f);
    Frames(2);
    EXPECT_EQ(ads->count, 2) << "and again the next time it runs low";
}

}  // namespace

namespace {

TEST_F(PlayerStep, TheRobotWalksToItsFootstepsAndFliesToItsFlightLoop) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    ASSERT_FALSE(body->SwimSplashes.empty()) << "a swimming body strokes to its splashes";
    Frames(10);
    // True when the source is playing and its clip is one of the given set. The source is checked
    // first, so a body without one gives false; comparing with the whole set allows for whichever
    // clip was picked.
    const auto playing = [&body](const auto& clips) {
        const auto& source = body->AudioSource;
        return source && source->isPlaying() &&
               std::find(clips.begin(), clips.end(), source->clip()) != clips.end();
    };
    Hold(InputType::Move, Vector2(0.0f, 1.0f));
    Seconds(1.0f);
    EXPECT_TRUE(playing(body->footsteps)) << "walking";
    ReleaseAll();
    Hold(InputType::Fly, true);
    Frames(2);
    // Fly is released before the move input is held, since the flying state waits for the release
    // and the flight loop belongs to that state.
    Release(InputType::Fly);
    Hold(InputType::Move, Vector2(0.0f, 1.0f));
    Seconds(1.0f);
    ASSERT_TRUE(body->IsFlying());
    EXPECT_TRUE(playing(body->FlySounds)) << "flying";
}

}  // namespace

namespace {

// At some 9.8 m/s gained each second the cap of 110 is reached after about 11.2 s and 617 m. The
// remaining 2.8 s add about 308 m, so from 1500 m the body is still well above the ground when its
// speed is read.
TEST_F(PlayerStep, AFallFromHighUpLevelsOffAtTheFallSpeedCap) {
    const Ref<Player> body = AddPlayer(content::kPlayerHumanoidTemplate, {0.0f, 1500.0f, 0.0f});
    const auto animation = body->GetAnimationController();
    // Without the cap a fall of 14 s reaches some 137 m/s.
    Seconds(14.0f);
    // A body that had landed would have lost its speed, so the fall must still be going on for the
    // next check to mean anything.
    ASSERT_FALSE(animation->AnimOnGround());
    EXPECT_NEAR(body->MainRigidbody()->velocity().y, -110.0f, 1.0f);
}

}  // namespace

namespace {

// The contact is made by hand and passed straight to the handler, so the speed of 5 is exact and
// not subject to the physics step.
TEST_F(PlayerStep, AHeavyObjectHitsThePlayersBodyAtItsOwnWeightNotThreeTimesIt) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    Frames(10);
    const float health = body->Health.Current;
    const auto box = engine::GameObject::Create("Heavy box");
    // The layer puts the box among the heavy objects, the kind for which a factor of three would
    // give 3 * 5 = 15, above the threshold of 10. At its own 5 the hit costs no health and brings
    // no ragdoll.
    box->SetLayer(content::layers::BigDynamic);
    // 5 from the side: tripled it would pass the knock-down threshold of 10.
    body->OnCollisionEnter(test_support::Contact({5, 0, 0}, {Vector3::right()}, box));
    EXPECT_FLOAT_EQ(body->Health.Current, health);
    EXPECT_FALSE(body->CurrentRagdoll());
}

}  // namespace
