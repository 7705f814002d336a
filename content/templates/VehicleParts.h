#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

// The pieces every procedural vehicle model is built from: its paints, its parts on the vehicles' layer,
// and the drawn shapes without colliders.
namespace content::vehicle_parts {

std::shared_ptr<engine::render::Material> Paint(const engine::Color& color, const std::string& name = {});

// A part at `position` under `parent`, on the vehicles' layer.
engine::Ref<engine::GameObject> Child(const engine::Ref<engine::GameObject>& parent, const std::string& name,
                                      const engine::Vector3& position);

// A drawn shape without a collider.
engine::Ref<engine::render::MeshRenderer> Shape(
    const engine::Ref<engine::GameObject>& parent, const std::string& name, const engine::Vector3& centre,
    const engine::Vector3& size, const std::shared_ptr<engine::render::Material>& material,
    engine::render::PrimitiveType type = engine::render::PrimitiveType::Cube);
engine::Ref<engine::render::MeshRenderer> Shape(
    const engine::Ref<engine::GameObject>& parent, const std::string& name, const engine::Vector3& centre,
    const engine::Vector3& size, const engine::Color& color,
    engine::render::PrimitiveType type = engine::render::PrimitiveType::Cube);

// The shots of a vehicle's launcher: one explosive projectile a cartridge, 60 damage, reloaded without end.
struct LauncherShots {
    std::string projectile;
    float speed = 0.0f;
    float distance = 0.0f;
    float attackDelay = 0.0f;
    float rechargeDelay = 0.0f;
};
void SetLauncherShots(Game::Weapons::RangeWeaponProjectile& launcher, const LauncherShots& shots);

}  // namespace content::vehicle_parts
