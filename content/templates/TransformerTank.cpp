#include "content/templates/TransformerTank.h"

#include <memory>
#include <string>

#include "content/templates/RobotTransformation.h"
#include "content/templates/Tank.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/transformer/Transformer.h"

namespace content {

namespace {

// The tank robot's own olive, for the model that folds into the tank.
const engine::Color kTankRobotOlive(0.35f, 0.4f, 0.3f, 1.0f);

void Repaint(const engine::GameObject& model) {
    auto paint = std::make_shared<engine::render::Material>("Diffuse");
    paint->SetColor(kTankRobotOlive);
    for (const auto& renderer : model.GetComponentsInChildren<engine::render::MeshRenderer>(true))
        renderer->SetSharedMaterial(paint);
}

}  // namespace

void RegisterTransformerTankTemplate() {
    if (engine::Templates::IsRegistered(kTransformerTankTemplate))
        return;
    RegisterTankTemplates();
    engine::Templates::Register(std::string(kTransformerTankTemplate), &BuildTransformerTank);
}

void AddTankTransformation(engine::GameObject& body) {
    RegisterTransformerTankTemplate();
    AddRobotTransformation(body);
    const auto transformer = body.GetComponent<Transformer>();
    transformer->carPrefab = engine::Templates::Get(kTransformerTankTemplate);
    if (transformer->transformationModel)
        Repaint(*transformer->transformationModel);
    // The box lives under the scaled body: its size is given in the body's units so that it grows to the
    // tank's size in the world, which is what the space check measures too.
    const engine::Vector3 scale = body.transform().lossyScale();
    const auto collider = transformer->transformationCollider;
    collider->size = engine::Vector3(2.0f * kTankHalfWidth / scale.x, kTankHeight / scale.y, kTankLength / scale.z);
    collider->center = engine::Vector3(0.0f, kTankHeight * 0.5f / scale.y, 0.0f);
}

}  // namespace content
