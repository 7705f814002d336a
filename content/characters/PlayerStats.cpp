#include "content/characters/PlayerStats.h"

#include <string>

namespace content {

using Game::Character::Stats::NameOf;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsMas;

namespace {

StatsMas Row(StatsList stat, std::vector<float> values) {
    StatsMas row;
    row.name = std::string(NameOf(stat));
    row.stat = stat;
    row.values = std::move(values);
    return row;
}

}  // namespace

std::vector<StatsMas> PlayerStatRows(PlayerForm form) {
    // The car is the sturdier form; everything else is one table.
    const bool car = form == PlayerForm::Car;
    return {
        Row(StatsList::Health, car ? std::vector<float>{150, 190, 230, 270, 320, 380}
                                   : std::vector<float>{100, 130, 160, 200, 250, 300}),
        // Health per second.
        Row(StatsList::HealthRegeneration, {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f}),
        // The stamina maximum; it refills from empty in a minute.
        Row(StatsList::Stamina, {100, 120, 140, 160, 180, 200}),
        // Multipliers.
        Row(StatsList::DrivingMaxSpeed, {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f}),
        Row(StatsList::CarAcceleration, {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f}),
        Row(StatsList::MeleeWeaponDamage, {1.0f, 1.15f, 1.3f, 1.5f, 1.75f, 2.0f}),
        Row(StatsList::MeleeWeaponAttackSpeed, {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f}),
        // Smaller is tighter.
        Row(StatsList::ScatterBullets, {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f}),
        Row(StatsList::SuperFlySpeedMult, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}),
        // Stamina per second of sprinting in flight.
        Row(StatsList::SuperFlySprintStaminaCost, {10.0f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f}),
        Row(StatsList::ExplosionDamageMult, {1.0f, 1.15f, 1.3f, 1.5f, 1.75f, 2.0f}),
        Row(StatsList::ExplosionForceMult, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}),
        // Defence values: the share of the damage kept off.
        Row(StatsList::BulletsDefence, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f}),
        Row(StatsList::EnergyDefence, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f}),
        Row(StatsList::ExplosionsDefence, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f}),
    };
}

}  // namespace content
