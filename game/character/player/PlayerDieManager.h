#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/damage/DamageType.h"
#include "game/modes/achievements/SuicideAchievment.h"

class LoadSceneController;
class MenuPanelManager;

namespace Game::Character::CharacterController {

// The player's death ends the current game: the dead panel, a black fade, the typed message, a second
// fade, then the per-game save is cleared and the scene is loaded again. Also the ragdoll templates by the
// damage type of the last hit.
class PlayerDieManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerDieManager)

public:
    // The interface pieces of the death sequence.
    struct UILinks {
        engine::Ref<::MenuPanelManager> MenuManager;
        engine::Ref<engine::anim::Animator> DeadPanel;
        engine::Ref<engine::ui::Image> BlackScreen;
        engine::Ref<engine::ui::Text> DeadMessageText;
        engine::Ref<engine::ui::Image> BlackScreen2;
    };

    // A ragdoll template for deaths by one damage type.
    struct RagdolChanger {
        ::DamageType LastHitDamageType = ::DamageType::Instant;
        engine::Ref<engine::GameObject> ChangedRagdoll;
    };

    using PlayerDied = void(float time);
    using PlayerResurrect = void(float time);

    PlayerDieManager() = default;
    PlayerDieManager(const PlayerDieManager&) = default;

    engine::Ref<::LoadSceneController> LoadSceneController;
    UILinks Links;
    // Opacity the first black screen fades up to; above 1 counts as 1.
    float BlackScreenLevel = 0.8f;
    // Opacity added per frame; 0 or less makes each fade instant.
    float FadeSpeed = 0.1f;
    std::string DeadMessage;
    // Seconds between typed characters.
    float TextTypingDelay = 0.2f;
    // Seconds between the end of the message and the second fade.
    float WaitingTime = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> RessurectPoints;
    // Set when the player dies in a vehicle; the sequence reports the death as a car accident.
    bool dieInCar = false;
    std::vector<RagdolChanger> RagdolChangers;
    // Raised once per death with the time of death; the kill combos and their buffs end on it.
    engine::Event<PlayerDied> PlayerDiedEvent;
    engine::Event<PlayerResurrect> PlayerResurrectEvent;

    // Null when the scene has no death manager.
    static PlayerDieManager* Instance();

    // The first template configured for the damage type; null when there is none.
    engine::Ref<engine::GameObject> GetSpecificRagdoll(DamageType lastDamageType) const;

    // Starts the death sequence, once per death.
    void OnPlayerDie();
    bool DeadEventTriggered() const { return deadEventTriggered; }
    // The death cause the event bus hears, from the last hit's damage type.
    static SuicideAchievment::DethType DeathCause(DamageType lastDamageType, bool inCar);

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    engine::Routine DeathSequence();
    void ReportDeath();
    // Raises the image's opacity by `step` a frame up to `level`; instant when `step` is 0 or less.
    engine::Routine Fade(engine::Ref<engine::ui::Image> image, float level, float step);
    void EndGame();

    static engine::Ref<PlayerDieManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    bool deadEventTriggered = false;
};

}  // namespace Game::Character::CharacterController
