#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/Motion.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::anim {

class AnimationClip;
class IAnimatable;

// A pose of every bound bone and property, as weighted sums while a layer is being accumulated.
struct AnimatorPose {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<float> positionWeights;
    std::vector<float> rotationWeights;
    std::vector<float> properties;
    std::vector<float> propertyWeights;
    float totalWeight = 0.0f;

    void Reset(size_t bones, size_t propertyCount);
    // Adds another accumulated pose as if it were one clip of this weight.
    void AddScaled(const AnimatorPose& other, float weight);
};

// The animator's view of its object: which transform and which component property each track of
// each clip drives, the rest pose of every bound bone, and the writing of blended poses.
class AnimatorBindings {
public:
    // `posedBones` are bone names whose rotation is written every step even where no clip turns them
    // (a humanoid's bones), so that what IK did in the last step does not stay.
    void Bind(Transform& root, const std::vector<const AnimationClip*>& clips,
              const std::vector<AnimatorControllerLayer>& layers, const std::vector<std::string>& posedBones);
    void Clear();

    size_t boneCount() const { return m_bones.size(); }
    size_t propertyCount() const { return m_properties.size(); }

    // Adds a clip sampled at `time` seconds (unwrapped) with a weight to a layer's pose. With
    // `shortcuts`, tracks of a single key are not searched and the bones that the layer's mask keeps
    // it from moving are left out (blending never reads them); the pose is the same either way.
    void Accumulate(const WeightedClip& clip, float time, float weight, size_t layerIndex, bool shortcuts,
                    AnimatorPose& pose) const;
    // Blends a finished layer pose into the result: the first layer falls back to the rest pose where
    // its clips are silent, later layers override or add where they speak and their mask allows. With
    // `shortcuts`, the first layer leaves out the positions and rotations that no clip animates, which
    // no write reads; every value a write reads is the same either way.
    void Combine(const AnimatorPose& layerPose, size_t layerIndex, float layerWeight,
                 AnimatorLayerBlendingMode mode, bool shortcuts, AnimatorPose& result) const;
    // With `shortcuts`, a bone that nobody wrote since this wrote it, and whose new value is the one
    // written then, is left alone: its pose is already that value. `sameAsLastWrite` says the pose is
    // the one the last write was given.
    void Write(const AnimatorPose& pose, bool shortcuts, bool sameAsLastWrite);
    // Whether blending this pose of a later layer (not the first) changes anything: false when it
    // speaks of no bone its mask lets it move and of no property.
    bool Moves(const AnimatorPose& layerPose, size_t layerIndex) const;
    // Puts every bound bone and property back to its rest value.
    void WriteRestPose() const;

private:
    // Fills the slots from what an earlier bind of a rig of the same shape found.
    friend class AnimatorBindCache;

    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        // Per layer: whether the layer's mask lets it move this bone.
        std::vector<bool> layerAllowed;
        // Only what some clip animates is written, so game code may move the rest.
        bool animatesPosition = false;
        bool animatesRotation = false;
        // The values the last write passed, and the transform's write version it left.
        bool written = false;
        uint64_t writtenVersion = 0;
        Vector3 writtenPosition;
        Quaternion writtenRotation;
    };
    struct Property {
        Ref<Component> component;
        std::string name;
        float rest = 0.0f;
        // The component as the interface that takes the value, found when bound; it holds for as
        // long as the reference resolves, which names that one component.
        IAnimatable* animatable = nullptr;
    };
    // Per track of a clip: the bone slot it drives, and the slot it drives when mirrored.
    struct ClipSlots {
        std::vector<int> bones;
        std::vector<int> mirroredBones;
        std::vector<int> properties;
        // Per bone track, where the last samples of its positions and rotations found their keys.
        mutable std::vector<uint32_t> keyHints;
    };

    int BoneSlot(Transform& root, const std::string& path,
                 const std::vector<AnimatorControllerLayer>& layers);
    // The slot of a path, searched for once per bind: clips name the same bones over and over, and
    // the rig does not change while it is bound.
    int KnownBoneSlot(Transform& root, const std::string& path,
                      const std::vector<AnimatorControllerLayer>& layers);
    int PropertySlot(Transform& root, const AnimationClip& clip, size_t track);
    // The first bone from `from` on that someone else wrote since this last wrote it (or that this
    // never wrote), or the bone count.
    size_t NextTouched(size_t from) const;
    static float ReadProperty(const Property& property, bool& found);

    std::vector<Bone> m_bones;
    std::vector<Property> m_properties;
    std::unordered_map<const AnimationClip*, ClipSlots> m_clips;
    // Rest poses survive re-binding, keyed by the transform's identity.
    struct Rest {
        Vector3 position;
        Quaternion rotation;
    };
    std::unordered_map<uint64_t, Rest> m_rest;
    // The slots found by path during the bind under way.
    std::unordered_map<std::string, int> m_slotsByPath;
};

}  // namespace engine::anim
