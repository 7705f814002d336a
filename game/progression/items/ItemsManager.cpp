/*
 * Indexes the scene's items by ID and answers lookups through one shared instance. Awake fills the
 * index, so a lookup made earlier finds it empty and returns null.
 */
#include "game/progression/items/ItemsManager.h"

#include "engine/core/Object.h"
#include "game/progression/shop/GameItem.h"

namespace Game::Items {

using engine::Ref;

Ref<ItemsManager> ItemsManager::instance;
const engine::StaticResetRegistrar ItemsManager::s_reset{&ItemsManager::ResetStatics};

void ItemsManager::ResetStatics() {
    instance = nullptr;
}

ItemsManager* ItemsManager::Instance() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<ItemsManager>();
    return instance.Get();
}

Ref<Shop::GameItem> ItemsManager::GetItem(int32_t id) {
    const ItemsManager* catalogue = Instance();
    if (catalogue == nullptr)
        return nullptr;
    const auto found = catalogue->Items.find(id);
    return found == catalogue->Items.end() ? Ref<Shop::GameItem>() : found->second;
}

void ItemsManager::Awake() {
    if (!instance)
        instance = Ref<ItemsManager>(this);
    // When two items share an ID, the later one in this traversal replaces the earlier.
    for (const Ref<Shop::GameItem>& item : GetComponentsInChildren<Shop::GameItem>(true))
        Items[item->ID] = item;
}

void ItemsManager::OnDestroy() {
    // A manager that is not the registered one leaves the reference alone when it is destroyed.
    if (instance == Ref<ItemsManager>(this))
        instance = nullptr;
}

}  // namespace Game::Items
