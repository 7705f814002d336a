#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"

class HitEntity;
class PlayerSetuperHelper;

namespace Game::Character::Modes {
class CameraMode;
}

namespace Game::Character::Stats {
class CharacterStat;
}

namespace Game::Items {
class StuffHelper;
}

namespace Game::Shop {
class GameItemWeapon;
}

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character {
class ScanningAbility;
}

namespace Game::Character::CharacterController {

class AnimationController;
class Player;

// The scene's owner of which body is the player now: the default body found at creation, the transformer
// forms listed on it and the power-up bodies made from templates. A switch carries health and stamina
// across as shares of their maxima and hands the weapons in hand over; the manager also answers what NPCs
// should attack for the player and whether the player sees a point.
class PlayerManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerManager)

public:
    PlayerManager() = default;
    // Designer values only: the bodies and the ragdoll instances belong to the manager that found them.
    PlayerManager(const PlayerManager& other)
        : Behaviour(other),
          PlayerSignlineMask(other.PlayerSignlineMask),
          PlayerSignlineRadius(other.PlayerSignlineRadius),
          TransformersForms(other.TransformersForms) {}

    // Layers that block the player's line of sight.
    int PlayerSignlineMask = 0;
    float PlayerSignlineRadius = 50.0f;
    // The current body and its parts.
    engine::Ref<CharacterController::Player> Player;
    engine::Ref<Weapons::WeaponController> WeaponController;
    engine::Ref<CharacterController::AnimationController> AnimationController;
    engine::Ref<Items::StuffHelper> CurrentStuffHelper;
    // The current body's scanning ability, which the scan button starts.
    engine::Ref<ScanningAbility> ScanningAbilityScript;
    // The transformer bodies the player can switch between.
    std::vector<engine::Ref<PlayerSetuperHelper>> TransformersForms;

    // The registered manager, else the first one in the scene (then kept). Throws "PlayerManager is not
    // initialized" when the scene has none.
    static PlayerManager& Instance();
    // The same manager, or null when the scene has none.
    static PlayerManager* Current();

    int32_t CurrentFormIndex() const { return currentFormIndex; }
    const engine::Ref<CharacterController::Player>& DefaulPlayer() const { return defaulPlayer; }
    const engine::Ref<Weapons::WeaponController>& DefaultWeaponController() const {
        return defaultWeaponController;
    }
    const engine::Ref<CharacterController::AnimationController>& DefaulAnimationController() const {
        return defaulAnimationController;
    }
    const engine::Ref<Items::StuffHelper>& DefaultStuffHelper() const { return defaultStuffHelper; }
    // Nothing assigns it: the player's ragdoll is not dressed.
    engine::Ref<Items::StuffHelper> DefaultRagdollStuffHelper() const { return nullptr; }
    const engine::Ref<engine::GameObject>& CurrentPlayerInstance() const { return currPlayerInstance; }
    // The current body is made from a body template: neither the default body nor a listed form.
    bool OnPowerUpBody() const;
    float GlobalPlayerHealthPercent() const { return globalPlayerHealthPercent; }
    float GlobalPlayerStaminaPercent() const { return globalPlayerStaminaPercent; }

    // Finds the scene's player body, makes it the default and current one and initialises it.
    void SetDefualtPlayer();
    engine::Ref<PlayerSetuperHelper> GetDefaultHelper();
    // To the listed transformer form; the current index, or one outside the list, changes nothing.
    void SwitchTransformer(int32_t formIndex);
    // To a new instance of a body template; health, stamina and the form index stay as they are.
    void SwitchPlayer(const engine::Ref<engine::GameObject>& newPlayerPrefab);
    // Back to the default body.
    void ResetPlayer();

    void ChangeGlobalPlayerHealthPercent(const Stats::CharacterStat& health);
    void ChangeGlobalPlayerStaminaPercent(const Stats::CharacterStat& stamina);
    void SetCurrentHealthByGlobalPercent(Stats::CharacterStat& health) const;
    void SetCurrentStaminaByGlobalPercent(Stats::CharacterStat& stamina) const;

    // The player's common ragdoll, made (inactive) from the current body's ragdoll template the first time.
    // Null when the current body has no template.
    engine::Ref<engine::GameObject> PlayerRagdoll();
    // What NPCs attack for the player: the seat of the vehicle it drives, the lying body's ragdoll status
    // while it lies, else the body.
    engine::Ref<HitEntity> PlayerAsTarget() const;
    bool IsGettingInOrOut() const;

    // Nothing on the sight-line layers between the player's body and the target. False without a player.
    bool OnPlayerSignline(const engine::Transform& target) const;
    // From the player's aim point towards the target's, at most `maxDistance` long.
    bool OnPlayerSignline(const HitEntity& target, float maxDistance) const;
    bool OnPlayerSignline(const HitEntity& target) const {
        return OnPlayerSignline(target, PlayerSignlineRadius);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    // The helper's body becomes the current one in every manager that asks for it.
    void MakeCurrent(const PlayerSetuperHelper& helper);
    bool IsForm(const engine::Ref<engine::GameObject>& body) const;
    // The default body's place among the forms; 0 when it is none of them.
    int32_t DefaultFormIndex() const;
    void RetireBody(const engine::Ref<engine::GameObject>& body) const;
    engine::Ref<engine::GameObject> MakeRagdoll() const;
    void ReplaceRagdoll();
    // Points the camera, the map and the game screen at the body and initialises it.
    void SetUpBody(const engine::Ref<PlayerSetuperHelper>& helper);
    void FollowCameraModeOf(const PlayerSetuperHelper& helper);
    // The current body's shares of health and stamina are stored, and later given to the body that follows.
    void CarryShares();
    void ApplyShares();
    // Gives the new form the loadout's weapons it lacks, slot by slot; slot 0 (the fists) stays, and a
    // weapon of the same kind already in place is kept.
    static void CopyWeapons(const engine::Ref<Weapons::WeaponController>& from,
                            const engine::Ref<Weapons::WeaponController>& to);
    // Moves the loadout's weapons of every slot that `templatesOf` has filled from one body to the other.
    static void MoveLoadoutWeapons(const engine::Ref<Weapons::WeaponController>& from,
                                   const engine::Ref<Weapons::WeaponController>& to,
                                   const engine::Ref<Weapons::WeaponController>& templatesOf);
    // The catalogue's weapon item stored in the current loadout for the slot; null when none.
    static engine::Ref<Shop::GameItemWeapon> LoadoutItem(int32_t slotIndex);

    static engine::Ref<PlayerManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    int32_t currentFormIndex = 0;
    engine::Ref<CharacterController::Player> defaulPlayer;
    engine::Ref<Weapons::WeaponController> defaultWeaponController;
    engine::Ref<CharacterController::AnimationController> defaulAnimationController;
    engine::Ref<Items::StuffHelper> defaultStuffHelper;
    float globalPlayerHealthPercent = 100.0f;
    float globalPlayerStaminaPercent = 100.0f;
    engine::Ref<engine::GameObject> defaultPlayerInstance;
    engine::Ref<PlayerSetuperHelper> defaultHelper;
    engine::Ref<engine::GameObject> defaultRagdollInstance;
    engine::Ref<Modes::CameraMode> defaulCameraMode;
    engine::Ref<engine::GameObject> currPlayerInstance;
    engine::Ref<engine::GameObject> playerRagdollInstance;
};

}  // namespace Game::Character::CharacterController
