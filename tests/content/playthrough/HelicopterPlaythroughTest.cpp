// The helicopter played with the desktop keys on the game scene: the humanoid body runs to the helipad,
// gets in with Return, waits out the boarding and the rotor's spin-up, climbs, flies north a little, fires
// the machine gun and a rocket, lands on the ground and gets out. Walking onto the pad draws the on-foot
// view back until the body sits in the helicopter; flying, the camera follows from behind and above. The plane parked beside the pad idles all
// the while: its propeller turns at its pace every physics step and its engine drones.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/CameraEventZones.h"
#include "content/scenes/Helipad.h"
#include "content/scenes/ParkedPlane.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/config/Config.h"
#include "game/camera/events/CameraEvent.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/HelicopterControlPanel.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/guns/HelicopterGunController.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableHelicopter;
using Game::Vehicle::HelicopterController;

// The test is a square on the ground plane and ignores height. The reach is half the pad's side
// plus half a unit, so a body whose centre is still just outside the edge when its collider
// touches the zone counts as on the pad.
bool OnThePad(const Vector3& at) {
    const float reach = content::kHelipadSize * 0.5f + 0.5f;
    return std::abs(at.x - content::kHelipadX) < reach && std::abs(at.z - content::kHelipadZ) < reach;
}

// The flying camera as a player expects it: behind the helicopter, clear of its tail, and above the cabin's
// roof, so the machine is in frame rather than the view from its floor.
void ExpectTheHelicopterInFrame(const engine::Transform& helicopter) {
    const Ref<engine::render::Camera> camera = engine::render::Camera::main();
    // A failed ASSERT leaves this helper only; the test that called it goes on, so the checks
    // below are skipped rather than run on a null camera.
    ASSERT_TRUE(camera);
    const Vector3 at = camera->transform().position();
    // The dot product with the unit forward vector is the signed distance along the nose: below -6
    // means more than six units behind, whatever the offset to the side.
    EXPECT_LT(Vector3::Dot(at - helicopter.position(), helicopter.forward()), -6.0f) << "behind it";
    EXPECT_GT(at.y - helicopter.position().y, 2.5f) << "above the cabin's roof";
    // Both vectors have unit length, so this is the cosine of the angle between them; 0.9 allows
    // about 26 degrees, enough for a camera that looks down a little.
    EXPECT_GT(Vector3::Dot(camera->transform().forward(), helicopter.forward()), 0.9f) << "looking along it";
}

// One run carries the whole trip and its clock only goes forward, so the blocks depend on their
// order: each starts where the last stopped, and the times given to RunUntil must keep in step
// with the key times in the input file.
TEST(HelicopterPlaythrough, TheBodyRunsToTheHelipadFliesTheHelicopterFiresLandsAndGetsOut) {
    GameSceneRun run;
    run.PlayFile("Helicopter.input");
    auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    const Ref<DrivableHelicopter> helicopter = engine::Object::FindObjectOfType<DrivableHelicopter>();
    ASSERT_TRUE(helicopter);
    const Vector3 pad(content::kHelipadX, content::kHelipadHeight, content::kHelipadZ);
    const Ref<engine::GameObject> propeller = engine::GameObject::Find("Parked Plane/Propeller");
    ASSERT_TRUE(propeller);
    const auto helipadView =
        engine::GameObject::Find("Helipad View")->GetComponent<Game::Character::Events::CameraEvent>();
    ASSERT_TRUE(helipadView);
    // The configuration is taken while the body is on foot and held, so the later checks read this
    // same one even when another camera mode is current in flight.
    const Ref<Game::Character::Config::Config> onFoot =
        Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Configuration();
    ASSERT_TRUE(onFoot);
    const float walkingDistance = onFoot->GetFloat("Default", "Distance");
    // If the walking distance were not the shorter one, the checks below for a view drawn back and
    // returning would prove nothing.
    ASSERT_LT(walkingDistance, content::kHelipadCameraDistance);
    engine::Quaternion turned;
    float since = 0.0f;
    {
        SCOPED_TRACE("F9 four times: the humanoid body; beside the helicopter the get-in button is offered");
        run.RunUntil(2.0);
        EXPECT_FALSE(GameSceneRun::Body()->IsTransformer);
        // The rotation and the physics clock are read at the same moment, so the steps counted
        // later start from exactly this pose.
        turned = propeller->transform().localRotation();
        since = engine::Time::fixedTime();
    }
    {
        SCOPED_TRACE("walking onto the pad draws the view back, smoothly; beside the helicopter it stays back");
        // Zero stands for not yet entered. The clock already stands at about 2 s here, so a real
        // entry time cannot be mistaken for it.
        double entered = 0.0;
        float last = walkingDistance;
        // The loop steps frame by frame, since a single jump in the distance would go unseen
        // between two calls of RunUntil.
        while (engine::Time::time() < 14.0) {
            run.engine.Step();
            const float distance = onFoot->GetFloat("Default", "Distance");
            if (entered == 0.0 && helipadView->CameraTriggerCollider()) {
                entered = engine::Time::time();
                EXPECT_TRUE(OnThePad(GameSceneRun::Body()->transform().position()));
                EXPECT_EQ(onFoot->GetCurrentMode(), "Default") << "walking, in the standing preset";
            }
            if (entered == 0.0) {
                EXPECT_FLOAT_EQ(distance, walkingDistance) << "unchanged off the pad";
            } else {
                // On the frame of entry the last value is still the walking distance, so a step
                // towards the body is caught from the start; the small margin absorbs rounding
                // only.
                EXPECT_GE(distance, last - 1e-4f) << "drawn back without a jump back";
            }
            // Only the first half second is held below the full distance, so a view that snaps
            // back at once fails while the end of the blend stays free.
            if (entered > 0.0 && engine::Time::time() - entered < 0.5) {
                EXPECT_LT(distance, content::kHelipadCameraDistance) << "smoothly, over a second";
            }
            last = distance;
        }
        // Without an entry the loop would have checked only that nothing changed, and the checks
        // below would fail for an unclear reason.
        ASSERT_GT(entered, 0.0) << "the body walked onto the pad";
        run.RunUntil(14.45);
        EXPECT_FLOAT_EQ(onFoot->GetFloat("Default", "Distance"), content::kHelipadCameraDistance);
        // The check above names the preset; this one asks the current mode's configuration without
        // a name, so it also covers the value in use.
        EXPECT_FLOAT_EQ(Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Configuration()->GetFloat(
                            "Distance"),
                        content::kHelipadCameraDistance)
            << "the distance the camera uses";
        EXPECT_EQ(interactions.LastDrivableVehicle.Get(), helicopter.Get());
        EXPECT_TRUE(interactions.GetInVehicleButton->activeInHierarchy());
        EXPECT_LT(Vector3::Distance(helicopter->transform().position(), pad), 0.1f) << "on the pad";
    }
    {
        SCOPED_TRACE("the parked plane on the way: its propeller turns about its own axis, its engine drones");
        // The quotient of two floats can fall just short of a whole number: 599.98 rounds to 600
        // steps, where a plain cast would give 599 and put the expected angle one step behind.
        const int steps =
            static_cast<int>(std::lround((engine::Time::fixedTime() - since) / engine::Time::fixedDeltaTime()));
        EXPECT_GT(steps, 500);
        // The turn is multiplied on the right, so it is about the propeller's own x axis, and the
        // angle is the step count times the turn per step.
        const engine::Quaternion expected =
            turned * engine::Quaternion::AngleAxis(static_cast<float>(steps) * content::kParkedPlanePropellerSpeed,
                                                   Vector3::right());
        // The error adds up over the steps: 0.002 degrees too much per step already makes a whole
        // degree after 500. Full turns cancel out, as only the final pose is compared.
        EXPECT_LT(engine::Quaternion::Angle(propeller->transform().localRotation(), expected), 1.0f);
        const auto drone = propeller->transform().parent()->GetComponent<engine::audio::AudioSource>();
        ASSERT_TRUE(drone);
        EXPECT_TRUE(drone->isPlaying());
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), drone->transform().position()),
                  drone->maxDistance) << "within earshot of the body";
    }
    // Declared outside the blocks because the flight and landing checks need it too; it can be
    // filled only once the body is seated.
    Ref<HelicopterController> pilot;
    {
        SCOPED_TRACE("Return walks the body round to the door and seats it; the boarding lasts 5 s");
        run.RunUntil(19.4);
        ASSERT_TRUE(interactions.inVehicle);
        EXPECT_FALSE(helipadView->CameraTriggerCollider()) << "seated, the body has left the zone";
        // Strictly less shows that the return has begun; that it ends exactly at the walking
        // distance is checked 5 s later.
        EXPECT_LT(onFoot->GetFloat("Default", "Distance"), content::kHelipadCameraDistance)
            << "the on-foot view coming back";
        EXPECT_EQ(GameSceneRun::Body()->transform().parent().Get(), &helicopter->transform());
        pilot = helicopter->controller.As<HelicopterController>();
        ASSERT_TRUE(pilot);
        EXPECT_TRUE(Game::GlobalComponent::HelicopterControlPanel::Instance().gameObject().activeInHierarchy());
        // This and the same flag at 24.4 s enclose the end of the boarding: still false just after
        // sitting down, true five seconds on.
        EXPECT_FALSE(pilot->IsInitialized);
        run.RunUntil(24.4);
        EXPECT_FLOAT_EQ(onFoot->GetFloat("Default", "Distance"), walkingDistance) << "the on-foot view put back";
        EXPECT_TRUE(pilot->IsInitialized);
        EXPECT_EQ(Game::Character::CameraManager::Instance().CameraTarget.Get(), &helicopter->transform());
    }
    {
        SCOPED_TRACE("the rotor reaches 10 about 10 s later; then PageUp lifts it");
        run.RunUntil(31.9);
        EXPECT_FALSE(pilot->avaibleToFly);
        // Until the rotor is up to speed the machine must stay on the pad, so the height is held
        // to within 0.05 of it.
        EXPECT_LT(helicopter->transform().position().y, pad.y + 0.05f);
        ExpectTheHelicopterInFrame(helicopter->transform());
        run.RunUntil(35.4);
        EXPECT_TRUE(pilot->avaibleToFly);
        EXPECT_GT(helicopter->transform().position().y, 3.0f);
        EXPECT_FALSE(helicopter->IsGrounded());
    }
    {
        SCOPED_TRACE("W flies it north; in the air F fires the machine gun and G a rocket");
        const auto guns = helicopter->GunControllerLocal();
        ASSERT_TRUE(guns);
        // The count is taken before the run reaches the firing. Less than this minus three means
        // at least four rounds are gone: from 100, 96 passes and 97 does not.
        const int32_t bullets = guns->minigunInstance->ammoInCartridgeCount;
        run.RunUntil(36.55);
        EXPECT_LT(guns->minigunInstance->ammoInCartridgeCount, bullets - 3);
        run.RunUntil(36.8);
        EXPECT_EQ(guns->launcherInstance->ammoInCartridgeCount, 0) << "a rocket left";
        EXPECT_EQ(guns->currentLauncherPointIndex, 1) << "the next from the other pylon";
        run.RunUntil(37.9);
        EXPECT_GT(helicopter->transform().position().y, 10.0f);
        EXPECT_GT(helicopter->transform().position().z, pad.z + 25.0f);
    }
    {
        SCOPED_TRACE("PageDown lands it on the ground; Return steps the pilot out there");
        run.RunUntil(41.4);
        EXPECT_TRUE(pilot->isGrounded);
        // The height is measured from zero and not from the pad, because the landing place is the
        // open ground to the north.
        EXPECT_LT(helicopter->transform().position().y, 0.1f);
        run.RunUntil(42.4);
        EXPECT_FALSE(interactions.inVehicle);
        EXPECT_FALSE(GameSceneRun::Body()->IsJumpingOut()) << "on the ground, no jump";
        EXPECT_FALSE(helicopter->controller);
        EXPECT_LE(helicopter->CurrentBladesRotateSpeed(), 10.0f) << "capped at the flying speed, winding down";
        // The seat is given up first; the body is checked for being detached and enabled only 1.5
        // s later, when stepping out has had time to finish.
        run.RunUntil(43.9);
        EXPECT_FALSE(GameSceneRun::Body()->transform().parent());
        EXPECT_TRUE(GameSceneRun::Body()->enabled());
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), helicopter->transform().position()),
                  4.0f);
        // Full health shows that neither the flight, the landing nor the way out hurt the body.
        EXPECT_FLOAT_EQ(GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->Health.Max);
        EXPECT_FALSE(OnThePad(GameSceneRun::Body()->transform().position()));
        EXPECT_FALSE(helipadView->CameraTriggerCollider());
        EXPECT_FLOAT_EQ(onFoot->GetFloat("Default", "Distance"), walkingDistance) << "on foot far from the pad";
    }
}

}  // namespace
}  // namespace game_test
