/*
 * Fills a list of holders with copies of one template and remembers them, so that
 * DeleteLastCreated can remove exactly that batch.
 */
#include "game/core/tools/PrefabsSetuper.h"

#include "engine/core/Object.h"

namespace Game::Tools {

void PrefabsSetuper::SetMeUp() {
    // Only the newest batch is tracked: copies from an earlier call stay in place.
    lastCreated.clear();
    if (!Prefab)
        return;
    for (const engine::Ref<engine::Transform>& holder : Holders) {
        if (!holder)
            continue;
        lastCreated.push_back(
            engine::Object::Instantiate(Prefab, holder->position(), holder->rotation(), holder));
    }
}

void PrefabsSetuper::DeleteLastCreated() {
    for (const engine::Ref<engine::GameObject>& created : lastCreated) {
        if (created)
            engine::Object::DestroyImmediate(created);
    }
    lastCreated.clear();
}

}  // namespace Game::Tools
