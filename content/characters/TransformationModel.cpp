/*
 * Builds a model of seven boxes and the animation that folds it between a car and a standing
 * robot. One table gives each box its size and both poses, and the clips and the objects are
 * derived from it. The animator sits on the root and reaches the boxes by name, so they have to
 * stay its direct children under those names. The controller rests in the robot pose and plays the
 * fold while its bool is set.
 */
#include "content/characters/TransformationModel.h"

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace content::characters {
namespace {

using engine::Quaternion;
using engine::Vector3;

// One box of the model: its size and where it lies in the car and in the robot, in the body's frame.
struct Part {
    // Serves both as the object's name and as the path of its animation keys, so it has to be
    // unique in the table.
    const char* name;
    // Measured along the box's own axes before any turn, and the same in both shapes, because the
    // clips move and turn the boxes but do not scale them.
    Vector3 size;
    Vector3 carPosition;
    // Euler angles in degrees, turned into a rotation by Angles; an empty {} means no turn.
    Vector3 carAngles;
    Vector3 robotPosition;
    Vector3 robotAngles;
};

// The car matches the car form's build: 4.2 m long, 1.8 m wide, wheels of 0.35 m radius at ±0.8, ±1.3.
const std::vector<Part>& Parts() {
    // A pose has to fit the turned box. The hood is 1.4 long on z, and 90 degrees about x stands
    // that length upright, so a centre at height 0.7 makes it reach from the ground to 1.4. The
    // cabin's 2.2 turned about y spans -1.1 to 1.1 across, just short of the hands at 1.15.
    static const std::vector<Part> parts = {
        // Hood and trunk stand up as the legs and the back, the cabin lies across as the shoulders.
        {"Hood", {1.8f, 0.6f, 1.4f}, {0.0f, 0.7f, 1.4f}, {}, {0.0f, 0.7f, 0.05f}, {90.0f, 0.0f, 0.0f}},
        {"Trunk", {1.8f, 0.6f, 1.4f}, {0.0f, 0.7f, -1.4f}, {}, {0.0f, 1.1f, -0.3f}, {90.0f, 0.0f, 0.0f}},
        {"Cabin", {1.6f, 0.5f, 2.2f}, {0.0f, 1.2f, -0.2f}, {}, {0.0f, 1.75f, 0.0f}, {0.0f, 90.0f, 0.0f}},
        // The front wheels become the hands, the rear ones the feet.
        {"Wheel FL", {0.3f, 0.7f, 0.7f}, {-0.8f, 0.35f, 1.3f}, {}, {-1.15f, 1.1f, 0.1f}, {0.0f, 0.0f, 90.0f}},
        {"Wheel FR", {0.3f, 0.7f, 0.7f}, {0.8f, 0.35f, 1.3f}, {}, {1.15f, 1.1f, 0.1f}, {0.0f, 0.0f, 90.0f}},
        {"Wheel RL", {0.3f, 0.7f, 0.7f}, {-0.8f, 0.35f, -1.3f}, {}, {-0.5f, 0.35f, 0.3f}, {}},
        {"Wheel RR", {0.3f, 0.7f, 0.7f}, {0.8f, 0.35f, -1.3f}, {}, {0.5f, 0.35f, 0.3f}, {}},
    };
    return parts;
}

Quaternion Angles(const Vector3& angles) {
    return Quaternion::Euler(angles.x, angles.y, angles.z);
}

// Each box rises off the ground first, turns in the middle and settles last, so the shapes pass through
// one another in the air rather than in the road.
std::shared_ptr<engine::anim::AnimationClip> Folding() {
    auto clip = std::make_shared<engine::anim::AnimationClip>("Transformation", kTransformationSeconds, false);
    // With a length of 3.54 s the keys fall at 0, 1.18, 2.36 and 3.54 s.
    const float third = kTransformationSeconds / 3.0f;
    const Vector3 lift(0.0f, 0.6f, 0.0f);
    for (const Part& part : Parts()) {
        const std::string path = part.name;
        // Halfway between the two poses, plus the lift. The front left wheel goes from height 0.35
        // to 1.1, so its middle is 0.725 + 0.6 = 1.325.
        const Vector3 middle = (part.carPosition + part.robotPosition) * 0.5f + lift;
        clip->SetPositionKeys(path, {{0.0f, part.carPosition},
                                     {third, part.carPosition + lift},
                                     {2.0f * third, middle},
                                     {kTransformationSeconds, part.robotPosition}});
        // The repeated car angles hold the box level while it lifts; without that key it would
        // begin to turn on the ground. There is no key at 2.36 s, so the turn spreads over the
        // whole time from 1.18 s to the end.
        clip->SetRotationKeys(path, {{0.0f, Angles(part.carAngles)},
                                     {third, Angles(part.carAngles)},
                                     {kTransformationSeconds, Angles(part.robotAngles)}});
    }
    return clip;
}

// A single key per box holds the pose still. It equals the last keys of Folding, so a fold played
// forwards to its end passes into this clip without a jump.
std::shared_ptr<engine::anim::AnimationClip> Standing() {
    auto clip = std::make_shared<engine::anim::AnimationClip>("Standing", 1.0f, true);
    for (const Part& part : Parts()) {
        clip->SetPositionKeys(part.name, {{0.0f, part.robotPosition}});
        clip->SetRotationKeys(part.name, {{0.0f, Angles(part.robotAngles)}});
    }
    return clip;
}

}  // namespace

using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorControllerParameterType;

std::shared_ptr<engine::anim::AnimatorController> TransformationModel::Controller() {
    auto controller = std::make_shared<engine::anim::AnimatorController>("Transformation");
    controller->AddParameter("Transformating", AnimatorControllerParameterType::Bool);
    controller->AddParameter("SpeedMultipler", AnimatorControllerParameterType::Float);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    machine.AddState("Standing", Standing());
    auto& folding = machine.AddState("Transformation", Folding());
    // The state's speed is read from the float, whose sign gives the direction. No value is set
    // here, so whoever raises the bool has to supply the speed too.
    folding.speedParameterActive = true;
    folding.speedParameter = "SpeedMultipler";
    machine.defaultState = "Standing";
    auto& in = machine.AddAnyStateTransition("Transformation");
    in.duration = 0.0f;
    // The bool stays set for the whole fold, so the condition remains true; if the state could
    // enter itself, the clip would keep starting over.
    in.canTransitionToSelf = false;
    in.AddCondition(AnimatorConditionMode::If, 0.0f, "Transformating");
    auto& out = folding.AddTransition("Standing");
    // No blending, so the boxes cut straight to the robot pose. That is invisible after a forward
    // fold, but a jump if the fold stands anywhere else.
    out.duration = 0.0f;
    out.AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Transformating");
    controller->Validate();
    return controller;
}

engine::Ref<engine::GameObject> TransformationModel::Build(const engine::Ref<engine::Transform>& parent,
                                                           const std::shared_ptr<engine::render::Material>& paint) {
    const engine::Ref<engine::GameObject> root = engine::GameObject::Create("TransformationModel", parent);
    for (const Part& part : Parts()) {
        const engine::Ref<engine::GameObject> box =
            engine::GameObject::Create(part.name, engine::Ref<engine::Transform>(root->transform()));
        // The robot pose matches the controller's default state, so the model has the same shape
        // before and after the animator first runs.
        box->transform().SetLocalPosition(part.robotPosition);
        box->transform().SetLocalRotation(Angles(part.robotAngles));
        box->transform().SetLocalScale(part.size);
        box->AddComponent<engine::render::MeshFilter>(engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cube));
        box->AddComponent<engine::render::MeshRenderer>(paint);
    }
    root->AddComponent<engine::anim::Animator>()->SetRuntimeAnimatorController(Controller());
    root->SetActive(false);
    return root;
}

}  // namespace content::characters
