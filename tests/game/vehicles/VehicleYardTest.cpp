// The game scene's vehicle yard: the car park's cars from their pools, and the straight they drive down.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/CarController.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableVehicle;

// Loads the real Game scene and lets it run for a second, so the tests see the yard as the scene
// itself fills it.
class VehicleYard : public SaveStoreFixture {
protected:
    VehicleYard() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFor(1.0f);
    }
    ~VehicleYard() override { engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f); }

    static std::vector<Ref<DrivableVehicle>> Cars() {
        return engine::Object::FindObjectsOfType<DrivableVehicle>();
    }

    // Finds the car parked at the given x in the row at z = -30, within 1 m each way. The bays are
    // 6 m apart, so two parked cars cannot both match; an empty bay gives null.
    static Ref<DrivableVehicle> CarAt(float x) {
        for (const Ref<DrivableVehicle>& car : Cars()) {
            if (std::abs(car->transform().position().x - x) < 1.0f && std::abs(car->transform().position().z + 30.0f) < 1.0f)
                return car;
        }
        return nullptr;
    }
};

TEST_F(VehicleYard, TheCarParkHoldsThreeParkedCarsFromTheirPoolsFacingTheStraight) {
    // Together with the constructor's second this makes 12 s, time in which a car not kept by the
    // sectors could have gone.
    engine.RunFor(11.0f);
    for (const float x : {-6.0f, 0.0f, 6.0f}) {
        const Ref<DrivableVehicle> car = CarAt(x);
        ASSERT_TRUE(car) << x;
        EXPECT_TRUE(Game::GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(car->gameObject())))
            << "taken from its pool and kept by the active sectors";
        EXPECT_NEAR(car->transform().position().y, 0.0f, 0.1f) << "parked on its substrate";
        // For unit vectors a dot product above 0.99 means less than about 8 degrees off.
        EXPECT_GT(Vector3::Dot(car->transform().forward(), Vector3(0.0f, 0.0f, -1.0f)), 0.99f) << "faces -Z";
        EXPECT_FALSE(car->Wheels->activeSelf());
        EXPECT_TRUE(car->IsAbleToEnter());
    }
    EXPECT_EQ(CarAt(0.0f)->VehicleSpecificPrefab->Name, Game::Vehicle::VehicleList::Taxi);
    // Car B's driver's door opens onto the bay wall.
    Vector3 offset;
    // NameToLayer gives a layer's index; the shift turns it into the bit that a mask needs.
    const int walls = 1 << engine::LayerMask::NameToLayer("SimpleStaticObject");
    // The cars face -Z, so their left side, with the driver's door, points to +X: towards the wall
    // for the car at 6, away from it for the one at -6.
    EXPECT_TRUE(CarAt(6.0f)->IsDoorBlockedOffset(walls, nullptr, offset, true));
    EXPECT_FALSE(CarAt(-6.0f)->IsDoorBlockedOffset(walls, nullptr, offset, true));
}

// Car A driven east on the throttle down the straight: the car panel opens and the camera follows it.
TEST_F(VehicleYard, CarADrivesUnderTheThrottleWithTheCarPanelOpen) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    ASSERT_TRUE(car);
    // Moves the car out of its bay onto the straight; a yaw of 90 degrees turns it from +Z to +X.
    car->transform().SetPositionAndRotation(Vector3(-10.0f, 0.0f, -40.0f), engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine.RunFor(0.5f);
    car->Drive(nullptr);
    engine.RunFor(0.5f);
    EXPECT_EQ(Game::GlobalComponent::ControlsPanelManager::Instance().activePanel->GetPanelType(),
              Game::GlobalComponent::ControlsType::Car);
    // The throttle goes down only after Drive has handed over control and the panel is open.
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 1.0f);
    engine.RunFor(4.0f);
    const auto controller = car->controller.As<Game::Vehicle::CarController>();
    ASSERT_TRUE(controller);
    EXPECT_GT(controller->Speed(), 30.0f);
    EXPECT_GT(car->transform().position().x, 0.0f);
    // Staying near z = -40 shows that it ran straight, and the full health below that it struck
    // nothing harmful on the way.
    EXPECT_NEAR(car->transform().position().z, -40.0f, 1.0f);
    EXPECT_EQ(car->GetVehicleStatus()->Health.Current, car->GetVehicleStatus()->Health.Max);
}

}  // namespace
}  // namespace game_test
