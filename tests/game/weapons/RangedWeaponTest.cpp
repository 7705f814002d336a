/*
 * Exercises hitscan guns in the player's hands: aim and friendly fire, scatter, ammunition and
 * reloading, stamina cost, a minigun's spin-up and the laser trace. Hold equips a gun through the
 * controller, Attack followed by AttackWithWeapon fires it, and the results are read from the
 * target's health, the gun's counters and its events. GetRangedAttackState does more than report:
 * asked on an empty magazine it can start a reload or trigger an offer of help, so the number and
 * order of those calls matter. Time has to run between shots for the attack delay to pass.
 */
#include "game/weapons/ranged/RangedWeapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/camera/GameCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/targeting/TargetManager.h"
#include "game/progression/stats/StatsManager.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "game/weapons/ranged/LaserTracer.h"
#include "game/weapons/ranged/MinigunRangedWeapon.h"
#include "tests/game/weapons/WeaponFixture.h"
#include "tests/support/CentredTargeting.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::UI::HelpfullAdsManager;
using Game::UI::HelpfullAdsType;
using Game::Weapons::Weapon;
using State = Game::Character::CharacterController::RangedAttackState;

// Records each offer and declines it.
class CountingAds : public HelpfullAdsManager {
    ENGINE_COMPONENT(CountingAds)

public:
    void OfferAssistance(HelpfullAdsType type, const HelpCallback& callback) override {
        offers.push_back(type);
        // The base still receives the offer after it is recorded, so its own handling of the
        // callback runs as usual.
        HelpfullAdsManager::OfferAssistance(type, callback);
    }

    std::vector<HelpfullAdsType> offers;
};

// The player at the origin, seen from the camera at the origin looking along +Z with the crosshair at the
// middle of the screen, holding a gun the test configures.
class RangedWeapon : public game_test::WeaponFixture {
protected:
    RangedWeapon() {
        content::BuildGameCamera(engine::MakeRef(player->transform()));
        MakeTargeting();
        controller = Arm(*player);
    }

    void MakeTargeting() { test_support::MakeCentredTargeting(engine); }

    // Equips a gun with these values into slot 3, which takes it in hand.
    Ref<Ranged> Hold(const std::string& name, const std::function<void(Ranged&)>& setUp) {
        controller->EquipWeapon(*GunItem(name, 20,
                                         [&](Ranged& gun) {
                                             // The defaults are written first and setUp runs last,
                                             // so a test names just the values it wants changed.
                                             // Passing {} makes an empty function, which is
                                             // skipped.
                                             gun.Damage = 10.0f;
                                             gun.AttackDelay = 0.1f;
                                             gun.AmmoCartridgeCapacity = 12;
                                             gun.ammoInCartridgeCount = 12;
                                             gun.AmmoOutOfCartridgeCount = 24;
                                             if (setUp)
                                                 setUp(gun);
                                         }),
                                3, false);
        // Returns what the controller now holds, so a second Hold in the same test hands back the
        // newly equipped gun.
        return controller->CurrentWeapon().As<Ranged>();
    }

    // Measured from full health, so it equals the damage taken only for a body that started at its
    // maximum.
    static float Lost(const HitEntity& body) { return body.Health.Max - body.Health.Current; }

    Ref<Controller> controller;
};

TEST_F(RangedWeapon, AShotHitsTheBodyUnderTheCrosshairButNeverFiresIntoAFriendInTheLineOfFire) {
    const Ref<Ranged> gun = Hold("Pistol", {});
    const Ref<HitEntity> enemy = Target("Gangster", Vector3(0.0f, 0.0f, 10.0f), Faction::Gang);

    EXPECT_EQ(gun->GetRangedAttackState(), State::Shoot);
    // Damage and ammunition are checked right after these two calls with no step between, so the
    // hit has to land at once and not in a later frame.
    controller->Attack();
    controller->AttackWithWeapon();
    EXPECT_FLOAT_EQ(Lost(*enemy), 10.0f);
    EXPECT_EQ(gun->ammoInCartridgeCount, 11);
    // The hit is on the near face of the body: its centre is at z = 10, and a depth of 1 puts that
    // face at 9.5.
    EXPECT_NEAR(gun->LastHitPosition.z, 9.5f, 0.01f);

    // The crosshair's ray leaves through the shooter's own body, which is no friend in the way.
    const auto own = GameObject::Create("Shell", engine::MakeRef(player->transform()));
    own->SetLayer(engine::LayerMask::NameToLayer("Character"));
    own->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
    own->AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
    engine.Step();
    EXPECT_NE(gun->GetRangedAttackState(), State::ShootInFriendly);

    // Stands halfway to the enemy on the same line, so a shot aimed at the enemy would meet this
    // body first.
    const Ref<HitEntity> friendly = Target("Friend", Vector3(0.0f, 0.0f, 5.0f), Faction::Player);
    // Even while cooling down, a friend in the way is what the state tells.
    EXPECT_EQ(gun->GetRangedAttackState(), State::ShootInFriendly);
    // Longer than the attack delay of 0.1 s, so the shot that follows is held back by the friend
    // and not by the cooldown.
    engine.RunFor(0.2f);
    controller->AttackWithWeapon();
    EXPECT_FLOAT_EQ(Lost(*enemy), 10.0f);
    EXPECT_FLOAT_EQ(Lost(*friendly), 0.0f);
    EXPECT_EQ(gun->ammoInCartridgeCount, 11);
}

TEST_F(RangedWeapon, AShotgunSpendsOneShotOnEightPelletsThatEachReportTheirHit) {
    const Ref<Ranged> gun = Hold("Shotgun", [](Ranged& shotgun) {
        shotgun.RangedWeaponType = Game::Weapons::RangedWeaponType::Shotgun;
        shotgun.ScatterAngle = 1.0f;
        shotgun.AmmoCartridgeCapacity = 1;
        shotgun.ammoInCartridgeCount = 1;
        shotgun.AmmoOutOfCartridgeCount = 0;
    });
    // One degree of scatter strays about 0.17 units at this distance, so no pellet can miss a body
    // 3 units wide.
    const Ref<HitEntity> enemy =
        Target("Gangster", Vector3(0.0f, 0.0f, 10.0f), Faction::Gang, Vector3(3, 3, 1));
    int attacks = 0;
    int rays = 0;
    // PerformAttackEvent counts trigger pulls and AfterAttackEvent counts pellets: 1 and 8 here.
    // Eight hits of 10 make the 80 damage, while the magazine loses a single round.
    gun->PerformAttackEvent.Add([&](Ref<Weapon>) { ++attacks; });
    gun->AfterAttackEvent.Add([&](Ref<Weapon>) { ++rays; });
    controller->Attack();
    controller->AttackWithWeapon();
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(rays, 8);
    EXPECT_FLOAT_EQ(Lost(*enemy), 80.0f);
    EXPECT_EQ(gun->ammoInCartridgeCount, 0);
}

TEST_F(RangedWeapon, ScatterStaysWithinItsConeAcrossTheMuzzleAndIsNoneAtZeroDegrees) {
    const Ref<Ranged> gun = Hold("Rifle", [](Ranged& rifle) { rifle.ScatterAngle = 5.0f; });
    // The factor turns degrees into radians. The scatter is a sideways offset at unit distance, so
    // 5 degrees gives a radius of tan(5°), about 0.087.
    const float cone = std::tan(5.0f * 0.017453292f);
    EXPECT_NEAR(gun->MaxScatterRadius(), cone, 1e-6f);
    const Vector3 forward = gun->Muzzle->forward();
    for (const int seed : {1, 7, 42}) {
        // Fixed seeds make the draws repeatable, and using three keeps the result from resting on
        // one lucky sequence.
        engine::Random::InitState(seed);
        float widest = 0.0f;
        float total = 0.0f;
        int quadrants[4] = {};
        constexpr int kShots = 500;
        for (int i = 0; i < kShots; ++i) {
            const Vector3 scatter = gun->ScatterVector();
            ASSERT_LE(scatter.magnitude(), cone + 1e-6f) << seed;
            // The offset has to lie across the muzzle's forward axis. A part along it would change
            // the aim's length and with it the real angle.
            ASSERT_NEAR(Vector3::Dot(scatter, forward), 0.0f, 1e-5f) << seed;
            widest = std::max(widest, scatter.magnitude());
            total += scatter.magnitude();
            const bool up = Vector3::Dot(scatter, gun->Muzzle->up()) >= 0.0f;
            const bool right = Vector3::Dot(scatter, gun->Muzzle->right()) >= 0.0f;
            // Bit 1 holds up or down and bit 0 right or left, so up and left is index 2. An even
            // spread puts about 125 of the 500 shots in each quadrant, and the check below asks
            // for more than 75.
            ++quadrants[(up ? 2 : 0) + (right ? 1 : 0)];
        }
        // With a squared draw u, a radius over 0.8 of the cone needs u above about 0.89. That is
        // roughly one shot in ten, so 500 shots are ample.
        EXPECT_GT(widest, cone * 0.8f) << seed;
        // The radius grows with the square of a uniform draw: shots gather near the aim, a third of the
        // cone out on average (half of it for a radius that grew evenly).
        EXPECT_NEAR(total / kShots, cone / 3.0f, cone * 0.05f) << seed;
        // The angle is even all round.
        for (const int count : quadrants)
            EXPECT_GT(count, kShots * 15 / 100) << seed;
    }
    const Ref<Ranged> straight = Hold("Pistol", [](Ranged& pistol) { pistol.ScatterAngle = 0.0f; });
    EXPECT_EQ(straight->ScatterVector(), Vector3::zero());
}

TEST_F(RangedWeapon, TheMagazineEmptiesReloadsOverItsTimeFromTheStockAndOffersHelpOnceWhenTheStockIsOut) {
    const auto ads = GameObject::Create("Ads")->AddComponent<CountingAds>();
    const Ref<Ranged> gun = Hold("Pistol", [](Ranged& pistol) {
        pistol.AmmoCartridgeCapacity = 3;
        pistol.ammoInCartridgeCount = 3;
        pistol.AmmoOutOfCartridgeCount = 5;
        pistol.RechargeDelay = 1.0f;
    });
    const auto shoot = [&] {
        controller->Attack(Vector3::forward());
        controller->AttackWithWeapon();
        // Runs past the attack delay of 0.1 s, so the next call is not refused by the cooldown.
        engine.RunFor(0.15f);
    };
    for (int i = 0; i < 3; ++i)
        shoot();
    EXPECT_EQ(gun->ammoInCartridgeCount, 0);
    // Asking the state on an empty magazine is what starts the reload. The second round below
    // calls it for this effect and ignores the answer.
    EXPECT_EQ(gun->GetRangedAttackState(), State::Recharge);
    engine.RunFor(0.5f);
    EXPECT_TRUE(gun->IsRecharging);
    // Halfway through the delay nothing has moved yet: the rounds arrive together at the end, not
    // one by one.
    EXPECT_EQ(gun->ammoInCartridgeCount, 0);
    engine.RunFor(0.6f);
    EXPECT_FALSE(gun->IsRecharging);
    // 1.1 s have now passed, over the 1 s delay. Three of the five rounds in stock went into the
    // magazine, which leaves 2.
    EXPECT_EQ(gun->ammoInCartridgeCount, 3);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 2);
    EXPECT_EQ(gun->AmmoCountText(), "3 / 2");

    for (int i = 0; i < 3; ++i)
        shoot();
    gun->GetRangedAttackState();
    engine.RunFor(1.1f);
    // The stock held just 2 rounds for a magazine of 3, so the reload is partial. No help is
    // offered yet, because there are still rounds to fire.
    EXPECT_EQ(gun->ammoInCartridgeCount, 2);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 0);
    EXPECT_TRUE(ads->offers.empty());

    shoot();
    shoot();
    // Fire held on an empty stock asks the state every physics step: the help is offered once.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(gun->GetRangedAttackState(), State::Idle);
    EXPECT_EQ(ads->offers, std::vector<HelpfullAdsType>{HelpfullAdsType::Ammo});
    // New rounds end the dry spell, and calling RechargeFinish directly skips the wait. Once they
    // are fired, five more questions add a single offer, which makes two.
    gun->ChangeAmmo(3);
    gun->RechargeFinish();
    for (int i = 0; i < 3; ++i)
        shoot();
    for (int i = 0; i < 5; ++i)
        gun->GetRangedAttackState();
    EXPECT_EQ(ads->offers.size(), 2u) << "a new episode, a new offer";

    // Without a finite stock an empty magazine reloads even though the stock is 0, and the text
    // shows the magazine alone.
    gun->IsFiniteAmmo = false;
    EXPECT_EQ(gun->GetRangedAttackState(), State::Recharge);
    engine.RunFor(1.1f);
    EXPECT_EQ(gun->ammoInCartridgeCount, 3);
    EXPECT_EQ(gun->AmmoCountText(), "3");
}

TEST_F(RangedWeapon, APlayersStaminaWeaponFiresWhatItsStaminaPaysForAndThenWaitsWithoutReloading) {
    const auto ads = GameObject::Create("Ads")->AddComponent<CountingAds>();
    Game::Character::Stats::StatsManager stats;
    stats.Init();
    stats.stamina.Setup(65.0f, 100.0f);
    const Ref<Ranged> gun = Hold("Blaster", [](Ranged& blaster) {
        blaster.EnergyCost = 20.0f;
        blaster.AmmoOutOfCartridgeCount = 0;
    });
    // The count comes from stamina, not from the 12 rounds Hold put in the magazine: 65 / 20 is
    // 3.25, so three whole shots.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    for (int shot = 1; shot <= 3; ++shot) {
        controller->Attack(Vector3::forward());
        controller->AttackWithWeapon();
        engine.RunFor(0.15f);
        EXPECT_FLOAT_EQ(stats.stamina.Current, 65.0f - 20.0f * static_cast<float>(shot));
    }
    // The three shots leave 65 - 60 = 5 stamina, less than the 20 one shot costs, so the count is
    // 0. The gun answers Idle instead of Recharge.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(gun->GetRangedAttackState(), State::Idle);
    EXPECT_EQ(ads->offers, std::vector<HelpfullAdsType>{HelpfullAdsType::Stamina});
}

TEST_F(RangedWeapon, AMinigunAnswersIdleWhileItsBarrelSpinsUpAndThenFires) {
    const auto object = GameObject::Create("Minigun", engine::MakeRef(player->transform()));
    // Kept inactive while its fields are filled in, so activation and Init find the final values.
    object->SetActive(false);
    GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
    const auto minigun = object->AddComponent<Game::Weapons::MinigunRangedWeapon>();
    minigun->AttackDelay = 0.05f;
    minigun->AmmoCartridgeCapacity = minigun->ammoInCartridgeCount = 100;
    minigun->RotateToShooting = 10.0f;
    minigun->CrankingCounter = 100.0f;
    object->SetActive(true);
    minigun->Init();
    int idle = 0;
    // The limit of 100 passes, 2 s of engine time, ends the loop if the barrel never gets fast
    // enough. The speed check below would then fail.
    while (minigun->GetRangedAttackState() == State::Idle && idle < 100) {
        ++idle;
        engine.Step(0.02f);
    }
    EXPECT_GT(idle, 5);
    EXPECT_GT(minigun->CurrentRotateSpeed(), minigun->RotateToShooting);
    minigun->DeInit();
    // DeInit stops the barrel at once, with no step needed for it to slow down.
    EXPECT_EQ(minigun->CurrentRotateSpeed(), 0.0f);
}

TEST_F(RangedWeapon, TheLaserBeamRunsFromTheMuzzleToWhereTheShotEnded) {
    // The name may be registered already when the test is repeated in one process, and the
    // existing template is then kept.
    if (!engine::Templates::IsRegistered("TestLaserLine")) {
        engine::Templates::Register("TestLaserLine", [] {
            const auto line = GameObject::Create("LaserLine");
            line->AddComponent<engine::render::LineRenderer>();
            return line;
        });
    }
    const Ref<Ranged> gun = Hold("Laser", {});
    const auto tracer = gun->gameObject().AddComponent<Game::Weapons::LaserTracer>();
    tracer->LaserPrefab =
        engine::Templates::Get("TestLaserLine")->GetComponent<engine::render::LineRenderer>();
    Target("Gangster", Vector3(0.0f, 0.0f, 12.0f), Faction::Gang);
    controller->Attack(Vector3::forward());
    controller->AttackWithWeapon();
    ASSERT_TRUE(tracer->CurrentLaser());
    const auto& points = tracer->CurrentLaser()->GetPositions();
    // The beam has two inner points, which are not checked. Its ends have to match the muzzle and
    // the gun's recorded hit exactly.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.front(), gun->Muzzle->position());
    EXPECT_EQ(points.back(), gun->LastHitPosition);
    engine.RunFor(0.6f);
    // The laser object is still there after the beam fades. What goes is its points.
    EXPECT_EQ(tracer->CurrentLaser()->positionCount(), 0);
}

}  // namespace
