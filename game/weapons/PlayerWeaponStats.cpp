/*
 * Looks up the player's stats afresh on each call and caches nothing. The multiplier getters share
 * one lookup that falls back to 1 without a stats manager, so callers can multiply by the result
 * unchecked. The stamina getters instead return pointers into objects owned elsewhere, null when
 * that owner is missing.
 */
#include "game/weapons/PlayerWeaponStats.h"

#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/progression/stats/StatsList.h"
#include "game/progression/stats/StatsManager.h"

namespace Game::Weapons {

namespace {

float PlayerStat(Character::Stats::StatsList stat) {
    const Character::Stats::StatsManager* stats = Character::Stats::StatsManager::Instance();
    return stats ? stats->GetPlayerStat(stat) : 1.0f;
}

}  // namespace

float PlayerWeaponStats::MeleeWeaponDamage() {
    return PlayerStat(Character::Stats::StatsList::MeleeWeaponDamage);
}

float PlayerWeaponStats::MeleeWeaponAttackSpeed() {
    return PlayerStat(Character::Stats::StatsList::MeleeWeaponAttackSpeed);
}

float PlayerWeaponStats::ScatterBullets() {
    return PlayerStat(Character::Stats::StatsList::ScatterBullets);
}

float PlayerWeaponStats::ExplosionDamageMult() {
    return PlayerStat(Character::Stats::StatsList::ExplosionDamageMult);
}

float PlayerWeaponStats::ExplosionForceMult() {
    return PlayerStat(Character::Stats::StatsList::ExplosionForceMult);
}

Character::Stats::CharacterStat* PlayerWeaponStats::Stamina() {
    Character::Stats::StatsManager* stats = Character::Stats::StatsManager::Instance();
    return stats ? &stats->stamina : nullptr;
}

// The pointer leads into the body's own stats, so ask again after the player changes body rather
// than keep it; a null result must be checked for.
Character::Stats::CharacterStat* PlayerWeaponStats::CurrentPlayerStamina() {
    const engine::Ref<Character::CharacterController::Player> body =
        Character::PlayerInteractionsManager::CurrentPlayer().As<Character::CharacterController::Player>();
    return body ? &body->stats.stamina : nullptr;
}

}  // namespace Game::Weapons
