#pragma once

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

class Ragdoll;

// What a ragdoll is made of.
struct RagdollSettings {
    // Kilograms, shared out by the parts' mass fractions.
    float totalMass = 70.0f;
    // The layer of the bones that get bodies, so that the game can keep them off its own colliders
    // (the character's capsule) with the layer collision matrix.
    int layer = 0;
};

// Turns the humanoid rig under an object into a ragdoll: every bone of HumanoidRig::RagdollParts
// gets a rigid body, a collider sized from its BoneShape (a capsule for a long bone, a box otherwise)
// and a CharacterJoint with the part's limits to the body of the bone it hangs from. The ragdoll
// starts animated, its bodies kinematic.
class RagdollBuilder {
public:
    // Null, with an error logged, when a part's bone is missing under the object; an object that is a
    // ragdoll already keeps the one it has.
    static Ref<Ragdoll> Build(GameObject& owner, const RagdollSettings& settings = {});

    // A bone is long when its box is this many times longer than wide.
    static constexpr float kCapsuleAspect = 1.5f;

private:
    static void AddCollider(GameObject& bone);
    static void AddJoint(GameObject& bone, const HumanoidRig::RagdollPart& part, const Ref<Ragdoll>& ragdoll);
};

}  // namespace engine::anim
