// The tour: one run of the game scene with the desktop keys, from the start point, three minutes of game
// time chaining the robot on foot (a run and a jump), the humanoid body driving car A along the test
// straight and getting out, the robot's transformation into its car, a drive and the way back, a fight with
// the mafia's group that ends in two kills, the car form out to the ring road and north along its east
// lane, a fight at the mafia's camp whose fighters shoot and strike and whose batters the robot beats dead
// for a level-up, and the car form away from it. Each stage is checked as it ends, through what the game
// shows a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/character/transformer/Transformer.h"
#include "game/npc/EntityManager.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"
#include "tests/content/playthrough/VehiclePlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::PlayerInfoManager;
using Game::Enemy::HumanoidStatusNPC;
using Game::Vehicle::DrivableVehicle;

// The mafia's members the tour walks up to and shoots, the nearest first.
const Vector3 kMafiaSpot(18.0f, 0.0f, -16.5f);
// Lies about 2.9 m from the first spot (1.5 m in x, 2.5 m in z), so the 0.5 m search in NpcAt
// cannot take one member for the other.
const Vector3 kSecondMafiaSpot(19.5f, 0.0f, -19.0f);
// The mafia's camp of smart fighters, north-east of the pool.
const Vector3 kMafiaCamp(60.0f, 0.0f, 20.0f);

// Scans the humanoids and returns the first living one within 0.5 m of the spot, or null if nobody
// stands there. It has to be asked while the member is still at his post and alive. The test
// therefore looks both members up at the start and keeps the references, which go on naming the
// same bodies after they move or die.
Ref<HumanoidStatusNPC> NpcAt(const Vector3& spot) {
    for (const auto& npc : engine::Object::FindObjectsOfType<HumanoidStatusNPC>()) {
        if (!npc->IsDead() && Vector3::Distance(npc->transform().position(), spot) < 0.5f)
            return npc;
    }
    return nullptr;
}

// The chase camera as a player sees a driven car: far enough behind its centre to clear its rear and
// above its roof, so the whole car is in frame rather than a wall of its paint.
void ExpectTheCarInFrame(const engine::Transform& car) {
    const Ref<engine::render::Camera> camera = engine::render::Camera::main();
    // A fatal assertion in a helper returns from the helper only. Without a main camera the two
    // checks below are skipped and the failure is recorded, but the calling test goes on.
    ASSERT_TRUE(camera);
    const Vector3 at = camera->transform().position();
    const Vector3 fromCar = at - car.position();
    // The dot product with the car's forward gives the signed distance along its length, negative
    // behind. With the car at the origin facing +x and the camera at (-6, 2.5, 0) it is -6, which
    // passes, and the height of 2.5 passes the next check. A camera beside the car would give
    // about 0 and fail.
    EXPECT_LT(Vector3::Dot(fromCar, car.forward()), -4.0f) << "behind the car, clear of its rear";
    EXPECT_GT(at.y - car.position().y, 1.8f) << "above its roof";
}

// The keys come from one timed input script, and RunUntil takes points on the same game clock, so
// the times below only ever go up. Each stage starts from where the one before left the bodies: a
// change to the script or to how anything moves early on shifts all later stages. The checks use
// bounds rather than exact values to leave room for small differences in the simulation.
TEST(TourPlaythrough, OnFootCarATheCarFormTheRingRoadAndTheMafiaCamp) {
    GameSceneRun run;
    run.PlayFile("Tour.input");
    std::vector<Ref<HitEntity>> kills;
    // Collects the player's kills in order for the whole run. It is subscribed before the first
    // RunUntil, and the later stages either search the list for a certain body or compare its
    // length.
    EntityManager::Instance().PlayerKillEvent.Add([&kills](Ref<HitEntity> enemy) { kills.push_back(enemy); });
    run.RunUntil(0.5);
    // Found while the car is still in its bay, since CarAt searches by place and the car is driven
    // off later.
    const Ref<DrivableVehicle> carA = CarAt(Vector3(-6.0f, 0.0f, -30.0f));
    ASSERT_TRUE(carA);
    const Ref<HumanoidStatusNPC> mafioso = NpcAt(kMafiaSpot);
    ASSERT_TRUE(mafioso);
    const Ref<HumanoidStatusNPC> second = NpcAt(kSecondMafiaSpot);
    ASSERT_TRUE(second);
    // The starting value for both pistol kills; the second check compares the total of the two
    // against it, not against the value after the first.
    const int32_t experience = PlayerInfoManager::Experience();
    {
        SCOPED_TRACE("the robot runs south and jumps high, landing on its feet short of the car park");
        // Kept inside this block because the next stage switches the player's body, after which
        // Body() gives the humanoid.
        const auto& robot = GameSceneRun::Body();
        ASSERT_TRUE(robot->IsTransformer);
        run.RunUntil(3.0);
        // South is towards lower z. The start point lies near z -10, so passing -11 shows that the
        // robot has moved off.
        EXPECT_LT(robot->transform().position().z, -11.0f) << "it runs";
        run.RunUntil(4.0);
        // Sampled in mid-jump; two seconds later the height must be back within 0.1 m of the
        // ground. A change to the jump's strength or to gravity moves this moment.
        EXPECT_GT(robot->transform().position().y, 4.0f) << "in the air";
        run.RunUntil(6.0);
        EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.1f);
        EXPECT_LT(robot->transform().position().z, -20.0f);
        EXPECT_GT(robot->transform().position().z, -25.0f);
        EXPECT_FALSE(robot->IsDead());
    }
    {
        SCOPED_TRACE("F9 takes the humanoid body, which walks to car A and gets in with Return");
        run.RunUntil(8.5);
        EXPECT_FALSE(GameSceneRun::Body()->IsTransformer);
        run.RunUntil(10.5);
        // Checked before Return is pressed, so a failure here means the walk ended out of the
        // car's reach, while a failure only in the next checks points at getting in.
        EXPECT_EQ(Interactions().LastDrivableVehicle, carA) << "car A is offered";
        run.RunUntil(13.0);
        EXPECT_TRUE(Interactions().inVehicle);
        EXPECT_TRUE(carA->controller);
        // While driving, the body hangs under the car's transform and is carried along with it.
        // The address is compared, so it must be this very car; getting out has to clear the
        // parent again.
        EXPECT_EQ(GameSceneRun::Body()->transform().parent().Get(), &carA->transform());
    }
    {
        SCOPED_TRACE("out of its bay and east along the test straight at speed");
        run.RunUntil(17.0);
        // A forward x above 0.95 means the car points within about 18 degrees of east. Together
        // with the z band from -42 to -37 this shows it drives along the straight rather than
        // across it.
        EXPECT_GT(carA->transform().forward().x, 0.95f);
        EXPECT_GT(carA->transform().position().x, 12.0f);
        EXPECT_NEAR(carA->transform().position().z, -39.5f, 2.5f);
        EXPECT_GT(carA->MainRigidbody()->velocity().magnitude(), 8.0f);
        ExpectTheCarInFrame(carA->transform());
    }
    {
        SCOPED_TRACE("S stops it short of the ramp, and Return gets the body out at a standstill");
        run.RunUntil(18.4);
        // The car has to be almost at rest before Return is pressed, as the stage is about getting
        // out at a standstill.
        EXPECT_LT(carA->MainRigidbody()->velocity().magnitude(), 1.5f);
        EXPECT_LT(carA->transform().position().x, 30.0f);
        run.RunUntil(20.4);
        EXPECT_FALSE(Interactions().inVehicle);
        EXPECT_FALSE(GameSceneRun::Body()->transform().parent());
        EXPECT_FALSE(carA->controller);
        // The car stays where it was left, more than 20 m from its bay.
        EXPECT_GT(Vector3::Distance(carA->transform().position(), Vector3(-6.0f, 0.0f, -30.0f)), 20.0f);
    }
    // The lambda is called on the spot so that the clock reaches 21.0 before Body() is read. Read
    // any earlier, Body() would still be the humanoid, which is not the one that transforms.
    const Ref<Transformer> transformer = [&run] {
        run.RunUntil(21.0);
        return GameSceneRun::Body()->GetComponent<Transformer>();
    }();
    ASSERT_TRUE(transformer) << "F9 gives the robot back";
    // From here on the body stays the robot, even in car form: its health and weapon controller
    // are read through this reference while the car drives.
    const auto& robot = GameSceneRun::Body();
    {
        SCOPED_TRACE("clear of car A, Return turns the robot into its car");
        EXPECT_TRUE(robot->IsTransformer);
        run.RunUntil(24.0);
        // One look in the middle of the sequence and one after its end, 3.6 s apart. The form is
        // asserted fatally because the code below goes straight through Car().
        EXPECT_TRUE(transformer->IsTransformating());
        run.RunUntil(27.6);
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
        ASSERT_TRUE(transformer->Car());
        EXPECT_TRUE(Interactions().inVehicle);
    }
    // A copy of the place before the drive, against which the distance covered is measured.
    const Vector3 carFormFrom = transformer->Car()->transform().position();
    {
        SCOPED_TRACE("W drives the car form north past the pool; S and Return turn it back where it stops");
        run.RunUntil(31.0);
        EXPECT_GT(transformer->Car()->transform().position().z, carFormFrom.z + 20.0f);
        ExpectTheCarInFrame(transformer->Car()->transform());
        run.RunUntil(32.0);
        // The car is gone as soon as the way back begins, while the robot's form returns only at
        // the end of the sequence. In between Car() is empty and must not be followed.
        EXPECT_FALSE(transformer->Car());
        EXPECT_TRUE(transformer->IsTransformating());
        run.RunUntil(35.5);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(transformer->IsTransformating());
        EXPECT_TRUE(transformer->robotModel->activeSelf());
        EXPECT_GT(robot->transform().position().z, -5.0f);
        EXPECT_FALSE(Interactions().inVehicle);
    }
    {
        SCOPED_TRACE("the pistol in hand, the robot walks up to the mafia's group");
        run.RunUntil(43.0);
        const auto& weapon = robot->WeaponController()->CurrentWeapon();
        ASSERT_TRUE(weapon);
        EXPECT_EQ(weapon->gameObject().name(), "Pistol(Clone)");
        // Close by and with the member still at full health, so the death checked next must come
        // from damage dealt after this moment.
        EXPECT_LT(Vector3::Distance(robot->transform().position(), mafioso->transform().position()), 3.0f);
        EXPECT_FLOAT_EQ(mafioso->Health.Current, mafioso->Health.Max);
    }
    {
        SCOPED_TRACE("F shoots the nearest member dead: the player's kill and its experience");
        run.RunUntil(44.5);
        EXPECT_TRUE(mafioso->IsDead());
        // The owner of the last hit is compared as a HitEntity, the base type the field holds. It
        // shows that the player killed him and not someone else in the fight.
        EXPECT_EQ(mafioso->LastHitOwner, Ref<HitEntity>(robot));
        EXPECT_NE(std::find(kills.begin(), kills.end(), Ref<HitEntity>(mafioso)), kills.end());
        // At least, not exactly: other things the player does in the meantime may also earn
        // experience.
        EXPECT_GE(PlayerInfoManager::Experience(), experience + static_cast<int32_t>(mafioso->ExperienceForAKill));
    }
    {
        SCOPED_TRACE("R reloads; turned to the member behind, F shoots it dead too");
        run.RunUntil(48.6);
        // Still alive with 12 rounds loaded, which shows both that the reload is over and that the
        // second death falls between 48.6 and 50.8.
        EXPECT_FALSE(second->IsDead());
        EXPECT_EQ(robot->WeaponController()->CurrentWeapon().As<Game::Weapons::RangedWeapon>()->AmmoInCartridgeCount(),
                  12);
        run.RunUntil(50.8);
        EXPECT_TRUE(second->IsDead());
        EXPECT_EQ(second->LastHitOwner, Ref<HitEntity>(robot));
        EXPECT_NE(std::find(kills.begin(), kills.end(), Ref<HitEntity>(second)), kills.end());
        EXPECT_GE(PlayerInfoManager::Experience(),
                  experience + static_cast<int32_t>(mafioso->ExperienceForAKill + second->ExperienceForAKill));
        EXPECT_FALSE(robot->IsDead());
        // The counter is visible with the pistol in hand. This is the state that the car form has
        // to hide and the return to the robot has to bring back.
        EXPECT_TRUE(robot->WeaponController()->AmmoText->isActiveAndEnabled());
    }
    {
        SCOPED_TRACE("the car form once more: away from the fight east-south-east, braked, and back");
        run.RunUntil(56.1);
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
        ASSERT_TRUE(transformer->Car());
        // The pistol's ammunition counter goes with the pistol while the robot is a car.
        EXPECT_FALSE(robot->WeaponController()->AmmoText->isActiveAndEnabled());
        const Vector3 from = transformer->Car()->transform().position();
        run.RunUntil(59.0);
        // More than 15 m east and more than 8 m south of where the drive began, which gives the
        // east-south-east heading.
        EXPECT_GT(transformer->Car()->transform().position().x, from.x + 15.0f);
        EXPECT_LT(transformer->Car()->transform().position().z, from.z - 8.0f);
        run.RunUntil(64.5);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(transformer->IsTransformating());
        EXPECT_FALSE(Interactions().inVehicle);
        EXPECT_TRUE(robot->WeaponController()->AmmoText->isActiveAndEnabled());
    }
    {
        SCOPED_TRACE("standing where its car stopped, the robot is alive");
        run.RunUntil(68.0);
        EXPECT_FALSE(robot->IsDead());
        EXPECT_GT(robot->transform().position().x, 40.0f);
    }
    {
        SCOPED_TRACE("turned north-east, the car form drives out to the ring road and north along its east lane");
        run.RunUntil(74.6);
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
        ASSERT_TRUE(transformer->Car());
        // This reference is good only as long as the car form lasts. After the return at 88.0 the
        // place is read from the robot instead.
        const engine::Transform& car = transformer->Car()->transform();
        // Both parts above 0.5 put the heading between about 30 and 60 degrees from north, so the
        // car aims at the ring road on a diagonal.
        EXPECT_GT(car.forward().x, 0.5f);
        EXPECT_GT(car.forward().z, 0.5f);
        run.RunUntil(80.5);
        EXPECT_GT(car.position().x, 84.0f) << "on the east lane";
        EXPECT_LT(car.position().x, 97.0f);
        // Within about 26 degrees of north, so the diagonal approach has become a drive along the
        // lane.
        EXPECT_GT(car.forward().z, 0.9f) << "turned north along it";
        ExpectTheCarInFrame(car);
        run.RunUntil(83.4);
        EXPECT_GT(car.position().z, 40.0f);
        EXPECT_LT(car.position().x, 97.0f);
        EXPECT_LT(transformer->Car()->GetComponent<DrivableVehicle>()->MainRigidbody()->velocity().magnitude(), 3.0f)
            << "braked";
        run.RunUntil(88.0);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(Interactions().inVehicle);
        EXPECT_GT(robot->transform().position().x, 84.0f);
    }
    // Taken after the pistol fight and right before the camp, so the earlier kills and their
    // experience cannot satisfy the checks made there.
    const int32_t level = PlayerInfoManager::Level();
    const int32_t points = PlayerInfoManager::UpgradePoints();
    const size_t killsBefore = kills.size();
    const float healthBeforeTheCamp = robot->Health.Current;
    std::set<DamageType> hurtByTheCamp;
    // Notes which kinds of damage the mafia deals to the robot. A hit without an owner is skipped,
    // and the faction test leaves out other sources. The kind is read from the robot during the
    // event, so LastDamageType must already be set when the event fires. A set is enough because
    // only whether a kind occurred matters.
    robot->OnHitEvent.Add([&robot, &hurtByTheCamp](Ref<HitEntity> by) {
        if (by && by->Faction == Faction::Mafia)
            hurtByTheCamp.insert(robot->LastDamageType);
    });
    {
        SCOPED_TRACE("the bat in hand, the robot walks at the mafia's camp, whose fighters come at him shooting");
        run.RunUntil(97.2);
        const auto& weapon = robot->WeaponController()->CurrentWeapon();
        ASSERT_TRUE(weapon);
        EXPECT_EQ(weapon->gameObject().name(), "Bat(Clone)");
        // The robot is still up to 25 m from the camp's centre, so bullets are expected by now,
        // while the melee hits are asked for only in the next stage.
        EXPECT_LT(Vector3::Distance(robot->transform().position(), kMafiaCamp), 25.0f);
        EXPECT_TRUE(hurtByTheCamp.contains(DamageType::Bullet)) << "their shots hurt him";
    }
    {
        SCOPED_TRACE("turned round to the batters at his back, F beats them dead: kills and a level-up");
        run.RunUntil(108.0);
        EXPECT_TRUE(hurtByTheCamp.contains(DamageType::MeleeHit)) << "their bats strike him";
        // More than 5 points below the value before the camp, so a scratch does not pass for a
        // fight.
        EXPECT_LT(robot->Health.Current, healthBeforeTheCamp - 5.0f);
        EXPECT_GE(kills.size(), killsBefore + 1);
        EXPECT_GT(PlayerInfoManager::Level(), level);
        EXPECT_GT(PlayerInfoManager::UpgradePoints(), points);
        EXPECT_FALSE(robot->IsDead());
    }
    {
        SCOPED_TRACE("the car form drives off from the camp, round to the south-west, and brakes past the pool");
        run.RunUntil(113.2);
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
        ASSERT_TRUE(transformer->Car());
        const engine::Transform& car = transformer->Car()->transform();
        run.RunUntil(117.5);
        // The forward z below -0.5 means a heading within about 60 degrees of south.
        EXPECT_LT(car.forward().z, -0.5f) << "turned round";
        run.RunUntil(121.4);
        EXPECT_LT(car.position().z, -5.0f);
        EXPECT_LT(car.position().x, 55.0f);
        EXPECT_LT(transformer->Car()->GetComponent<DrivableVehicle>()->MainRigidbody()->velocity().magnitude(), 3.0f);
        run.RunUntil(125.6);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(Interactions().inVehicle);
    }
    {
        SCOPED_TRACE("the robot ends the tour alive, standing where its car stopped");
        // Nearly a minute passes after the last transformation, so anything that followed the
        // robot would have time to kill him.
        run.RunUntil(182.0);
        EXPECT_FALSE(robot->IsDead());
        EXPECT_GT(robot->Health.Current, 0.0f);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_LT(robot->transform().position().z, -5.0f);
    }
}

}  // namespace
}  // namespace game_test
