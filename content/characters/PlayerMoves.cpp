/*
 * Assembles the child objects and settings that the player's climbing, rope and flying moves work
 * with. The climbing sensors hang under the body and hold a reference back to it, while the rope
 * is returned and stored in the controller. The controller's switches and layer masks are filled
 * in last.
 */
#include "content/characters/PlayerMoves.h"

#include <memory>

#include "content/settings/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/moves/ClimbingSensors.h"
#include "game/character/rope/Rope.h"

namespace content {
namespace {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector3;

// Turns a layer number into a mask with that one bit set, so layer 3 gives 8; several layers are
// joined with |.
constexpr int Bit(int layer) {
    return 1 << layer;
}

Ref<engine::Transform> AddPoint(const char* name, const Ref<engine::Transform>& parent,
                                const Vector3& local) {
    const Ref<GameObject> point = GameObject::Create(name, parent);
    point->transform().SetLocalPosition(local);
    return MakeRef(point->transform());
}

// Both points hang from the holder rather than from the body, so moving the holder shifts the pair
// and keeps their 1.1 height difference.
void AddClimbingSensors(GameObject& body) {
    const Ref<GameObject> holder = GameObject::Create("ClimbingSensors", MakeRef(body.transform()));
    const auto sensors = holder->AddComponent<Game::Character::CharacterController::ClimbingSensors>();
    sensors->playerTransform = MakeRef(body.transform());
    // The same layer as WallsLayerMask in AddPlayerMoves, but set separately: a change to one does
    // not reach the other.
    sensors->HookLayerMask = Bit(layers::ComplexStaticObject);
    // About head height and knee height: past the top edge only the lower one still sees the wall.
    sensors->TopPoint = AddPoint("TopPoint", MakeRef(holder->transform()), {0.0f, 1.7f, 0.0f});
    sensors->BottomPoint = AddPoint("BottomPoint", MakeRef(holder->transform()), {0.0f, 0.6f, 0.0f});
}

Ref<RopeNamespace::Rope> AddRope(GameObject& body) {
    const Ref<GameObject> object = GameObject::Create("Rope", MakeRef(body.transform()));
    const auto line = object->AddComponent<engine::render::LineRenderer>();
    line->SetWidth(0.04f, 0.02f);
    const engine::Color colour(0.85f, 0.8f, 0.65f, 1.0f);
    line->SetColors(colour, colour);
    line->SetSharedMaterial(std::make_shared<engine::render::Material>("Sprites/Default"));
    const auto rope = object->AddComponent<RopeNamespace::Rope>();
    // The hook point is a child of the body, not of the rope object, so it follows the body
    // whatever happens to the rope's own transform.
    rope->HookPlaceholder = AddPoint("RopeHook", MakeRef(body.transform()), {0.3f, 1.35f, 0.3f});
    return rope;
}

}  // namespace

// Each call creates new sensors and a new rope without looking for earlier ones, so it is meant to
// run once per body.
void AddPlayerMoves(GameObject& body, Game::Character::CharacterController::AnimationController& controller) {
    AddClimbingSensors(body);
    controller.rope = AddRope(body);

    // Simple static objects are obstacles here and also stop the rope below, while walls are the
    // complex static ones. The layer given to a piece of scenery thus decides which moves it takes
    // part in.
    controller.ObstaclesLayerMask = Bit(layers::SimpleStaticObject);
    controller.EnableClimbWalls = true;
    controller.useRope = true;
    controller.UseSuperFly = true;
    controller.UseRopeWhileFlying = true;
    // The rope flies to the walls of towers and buildings and drags whatever moves; the ground and the
    // low blocks stop it.
    controller.WallsLayerMask = Bit(layers::ComplexStaticObject);
    controller.DragLayerMask = Bit(layers::SmallDynamic) | Bit(layers::BigDynamic) | Bit(layers::Character);
    controller.DoNotShootThroughThisLayerMask = Bit(layers::Terrain) | Bit(layers::SimpleStaticObject);
    controller.StaminaCost = 10.0f;
}

}  // namespace content
