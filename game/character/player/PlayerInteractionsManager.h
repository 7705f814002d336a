#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/vehicles/VehicleType.h"

class HitEntity;

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Character {

// The get-in button's picture for each kind of vehicle.
struct SpritesForGetInButton {
    std::shared_ptr<engine::ui::Sprite> Car;
    std::shared_ptr<engine::ui::Sprite> Motorbike;
    std::shared_ptr<engine::ui::Sprite> Bicycle;
    std::shared_ptr<engine::ui::Sprite> Tank;
    std::shared_ptr<engine::ui::Sprite> Copter;
    std::shared_ptr<engine::ui::Sprite> Mech;
    std::shared_ptr<engine::ui::Sprite> Boat;

    // None for the kinds without a picture of their own (the button keeps its picture).
    std::shared_ptr<engine::ui::Sprite> For(Vehicle::VehicleType type) const;
};

// The player's way into, inside and out of vehicles, and the way to reach the current player body. The car
// is entered by walking to its door; the other kinds join with their controllers.
class PlayerInteractionsManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerInteractionsManager)

public:
    // Metres per second of the car's velocity from which leaving means jumping out.
    static constexpr float DropFromSpeedCar = 15.0f;
    // Metres per second of a motorbike's velocity: a jump off from the first, ending as a ragdoll from the
    // second.
    static constexpr float DropFromSpeedMoto = 7.0f;
    static constexpr float DropFromSpeedFastMoto = 20.0f;
    // Seconds.
    static constexpr float waitingTimeForVehicleButtons = 5.0f;
    // Metres; a candidate this far or farther is dropped.
    static constexpr float distanceForDisableGetIn = 6.0f;
    // Seconds.
    static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
    static constexpr float JumpOutFromMotoAnimationLenght = 0.2f;
    // Seconds by which the player's seat status on a motorbike with an NPC rider waits.
    static constexpr float GetInMotorcycleAnimationLength = 2.0f;
    // The dot of a motorbike's up axis with world up at or below which it lies on its side.
    static constexpr float MotorbikeOnItsSideUpDot = 0.2f;
    static constexpr float ChoiceTick = 0.1f;
    static constexpr float CarSeatBlendTime = 3.0f;
    // Square metres: the pull onto the entry point ends nearer than this.
    static constexpr float PullEndDistance = 0.1f;

    PlayerInteractionsManager() = default;
    // Designer values; the run-time state belongs to each manager.
    PlayerInteractionsManager(const PlayerInteractionsManager& other);

    // The registered manager, else the first one in the scene (then kept). Throws "PlayerInteractionsManager
    // is not initialized" when the scene has none.
    static PlayerInteractionsManager& Instance();
    // The same manager, or null when the scene has none.
    static PlayerInteractionsManager* Current();
    // The current player body; null when there is no manager or no body.
    static engine::Ref<HitEntity> CurrentPlayer();

    // The current player body; it changes when the player switches forms.
    const engine::Ref<HitEntity>& Player() const { return player; }
    // Called by whoever makes a body the current one.
    void SetPlayer(const engine::Ref<HitEntity>& body);

    // The vehicle the get-in button offers, then the one being entered or driven; kept after leaving it.
    engine::Ref<Vehicle::DrivableVehicle> LastDrivableVehicle;
    // Rate of the per-frame pull onto the entry point, per second.
    float MovePlayerToVehicleSpeed = 10.0f;
    // Slerp factor per frame of the body's rotation during the pull.
    float RotatePlayerToVehicleSpeed = 1.0f;
    bool MovePlayerToVehicle = false;
    engine::Ref<engine::GameObject> GetInVehicleButton;
    SpritesForGetInButton GetInSprites;
    engine::Ref<engine::GameObject> GetOutVehicleButton;
    float TweakingTic = 0.2f;
    float tweakTimeOut = 0.0f;
    bool inVehicle = false;
    // The body's skeleton has been blended onto the seat pose.
    bool sitInVehicle = false;
    // Vehicles may be chosen and entered.
    bool InteractionsAllowed = true;
    // Set by a death in a vehicle for the death sequence.
    bool dieInCar = false;

    engine::Ref<engine::Transform> SkeletonOfCharacter() const { return skeletonOfCharacter; }
    engine::Ref<engine::Transform> CharacterHips() const { return characterHips; }
    engine::Ref<engine::Transform> SkeletonInVehicle() const { return skeletonInVehicle; }
    engine::Ref<engine::Transform> DriverHips() const { return driverHips; }
    bool ForceEnter() const { return forceEnter; }
    bool OutFromCar() const { return outFromCar; }
    bool IsAbleToInteractWithVehicle();

    // A vehicle near the body, a candidate to get into; each is listed once.
    void NewNearestVehicle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    // A vehicle the body walks round on its way to a car.
    void AddObstacle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    void RemoveObstacles();
    void ClearNearestVehicle() { nearestVehicles.clear(); }
    const std::vector<engine::Ref<Vehicle::DrivableVehicle>>& NearestVehicles() const {
        return nearestVehicles;
    }
    // The choice of the vehicle to offer; runs every 0.1 s of physics time while on foot.
    void ChooseVehicle();

    // The get-in button's action.
    void GetIntoVehicle();
    // Seats the player in the offered vehicle; called when the body reaches the door.
    void InteractionWithVehicle();
    // Enters at once, with no walk, door or seat blend: the robot's transformation into its car.
    void InstantEnterVehicle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle, bool isTransformer);

    // Shows or hides the get-in and get-out buttons, at once or 5 s later.
    void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
    void SwitchSpriteOnGetInButton(Vehicle::VehicleType vehicleType);

    static void MoveCharacterToSitPosition(engine::Transform& character, const engine::Transform& sample, float tic);
    // On: the body's skeleton takes the place of the seat skeleton under its parent, ahead of it, so that a
    // bicycle's animator (rebound when asked) drives it. Off: the skeleton goes back under the body's model.
    void SwitchSkeletons(bool on, bool isAnimatorRebind);
    void TweakingSkeleton(engine::Transform& character, const engine::Transform& sample, float tic);

    bool IsPossibleGetOut();
    // The get-out button's action (false); true after a crash made the rider a ragdoll.
    void GetOutFromVehicle(bool isRaggdol);
    // The player dies while in a vehicle.
    void DieInCar();
    // Leaves the vehicle the body sits in at once and returns it: the robot's transformation back, a switch
    // of bodies.
    engine::Ref<Vehicle::DrivableVehicle> InstantExitVehicle(bool isTransformer);
    // The on-foot state after the vehicle blew up with the player inside.
    void ResetGetInOutButtons();
    void ResetCharacterHipsPlace();
    bool IsDrivingAVehicle() const;
    // The use key: gets into the offered vehicle or out of the driven one. The robot's forms use it to
    // transform, so it does nothing for them.
    void OnUseKey();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct PendingButtons {
        float at = 0.0f;
        bool vehicleOut = false;
    };

    static void ResetStatics();

    engine::Ref<CharacterController::Player> Body() const;
    float DistanceToBody(const Vehicle::DrivableVehicle& vehicle) const;
    void SetButtons(bool vehicleIn, bool vehicleOut);
    void ApplyDueButtons();
    void PullOntoEntryPoint();
    void BlendOntoSeat();
    void EnterRadio(bool on) const;
    void FinishEntry(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    void BackOnFoot(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    void GetOutOfCar(Vehicle::DrivableVehicle& vehicle);
    void PrepareMotorbike(Vehicle::DrivableVehicle& vehicle, CharacterController::Player& body);
    void PrepareBike(Vehicle::DrivableVehicle& vehicle, CharacterController::Player& body);
    void GetOffMotorbike(Vehicle::DrivableVehicle& vehicle, bool isRaggdol);
    void GetOffBike(Vehicle::DrivableVehicle& vehicle);

    static engine::Ref<PlayerInteractionsManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    engine::Ref<HitEntity> player;
    engine::Ref<CharacterController::Player> playerBody;
    engine::Ref<engine::Transform> skeletonOfCharacter;
    engine::Ref<engine::Transform> characterHips;
    engine::Ref<engine::Transform> skeletonInVehicle;
    engine::Ref<engine::Transform> driverHips;
    float tweakTimer = 0.0f;
    bool forceEnter = false;
    bool outFromCar = false;
    bool currentStateForGetInButton = false;
    bool useKeyHeld = false;
    bool buttonsWarned = false;
    // Leaving because the driver died.
    bool dying = false;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> nearestVehicles;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> vehiclesWithObstacles;
    std::vector<PendingButtons> pendingButtons;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character
