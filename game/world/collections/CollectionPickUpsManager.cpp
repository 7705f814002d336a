/*
 * Gives access to one collection manager through a static reference and stores its taken flags.
 */
#include "game/world/collections/CollectionPickUpsManager.h"

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"

engine::Ref<CollectionPickUpsManager> CollectionPickUpsManager::instance;
const engine::StaticResetRegistrar CollectionPickUpsManager::s_reset{&CollectionPickUpsManager::ResetStatics};

void CollectionPickUpsManager::ResetStatics() {
    instance = nullptr;
}

CollectionPickUpsManager* CollectionPickUpsManager::Instance() {
    // While none is found, each call searches the scene again; a manager once found is kept.
    if (!instance)
        instance = engine::Object::FindObjectOfType<CollectionPickUpsManager>();
    return instance ? &*instance : nullptr;
}

void CollectionPickUpsManager::SaveCollections() const {
    if (!collectinBools.empty())
        BaseProfile::StoreArray(collectinBools, "Collections");
}

void CollectionPickUpsManager::OnDestroy() {
    // Only the registered manager clears the reference; another one going away leaves it alone.
    if (instance == engine::Ref<CollectionPickUpsManager>(this))
        instance = nullptr;
}
