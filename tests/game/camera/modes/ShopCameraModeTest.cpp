/*
 * Checks that the shop mode carries the camera smoothly to a viewpoint beside the targeted weapon
 * and turns it to look there. The fixture adds a counter with two weapons to the shared rig and
 * takes the shop mode from the rig's manager. Each test names a weapon as the camera target,
 * switches the mode on and steps the engine, then compares the camera with the transform of the
 * mode's positionFinder, which marks where the glide should end.
 */
#include "game/camera/modes/ShopCameraMode.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "tests/game/camera/modes/ModeRigFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Game::Character::Modes::Type;
using Shop = Game::Character::Modes::ShopCameraMode;

// A counter turned a quarter round, with two weapons on it.
class ShopCameraMode : public ModeRig {
protected:
    ShopCameraMode() {
        const Ref<GameObject> counter = GameObject::Create("Counter");
        counter->transform().SetPositionAndRotation(Vector3(10.0f, 0.0f, 0.0f),
                                                    Quaternion::Euler(0.0f, 90.0f, 0.0f));
        // The counter's local +z is world +x, so the rifle stands at (13, 1, 0) and the pistol at
        // (7, 1.5, 0).
        rifle = Weapon("Rifle", counter, Vector3(0.0f, 1.0f, 3.0f));
        pistol = Weapon("Pistol", counter, Vector3(0.0f, 1.5f, -3.0f));
        mode = manager->GetCameraModeByType(Type::Shop).As<Shop>();
    }

    static Ref<Transform> Weapon(const char* name, const Ref<GameObject>& counter, const Vector3& local) {
        const Ref<GameObject> weapon = GameObject::Create(name, engine::MakeRef(counter->transform()));
        weapon->transform().SetLocalPosition(local);
        return engine::MakeRef(weapon->transform());
    }

    Transform& viewpoint() const { return mode->positionFinder->transform(); }

    Ref<Transform> rifle;
    Ref<Transform> pistol;
    Ref<Shop> mode;
};

TEST_F(ShopCameraMode, GlidesToTheViewpointBesideTheWeaponAndLooksAtIt) {
    manager->SetCameraTarget(rifle);
    manager->SetMode(Type::Shop, false);
    ASSERT_TRUE(mode->positionFinder);
    EXPECT_EQ(viewpoint().gameObject().name(), "Position Finder");
    // Two units along the counter's -x from the weapon's line: the counter's -x is world +z.
    EXPECT_LT(Vector3::Distance(viewpoint().position(), Vector3(13.0f, 1.0f, 2.0f)), 1e-4f);
    EXPECT_NEAR(Vector3::Angle(viewpoint().forward(), rifle->position() - viewpoint().position()), 0.0f,
                0.01f);

    const Vector3 start = camera().position();
    engine.Step();
    // A hundredth of the way each frame.
    EXPECT_NEAR(Vector3::Distance(camera().position(), start),
                0.01f * Vector3::Distance(start, viewpoint().position()), 1e-4f);
    // At a hundredth a frame, 0.99^900 or about 0.0001 of the distance is left.
    engine.RunFrames(900);
    EXPECT_LT(Vector3::Distance(camera().position(), viewpoint().position()), 0.01f);
    EXPECT_LT(Quaternion::Angle(camera().rotation(), viewpoint().rotation()), 0.5f);
}

TEST_F(ShopCameraMode, ANewWeaponRedirectsTheGlideWithoutAJump) {
    manager->SetCameraTarget(rifle);
    manager->SetMode(Type::Shop, false);
    engine.RunFrames(30);
    const Vector3 before = camera().position();
    manager->SetCameraTarget(pistol);
    // The viewpoint has moved before any step is run, while the camera is still where the first
    // glide had brought it.
    EXPECT_LT(Vector3::Distance(viewpoint().position(), Vector3(7.0f, 1.5f, 2.0f)), 1e-4f);
    engine.Step();
    // The bound is a tenth above one frame's share, so a glide that skipped ahead would fail.
    EXPECT_LT(Vector3::Distance(camera().position(), before),
              0.011f * Vector3::Distance(before, viewpoint().position()));
    engine.RunFrames(900);
    EXPECT_LT(Vector3::Distance(camera().position(), viewpoint().position()), 0.01f);
}

}  // namespace
}  // namespace game_test
