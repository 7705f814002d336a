/*
 * Copies the chosen parts of one transform onto another and, if asked, onto its children paired by
 * name. Tweak checks the settings and resets the counter, then Copy recurses.
 */
#include "game/core/tools/TransformTweaker.h"

#include "engine/core/Log.h"

namespace Game::Tools {

void TransformTweaker::Tweak() {
    if (!TargetTransform || !ChangeableTransform) {
        engine::Log::Warning("Not set target transform or changable transform");
        return;
    }
    if (!copyPosition && !copyRotation && !copyScale) {
        engine::Log::Warning("At least one option should be selected in 'what to copy'");
        return;
    }
    counterDepth = 0;
    Copy(*TargetTransform, *ChangeableTransform);
}

void TransformTweaker::Copy(const engine::Transform& from, engine::Transform& to) {
    // The parent is set before its children, so its move cannot shift a child already placed in
    // world space.
    if (copyPosition) {
        if (copyLocalValue)
            to.SetLocalPosition(from.localPosition());
        else
            to.SetPosition(from.position());
    }
    if (copyRotation) {
        if (copyLocalValue)
            to.SetLocalRotation(from.localRotation());
        else
            to.SetRotation(from.rotation());
    }
    if (copyScale)
        to.SetLocalScale(from.localScale());
    // With howDeep 1, the root (counter 0) and the first matched child (1) pass; the next finds 2
    // and stops.
    if (!recursive || counterDepth > howDeep)
        return;
    ++counterDepth;
    for (int32_t i = 0; i < to.childCount(); ++i) {
        engine::Transform& child = to.GetChild(i);
        if (const engine::Ref<engine::Transform> namesake = from.Find(child.gameObject().name()))
            Copy(*namesake, child);
    }
}

}  // namespace Game::Tools
