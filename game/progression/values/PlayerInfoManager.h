#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "game/progression/values/PlayerInfoType.h"

namespace Game::Character {

// The player's counted values with their limits, the VIP bonus, change listeners and storing. One manager
// lives for the whole run: it is placed in the first scene and survives scene loads; a second copy destroys
// itself.
class PlayerInfoManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerInfoManager)

public:
    // One value with its rules.
    class InfoItem {
    public:
        InfoItem() = default;
        // Starts as saved at `startValue`.
        InfoItem(int32_t startValue, int32_t minValue, int32_t maxValue, float vipMultipler,
                 int32_t changeToSave)
            : minValue(minValue),
              maxValue(maxValue),
              vipMultipler(vipMultipler),
              changeToSave(changeToSave),
              currentValue(startValue),
              lastSavedValue(startValue) {}
        // Takes the other's value and rules, as saved at that value.
        InfoItem(const InfoItem& other)
            : minValue(other.minValue),
              maxValue(other.maxValue),
              vipMultipler(other.vipMultipler),
              changeToSave(other.changeToSave),
              currentValue(other.currentValue),
              lastSavedValue(other.currentValue) {}
        InfoItem& operator=(const InfoItem&) = default;

        int32_t Value() const { return currentValue; }
        // A change by the difference, without the VIP bonus.
        void SetValue(int32_t value);
        // With the bonus, the amount grows by the VIP bonus percent of the current VIP level.
        void ChangeCurrentValue(int32_t amount, bool useVipMultipler);
        float GetVipMult() const { return vipMultipler; }
        int32_t GetMaxValue() const { return maxValue; }
        // Whether the value has risen by the save step since it was last stored by that rule.
        bool AvaibleToSave() const;
        // Whether the value is below what that rule last stored.
        bool FellSinceSave() const;
        void OnValueSave() { lastSavedValue = currentValue; }
        // The amount of the latest change, bonus included and before clamping.
        int32_t GetLastValueChange() const { return lastValueChange; }

    private:
        int32_t minValue = 0;
        int32_t maxValue = 10'000'000;
        // Percent per VIP level.
        float vipMultipler = 1.0f;
        int32_t changeToSave = 1;
        int32_t currentValue = 0;
        int32_t lastSavedValue = 0;
        int32_t lastValueChange = 0;
    };

    // Takes the new value.
    using OnInfoValueChanged = std::function<void(int32_t)>;

    static constexpr int32_t UniversalMaxValue = 10'000'000;
    static constexpr int32_t MoneyMaxValue = 2'147'000'000;
    static constexpr int32_t VipLvLmaxValue = 10;
    static constexpr int32_t LevelMaxValue = 50;
    static constexpr float MoneyVipMultipler = 10.0f;
    static constexpr float ExpVipMultipler = 20.0f;
    static constexpr std::string_view SavedInfoSubstring = "PlayerInfo";
    // The values a reset keeps.
    static constexpr std::array<PlayerInfoType, 1> NotClearedInfo{PlayerInfoType::AllReceivedGems};

    PlayerInfoManager() = default;
    // Designer values only: records and listeners belong to the manager that built them.
    PlayerInfoManager(const PlayerInfoManager& other) : Behaviour(other) {}

    // The surviving manager; throws "PlayerInfoManager is not initialized" before one exists.
    static PlayerInfoManager& Instance();

    static int32_t Money() { return Instance().GetInfoValue(PlayerInfoType::Money); }
    static void SetMoney(int32_t value) { Instance().SetInfoValue(PlayerInfoType::Money, value); }
    static int32_t Gems() { return Instance().GetInfoValue(PlayerInfoType::Gems); }
    static void SetGems(int32_t value) { Instance().SetInfoValue(PlayerInfoType::Gems, value); }
    static int32_t AllRecievedGems() { return Instance().GetInfoValue(PlayerInfoType::AllReceivedGems); }
    static void SetAllRecievedGems(int32_t value) {
        Instance().SetInfoValue(PlayerInfoType::AllReceivedGems, value);
    }
    static int32_t Experience() { return Instance().GetInfoValue(PlayerInfoType::Experience); }
    static void SetExperience(int32_t value) { Instance().SetInfoValue(PlayerInfoType::Experience, value); }
    static int32_t Level() { return Instance().GetInfoValue(PlayerInfoType::LvL); }
    static void SetLevel(int32_t value) { Instance().SetInfoValue(PlayerInfoType::LvL, value); }
    static int32_t VipLevel() { return Instance().GetInfoValue(PlayerInfoType::VipLvL); }
    static void SetVipLevel(int32_t value) { Instance().SetInfoValue(PlayerInfoType::VipLvL, value); }
    static int32_t UpgradePoints() { return Instance().GetInfoValue(PlayerInfoType::UpgradePoints); }
    static void SetUpgradePoints(int32_t value) {
        Instance().SetInfoValue(PlayerInfoType::UpgradePoints, value);
    }

    int32_t GetInfoValue(PlayerInfoType type) const;
    int32_t GetMaxValue(PlayerInfoType type) const;
    // The VIP bonus in percent that a change with the bonus would get now.
    float GetVipMult(PlayerInfoType type) const;
    void SetInfoValue(PlayerInfoType type, int32_t value);
    void ChangeInfoValue(PlayerInfoType type, int32_t amount, bool useVipMultipler);
    // The same listener added twice is called twice.
    void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener);
    // Stores every value; only the surviving manager does.
    void SaveAllInfoValues();
    // Rebuilds the records from the defaults and the stored values; listeners stay.
    void InitInfoDictionary();

    // The logical key of a value: its name followed by "PlayerInfo".
    static std::string SavedKey(PlayerInfoType type);

    // Deletes every stored value except those in NotClearedInfo, gives the player as many gems as he ever
    // received and, when a manager exists, rebuilds its records.
    static void ClearPlayerInfo();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::map<PlayerInfoType, InfoItem> InfoItems;

private:
    static const std::map<PlayerInfoType, InfoItem>& ItemDefaultValues();
    static void ResetStatics();

    InfoItem& Item(PlayerInfoType type);
    const InfoItem& Item(PlayerInfoType type) const;
    void CallChangeEvents(PlayerInfoType type);
    void SaveItemInfoValue(PlayerInfoType type);
    void SaveRecievedGems(int32_t newGemsValue);
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene& scene);

    static engine::Ref<PlayerInfoManager> s_instance;
    static const engine::StaticResetRegistrar s_reset;

    std::map<PlayerInfoType, std::vector<OnInfoValueChanged>> infoEvents;
    uint64_t loadedToken = 0;
    uint64_t unloadedToken = 0;
    uint64_t pausePanelToken = 0;
};

}  // namespace Game::Character
