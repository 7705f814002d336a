// Layers blended into one pose, root motion handed to the object, and the IK pass.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/anim/IRootMotionReceiver.h"
#include "engine/anim/RigSearch.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine::anim {

// ---------------------------------------------------------------------------------------------------
// Pose and root motion

void Animator::EvaluatePose() {
    const size_t bones = m_bindings.boneCount();
    const size_t properties = m_bindings.propertyCount();
    // With neither bones nor properties bound there is nothing to blend or write, so the kept
    // poses are left as they are.
    if (bones == 0 && properties == 0) {
        return;
    }
    // Poses held while the caches were on would be out of date once they are switched on again, so
    // their marks are cleared at every step that runs without caches.
    if (!m_stepCaches) {
        ForgetPoses();
    }
    // The first layer's blend sets every bone and property of the result.
    if (!m_stepCaches || m_layers.empty() || m_pose.positions.size() != bones ||
        m_pose.properties.size() != properties) {
        // A kept result must fit the present bindings. Another bone or property count, or no layer
        // that would overwrite it, makes the pose start afresh, and clearing the mark forces the
        // blend below.
        m_pose.Reset(bones, properties);
        m_poseBlended = false;
    }
    // Besides a missing result, one layer sampled anew or one changed weight is enough to ask for
    // a new blend.
    bool blendAgain = !m_poseBlended;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        Layer& layer = m_layers[i];
        if (!LayerPoseKept(layer)) {
            layer.pose.Reset(bones, properties);
            AccumulateLayer(i, layer.pose);
            layer.poseHeld = m_stepCaches && LayerHoldsStill(layer);
            if (layer.poseHeld) {
                // The clips are copied along with the held mark, because LayerPoseKept later
                // compares them with the clips that play then.
                layer.poseClips = layer.current.clips;
                // Layer 0 does not count as silent even if it moves nothing: its blend sets the
                // whole result, and skipping it would leave the last step's values underneath the
                // other layers.
                layer.poseSilent = i > 0 && !m_bindings.Moves(layer.pose, i);
            }
            blendAgain = true;
        }
        blendAgain |= std::bit_cast<uint32_t>(layer.weight) != std::bit_cast<uint32_t>(layer.blendedWeight);
    }
    // The same layer poses with the same weights blend to the result the last step left.
    const bool sameAsLastWrite = !blendAgain;
    // One changed layer repeats the blend from layer 0 upwards, since m_pose holds only the
    // finished mix and a single layer's share cannot be taken out of it again.
    if (blendAgain) {
        for (size_t i = 0; i < m_layers.size(); ++i) {
            Layer& layer = m_layers[i];
            if (!(layer.poseHeld && layer.poseSilent)) {
                m_bindings.Combine(layer.pose, i, layer.weight, LayerAsset(i).blendingMode, m_stepCaches,
                                   m_pose);
            }
            // Recorded for skipped layers too; otherwise a silent layer whose weight changed once
            // would ask for a new blend at every later step.
            layer.blendedWeight = layer.weight;
        }
        m_poseBlended = m_stepCaches;
    }
    // The write happens at every step, even when no blend was needed; the last argument tells it
    // that the pose is the one it was given before.
    m_bindings.Write(m_pose, m_stepCaches, sameAsLastWrite);
}

// True when one state plays alone, without a transition or a frozen pose, and all its clips hold
// one pose, so that passing time cannot change the layer. A state without clips passes as well,
// since all_of is true for an empty list.
bool Animator::LayerHoldsStill(const Layer& layer) const {
    if (!layer.current.active() || layer.next.active() || layer.hasFrozen) {
        return false;
    }
    return std::all_of(layer.current.clips.begin(), layer.current.clips.end(),
                       [](const WeightedClip& clip) { return clip.clip->holdsOnePose(); });
}

bool Animator::LayerPoseKept(const Layer& layer) const {
    if (!m_stepCaches || !layer.poseHeld || !LayerHoldsStill(layer) ||
        layer.poseClips.size() != layer.current.clips.size()) {
        return false;
    }
    for (size_t i = 0; i < layer.poseClips.size(); ++i) {
        const WeightedClip& was = layer.poseClips[i];
        const WeightedClip& is = layer.current.clips[i];
        if (was.clip != is.clip || was.mirror != is.mirror ||
            std::bit_cast<uint32_t>(was.weight) != std::bit_cast<uint32_t>(is.weight)) {
            return false;
        }
    }
    return true;
}

// Clears only the marks. The pose data stays where it is, and the next EvaluatePose samples and
// blends every layer again.
void Animator::ForgetPoses() {
    m_poseBlended = false;
    for (Layer& layer : m_layers) {
        layer.poseHeld = false;
    }
}

// Adds what the layer shows now to a pose that the caller has reset. At a transition progress of
// 0.25 the outgoing side adds 0.75 of itself and the incoming side 0.25. After an interruption the
// frozen pose takes the place of the current state's clips on the outgoing side.
void Animator::AccumulateLayer(size_t layerIndex, AnimatorPose& pose) const {
    const Layer& layer = m_layers[layerIndex];
    const float progress = layer.transitionProgress();
    if (layer.hasFrozen) {
        pose.AddScaled(layer.frozen, 1.0f - progress);
    } else if (layer.current.active()) {
        AccumulatePlayback(layerIndex, layer.current, 1.0f - progress, pose);
    }
    if (layer.next.active()) {
        AccumulatePlayback(layerIndex, layer.next, progress, pose);
    }
}

// Keeps a still of what the layer shows at this moment, for a new transition to fade from. It must
// run before the caller changes the current or next playback, because both are read here.
void Animator::FreezePose(size_t layerIndex) {
    Layer& layer = m_layers[layerIndex];
    // Built apart from layer.frozen, which AccumulateLayer still reads when an earlier
    // interruption is fading out; filling it in place would wipe that input.
    AnimatorPose frozen;
    frozen.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
    AccumulateLayer(layerIndex, frozen);
    layer.frozen = std::move(frozen);
    layer.hasFrozen = true;
}

void Animator::AccumulatePlayback(size_t layerIndex, const Playback& playback, float weight,
                                  AnimatorPose& pose) const {
    if (weight <= 0.0f) {
        return;
    }
    // The playback must be active, since its state index is used without a check; AccumulateLayer
    // sees to that.
    const AnimatorState& state = *StateOf(layerIndex, playback);
    for (const WeightedClip& clip : playback.clips) {
        // All clips of a blend share one normalised time, so clips of different lengths stay in
        // phase: at 0.5 a clip of 2 s is sampled at 1 s and one of 0.8 s at 0.4 s. Whole cycles
        // are not removed here, so 2.25 on the 2 s clip gives 4.5 s.
        const float time = (playback.normalizedTime + state.cycleOffset) * clip.clip->length();
        m_bindings.Accumulate(clip, time, clip.weight * weight, layerIndex, m_stepCaches, pose);
    }
}

// Adds one playback's share of the root's movement over the step: for each clip the change between
// its previous and present sample times, weighted as the clip is in the pose.
void Animator::AccumulateRoot(size_t layerIndex, Playback& playback, float weight, Vector3& position,
                              float& yaw) {
    if (!playback.active() || weight <= 0.0f) {
        return;
    }
    const AnimatorState& state = *StateOf(layerIndex, playback);
    // One slot per clip, in the order of the clips, handed to the sampling when the caches are on.
    playback.rootSamples.resize(playback.clips.size());
    for (size_t i = 0; i < playback.clips.size(); ++i) {
        const WeightedClip& clip = playback.clips[i];
        const float length = clip.clip->length();
        const float from = (playback.previousNormalizedTime + state.cycleOffset) * length;
        const float to = (playback.normalizedTime + state.cycleOffset) * length;
        // Adding a zero leaves the sums as they are: they start at +0 and never turn into -0.
        if (m_stepCaches && clip.clip->RootStillBetween(from, to) && std::isfinite(clip.weight * weight)) {
            // A weight that is not finite is not skipped, because zero times infinity or NaN gives
            // NaN, which would show in the sums.
            continue;
        }
        Vector3 delta;
        float turn = 0.0f;
        if (m_stepCaches) {
            clip.clip->SampleRootDelta(from, to, delta, turn, playback.rootSamples[i]);
        } else {
            clip.clip->SampleRootDelta(from, to, delta, turn);
        }
        // Mirroring exchanges left and right, so only the sideways movement and the turn change
        // sign: a delta of (0.1, 0, 1) with a turn of 5 becomes (-0.1, 0, 1) with a turn of -5.
        if (clip.mirror) {
            delta.x = -delta.x;
            turn = -turn;
        }
        position += delta * (clip.weight * weight);
        yaw += turn * clip.weight * weight;
    }
}

// Works out the step's root movement and where it would lead, without moving the object; MoveRoot
// hands the result on.
void Animator::EvaluateRootMotion(float deltaTime) {
    Vector3 local;
    float yaw = 0.0f;
    // Root motion comes from the first layer, which always plays at full weight.
    if (!m_layers.empty()) {
        Layer& layer = m_layers[0];
        const float progress = layer.transitionProgress();
        // Root motion is not frozen with the pose: after an interruption the current state still
        // advances and gives its share of the movement.
        AccumulateRoot(0, layer.current, 1.0f - progress, local, yaw);
        AccumulateRoot(0, layer.next, progress, local, yaw);
    }
    const Transform& self = transform();
    // The step is compared byte by byte with the last one, so RootStep must have no padding and
    // must contain every input that the results below depend on, apart from the position.
    const RootStep step{self.rotation(), local, yaw, deltaTime};
    // Everything but the root's position follows from these, which hold through most steps of a
    // figure that does not turn.
    if (!m_stepCaches || !m_rootStepKnown || std::memcmp(&step, &m_rootStep, sizeof(RootStep)) != 0) {
        // The turn is the yaw's alone.
        if (!m_stepCaches || !m_deltaRotationKnown || std::bit_cast<uint32_t>(yaw) != m_deltaRotationYaw) {
            m_deltaRotation = Quaternion::AngleAxis(yaw, Vector3::up());
            m_deltaRotationYaw = std::bit_cast<uint32_t>(yaw);
            m_deltaRotationKnown = true;
        }
        // The clips move in the object's own space. Turning their sum by the rotation before this
        // step's turn brings it into world space.
        m_deltaPosition = step.rotation * local;
        // A step of zero or negative length gives no velocity instead of a division by zero, while
        // the movement itself is kept.
        m_velocity = deltaTime > 0.0f ? m_deltaPosition / deltaTime : Vector3::zero();
        // The yaw is in degrees and the velocity in radians per second: 3 degrees in 0.02 s are
        // 150 degrees, or about 2.618 radians, per second.
        m_angularVelocity =
            deltaTime > 0.0f ? Vector3::up() * (yaw * Mathf::Deg2Rad / deltaTime) : Vector3::zero();
        // The turn is multiplied on the right, so it is about the object's own up axis;
        // normalising keeps rounding errors from growing step by step.
        m_rootRotation = (step.rotation * m_deltaRotation).normalized();
        m_rootStep = step;
        m_rootStepKnown = m_stepCaches;
    }
    m_rootPosition = self.position() + m_deltaPosition;
}

// The list is built again only when the world's component version differs. The receiver and the
// body that MoveRoot uses are looked up along with it, so they are as fresh as the last call here.
// The returned reference is to the member, which a later call may refill.
const std::vector<Ref<Behaviour>>& Animator::Behaviours() {
    const uint64_t version = World::Instance().componentsVersion();
    if (!m_behavioursKnown || version != m_behavioursVersion) {
        m_behaviours = GetComponents<Behaviour>();
        m_rootReceiver = GetComponent<IRootMotionReceiver>();
        m_rootBody = GetComponent<physics::Rigidbody>();
        m_behavioursVersion = version;
        m_behavioursKnown = true;
        // The two receiver lists were picked from the old list, so KnowReceivers has to build them
        // again.
        m_receiversKnown = false;
    }
    return m_behaviours;
}

void Animator::KnowReceivers(const std::vector<Ref<Behaviour>>& behaviours) {
    // In the behaviours' order, less those found not to take the call: a skip bit once set stays,
    // and a reference that reads null once stays null.
    if (m_receiversKnown) {
        return;
    }
    m_moveReceivers.clear();
    m_ikReceivers.clear();
    for (const Ref<Behaviour>& receiver : behaviours) {
        const Behaviour* behaviour = receiver.Get();
        // The animator can be among the object's behaviours and must not call itself.
        if (behaviour == nullptr || behaviour == this) {
            continue;
        }
        if (behaviour->handlesAnimatorMove()) {
            m_moveReceivers.push_back(receiver);
        }
        if (behaviour->handlesAnimatorIK()) {
            m_ikReceivers.push_back(receiver);
        }
    }
    m_receiversKnown = true;
}

// Gives the step's movement to the first taker there is: behaviours that handle OnAnimatorMove,
// then a root motion receiver, then an enabled rigid body, and last the transform itself.
void Animator::MoveRoot(const std::vector<Ref<Behaviour>>& behaviours) {
    KnowReceivers(behaviours);
    bool handled = false;
    bool shrank = false;
    for (const Ref<Behaviour>& receiver : m_moveReceivers) {
        Behaviour* behaviour = receiver.Get();
        // Tested at each call and not kept in the list, since an earlier handler may just have
        // disabled or destroyed this one.
        if (behaviour == nullptr || !behaviour->isActiveAndEnabled() || !behaviour->handlesAnimatorMove()) {
            continue;
        }
        World::SafeCall(*behaviour, "OnAnimatorMove", [&] { behaviour->OnAnimatorMove(); });
        // Asked again after the call, which may have shown that the behaviour does not take it.
        // Such a behaviour does not count as a handler, and the movement still goes to the takers
        // below.
        handled |= behaviour->handlesAnimatorMove();
        shrank |= !behaviour->handlesAnimatorMove();
    }
    // The lists are not changed while they are walked; clearing the mark makes the next
    // KnowReceivers build them without the one that dropped out.
    m_receiversKnown &= !shrank;
    if (handled || !m_applyRootMotion || !isActiveAndEnabled()) {
        return;
    }
    Transform& self = transform();
    // The turn the step adds in world space, made only where it is handed on.
    const auto worldTurn = [&] { return (m_rootRotation * Quaternion::Inverse(self.rotation())).normalized(); };
    const Ref<IRootMotionReceiver>& receiver = m_rootReceiver;
    // The body is told of still steps too: the one after motion stops it.
    if (const Ref<physics::Rigidbody>& body = m_rootBody; !receiver && body && body->isActiveAndEnabled()) {
        m_bodyMotion.Apply(*body, m_deltaPosition, worldTurn(), m_stepTime);
        return;
    }
    // A still step does not write the transform, so a position set since EvaluateRootMotion is not
    // put back to m_rootPosition.
    if (m_deltaPosition == Vector3::zero() && m_deltaRotation == Quaternion::identity()) {
        return;
    }
    if (receiver) {
        receiver->ApplyRootMotion(m_deltaPosition, worldTurn(), m_stepTime);
        return;
    }
    self.SetPositionAndRotation(m_rootPosition, m_rootRotation);
}

// ---------------------------------------------------------------------------------------------------
// IK

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // RunIK clears the overall weight after each pass, so a handler that wants the look-at must
    // set it in every pass.
    m_lookAt = LookAtIK::Weights{weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}

// Lets the handlers set goals once for each layer with an IK pass, then solves a single time for
// all layers. Where two layers set the same goal, the later one counts.
void Animator::RunIK(const std::vector<Ref<Behaviour>>& behaviours) {
    KnowReceivers(behaviours);
    bool ran = false;
    bool shrank = false;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (!LayerAsset(i).iKPass) {
            continue;
        }
        // Depends on the layer's setting and not on a handler, so goals set from elsewhere are
        // solved even when no behaviour took the call.
        ran = true;
        for (const Ref<Behaviour>& receiver : m_ikReceivers) {
            Behaviour* behaviour = receiver.Get();
            // A behaviour found not to override the call is not asked again.
            if (behaviour != nullptr && behaviour->handlesAnimatorIK() && behaviour->isActiveAndEnabled()) {
                World::SafeCall(*behaviour, "OnAnimatorIK",
                                [&] { behaviour->OnAnimatorIK(static_cast<int>(i)); });
                shrank |= !behaviour->handlesAnimatorIK();
            }
        }
    }
    m_receiversKnown &= !shrank;
    if (ran) {
        SolveIK();
    }
    // Goals hold for one pass: a handler that stops setting them lets the animation show again.
    m_lookAt.weight = 0.0f;
    for (IKGoalState& goal : m_goals) {
        goal.positionWeight = 0.0f;
        goal.rotationWeight = 0.0f;
    }
    for (IKHintState& hint : m_hints) {
        hint.weight = 0.0f;
    }
}

// Only the IK pass here asks for bones, at every pass: inline, the kept bone costs a lookup of its handle.
inline Transform* Animator::Bone(HumanBodyBones role) const {
    // A kept bone that has been destroyed reads as null and falls through to GetBoneTransform,
    // which searches for it by name again.
    const auto index = static_cast<size_t>(role);
    if (m_avatar && index < m_boneCache.size()) {
        if (Transform* bone = m_boneCache[index].Get()) {
            return bone;
        }
    }
    return GetBoneTransform(role).Get();
}

void Animator::SolveIK() {
    if (!isHuman()) {
        return;
    }
    // The look-at comes before the limbs, because turning the spine and chest carries the arms
    // along and would pull hands off goals already reached.
    if (m_lookAt.weight > 0.0f) {
        const LookAtIK::Bones bones{Bone(HumanBodyBones::Spine), Bone(HumanBodyBones::Chest),
                                    Bone(HumanBodyBones::Neck), Bone(HumanBodyBones::Head)};
        // Without the step's caches the turns are worked out through the transforms themselves.
        if (m_stepCaches) {
            LookAtIK::Solve(bones, m_lookAtPosition, m_lookAt, transform().forward(), &m_lookAtMemo);
        } else {
            LookAtIK::SolveThroughTransforms(bones, m_lookAtPosition, m_lookAt, transform().forward());
        }
    }
    // Most passes set no limb goal: then no limb is asked for its bones.
    const bool limbGoals = std::any_of(m_goals.begin(), m_goals.end(), [](const IKGoalState& goal) {
        // Written as a negation so that a NaN weight counts as a goal, in agreement with the test
        // in SolveLimb.
        return !(goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f);
    });
    if (!limbGoals) {
        return;
    }
    SolveLimb(HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
              AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow);
    SolveLimb(HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand,
              AvatarIKGoal::RightHand, AvatarIKHint::RightElbow);
    SolveLimb(HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot,
              AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee);
    SolveLimb(HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
              AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee);
}

void Animator::SolveLimb(HumanBodyBones upper, HumanBodyBones middle, HumanBodyBones end, AvatarIKGoal goal,
                         AvatarIKHint hint) {
    const IKGoalState& target = Goal(goal);
    if (target.positionWeight <= 0.0f && target.rotationWeight <= 0.0f) {
        return;
    }
    Transform* upperBone = Bone(upper);
    Transform* middleBone = Bone(middle);
    Transform* endBone = Bone(end);
    // The solver needs all three bones; a rig that lacks one keeps the limb as it was animated.
    if (upperBone == nullptr || middleBone == nullptr || endBone == nullptr) {
        return;
    }
    const IKHintState& bend = Hint(hint);
    TwoBoneIK::Solve(*upperBone, *middleBone, *endBone, target.position, target.positionWeight, bend.position,
                     bend.weight);
    // The end bone's rotation comes last, because bending the two bones above it turns it too.
    TwoBoneIK::SolveRotation(*endBone, target.rotation, target.rotationWeight);
}

// Gives an empty reference without an avatar, for a role outside the cache, for one the avatar
// does not name, and while the animator is not attached.
Ref<Transform> Animator::GetBoneTransform(HumanBodyBones role) const {
    const auto index = static_cast<size_t>(role);
    if (!m_avatar || index >= m_boneCache.size()) {
        return Ref<Transform>();
    }
    if (m_boneCache[index]) {
        return m_boneCache[index];
    }
    const std::string& name = m_avatar->BoneName(role);
    if (name.empty() || !attached()) {
        return Ref<Transform>();
    }
    // A failed search leaves the slot empty, which reads as not cached, so a bone added later can
    // still be found.
    m_boneCache[index] = RigSearch::FindDescendant(transform(), name);
    return m_boneCache[index];
}


}  // namespace engine::anim
