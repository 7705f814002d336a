/*
 * Builds the blocks on which the player's moves are tried, one function per block, and one call
 * that adds them all. Fixed blocks go through a helper that stands them on the ground; loose ones
 * go through another that makes them physics bodies. Each builder returns its object, so a caller
 * can add a single block and keep hold of it.
 */
#include "content/scenes/MoveBlocks.h"

#include <string>

#include "content/scenes/SceneParts.h"
#include "content/settings/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace content::moves {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

const Color kObstacleColor(0.8f, 0.62f, 0.25f, 1.0f);
const Color kClimbColor(0.5f, 0.5f, 0.56f, 1.0f);
const Color kBoxColor(0.72f, 0.5f, 0.3f, 1.0f);

// A static block standing on the ground at (x, z): `size` is width (x), height and depth (z).
Ref<GameObject> AddStanding(const std::string& name, float x, float z, const Vector3& size,
                            const Color& color, int layer) {
    // Half the height as the centre puts the underside at y = 0: the 20 m tower is centred at y =
    // 10.
    const Ref<GameObject> block = parts::AddBox(name, nullptr, {x, size.y * 0.5f, z}, size, color);
    block->SetLayer(layer);
    return block;
}

// The box is a cube, and unlike a standing block its `centre` is taken as given, so the caller
// works out the height.
Ref<GameObject> AddLooseBox(const std::string& name, const Ref<engine::Transform>& parent,
                            const Vector3& centre, float side, float mass, int layer) {
    const Ref<GameObject> box = parts::AddBox(name, parent, centre, {side, side, side}, kBoxColor);
    // The box has to move under physics, so its static flag is cleared before it gets a body.
    box->SetStatic(false);
    box->SetLayer(layer);
    box->AddComponent<engine::physics::Rigidbody>()->mass = mass;
    return box;
}

}  // namespace

Ref<GameObject> AddLowObstacle() {
    return AddStanding("Low Obstacle", 4.0f, -2.0f, {3.0f, 0.8f, 0.4f}, kObstacleColor,
                       layers::SimpleStaticObject);
}

Ref<GameObject> AddMediumObstacle() {
    return AddStanding("Medium Obstacle", 4.0f, 4.0f, {3.0f, 1.2f, 0.6f}, kObstacleColor,
                       layers::SimpleStaticObject);
}

Ref<GameObject> AddHighBlock() {
    return AddStanding("High Block", 4.0f, 10.0f, {3.0f, 2.2f, 2.0f}, kObstacleColor,
                       layers::SimpleStaticObject);
}

Ref<GameObject> AddClimbingWall() {
    return AddStanding("Climbing Wall", -4.0f, 14.0f, {8.0f, 6.0f, 1.0f}, kClimbColor,
                       layers::ComplexStaticObject);
}

Ref<GameObject> AddRopeTower() {
    return AddStanding("Rope Tower", -20.0f, 0.0f, {3.0f, 20.0f, 3.0f}, kClimbColor,
                       layers::ComplexStaticObject);
}

Ref<GameObject> AddLightBoxes() {
    // The group stays at the origin, so the boxes' positions are the same in its space and in the
    // world.
    const Ref<GameObject> group = GameObject::Create("Light Boxes");
    constexpr float kSide = 0.8f;
    int number = 1;
    // With 1 m between centres and sides of 0.8 m, the boxes stand 0.2 m apart.
    for (const float x : {-10.0f, -11.0f, -12.0f}) {
        AddLooseBox("Light Box " + std::to_string(number++), engine::MakeRef(group->transform()),
                    {x, kSide * 0.5f, -6.0f}, kSide, 20.0f, layers::SmallDynamic);
    }
    return group;
}

Ref<GameObject> AddHeavyBox() {
    // The ramp: centred at (-8, 1.3, 2), 10 m long and 0.4 m thick, rising 15 degrees towards +x.
    const Quaternion slope = Quaternion::Euler(-15.0f, 90.0f, 0.0f);
    // These numbers repeat the ramp's own placement, so a change to the ramp has to be made here
    // too, or the box floats or sinks in.
    const Vector3 rampCentre(-8.0f, 1.3f, 2.0f);
    constexpr float kSide = 1.5f;
    constexpr float kFromCentre = 3.5f;
    constexpr float kRampHalfThickness = 0.2f;
    // Goes 3.5 m up the slope, then 0.2 + 0.75 = 0.95 m out along its normal, which gives about
    // (-4.87, 3.12, 2). The box then covers 2.75 to 4.25 m from the ramp's middle, short of the
    // end at 5 m.
    const Vector3 centre = rampCentre + slope * Vector3::forward() * kFromCentre +
                           slope * Vector3::up() * (kRampHalfThickness + kSide * 0.5f);
    const Ref<GameObject> box = AddLooseBox("Heavy Box", nullptr, centre, kSide, 400.0f, layers::BigDynamic);
    // Takes the ramp's tilt so that the whole lower face lies on it; unrotated, the box would cut
    // into the ramp with an edge.
    box->transform().SetRotation(slope);
    return box;
}

void AddMoveBlocks() {
    AddLowObstacle();
    AddMediumObstacle();
    AddHighBlock();
    AddClimbingWall();
    AddRopeTower();
    AddLightBoxes();
    AddHeavyBox();
}

}  // namespace content::moves
