/*
 * Makes the small building blocks of vehicle models and fills in the settings of a vehicle's
 * launcher. Child places an unscaled object on the vehicles' layer; Shape puts one through Child,
 * then scales it and gives it a mesh and a material. The colour form of Shape goes through Paint,
 * so each such call gets a material of its own.
 */
#include "content/templates/VehicleParts.h"

#include "content/settings/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace content::vehicle_parts {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::render::Material;
using engine::render::MeshRenderer;
using engine::render::PrimitiveType;

std::shared_ptr<Material> Paint(const engine::Color& color, const std::string& name) {
    auto material = std::make_shared<Material>("Diffuse");
    material->SetColor(color);
    // With no name given, the material keeps the one it was made with.
    if (!name.empty())
        material->name = name;
    return material;
}

Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name, const Vector3& position) {
    const Ref<GameObject> object = GameObject::Create(name, engine::MakeRef(parent->transform()));
    object->transform().SetLocalPosition(position);
    object->SetLayer(layers::BigDynamic);
    return object;
}

Ref<MeshRenderer> Shape(const Ref<GameObject>& parent, const std::string& name, const Vector3& centre,
                        const Vector3& size, const std::shared_ptr<Material>& material, PrimitiveType type) {
    const Ref<GameObject> object = Child(parent, name, centre);
    // The scale sits on the drawn object itself, so whatever is parented under it is scaled too.
    // Parts that must carry unscaled children or turn about a hinge belong on a plain Child above
    // it.
    object->transform().SetLocalScale(size);
    object->AddComponent<engine::render::MeshFilter>(engine::render::PrimitiveMesh::Get(type));
    return object->AddComponent<MeshRenderer>(material);
}

Ref<MeshRenderer> Shape(const Ref<GameObject>& parent, const std::string& name, const Vector3& centre,
                        const Vector3& size, const engine::Color& color, PrimitiveType type) {
    return Shape(parent, name, centre, size, Paint(color), type);
}

void SetLauncherShots(Game::Weapons::RangeWeaponProjectile& launcher, const LauncherShots& shots) {
    launcher.RangedWeaponType = Game::Weapons::RangedWeaponType::RocketLauncher;
    // The projectile's template is looked up here, so it has to be registered before the launcher
    // is set up.
    launcher.Projectile = engine::Templates::Get(shots.projectile);
    launcher.ProjectileSpeedRate = shots.speed;
    launcher.Damage = 60.0f;
    launcher.WeaponDamageType = ::DamageType::Explosion;
    launcher.AttackDistance = shots.distance;
    launcher.AttackDelay = shots.attackDelay;
    launcher.IsFiniteAmmo = false;
    launcher.AmmoCartridgeCapacity = 1;
    // Equal to the capacity, so the launcher starts with its one round loaded.
    launcher.ammoInCartridgeCount = 1;
    launcher.RechargeDelay = shots.rechargeDelay;
}

}  // namespace content::vehicle_parts
