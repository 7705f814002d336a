/*
 * Lists the upgradable stats and ties each to the text that StatsManager uses as its save key.
 * NameOf finds that text by searching StatsListNames, so the enum and the table have to be
 * extended together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Character::Stats {

// The upgradable stats; each stat's upgrade level is stored under its value name.
enum class StatsList : int32_t {
    // The default of a StatsMas row that has not been given a stat.
    none = -1,
    Health = 0,
    HealthRegeneration = 1,
    Stamina = 2,
    StaminaRegeneration = 3,
    DrivingMaxSpeed = 4,
    CarAcceleration = 5,
    MeleeWeaponDamage = 6,
    MeleeWeaponAttackSpeed = 7,
    ScatterBullets = 8,
    SpecialWeaponDamage = 9,
    SpecialWeaponStaminaCost = 10,
    SuperFlySpeedMult = 11,
    SuperFlySprintStaminaCost = 12,
    ExplosionDamageMult = 13,
    ExplosionForceMult = 14,
    BulletsDefence = 15,
    EnergyDefence = 16,
    ExplosionsDefence = 17,
    SpecialStat1 = 18,
    SpecialStat2 = 19,
    SpecialStat3 = 20,
};

// The size counts the 21 stats and `none`. A row too many does not compile, but a row too few
// does: the spare entry becomes value 0 with an empty name, and lookups of Health still find the
// real row because it comes first. Changing a text changes the save key, so levels stored under
// the old one are no longer read.
inline constexpr std::array<std::pair<StatsList, std::string_view>, 22> StatsListNames{{
    {StatsList::none, "none"},
    {StatsList::Health, "Health"},
    {StatsList::HealthRegeneration, "HealthRegeneration"},
    {StatsList::Stamina, "Stamina"},
    {StatsList::StaminaRegeneration, "StaminaRegeneration"},
    {StatsList::DrivingMaxSpeed, "DrivingMaxSpeed"},
    {StatsList::CarAcceleration, "CarAcceleration"},
    {StatsList::MeleeWeaponDamage, "MeleeWeaponDamage"},
    {StatsList::MeleeWeaponAttackSpeed, "MeleeWeaponAttackSpeed"},
    {StatsList::ScatterBullets, "ScatterBullets"},
    {StatsList::SpecialWeaponDamage, "SpecialWeaponDamage"},
    {StatsList::SpecialWeaponStaminaCost, "SpecialWeaponStaminaCost"},
    {StatsList::SuperFlySpeedMult, "SuperFlySpeedMult"},
    {StatsList::SuperFlySprintStaminaCost, "SuperFlySprintStaminaCost"},
    {StatsList::ExplosionDamageMult, "ExplosionDamageMult"},
    {StatsList::ExplosionForceMult, "ExplosionForceMult"},
    {StatsList::BulletsDefence, "BulletsDefence"},
    {StatsList::EnergyDefence, "EnergyDefence"},
    {StatsList::ExplosionsDefence, "ExplosionsDefence"},
    {StatsList::SpecialStat1, "SpecialStat1"},
    {StatsList::SpecialStat2, "SpecialStat2"},
    {StatsList::SpecialStat3, "SpecialStat3"},
}};

constexpr std::string_view NameOf(StatsList stat) {
    for (const auto& [value, name] : StatsListNames) {
        if (value == stat)
            return name;
    }
    // Reached for a number without a row, such as 21 cast to StatsList.
    return {};
}

}  // namespace Game::Character::Stats
