/*
 * Turns gained experience into levels. AddExperience credits the gain to PlayerInfoManager, which
 * holds the experience, the level and the upgrade points, then runs LevelUp for as long as the
 * total reaches ExpForNextLevel. The threshold itself is not stored: Awake and each pass of the
 * loop derive it from the level, so PlayerInfoManager must be registered before Awake runs here,
 * or its Instance throws.
 */
#include "game/progression/stats/LevelManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/save/SaveTransaction.h"
#include "game/core/scenes/GameManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/progression/values/PlayerInfoManager.h"

namespace Game::Character::Stats {

engine::Ref<LevelManager> LevelManager::s_instance;
const engine::StaticResetRegistrar LevelManager::s_reset{&LevelManager::ResetStatics};

namespace {

// The sound plays where the player is; a scene without a player body (yet) levels up in silence rather
// than stopping half way through the level-up.
engine::Ref<HitEntity> CurrentPlayer() {
    const auto interactions = engine::Object::FindObjectOfType<PlayerInteractionsManager>();
    return interactions ? interactions->Player() : nullptr;
}

}  // namespace

void LevelManager::ResetStatics() {
    s_instance = nullptr;
}

LevelManager& LevelManager::Instance() {
    if (!s_instance)
        throw std::runtime_error("LevelManager is not initialized");
    return *s_instance;
}

// With 1000 and level 3 the steps are 1200, 1440 and 1728. Level 0 returns `exp` unchanged.
int32_t LevelManager::CalculateExpForLvl(int32_t lvl, int32_t exp) {
    float x = static_cast<float>(exp);
    for (int32_t i = 0; i < lvl; ++i)
        x = static_cast<float>(static_cast<int32_t>(x + x * PercenOfExpForNextLevel));
    return static_cast<int32_t>(x);
}

void LevelManager::AddExperience(int32_t exp, bool useVIPmult) {
    // The level, the upgrade points and the experience left over are stored together or not at all.
    const SaveTransaction together;
    PlayerInfoManager::Instance().ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
    // A threshold of 0 or less (a scene value of 0) would level up forever.
    while (ExpForNextLevel > 0 && PlayerInfoManager::Experience() >= ExpForNextLevel) {
        LevelUp();
        // ExpForNextLevel is still the threshold just passed, so the surplus must be taken before
        // the next line replaces it. At level 1 with 2700 experience the threshold is 1200: the
        // surplus is 1500, which passes the 1440 of level 2 as well and leaves 60 towards 1728.
        const int32_t surplus = PlayerInfoManager::Experience() - ExpForNextLevel;
        ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), expForFirstLevel);
        PlayerInfoManager::SetExperience(0);
        PlayerInfoManager::Instance().ChangeInfoValue(PlayerInfoType::Experience, surplus, false);
    }
}

// The points and the level change before anything is announced, so a handler that reads Level()
// sees the new one. When AddExperience is the caller, handlers still find the old threshold and
// the full experience, since both are adjusted afterwards.
void LevelManager::LevelUp() {
    PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() + 1);
    PlayerInfoManager::SetLevel(PlayerInfoManager::Level() + 1);
    if (GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance()) {
        if (const engine::Ref<HitEntity> player = CurrentPlayer()) {
            sounds->PlaySoundAtPoint(player->transform().position(), GlobalComponent::TypeOfSound::LevelUp);
        }
    }
    GlobalComponent::Qwest::GameEventManager::Instance().Event.GetLevelEvent(PlayerInfoManager::Level());
    OnLevelUpAction.Invoke();
    if (Managers::GameManager::ShowDebugs)
        engine::Log::Info("new lvl: " + std::to_string(PlayerInfoManager::Level()));
}

void LevelManager::Awake() {
    s_instance = engine::Ref<LevelManager>(this);
    ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), expForFirstLevel);
}

void LevelManager::OnDestroy() {
    // Only the registered manager clears the reference; the end of another one leaves it in place.
    if (s_instance == engine::Ref<LevelManager>(this))
        s_instance = nullptr;
}

}  // namespace Game::Character::Stats
