/*
 * Builds the world that vehicle tests run in. The constructor sets up layers and car templates,
 * then the sector manager, panels, danger indicator, camera and player stats, lays the ground and
 * runs one frame, so cars taken by a test land in a finished scene. Tests take cars from the
 * shared pool, add walls or water where a case needs them, and drive through virtual input axes.
 * Those axes outlive the fixture, so its destructor puts them back to zero.
 */
#pragma once

#include <cmath>
#include <string_view>

#include "content/camera/GameCamera.h"
#include "content/characters/PlayerStats.h"
#include "content/settings/Layers.h"
#include "content/templates/Vehicles.h"
#include "content/ui/ControlPanels.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pool/PoolManager.h"
#include "game/progression/stats/StatsManager.h"
#include "game/ui/indicators/DangerIndicator.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/CarController.h"
#include "game/world/sectors/SectorManager.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace game_test {

// The game's car templates on the game's layers, over flat ground, with the game camera (the driving
// controllers point it at their vehicle), the sector grid round the origin, the danger indicator and the
// player's driving stats.
class VehicleFixture : public DamageFixture {
protected:
    VehicleFixture() {
        content::layers::SetUpLayers();
        content::RegisterVehicleTemplates();
        engine::GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
        AddControlPanels();
        indicator = engine::GameObject::Create("Danger")->AddComponent<Game::UI::DangerIndicator>();
        content::SetCameraExecutionOrders();
        // The callback hangs the camera modes under the root it is given and returns the result of
        // AddThirdPersonModes; the modes added afterwards do not change what is returned.
        content::BuildGameCamera(engine::MakeRef(player->transform()), [](const engine::Ref<engine::Transform>& root) {
            const auto start = content::AddThirdPersonModes(root);
            content::AddGameCameraModes(root);
            return start;
        });
        // The rows have to be in place before Init runs on them.
        stats.upgradeValues = content::PlayerStatRows(content::PlayerForm::Robot);
        stats.Init();
        AddGround();
        engine.RunFrames(1);
    }

    ~VehicleFixture() override {
        // The axes are static state: a throttle left at 1 would still be pressed when the next
        // test takes its car.
        engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
        engine::input::VirtualInput::SetDeviceAxis("Horizontal", 0.0f);
    }

    static Game::GlobalComponent::PoolManager& Pool() { return Game::GlobalComponent::PoolManager::Instance(); }

    // A car of the template from its pool, facing +Z.
    static engine::Ref<Game::Vehicle::DrivableVehicle> TakeCar(const engine::Vector3& position,
                                                               std::string_view car = content::kCervoTemplate) {
        // The template is the pool's key, so a car returned earlier can come out again here. A
        // test must not count on getting a new object.
        return Pool()
            .GetFromPool(engine::Templates::Get(car), position, engine::Quaternion::identity())
            ->GetComponent<Game::Vehicle::DrivableVehicle>();
    }

    // Narrows the vehicle's general controller reference to the car type, for members such as
    // Speed().
    static engine::Ref<Game::Vehicle::CarController> CarOf(const engine::Ref<Game::Vehicle::DrivableVehicle>& car) {
        return car->controller.As<Game::Vehicle::CarController>();
    }

    // The value holds until the next call or the destructor's reset, so one call keeps the
    // throttle down over many frames.
    static void Throttle(float value) { engine::input::VirtualInput::SetDeviceAxis("Vertical", value); }

    // The game scene's on-screen panels, which the controllers switch.
    static void AddControlPanels() {
        const auto ui = engine::GameObject::Create("UI");
        const auto canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
        canvas->transform().SetParent(engine::MakeRef(ui->transform()));
        const auto game = engine::ui::RectTransform::Create("Game", engine::MakeRef(canvas->transform()));
        game->Stretch();
        content::ui::BuildControlPanels(engine::MakeRef(game->transform()));
    }

    // Terrain 1 km square round the origin, its top at y = 0.
    static void AddGround() {
        const auto ground = engine::GameObject::Create("Ground");
        ground->SetLayer(content::layers::Terrain);
        // The box is 2 m high and centred at y = -1, so it spans -2 to 0 and cars rest at y = 0.
        ground->transform().SetPosition({0.0f, -1.0f, 0.0f});
        ground->AddComponent<engine::physics::BoxCollider>()->size = {1000.0f, 2.0f, 1000.0f};
    }

    // The position is the middle of the box, not its foot: a wall 3 m high stands on the ground
    // when its centre is at y = 1.5.
    static engine::Ref<engine::GameObject> AddWall(const engine::Vector3& centre, const engine::Vector3& size,
                                                   int layer = content::layers::SimpleStaticObject) {
        const auto wall = engine::GameObject::Create("Wall");
        wall->SetLayer(layer);
        wall->transform().SetPosition(centre);
        wall->AddComponent<engine::physics::BoxCollider>()->size = size;
        return wall;
    }

    // A water volume whose surface is at `surface`, reaching 10 m down, over a 20 m square round (x, z).
    static void AddWater(float x, float z, float surface) {
        const auto water = engine::GameObject::Create("Water");
        water->SetLayer(engine::LayerMask::NameToLayer("Water"));
        water->transform().SetPosition({x, surface, z});
        const auto volume = water->AddComponent<engine::physics::BoxCollider>();
        // As a trigger the volume reports overlaps without holding cars up on its surface.
        volume->isTrigger = true;
        // The centre sits half the height below the object, so the top is at the surface: for a
        // surface of 2.5 the box spans y = -7.5 to 2.5.
        volume->center = {0.0f, -5.0f, 0.0f};
        volume->size = {20.0f, 10.0f, 20.0f};
    }

    Game::Character::Stats::StatsManager stats;
    engine::Ref<Game::UI::DangerIndicator> indicator;
};

}  // namespace game_test
