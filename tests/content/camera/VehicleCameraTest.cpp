// The shipped camera tuning for the big vehicles, as a player sees them: with the humanoid body at the
// controls of the tank and of either mech the camera stands back from the hull and above it, so the whole
// vehicle is in frame rather than the inside of its tracks or legs.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/MechYard.h"
#include "content/scenes/TankYard.h"
#include "content/templates/Players.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace content {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableVehicle;

Ref<DrivableVehicle> VehicleNear(const Vector3& spot) {
    for (const Ref<DrivableVehicle>& vehicle : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
        const Vector3 at = vehicle->transform().position();
        if (std::abs(at.x - spot.x) < 1.0f && std::abs(at.z - spot.z) < 1.0f)
            return vehicle;
    }
    return nullptr;
}

TEST(VehicleCamera, StandsBackFromTheTankAndTheMechsAndAboveTheirHulls) {
    struct Case {
        const char* name;
        Vector3 spot;
        // Metres above the vehicle's origin: the top of its hull.
        float hullTop;
    };
    const Case cases[] = {
        {"tank", yard::kTankSpot, 2.0f},
        {"bigfoot mech", Vector3(yard::kMechX, 0.0f, yard::kMechZ), 3.7f},
        {"spider mech", Vector3(yard::kSpiderX, 0.0f, yard::kSpiderZ), 2.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::GameSceneRun run;
        Game::Character::CharacterController::PlayerManager::Instance().SwitchPlayer(
            engine::Templates::Get(kPlayerHumanoidTemplate));
        run.engine.RunFor(0.5f);
        const Ref<DrivableVehicle> vehicle = VehicleNear(c.spot);
        ASSERT_TRUE(vehicle);
        auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
        game_test::GameSceneRun::Body()->transform().SetPosition(vehicle->transform().position() +
                                                                 Vector3(-3.5f, 0.0f, 0.0f));
        run.engine.RunFor(0.5f);
        ASSERT_EQ(interactions.LastDrivableVehicle, vehicle);
        interactions.GetIntoVehicle();
        run.engine.RunFor(4.0f);
        ASSERT_TRUE(interactions.inVehicle);

        const Ref<engine::render::Camera> camera = engine::render::Camera::main();
        ASSERT_TRUE(camera);
        const Vector3 fromVehicle = camera->transform().position() - vehicle->transform().position();
        EXPECT_GT(std::hypot(fromVehicle.x, fromVehicle.z), 4.0f) << "clear of the hull";
        EXPECT_GT(fromVehicle.y, c.hullTop) << "above the hull";
    }
}

}  // namespace
}  // namespace content
