#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"

namespace engine {
class Transform;
}

namespace engine::anim {

class AnimationClip;
class AnimatorBindings;

// What binding a controller's clips to a rig found, kept with the controller: animators of one
// controller over rigs of one shape (the same names in the same places) find the same bones in the
// same slots, so the next one takes the kept slots instead of searching the rig again. An answer is
// only taken when the rig, the clips' tracks, the layers' masks and the posed bones are all exactly
// what it was found for; properties and rest poses are always read from the animator's own objects.
class AnimatorBindCache {
public:
    // Binds as AnimatorBindings::Bind would, from a kept answer; false (and nothing done) when no
    // answer fits.
    bool Restore(AnimatorBindings& bindings, Transform& root, const std::vector<const AnimationClip*>& clips,
                 const std::vector<AnimatorControllerLayer>& layers, const std::vector<std::string>& posedBones);
    // Keeps what a fresh bind of these inputs found.
    void Keep(const AnimatorBindings& bindings, Transform& root, const std::vector<const AnimationClip*>& clips,
              const std::vector<AnimatorControllerLayer>& layers, const std::vector<std::string>& posedBones);
    size_t answerCount() const { return m_answers.size(); }

    // Whether two bindings drive the same transforms and properties from the same slots, with the
    // same rest values to the bit.
    static bool SameBindings(const AnimatorBindings& a, const AnimatorBindings& b);

private:
    struct Track {
        std::string path;
        bool position = false;
        bool rotation = false;
    };
    struct Slot {
        // Index into the rig's objects in pre-order, the root being 0.
        int node = -1;
        std::vector<bool> layerAllowed;
        bool animatesPosition = false;
        bool animatesRotation = false;
    };
    struct Answer {
        // The rig in pre-order: each object's name and its number of children.
        std::vector<std::string> names;
        std::vector<size_t> childCounts;
        std::vector<std::string> posedBones;
        std::vector<const AnimationClip*> clips;
        // Per clip, its bone tracks' paths and which parts they animate.
        std::vector<std::vector<Track>> tracks;
        std::vector<std::vector<std::string>> masks;
        std::vector<Slot> slots;
        // Per clip, per track: the slot it drives, and the slot it drives mirrored.
        std::vector<std::vector<int>> bones;
        std::vector<std::vector<int>> mirroredBones;
    };

    // The rig below root in pre-order, root first.
    void Walk(Transform& root);
    bool Fits(const Answer& answer, const std::vector<const AnimationClip*>& clips,
              const std::vector<AnimatorControllerLayer>& layers, const std::vector<std::string>& posedBones) const;

    std::vector<Answer> m_answers;
    // Round-robin slot for the next answer once the list is full.
    size_t m_nextReplaced = 0;
    // Scratch of the walk.
    std::vector<Transform*> m_nodes;
};

}  // namespace engine::anim
