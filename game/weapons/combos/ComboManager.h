#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/weapons/WeaponNameList.h"

class HitEntity;

// Counts the player's kills that follow each other closely: the overall combo grows with every kill inside
// the window, the weapon combo only while the kills are made with the same weapon or ability. After each kill
// both records go to the listeners (the special weapons' combo controllers, the combo quests), which also
// fill the on-screen combo meter that it owns and that empties itself when the window runs out.
class ComboManager : public engine::Behaviour {
    ENGINE_COMPONENT(ComboManager)

public:
    // One running combo. Listeners get the manager's own records, so they see its later changes.
    class ComboInfo {
    public:
        ::WeaponNameList WeaponNameInList = ::WeaponNameList::None;
        // The combo's count of kills.
        int32_t ComboMultiplier = 0;
        engine::Ref<HitEntity> LastVictim;
    };
    class BaseComboEffect;

    using ComboDelegate = void(const ComboInfo& curCombo);

    // The pedestrian limit that sets the window when the window is computed.
    static constexpr int32_t DefaultCountPedestrians = 5;

    ComboManager() = default;
    ComboManager(const ComboManager&) = default;

    bool DebugLog = false;
    // Seconds between two kills that keep a combo running; overwritten with the computed window when
    // AutoСalculateMaxTime is on.
    float MaxTimeBetweenKills = 3.0f;
    bool AutoСalculateMaxTime = true;
    float AutoCalculateMult = 1.0f;
    engine::Ref<engine::Transform> ComboPanel;
    engine::Ref<engine::ui::Text> ComboMeterText;
    engine::Ref<engine::ui::Slider> ComboMeterSlider;
    // Seconds between two shown meter changes at least.
    float ComboMeterUpdateCooldown = 0.01f;
    engine::Event<ComboDelegate> OverallComboEvent;
    // Not raised while the player sits in a vehicle.
    engine::Event<ComboDelegate> WeaponComboEvent;

    // The stored manager, else the scene's (then stored); null when the scene has none.
    static ComboManager* Instance();
    // The window for a pedestrian limit: 90 s shared among the pedestrians, times the factor.
    static float CalculateMaxTime(int32_t countPedestrians, float mult);

    const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
    const ComboInfo& OverallComboInfo() const { return overallComboInfo; }
    // The window in force.
    float MaxTimeInForce() const { return maxTimeBetweenKills; }
    bool MeterShown() const;

    void Start() override;
    void Update() override;

    // The kill handler.
    void ComboCount(engine::Ref<HitEntity> enemy);
    void OnPlayerDie(float deathTime);
    void ResetWeaponCombo();
    void ResetOverallCombo();
    void ResetAllCombos();
    void UpdateComboMeter(int32_t comboMult, const std::string& weaponName, bool turnOff);
    // The same on behalf of a listener: a turn-off is ignored unless that listener showed the meter last,
    // so one listener cannot hide what another shows.
    void UpdateComboMeter(int32_t comboMult, const std::string& weaponName, bool turnOff,
                          const engine::Ref<engine::Object>& requester);
    float TimeLeft() const;
    float KillingDellay() const;

private:
    static void ResetStatics();

    bool MeterComplete() const { return ComboPanel && ComboMeterText && ComboMeterSlider; }
    void SetMeterActive(bool active) const;
    // The weapon or ability credited with the kill: the ability that struck it, else what the current
    // player body holds, else the fists.
    static ::WeaponNameList KillWeapon(const HitEntity& enemy);

    ::WeaponNameList previousWeapon = ::WeaponNameList::None;
    float maxTimeBetweenKills = 3.0f;
    float previousKillTime = 0.0f;
    float previousComboMeterUpdateTime = 0.0f;
    ComboInfo weaponComboInfo;
    ComboInfo overallComboInfo;
    // Whoever showed the meter last; null for the manager itself.
    engine::Ref<engine::Object> meterShownBy;

    static engine::Ref<ComboManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};
