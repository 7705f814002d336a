/*
 * Keeps the player's counted values in InfoItems and copies them to the save store. SetInfoValue
 * and ChangeInfoValue both change the item within its limits and then pass through
 * CallChangeEvents, which stores the value when a store is due and calls the listeners. Rises
 * smaller than the save step stay in memory until SaveAllInfoValues runs, on the pause panel, an
 * application pause, quitting or the unloading of a game or menu scene. Awake must have loaded the
 * records before a value is read.
 */
#include "game/progression/values/PlayerInfoManager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/SceneManager.h"
#include "game/core/save/BaseProfile.h"
#include "game/ui/screen/UIGame.h"

namespace Game::Character {

using engine::Ref;

Ref<PlayerInfoManager> PlayerInfoManager::s_instance;
const engine::StaticResetRegistrar PlayerInfoManager::s_reset{&PlayerInfoManager::ResetStatics};

namespace {

bool IsGameOrMenu(const engine::Scene& scene) {
    return scene.name() == "Game" || scene.name() == "Menu";
}

}  // namespace

// Going through ChangeCurrentValue records the difference as the latest change: setting gems from
// 10 to 25 records 15, which SaveRecievedGems then counts as received.
void PlayerInfoManager::InfoItem::SetValue(int32_t value) {
    // In 64 bits: a damaged stored value far from the current one must not overflow the difference.
    const int64_t difference = static_cast<int64_t>(value) - currentValue;
    ChangeCurrentValue(static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX)), false);
}

void PlayerInfoManager::InfoItem::ChangeCurrentValue(int32_t amount, bool useVipMultipler) {
    if (useVipMultipler) {
        const float vipLevel = static_cast<float>(PlayerInfoManager::VipLevel());
        const float a = static_cast<float>(amount);
        // For money, at 10 percent per level, VIP level 3 turns 1000 into 1300. A negative amount
        // grows in the same way.
        const float withBonus = a + a * (vipMultipler * vipLevel) / 100.0f;
        // 2^31 is the first float above the int32 range.
        amount = static_cast<int32_t>(std::clamp(withBonus, -2147483648.0f, 2147483520.0f));
    }
    lastValueChange = amount;
    // In 64 bits: a credit near the money maximum must clamp, not wrap.
    const int64_t sum = static_cast<int64_t>(currentValue) + amount;
    currentValue = static_cast<int32_t>(std::clamp<int64_t>(sum, minValue, maxValue));
}

// With a step of 1000 and 5000 last stored, 5999 waits and 6000 is due.
bool PlayerInfoManager::InfoItem::AvaibleToSave() const {
    return static_cast<int64_t>(currentValue) - lastSavedValue >= changeToSave;
}

bool PlayerInfoManager::InfoItem::FellSinceSave() const {
    return currentValue < lastSavedValue;
}

const std::map<PlayerInfoType, PlayerInfoManager::InfoItem>& PlayerInfoManager::ItemDefaultValues() {
    // The arguments are start, minimum, maximum, VIP percent per level and save step. A step of 1
    // makes every rise due at once, while money and experience wait for 1000.
    static const std::map<PlayerInfoType, InfoItem> defaults{
        {PlayerInfoType::Money, InfoItem(0, 0, MoneyMaxValue, MoneyVipMultipler, 1000)},
        {PlayerInfoType::Gems, InfoItem(0, 0, UniversalMaxValue, 1.0f, 1)},
        {PlayerInfoType::Experience, InfoItem(0, 0, UniversalMaxValue, ExpVipMultipler, 1000)},
        {PlayerInfoType::LvL, InfoItem(1, 1, LevelMaxValue, 1.0f, 1)},
        {PlayerInfoType::VipLvL, InfoItem(0, 0, VipLvLmaxValue, 1.0f, 1)},
        {PlayerInfoType::UpgradePoints, InfoItem(0, 0, UniversalMaxValue, 1.0f, 1)},
        {PlayerInfoType::AllReceivedGems, InfoItem(0, 0, UniversalMaxValue, 1.0f, 1)},
    };
    return defaults;
}

void PlayerInfoManager::ResetStatics() {
    s_instance = nullptr;
}

PlayerInfoManager& PlayerInfoManager::Instance() {
    if (!s_instance)
        throw std::runtime_error("PlayerInfoManager is not initialized");
    return *s_instance;
}

std::string PlayerInfoManager::SavedKey(PlayerInfoType type) {
    return std::string(NameOf(type)) + std::string(SavedInfoSubstring);
}

PlayerInfoManager::InfoItem& PlayerInfoManager::Item(PlayerInfoType type) {
    // `at` throws std::out_of_range while the records are not built, instead of adding a blank one
    // as operator[] would.
    return InfoItems.at(type);
}

const PlayerInfoManager::InfoItem& PlayerInfoManager::Item(PlayerInfoType type) const {
    return InfoItems.at(type);
}

int32_t PlayerInfoManager::GetInfoValue(PlayerInfoType type) const {
    return Item(type).Value();
}

int32_t PlayerInfoManager::GetMaxValue(PlayerInfoType type) const {
    return Item(type).GetMaxValue();
}

float PlayerInfoManager::GetVipMult(PlayerInfoType type) const {
    // At VIP level 3, Experience gives 3 * 20 = 60 percent.
    return static_cast<float>(GetInfoValue(PlayerInfoType::VipLvL)) * Item(type).GetVipMult();
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int32_t value) {
    Item(type).SetValue(value);
    CallChangeEvents(type);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int32_t amount, bool useVipMultipler) {
    Item(type).ChangeCurrentValue(amount, useVipMultipler);
    CallChangeEvents(type);
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener) {
    infoEvents[type].push_back(std::move(listener));
}

void PlayerInfoManager::CallChangeEvents(PlayerInfoType type) {
    SaveItemInfoValue(type);
    const auto listeners = infoEvents.find(type);
    if (listeners == infoEvents.end())
        return;
    // A listener may add listeners; those hear the next change.
    const std::vector<OnInfoValueChanged> snapshot = listeners->second;
    // Read once, so each listener of this round gets the same number even if an earlier one
    // changes the value and thereby starts a round of its own.
    const int32_t value = GetInfoValue(type);
    for (const OnInfoValueChanged& listener : snapshot) {
        // Calling an empty std::function would throw and cut off the listeners after it.
        if (listener)
            listener(value);
    }
}

void PlayerInfoManager::SaveItemInfoValue(PlayerInfoType type) {
    InfoItem& item = Item(type);
    // The save step spares the store a write per small credit; a fall is stored at once, so that a crash
    // after a purchase or a spent upgrade point cannot hand the spent amount back.
    if (!item.AvaibleToSave() && !item.FellSinceSave())
        return;
    BaseProfile::StoreValue(item.Value(), SavedKey(type));
    item.OnValueSave();
}

void PlayerInfoManager::SaveAllInfoValues() {
    if (!s_instance || &*s_instance != this)
        return;
    // The store becomes the mark that the save step and the fall rule compare with: a later fall must
    // reach the store, or a crash hands the spent amount back.
    for (auto& [type, item] : InfoItems) {
        BaseProfile::StoreValue(item.Value(), SavedKey(type));
        item.OnValueSave();
    }
}

// Walks the name table, so a type without a row there gets no record. A type without defaults
// falls back to the limits of a plain InfoItem.
void PlayerInfoManager::InitInfoDictionary() {
    for (const auto& [type, name] : PlayerInfoTypeNames) {
        const auto found = ItemDefaultValues().find(type);
        const InfoItem defaults = found == ItemDefaultValues().end() ? InfoItem() : found->second;
        InfoItem& item = InfoItems.insert_or_assign(type, InfoItem(defaults)).first->second;
        const int32_t stored = BaseProfile::ResolveValue<int32_t>(SavedKey(type), defaults.Value());
        // Set on the item directly, so loading calls no listeners. The limits apply here too: a
        // stored level of 80 loads as 50.
        item.SetValue(stored);
    }
}

void PlayerInfoManager::ClearPlayerInfo() {
    for (const auto& [type, name] : PlayerInfoTypeNames) {
        if (std::find(NotClearedInfo.begin(), NotClearedInfo.end(), type) == NotClearedInfo.end())
            BaseProfile::ClearValue(SavedKey(type));
    }
    const int32_t receivedGems =
        BaseProfile::ResolveValue<int32_t>(SavedKey(PlayerInfoType::AllReceivedGems), 0);
    // Gems were deleted by the loop above, so this must come after it. A player who received 30
    // gems in total and has 4 left starts again with 30. The rebuild below loads them without
    // calling listeners; otherwise the gem counter would add the returned gems to the total again.
    BaseProfile::StoreValue(receivedGems, SavedKey(PlayerInfoType::Gems));
    if (s_instance)
        s_instance->InitInfoDictionary();
}

void PlayerInfoManager::SaveRecievedGems(int32_t /*newGemsValue*/) {
    // The new balance cannot tell how much came in, so the latest change is used. Spending is
    // negative and leaves the total alone: 5 gems received and 3 spent still count as 5.
    const int32_t received = Item(PlayerInfoType::Gems).GetLastValueChange();
    if (received > 0)
        SetAllRecievedGems(AllRecievedGems() + received);
}

void PlayerInfoManager::Awake() {
    if (s_instance) {
        // Destroys the whole game object, not just this component. The return leaves the copy
        // without records or subscriptions.
        Destroy(Ref<engine::Object>(gameObject()));
        return;
    }
    s_instance = Ref<PlayerInfoManager>(this);
    loadedToken = engine::SceneManager::sceneLoaded().AddOwned(
        Ref<engine::Object>(this),
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    unloadedToken = engine::SceneManager::sceneUnloaded().AddOwned(
        Ref<engine::Object>(this), [this](engine::Scene& scene) { OnSceneUnloaded(scene); });
    InitInfoDictionary();
    DontDestroyOnLoad(Ref<engine::Object>(gameObject()));
}

void PlayerInfoManager::OnDestroy() {
    // A rejected second copy ends here, so its destruction does not unregister the surviving
    // manager.
    if (s_instance != Ref<PlayerInfoManager>(this))
        return;
    engine::SceneManager::sceneLoaded().Remove(loadedToken);
    engine::SceneManager::sceneUnloaded().Remove(unloadedToken);
    UIGame::OnPausePanelOpen.Remove(pausePanelToken);
    s_instance = nullptr;
}

void PlayerInfoManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    if (!IsGameOrMenu(scene))
        return;
    // OnSceneUnloaded drops all listeners, this one included, so the gem counter is added with
    // each load of these scenes.
    AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int32_t value) { SaveRecievedGems(value); });
    if (scene.name() != "Game")
        return;
    // Once, however often the game scene is loaded.
    UIGame::OnPausePanelOpen.Remove(pausePanelToken);
    pausePanelToken =
        UIGame::OnPausePanelOpen.AddOwned(Ref<engine::Object>(this), [this] { SaveAllInfoValues(); });
}

void PlayerInfoManager::OnSceneUnloaded(engine::Scene& scene) {
    if (!IsGameOrMenu(scene))
        return;
    // Drops the listeners of every type, whoever added them; one that is still wanted afterwards
    // has to be added again.
    infoEvents.clear();
    SaveAllInfoValues();
}

void PlayerInfoManager::OnApplicationPause(bool paused) {
    // A suspended application may be ended without a quit call, so the values are stored on the
    // way into the pause.
    if (paused)
        SaveAllInfoValues();
}

void PlayerInfoManager::OnApplicationQuit() {
    SaveAllInfoValues();
}

}  // namespace Game::Character
