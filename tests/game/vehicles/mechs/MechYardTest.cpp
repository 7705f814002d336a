// The game scene's mechs: entered and left by the player, walked, and their guns' kills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/animators/MechWalker.h"
#include "content/scenes/MechYard.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Mechs.h"
#include "content/templates/Players.h"
#include "content/templates/SmartNPCs.h"
#include "engine/core/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "game/camera/config/Config.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/input/VirtualInput.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/controls/MechControlPanel.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/vehicles/mechs/MechBigfootController.h"
#include "game/vehicles/mechs/MechGunController.h"
#include "game/vehicles/mechs/MechSpiderController.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::PlayerInteractionsManager;
using Game::Mech::DrivableMech;

// Runs against the real game scene and reaches the player, the interactions and the cameras
// through their singletons. The tests share one path: find a mech by its place, assert that it was
// found, seat the player with GetIn, and only then look at the controller, the driver's seat or
// the guns, since the first two are empty while nobody drives.
class MechYard : public HumanoidInGameSceneFixture {
protected:
    // The axis is set through a static call, so its value does not belong to this fixture. Zeroing
    // it here keeps a pushed stick out of the next test, even when a test ends before its own
    // release.
    ~MechYard() override { engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f); }

    // Finds a mech by its spot on the ground: less than 1 m off in x and in z, each taken alone,
    // with the height left out because the two kinds keep their origins at different heights. The
    // first match wins and no match gives null, so callers assert the result before using it.
    static Ref<DrivableMech> MechNear(float x, float z) {
        for (const Ref<DrivableMech>& mech : engine::Object::FindObjectsOfType<DrivableMech>()) {
            const Vector3 at = mech->transform().position();
            if (std::abs(at.x - x) < 1.0f && std::abs(at.z - z) < 1.0f)
                return mech;
        }
        return nullptr;
    }

    static const Ref<Game::Character::CharacterController::Player>& Body() {
        return Game::Character::CharacterController::PlayerManager::Instance().Player;
    }

    static PlayerInteractionsManager& Interactions() { return PlayerInteractionsManager::Instance(); }

    // The player walked up beside the mech: it is offered, and the get-in request seats the player.
    void GetIn(const Ref<DrivableMech>& mech) {
        // 3.5 m to the side is near enough for the mech to be offered. The half second that
        // follows gives the interactions time to notice it, as the request below takes no mech and
        // relies on the one last offered.
        Body()->transform().SetPosition(mech->transform().position() + Vector3(-3.5f, 0.0f, 0.0f));
        engine.RunFor(0.5f);
        // Makes sure that this mech is the one on offer before the request is sent. A failed
        // ASSERT leaves only this helper and not the calling test.
        ASSERT_EQ(Interactions().LastDrivableVehicle, Ref<Game::Vehicle::DrivableVehicle>(mech));
        Interactions().GetIntoVehicle();
        // Waits out the mech's rise with half a second to spare, so that callers can walk or fire
        // straight away.
        engine.RunFor(content::kMechRiseSeconds + 0.5f);
    }
};

TEST_F(MechYard, TheYardHoldsBothMechsFromTheirPoolsAndTheSpidersSlope) {
    const Ref<DrivableMech> bigfoot = MechNear(content::yard::kMechX, content::yard::kMechZ);
    const Ref<DrivableMech> spider = MechNear(content::yard::kSpiderX, content::yard::kSpiderZ);
    ASSERT_TRUE(bigfoot);
    ASSERT_TRUE(spider);
    for (const Ref<DrivableMech>& mech : {bigfoot, spider}) {
        // PrefabOf names the template an object was pooled from, so a non-empty answer tells a
        // mech handed out by a pool from one built straight into the scene.
        EXPECT_TRUE(Game::GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(mech->gameObject())));
        EXPECT_TRUE(mech->IsAbleToEnter());
        EXPECT_EQ(mech->gameObject().layer(), engine::LayerMask::NameToLayer("BigDynamic"));
    }
    // The two heights differ because the origins do: the bigfoot's lies at its soles, so it stands
    // at about 0, while the spider's lies kSpiderOriginHeight above the ground.
    EXPECT_NEAR(bigfoot->transform().position().y, 0.0f, 0.1f) << "stands on its feet";
    EXPECT_NEAR(spider->transform().position().y, content::kSpiderOriginHeight, 0.1f);
    const Ref<engine::GameObject> slope = engine::GameObject::Find("Mech Slope");
    ASSERT_TRUE(slope);
    EXPECT_EQ(slope->layer(), engine::LayerMask::NameToLayer("SimpleStaticObject"));
    // A slab's up axis leans from the vertical by exactly the angle the slab is tilted by, so this
    // measures the slope whichever way it faces.
    EXPECT_NEAR(Vector3::Angle(slope->transform().up(), Vector3::up()), content::yard::kMechSlopeAngle, 0.1f);
}

// In at once with the body hidden and no walk; out beside the mech, shown again, with the camera back on the
// body in its start mode and the "Default" preset.
TEST_F(MechYard, ThePlayerClimbsIntoTheMechAndOutBesideIt) {
    const Ref<DrivableMech> mech = MechNear(content::yard::kMechX, content::yard::kMechZ);
    ASSERT_TRUE(mech);
    GetIn(mech);
    EXPECT_TRUE(Interactions().inVehicle);
    EXPECT_FALSE(Body()->rootModel->activeSelf());
    EXPECT_FALSE(Body()->MoveToCar);
    // The cast gives null for another kind of controller as well as for none, so this checks both
    // that a controller was made on entry and that it is the bigfoot's.
    EXPECT_TRUE(mech->controller.As<PalmoraGames::Mech::MechBigfootController>());
    // The driver is a status of its own that stands for the player in the seat, not the player's
    // body. The gun and alarm tests below build on that difference.
    EXPECT_TRUE(mech->CurrentDriver.As<Game::Enemy::DriverStatus>());
    EXPECT_EQ(Game::GlobalComponent::ControlsPanelManager::Instance().activePanel->GetPanelType(),
              Game::GlobalComponent::ControlsType::Mech);
    EXPECT_TRUE(Game::GlobalComponent::MechControlPanel::Instance().RotateRight->activeSelf());
    auto& cameras = Game::Character::CameraManager::Instance();
    EXPECT_EQ(cameras.GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::ThirdPerson);

    // Two seconds of full stick, then 0.3 s with it released. This mech walks towards -Z, so its z
    // has to fall, and by more than 3 m: a mean of at least 1.5 m/s over the push.
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 1.0f);
    engine.RunFor(2.0f);
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
    engine.RunFor(0.3f);
    EXPECT_LT(mech->transform().position().z, content::yard::kMechZ - 3.0f) << "walked";

    Interactions().GetOutFromVehicle(false);
    engine.RunFor(0.2f);
    EXPECT_FALSE(Interactions().inVehicle);
    EXPECT_TRUE(Body()->rootModel->activeSelf());
    // The body must hang under no parent once it is out, or it would go on moving with the mech.
    EXPECT_FALSE(Body()->transform().parent());
    EXPECT_NEAR(Vector3::Distance(Body()->transform().position(), mech->transform().position()),
                content::kMechExitDistance, 0.5f);
    // Controller and driver both go with the player, which leaves the mech as it was before anyone
    // got in.
    EXPECT_FALSE(mech->controller);
    EXPECT_FALSE(mech->CurrentDriver);
    EXPECT_EQ(cameras.GetCurrentCameraMode()->Configuration()->GetCurrentMode(), "Default");
}

// The guns fire for the seat that holds the player: they count as the player's, and a kill with them gives
// the player the kill.
TEST_F(MechYard, TheGunsKillsAreThePlayers) {
    const Ref<DrivableMech> mech = MechNear(content::yard::kMechX, content::yard::kMechZ);
    ASSERT_TRUE(mech);
    GetIn(mech);
    const auto guns = mech->GunController();
    ASSERT_TRUE(guns);
    // The seat exists only while somebody drives, so it is read after GetIn and kept for the
    // comparisons below.
    const Ref<HitEntity> seat = mech->CurrentDriver;
    ASSERT_TRUE(seat);
    // Gives the guns two frames to take over the new driver as their owner before the owners are
    // read.
    engine.RunFrames(2);
    EXPECT_EQ(guns->rangedWeapon1->WeaponOwner(), seat);
    EXPECT_EQ(guns->rangeWeaponProjectile->WeaponOwner(), seat);
    EXPECT_TRUE(guns->rangedWeapon2->OwnerIsPlayer());
    // The link between the two identities: the weapons name the seat as owner, and ActingBody
    // leads from the seat back to the player's body.
    EXPECT_EQ(Game::Enemy::DriverStatus::ActingBody(seat), Ref<HitEntity>(Body()));

    const auto npcs = engine::Object::FindObjectsOfType<Game::Enemy::BaseStatusNPC>();
    ASSERT_FALSE(npcs.empty());
    const Ref<Game::Enemy::BaseStatusNPC> victim = npcs.front();
    int kills = 0;
    // The listener holds references to the local counter and victim, so it has to be removed
    // before the test returns. No ASSERT stands between adding and removing it, as that would skip
    // the removal. Other deaths are filtered out, so the count is this victim's alone.
    const uint64_t token = EntityManager::Instance().PlayerKillEvent.Add([&](Ref<HitEntity> killed) {
        if (killed == Ref<HitEntity>(victim))
            ++kills;
    });
    // One point of health left, so that a single hit is enough and the test does not hang on the
    // gun's damage.
    victim->Health.Current = 1.0f;
    const Ref<engine::Transform> muzzle = guns->rangedWeapon1->Muzzle;
    // Up to ten tries, 0.3 s apart, stopping at the death. The victim is put back 8 m ahead of the
    // mech before each shot because it may have moved since the last one.
    for (int shot = 0; shot < 10 && !victim->IsDead(); ++shot) {
        victim->transform().SetPosition(mech->transform().position() + Vector3(-1.45f, 0.0f, -8.0f));
        engine.RunFrames(1);
        // Aims from the muzzle, not from the mech's origin, at a point 1 m above the victim's own,
        // which is body height rather than the ground at its feet.
        const Vector3 aim = victim->transform().position() + Vector3(0.0f, 1.0f, 0.0f) - muzzle->position();
        guns->rangedWeapon1->Attack(guns->Driver(), aim.normalized());
        engine.RunFor(0.3f);
    }
    EntityManager::Instance().PlayerKillEvent.Remove(token);
    EXPECT_TRUE(victim->IsDead());
    // Exactly one: the kill must be reported as the player's, and not a second time. The victim
    // itself still remembers the seat as the one who hit it.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(victim->LastHitOwner, seat);
}

// A shot of the guns that hits nobody still alarms a coward near the muzzle: it is the player's shot.
TEST_F(MechYard, TheGunsShotsAlarmACowardNearby) {
    const Ref<DrivableMech> mech = MechNear(content::yard::kMechX, content::yard::kMechZ);
    ASSERT_TRUE(mech);
    GetIn(mech);
    const auto guns = mech->GunController();
    ASSERT_TRUE(guns);
    engine.RunFrames(2);
    // The coward comes from the pool 5 m to one side of the mech and 4 m ahead, close enough to
    // notice the shot.
    const Ref<engine::GameObject> npc = Game::GlobalComponent::PoolManager::Instance().GetFromPool(
        engine::Templates::Get(content::kMafiaCowardTemplate), mech->transform().position() + Vector3(-5.0f, 0.0f, -4.0f),
        engine::Quaternion::identity());
    const auto coward = npc->GetComponentInChildren<Game::Enemy::BaseStatusNPC>();
    ASSERT_TRUE(coward);
    // The rest holds only for an NPC that flees, so a template of another temper stops the test
    // here.
    ASSERT_EQ(coward->SmartActionType(), Game::Enemy::ActionType::Coward);
    ASSERT_TRUE(coward->BaseNPC);
    const Ref<engine::Transform> muzzle = guns->rangedWeapon1->Muzzle;
    engine.RunFor(0.5f);
    // Down into the ground ahead, well clear of the coward.
    const Vector3 aim = mech->transform().position() + Vector3(3.0f, 0.0f, -6.0f) - muzzle->position();
    // The shot lands 3 m to the other side and 6 m ahead. That is 8 m across and 2 m along from
    // where the coward was placed, about 8.2 m away.
    guns->rangedWeapon1->Attack(guns->Driver(), aim.normalized());
    engine.RunFor(0.2f);
    const auto smart = coward->BaseNPC->CurrentController().As<Game::Enemy::SmartHumanoidController>();
    ASSERT_TRUE(smart);
    // The alarm names the player's body, hidden in the mech; the next target choice follows the player into
    // the seat that stands for it there, and the coward runs from that.
    engine.RunFor(0.6f);
    // Exactly one target, and it is the seat: the player's body must not stay in the list beside
    // it.
    EXPECT_EQ(smart->PersonalTargets(), std::vector<Ref<HitEntity>>{mech->CurrentDriver});
    EXPECT_EQ(smart->EnemyTarget(), mech->CurrentDriver);
    EXPECT_EQ(smart->CurrentActionState(), Game::Enemy::ActionState::RunOut);
    EXPECT_FALSE(coward->IsDead());
}

// A mech deep in water puts its driver out on the next step, the body shown again.
TEST_F(MechYard, DeepWaterPutsTheDriverOut) {
    const Ref<DrivableMech> mech = MechNear(content::yard::kMechX, content::yard::kMechZ);
    ASSERT_TRUE(mech);
    GetIn(mech);
    // The lake's deep shaft.
    mech->transform().SetPosition(Vector3(66.0f, -17.0f, -71.0f));
    engine.RunFor(1.5f);
    // The flag shows that the water put the driver out, and the lines after it that this ends as a
    // normal exit does, though nobody asked to get out.
    EXPECT_TRUE(mech->DeepInWater);
    EXPECT_FALSE(Interactions().inVehicle);
    EXPECT_TRUE(Body()->rootModel->activeSelf());
    EXPECT_FALSE(mech->controller);
}

}  // namespace
}  // namespace game_test
