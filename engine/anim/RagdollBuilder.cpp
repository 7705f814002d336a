/*
 * Makes the listed bones physical in two passes. The first resolves each bone by name, so that a
 * missing one ends the build before anything is added to the object. The second goes through the
 * same list and gives each bone its layer, collider, kinematic body and joint. A joint finds its
 * other body among the parts already recorded on the ragdoll, so a bone must come after the one it
 * connects to.
 */
#include "engine/anim/RagdollBuilder.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/RigSearch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::anim {
namespace {

float AxisOf(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// On a tie the lower axis wins, so a cube gives 0.
int LongestAxis(const Vector3& size) {
    if (size.x >= size.y && size.x >= size.z) {
        return 0;
    }
    return size.y >= size.z ? 1 : 2;
}

Ref<physics::Rigidbody> BodyOf(const Ref<Ragdoll>& ragdoll, const std::string& bone) {
    for (const Ragdoll::Part& part : ragdoll->parts) {
        if (part.body->gameObject().name() == bone) {
            return part.body;
        }
    }
    return {};
}

}  // namespace

Ref<Ragdoll> RagdollBuilder::Build(GameObject& owner, const RagdollSettings& settings) {
    // A second call must not add another set of bodies and joints to the same bones; its settings
    // are ignored.
    if (const Ref<Ragdoll> built = owner.GetComponent<Ragdoll>()) {
        return built;
    }
    const std::vector<HumanoidRig::RagdollPart>& parts = HumanoidRig::RagdollParts();
    std::vector<Ref<Transform>> bones;
    for (const HumanoidRig::RagdollPart& part : parts) {
        const Ref<Transform> bone = RigSearch::FindDescendant(owner.transform(), part.bone);
        if (!bone) {
            Log::Error("Ragdoll of '" + owner.Path() + "': no bone '" + part.bone + "'.");
            return {};
        }
        bones.push_back(bone);
    }
    const Ref<Ragdoll> ragdoll = owner.AddComponent<Ragdoll>();
    ragdoll->animator = owner.GetComponent<Animator>();
    for (size_t i = 0; i < parts.size(); ++i) {
        GameObject& bone = bones[i]->gameObject();
        bone.SetLayer(settings.layer);
        AddCollider(bone);
        const Ref<physics::Rigidbody> body = bone.AddComponent<physics::Rigidbody>();
        body->mass = settings.totalMass * parts[i].massFraction;
        body->isKinematic = true;
        // The local pose at this moment becomes the rest pose that SetRagdolled(false) puts back,
        // so the rig has to stand in that pose when it is built.
        ragdoll->parts.push_back({body, bones[i]->localPosition(), bones[i]->localRotation()});
        AddJoint(bone, parts[i], ragdoll);
    }
    return ragdoll;
}

void RagdollBuilder::AddCollider(GameObject& bone) {
    const Ref<BoneShape> shape = bone.GetComponent<BoneShape>();
    const Vector3 size = shape ? shape->size : Vector3::one() * 0.1f;
    const Vector3 center = shape ? shape->center : Vector3::zero();
    const int axis = LongestAxis(size);
    const float length = AxisOf(size, axis);
    // The larger of the two other sides counts as the width, which keeps a flat bone a box: 0.4 by
    // 0.3 by 0.1 is shorter than 0.3 * 1.5 = 0.45. At 0.4 by 0.2 by 0.1 the limit is 0.3, and the
    // bone gets a capsule of radius 0.1 and height 0.4.
    const float width = std::max(AxisOf(size, (axis + 1) % 3), AxisOf(size, (axis + 2) % 3));
    if (length < width * kCapsuleAspect) {
        const Ref<physics::BoxCollider> box = bone.AddComponent<physics::BoxCollider>();
        box->size = size;
        box->center = center;
        return;
    }
    const Ref<physics::CapsuleCollider> capsule = bone.AddComponent<physics::CapsuleCollider>();
    capsule->direction = axis;
    capsule->radius = width * 0.5f;
    capsule->height = length;
    capsule->center = center;
}

void RagdollBuilder::AddJoint(GameObject& bone, const HumanoidRig::RagdollPart& part,
                              const Ref<Ragdoll>& ragdoll) {
    // A part that hangs from no other gets a body but no joint.
    if (part.connectedTo.empty()) {
        return;
    }
    const Ref<physics::CharacterJoint> joint = bone.AddComponent<physics::CharacterJoint>();
    joint->connectedBody = BodyOf(ragdoll, part.connectedTo);
    // Bones turn about their own origin, which is where they meet their parent.
    joint->anchor = Vector3::zero();
    joint->axis = part.twistAxis;
    joint->swingAxis = Vector3::forward();
    joint->lowTwistLimit.limit = part.lowTwist;
    joint->highTwistLimit.limit = part.highTwist;
    joint->swing1Limit.limit = part.swing;
    joint->swing2Limit.limit = part.swing;
}

}  // namespace engine::anim
