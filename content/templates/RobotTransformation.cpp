/*
 * Equips a player robot's body to turn into a car: it adds the transformer, hands it the robot's
 * model, a painted transformation model and the car's template, and hangs a car-sized box under
 * the body for it to use.
 */
#include "content/templates/RobotTransformation.h"

#include <memory>
#include <string>

#include "content/characters/TransformationModel.h"
#include "content/settings/Layers.h"
#include "content/templates/Vehicles.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/character/transformer/Transformer.h"

namespace content {

void AddRobotTransformation(engine::GameObject& body) {
    const auto transformer = body.AddComponent<Transformer>();
    transformer->isPlayer = true;
    // The rig must be built before this call, since its child object is looked up once, here.
    transformer->robotModel = engine::MakeRef(body.transform().Find("metarig")->gameObject());
    auto paint = std::make_shared<engine::render::Material>("Diffuse");
    paint->SetColor(engine::Color(0.75f, 0.2f, 0.15f, 1.0f));
    transformer->transformationModel =
        characters::TransformationModel::Build(engine::MakeRef(body.transform()), paint);
    transformer->timeToTransformation = characters::kTransformationSeconds;

    // The car stands where the robot stood, its origin on the robot's.
    transformer->carOffset = engine::Vector3::zero();
    transformer->carPrefab = engine::Templates::Get(kTransformerCarTemplate);
    const engine::Ref<engine::GameObject> box =
        engine::GameObject::Create("TransformationCollider", engine::MakeRef(body.transform()));
    box->SetLayer(layers::Character);
    const auto collider = box->AddComponent<engine::physics::BoxCollider>();
    collider->size = engine::Vector3(2.0f * kCarHalfWidth, kCarHeight, 4.2f);
    // Raised by half its height, the box spans 0 to kCarHeight above the body's origin and doesn't
    // reach below the ground.
    collider->center = engine::Vector3(0.0f, kCarHeight * 0.5f, 0.0f);
    transformer->transformationCollider = collider;
    // Character is not in the mask, so the box above, which lies on that layer, can't count as an
    // obstacle to its own car.
    transformer->SpaceCheckMask =
        engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject", "BigDynamic"});
}

}  // namespace content
