/*
 * Runs the end of a game after the player's death as one coroutine. OnPlayerDie latches
 * deadEventTriggered, clears the screen pieces, raises the died event and starts DeathSequence,
 * which reports the cause, fades, types the message, fades again and calls EndGame. EndGame
 * releases the latch, clears the save and reloads the scene. A death in a vehicle must set
 * dieInCar before OnPlayerDie, because the report reads and clears it.
 */
#include "game/character/player/PlayerDieManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/character/factions/Faction.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/factions/Relations.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "game/modes/events/GameEventManager.h"

namespace Game::Character::CharacterController {

using engine::Ref;

namespace {

// The events go to whichever managers the scene has: a scene may run without quests or factions.
GlobalComponent::Qwest::GameEventManager* FindEventManager() {
    // Instance() throws when the manager is missing; turning that into null lets the caller skip
    // the event with a plain test.
    try {
        return &GlobalComponent::Qwest::GameEventManager::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

FactionsManager* FindFactionsManager() {
    try {
        return &FactionsManager::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

Ref<PlayerDieManager> PlayerDieManager::instance;
const engine::StaticResetRegistrar PlayerDieManager::s_reset{&PlayerDieManager::ResetStatics};

void PlayerDieManager::ResetStatics() {
    instance = nullptr;
}

// Searches the scene when nothing is registered, so calls made before Awake still find the
// manager.
PlayerDieManager* PlayerDieManager::Instance() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<PlayerDieManager>();
    return instance.Get();
}

void PlayerDieManager::Awake() {
    instance = Ref<PlayerDieManager>(this);
}

void PlayerDieManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying another one does not
    // unregister it.
    if (instance == Ref<PlayerDieManager>(this))
        instance = nullptr;
}

Ref<engine::GameObject> PlayerDieManager::GetSpecificRagdoll(DamageType lastDamageType) const {
    // The first matching entry wins; later entries for the same damage type are not reached.
    for (const RagdolChanger& changer : RagdolChangers) {
        if (changer.LastHitDamageType == lastDamageType)
            return changer.ChangedRagdoll;
    }
    return nullptr;
}

SuicideAchievment::DethType PlayerDieManager::DeathCause(DamageType lastDamageType, bool inCar) {
    using DethType = SuicideAchievment::DethType;
    // The vehicle outranks the damage type: a bullet death at the wheel is reported as a car
    // accident.
    if (inCar)
        return DethType::CarAccident;
    switch (lastDamageType) {
        case DamageType::Water:
            return DethType::Drowing;
        case DamageType::Explosion:
            return DethType::Explosion;
        case DamageType::Collision:
            return DethType::Falling;
        case DamageType::Bullet:
            return DethType::Shooting;
        default:
            return DethType::None;
    }
}

void PlayerDieManager::OnPlayerDie() {
    // Later calls are ignored until EndGame clears the flag, so two sequences cannot overlap.
    if (deadEventTriggered)
        return;
    deadEventTriggered = true;
    // Fade starts from the image's current opacity and the message is appended character by
    // character, so both must start empty.
    if (Links.BlackScreen)
        Links.BlackScreen->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    if (Links.DeadMessageText)
        Links.DeadMessageText->SetText("");
    PlayerDiedEvent(engine::Time::time());
    // The vehicle buttons go with the vehicle entry, which has none to hide yet.
    if (FactionsManager* factions = FindFactionsManager()) {
        factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
    }
    StartRoutine(DeathSequence());
}

void PlayerDieManager::ReportDeath() {
    // The match's result panel and its experience belong to a match manager, which this scene lacks.
    const PlayerManager* players = PlayerManager::Current();
    // Without a player to ask, Instant is used, which DeathCause maps to None.
    const DamageType last =
        players && players->Player ? players->Player->LastDamageType : DamageType::Instant;
    const SuicideAchievment::DethType cause = DeathCause(last, dieInCar);
    // Cleared after use, so that the next death on foot is not reported as a car accident.
    dieInCar = false;
    if (auto* events = FindEventManager())
        events->Event.PlayerDeadEvent(cause);
    if (Links.MenuManager && Links.DeadPanel)
        Links.MenuManager->OpenPanel(Links.DeadPanel);
}

engine::Routine PlayerDieManager::Fade(Ref<engine::ui::Image> image, float level, float step) {
    if (!image)
        co_return;
    // Opacity is capped at 1: a higher level would never be reached.
    level = std::min(level, 1.0f);
    // With level 0.75 and step 0.25 a clear image goes to 0.25, 0.5 and 0.75, waiting a frame
    // between steps but not after the last. The image is tested again on each pass, as it may be
    // destroyed during a wait.
    while (image && image->color().a < level) {
        const float alpha = step > 0.0f ? std::min(image->color().a + step, level) : level;
        image->SetColor(engine::Color(0.0f, 0.0f, 0.0f, alpha));
        if (alpha < level)
            co_await engine::NextFrame{};
    }
}

engine::Routine PlayerDieManager::DeathSequence() {
    ReportDeath();
    co_await Fade(Links.BlackScreen, BlackScreenLevel, FadeSpeed);
    for (const char character : DeadMessage) {
        if (Links.DeadMessageText)
            Links.DeadMessageText->SetText(Links.DeadMessageText->text() + character);
        // Ten characters at a delay of 0.2 take about two seconds to type.
        co_await engine::WaitForSeconds(TextTypingDelay);
    }
    co_await engine::WaitForSeconds(WaitingTime);
    // The second screen goes to full black at twice the speed of the first.
    co_await Fade(Links.BlackScreen2, 1.0f, 2.0f * FadeSpeed);
    EndGame();
}

void PlayerDieManager::EndGame() {
    deadEventTriggered = false;
    // The save is cleared before the load, so the new scene starts from the cleared profile.
    BaseProfile::ClearBaseProfileWithoutSystemSettingsAndXP();
    if (LoadSceneController)
        LoadSceneController->Load();
}

}  // namespace Game::Character::CharacterController
