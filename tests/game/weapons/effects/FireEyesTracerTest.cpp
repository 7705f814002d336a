// The fire eyes' second beam: drawn from the second eye with each shot, cleared with the first, and given
// back to the pool when the tracer is switched off.

#include <gtest/gtest.h>

#include "content/camera/GameCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/ranged/FireEyes.h"
#include "game/weapons/ranged/FireEyesTracer.h"
#include "tests/game/weapons/WeaponFixture.h"
#include "tests/support/CentredTargeting.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Weapons::FireEyes;

// Arms the player with fire eyes built from a registered template and keeps the weapon and its
// tracer for the test. The camera and the centred targeting are set up before the weapon is
// equipped.
class FireEyesTracer : public game_test::WeaponFixture {
protected:
    FireEyesTracer() {
        content::BuildGameCamera(engine::MakeRef(player->transform()));
        test_support::MakeCentredTargeting(engine);
        controller = Arm(*player);
        // Registration is skipped when the name is already known, so a further test in the same
        // run can use this fixture again. One name stands for both, as the two are registered
        // together.
        if (!engine::Templates::IsRegistered("TestEyesLine")) {
            // The line comes first because the weapon's builder below fetches it by name.
            engine::Templates::Register("TestEyesLine", [] {
                const auto line = GameObject::Create("LaserLine");
                line->AddComponent<engine::render::LineRenderer>();
                return line;
            });
            engine::Templates::Register("TestFireEyes", [] {
                const auto object = GameObject::Create("FireEyes");
                const auto left = GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
                // The two muzzles lie 0.1 to either side of the centre, so beams from different
                // eyes have different first points.
                left->transform().SetLocalPosition(Vector3(-0.1f, 0.0f, 0.0f));
                const auto right = GameObject::Create("SecondMuzzle", engine::MakeRef(object->transform()));
                right->transform().SetLocalPosition(Vector3(0.1f, 0.0f, 0.0f));
                const auto eyes = object->AddComponent<FireEyes>();
                eyes->Name = "FireEyes";
                eyes->Damage = 10.0f;
                eyes->AttackDelay = 0.1f;
                // Without finite ammunition, the test does not depend on a reserve of rounds.
                eyes->IsFiniteAmmo = false;
                eyes->AmmoCartridgeCapacity = 12;
                eyes->ammoInCartridgeCount = 12;
                eyes->SecondMuzzle = engine::MakeRef(right->transform());
                const auto tracer = object->AddComponent<Game::Weapons::FireEyesTracer>();
                tracer->LaserPrefab = engine::Templates::Get("TestEyesLine")->GetComponent<engine::render::LineRenderer>();
                return object;
            });
        }
        const auto item = GameObject::Create("EyesItem")->AddComponent<Game::Shop::GameItemWeapon>();
        item->ID = 30;
        item->Weapon = engine::Templates::Get("TestFireEyes")->GetComponent<FireEyes>();
        controller->EquipWeapon(*item, 3, false);
        // The weapon is read back from the hand after equipping, so the checks concern what the
        // player really fires. The test asserts that this worked before it uses either reference.
        eyes = controller->CurrentWeapon().As<FireEyes>();
        tracer = eyes->GetComponent<Game::Weapons::FireEyesTracer>();
    }

    Ref<Controller> controller;
    Ref<FireEyes> eyes;
    Ref<Game::Weapons::FireEyesTracer> tracer;
};

TEST_F(FireEyesTracer, EachShotDrawsABeamFromEachEyeAndBothClearAfterTheirLifeTime) {
    // These must end the test on failure, since the lines below dereference both.
    ASSERT_TRUE(eyes);
    ASSERT_TRUE(tracer);
    Target("Gangster", Vector3(0.0f, 0.0f, 12.0f), Faction::Gang);
    // The first call records the request and its direction; the second carries out the attack with
    // the weapon in hand.
    controller->Attack(Vector3::forward());
    controller->AttackWithWeapon();
    ASSERT_TRUE(tracer->CurrentLaser());
    ASSERT_TRUE(tracer->SecondLaser());
    // Two separate lines are required, since one shared by both eyes could hold only the last beam
    // drawn.
    EXPECT_NE(tracer->CurrentLaser(), tracer->SecondLaser());
    EXPECT_EQ(tracer->CurrentLaser()->GetPositions().front(), eyes->Muzzle->position());
    EXPECT_EQ(tracer->SecondLaser()->GetPositions().front(), eyes->SecondMuzzle->position());
    EXPECT_GT(tracer->SecondLaser()->positionCount(), 1);
    // After 0.6 seconds both beams must be gone. The line objects are still held by the tracer,
    // only without points, so they can be asked for their count.
    engine.RunFor(0.6f);
    EXPECT_EQ(tracer->CurrentLaser()->positionCount(), 0);
    EXPECT_EQ(tracer->SecondLaser()->positionCount(), 0);

    // The object is remembered before the tracer is disabled, as the tracer lets go of its
    // reference then and the line could no longer be reached through it.
    const Ref<GameObject> second(&tracer->SecondLaser()->gameObject());
    tracer->SetEnabled(false);
    EXPECT_FALSE(tracer->SecondLaser());
    EXPECT_FALSE(second->activeSelf()) << "the second line went back to its pool";
}

}  // namespace
