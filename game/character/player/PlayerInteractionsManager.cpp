/*
 * Carries the player body into and out of vehicles. A slow tick picks a reported vehicle and
 * offers it through the get-in button; GetIntoVehicle starts a walk, or boards a tank or mech at
 * once, and InteractionWithVehicle takes the controls and raises MovePlayerToVehicle. Update then
 * pulls the body to the entry point and LateUpdate blends its bones onto the seat pose; during
 * either, IsPossibleGetOut refuses an exit. GetOutFromVehicle reverses the boarding by vehicle
 * kind, and DieInCar uses it for a death. The steps share LastDrivableVehicle, which must be right
 * before they run.
 */
#include "game/character/player/PlayerInteractionsManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/abilities/SuperKick.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/InputType.h"
#include "game/core/sound/RadioManager.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/ui/minimap/MiniMap.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleList.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/controllers/SimpleWheelController.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/kinds/DrivableBike.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"

namespace Game::Character {

using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Vehicle::DrivableVehicle;
using Vehicle::VehicleType;
using PlayerBody = CharacterController::Player;

engine::Ref<PlayerInteractionsManager> PlayerInteractionsManager::instance;
const engine::StaticResetRegistrar PlayerInteractionsManager::s_reset{
    &PlayerInteractionsManager::ResetStatics};

namespace {

// A direct child by name; the seat skeleton matches the body's bone by bone.
Ref<Transform> ChildNamed(const Transform& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform& child = parent.GetChild(i);
        if (child.gameObject().name() == name)
            return engine::MakeRef(child);
    }
    return nullptr;
}

// A vehicle without a specific prefab, or with a value that is not in the name table, reads
// "None".
std::string_view ModelName(const DrivableVehicle& vehicle) {
    const Vehicle::VehicleList name =
        vehicle.VehicleSpecificPrefab ? vehicle.VehicleSpecificPrefab->Name : Vehicle::VehicleList::None;
    for (const auto& [value, text] : Vehicle::VehicleListNames)
        if (value == name)
            return text;
    return "None";
}

// On the ground the pilot steps out; in the air he jumps, and lands facing back at the helicopter.
void GetOutOfHelicopter(PlayerInteractionsManager& interactions, PlayerBody& body, const Ref<DrivableVehicle>& vehicle) {
    const auto helicopter = vehicle.As<Vehicle::DrivableHelicopter>();
    // A vehicle that is not a DrivableHelicopter counts as grounded, so it gets the plain exit.
    const bool grounded = !helicopter || helicopter->IsGrounded();
    // The seat blend hung the hips under the vehicle's skeleton; they must be back on the body's
    // own before it leaves.
    interactions.ResetCharacterHipsPlace();
    if (grounded)
        body.GetInOutVehicle(false, false, vehicle, false);
    else
        body.JumpOutFromVehicle(true, PlayerInteractionsManager::JumpOutFromHelicopterAnimationLenght, false, false,
                                true, true, vehicle);
}

}  // namespace

// Null for a kind without a sprite; the button then keeps the picture it has.
std::shared_ptr<engine::ui::Sprite> SpritesForGetInButton::For(VehicleType type) const {
    switch (type) {
        case VehicleType::Car: return Car;
        case VehicleType::Motorbike: return Motorbike;
        case VehicleType::Bicycle: return Bicycle;
        case VehicleType::Tank: return Tank;
        case VehicleType::Copter: return Copter;
        case VehicleType::Boat: return Boat;
        case VehicleType::Mech: return Mech;
        default: return nullptr;
    }
}

// Copies the settings only. The current body, the vehicle lists, the pending button changes and
// the slow tick are left out, so a copy starts with no ride in progress.
PlayerInteractionsManager::PlayerInteractionsManager(const PlayerInteractionsManager& other)
    : Behaviour(other),
      MovePlayerToVehicleSpeed(other.MovePlayerToVehicleSpeed),
      RotatePlayerToVehicleSpeed(other.RotatePlayerToVehicleSpeed),
      GetInVehicleButton(other.GetInVehicleButton),
      GetInSprites(other.GetInSprites),
      GetOutVehicleButton(other.GetOutVehicleButton),
      TweakingTic(other.TweakingTic),
      InteractionsAllowed(other.InteractionsAllowed) {}

void PlayerInteractionsManager::ResetStatics() {
    instance = nullptr;
}

// Finds the manager on first use and may return null; Instance() is for callers that cannot go on
// without one.
PlayerInteractionsManager* PlayerInteractionsManager::Current() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<PlayerInteractionsManager>();
    return instance.Get();
}

PlayerInteractionsManager& PlayerInteractionsManager::Instance() {
    PlayerInteractionsManager* manager = Current();
    if (manager == nullptr)
        throw std::runtime_error("PlayerInteractionsManager is not initialized");
    return *manager;
}

engine::Ref<HitEntity> PlayerInteractionsManager::CurrentPlayer() {
    const PlayerInteractionsManager* manager = Current();
    return manager ? manager->Player() : engine::Ref<HitEntity>();
}

// Both references change together. A body that is not a Player leaves playerBody null, and the
// vehicle methods that ask Body() then do nothing.
void PlayerInteractionsManager::SetPlayer(const Ref<HitEntity>& body) {
    player = body;
    playerBody = body.As<PlayerBody>();
}

Ref<PlayerBody> PlayerInteractionsManager::Body() const {
    return playerBody;
}

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() {
    return LastDrivableVehicle && LastDrivableVehicle->IsAbleToEnter();
}

// Null and repeated reports are dropped, and the order of reporting is kept.
void PlayerInteractionsManager::NewNearestVehicle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle) {
    if (vehicle &&
        std::find(nearestVehicles.begin(), nearestVehicles.end(), vehicle) == nearestVehicles.end())
        nearestVehicles.push_back(vehicle);
}

// Remembered only when the vehicle says it added the obstacle, and once per vehicle, so that
// RemoveObstacles knows which ones to undo.
void PlayerInteractionsManager::AddObstacle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle) {
    if (vehicle && vehicle->AddObstacle() &&
        std::find(vehiclesWithObstacles.begin(), vehiclesWithObstacles.end(), vehicle) ==
            vehiclesWithObstacles.end())
        vehiclesWithObstacles.push_back(vehicle);
}

void PlayerInteractionsManager::RemoveObstacles() {
    for (const Ref<DrivableVehicle>& vehicle : vehiclesWithObstacles)
        if (vehicle)
            vehicle->RemoveObstacle();
    vehiclesWithObstacles.clear();
}

// Requires a current player; ChooseVehicle checks for one before it measures.
float PlayerInteractionsManager::DistanceToBody(const DrivableVehicle& vehicle) const {
    return Vector3::Distance(player->transform().position(), vehicle.transform().position());
}

void PlayerInteractionsManager::ChooseVehicle() {
    // A vehicle destroyed or returned to its pool since it was reported is no candidate.
    std::erase_if(nearestVehicles, [](const Ref<DrivableVehicle>& vehicle) {
        return !vehicle || !vehicle->gameObject().activeInHierarchy();
    });
    if (nearestVehicles.empty() || !InteractionsAllowed || !player) {
        // A scene without the buttons hears of them when something is offered, not ten times a second.
        if (GetInVehicleButton && GetOutVehicleButton)
            SwitchInOutVehicleButtons(false, false, false);
        return;
    }
    // A lone vehicle in range is offered directly; out of range, the list is emptied and both
    // buttons go off. A lone vehicle that cannot be entered falls through to the loop below, which
    // does not offer it.
    if (nearestVehicles.size() == 1 && nearestVehicles.front()->IsAbleToEnter()) {
        const Ref<DrivableVehicle> only = nearestVehicles.front();
        if (DistanceToBody(*only) < distanceForDisableGetIn) {
            LastDrivableVehicle = only;
            SwitchInOutVehicleButtons(true, false, false);
        } else {
            nearestVehicles.clear();
            SwitchInOutVehicleButtons(false, false, false);
        }
        return;
    }
    // The choice is left alone while the body is walking to a vehicle, so that the target does not
    // change under it.
    if (const Ref<PlayerBody> body = Body(); body && body->MoveToCar)
        return;
    const float reference = DistanceToBody(*nearestVehicles.front());
    // Far vehicles are collected here and erased after the loop, because erasing inside it would
    // invalidate the iteration.
    std::vector<Ref<DrivableVehicle>> dropped;
    for (const Ref<DrivableVehicle>& vehicle : nearestVehicles) {
        const float distance = DistanceToBody(*vehicle);
        if (distance >= distanceForDisableGetIn) {
            dropped.push_back(vehicle);
        } else if (distance <= reference && vehicle->IsAbleToEnter()) {
            LastDrivableVehicle = vehicle;
            SwitchInOutVehicleButtons(true, false, false);
        }
    }
    std::erase_if(nearestVehicles, [&dropped](const Ref<DrivableVehicle>& vehicle) {
        return std::find(dropped.begin(), dropped.end(), vehicle) != dropped.end();
    });
}

void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType vehicleType) {
    const std::shared_ptr<engine::ui::Sprite> sprite = GetInSprites.For(vehicleType);
    if (!sprite || !GetInVehicleButton)
        return;
    if (const Ref<engine::ui::Image> image = GetInVehicleButton->GetComponent<engine::ui::Image>())
        image->sprite = sprite;
}

// Uses both buttons without a test: the callers check that they exist.
void PlayerInteractionsManager::SetButtons(bool vehicleIn, bool vehicleOut) {
    GetInVehicleButton->SetActive(vehicleIn);
    GetOutVehicleButton->SetActive(vehicleOut);
}

// Shows or hides the two buttons, at once or after a delay. A transformer's buttons are not
// touched.
void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
    if (const Ref<PlayerBody> body = Body(); body && body->IsTransformer)
        return;
    if (!GetInVehicleButton || !GetOutVehicleButton) {
        // Said once: the choice asks ten times a second.
        if (!buttonsWarned)
            engine::Log::Warning("GetOutButton or GetInButton is not set");
        buttonsWarned = true;
        return;
    }
    // Stored even when the change is deferred, because ApplyDueButtons reads it when the change
    // comes due.
    currentStateForGetInButton = vehicleIn;
    if (LastDrivableVehicle)
        SwitchSpriteOnGetInButton(LastDrivableVehicle->GetVehicleType());
    // After an exit, changes are queued even without `wait`, until a queued one has come due. With
    // a delay of 2 seconds, a change asked for at time 10 is applied at 12.
    if (wait || outFromCar)
        pendingButtons.push_back({engine::Time::time() + waitingTimeForVehicleButtons, vehicleOut});
    else
        SetButtons(vehicleIn, vehicleOut);
}

// Each deferred change applies its own get-out state and the get-in state wanted when it comes due.
void PlayerInteractionsManager::ApplyDueButtons() {
    if (pendingButtons.empty())
        return;
    const float now = engine::Time::time();
    // Entries are queued in order of time with the same delay added, so only the front needs
    // checking.
    while (!pendingButtons.empty() && pendingButtons.front().at <= now) {
        const bool vehicleOut = pendingButtons.front().vehicleOut;
        pendingButtons.erase(pendingButtons.begin());
        // A body changed into a transformer meanwhile has its buttons from the player set-up: the corner
        // that the get-in button shares holds its transformation button now.
        const Ref<PlayerBody> body = Body();
        if (GetInVehicleButton && GetOutVehicleButton && !(body && body->IsTransformer))
            SetButtons(currentStateForGetInButton, vehicleOut);
        // Once a deferred change has come due, later ones may be applied directly again.
        outFromCar = false;
    }
}

// Starts an entry by vehicle kind. For the walking kinds it only prepares the vehicle and sends
// the body to the door; InteractionWithVehicle does the boarding itself.
void PlayerInteractionsManager::GetIntoVehicle() {
    const Ref<PlayerBody> body = Body();
    const Ref<DrivableVehicle> vehicle = LastDrivableVehicle;
    // The use key and the button can ask at a bad moment: already riding, still being pulled in,
    // in the middle of a kick, or when the vehicle has stopped accepting a driver.
    if (!vehicle || !body || inVehicle || MovePlayerToVehicle || !vehicle->IsAbleToEnter() ||
        SuperKick::isInKickState)
        return;
    const Ref<CharacterController::AnimationController>& animation = body->GetAnimationController();
    // A body still blending onto a seat or off the ground cannot start an entry.
    if (animation && (animation->tweakStart || !animation->AnimOnGround()))
        return;
    switch (vehicle->GetVehicleType()) {
        case VehicleType::Car:
            // A vehicle with no entry points is walked to at its own origin.
            body->StartWalkToCar(vehicle->VehiclePoints.EnterFromPositions.empty()
                                     ? Ref<Transform>(vehicle->transform())
                                     : vehicle->VehiclePoints.EnterFromPositions.front());
            skeletonOfCharacter = body->GetMetarig();
            // Sets how long BlendOntoSeat keeps moving the bones towards the seat pose.
            tweakTimeOut = CarSeatBlendTime;
            AddObstacle(vehicle);
            break;
        case VehicleType::Motorbike:
            PrepareMotorbike(*vehicle, *body);
            AddObstacle(vehicle);
            break;
        case VehicleType::Bicycle:
            PrepareBike(*vehicle, *body);
            AddObstacle(vehicle);
            break;
        case VehicleType::Copter: {
            body->StartWalkToCar(vehicle->VehiclePoints.EnterFromPositions.empty()
                                     ? Ref<Transform>(vehicle->transform())
                                     : vehicle->VehiclePoints.EnterFromPositions.front());
            const Vector3 angles = vehicle->transform().eulerAngles();
            // Takes out the roll so the helicopter stands level from side to side; pitch and
            // heading stay.
            vehicle->transform().SetEulerAngles(Vector3(angles.x, angles.y, 0.0f));
            // The seat blend lasts as long as the other kinds': the previous vehicle's length, or none
            // on a game's first ride, would leave the pilot off the seat pose.
            tweakTimeOut = CarSeatBlendTime;
            AddObstacle(vehicle);
            break;
        }
        // In through the hatch at once: no walk, no obstacle, and the body is out of sight.
        case VehicleType::Tank:
        case VehicleType::Mech:
            // Climbing into a mech hides the body at once: no walk to a door, no obstacle.
            if (body->rootModel)
                body->rootModel->SetActive(false);
            // There is no walk to wait for, so boarding follows in the same call.
            InteractionWithVehicle();
            break;
        // The other kinds come in with their controllers.
        default:
            break;
    }
}

// A motorbike lying on its side is lifted and stood up, its wheels back to their size and its roll held
// before the walk to the side of it the body stands on.
void PlayerInteractionsManager::PrepareMotorbike(DrivableVehicle& vehicle, PlayerBody& body) {
    Transform& at = vehicle.transform();
    // The dot product is the cosine of the tilt: 1 upright, 0.5 at 60 degrees, 0 flat on its side.
    // A fallen bike is raised one unit first, so that standing it up does not turn it into the
    // ground.
    if (Vector3::Dot(at.up(), Vector3::up()) <= MotorbikeOnItsSideUpDot)
        at.SetPosition(at.position() + Vector3::up());
    for (const Ref<Vehicle::SimpleWheelController>& wheel :
         vehicle.gameObject().GetComponentsInChildren<Vehicle::SimpleWheelController>(true))
        wheel->ResetWheelCollider();
    // Looking at a point straight ahead keeps the heading and removes the roll.
    at.LookAt(at.position() + at.forward() * 2.0f);
    vehicle.ConstraintsSetup(true);
    // Leftover speed would carry the bike away while the body walks to it.
    if (const Ref<engine::physics::Rigidbody> rigidbody = vehicle.MainRigidbody())
        rigidbody->SetVelocity(Vector3::zero());
    const auto& points = vehicle.VehiclePoints.EnterFromPositions;
    // Entry point 0 serves the left side and 1 the right; if that point is missing, the body walks
    // to the bike itself.
    const size_t side = vehicle.PointOnTheLeft(body.transform().position()) ? 0 : 1;
    body.StartWalkToCar(side < points.size() ? points[side] : Ref<Transform>(at));
    tweakTimeOut = CarSeatBlendTime;
}

// Stands the bicycle up by clearing its roll and holds it with the constraints. Unlike a
// motorbike, it is mounted from the first entry point whichever side the body is on.
void PlayerInteractionsManager::PrepareBike(DrivableVehicle& vehicle, PlayerBody& body) {
    Transform& at = vehicle.transform();
    const Vector3 euler = at.eulerAngles();
    at.SetEulerAngles(Vector3(euler.x, euler.y, 0.0f));
    vehicle.ConstraintsSetup(true);
    const auto& points = vehicle.VehiclePoints.EnterFromPositions;
    body.StartWalkToCar(points.empty() ? Ref<Transform>(at) : points.front());
    tweakTimeOut = CarSeatBlendTime;
}

// Acts on LastDrivableVehicle, so that must be set before the call. Vehicles without a specific
// prefab or a radio are skipped.
void PlayerInteractionsManager::EnterRadio(bool on) const {
    if (!LastDrivableVehicle || !LastDrivableVehicle->VehicleSpecificPrefab ||
        !LastDrivableVehicle->VehicleSpecificPrefab->HasRadio)
        return;
    if (GlobalComponent::RadioManager* radio = GlobalComponent::RadioManager::Instance()) {
        if (on)
            radio->EnableRadio();
        else
            radio->DisableRadio();
    }
}

void PlayerInteractionsManager::FinishEntry(const Ref<DrivableVehicle>& vehicle) {
    // A vehicle of no listed model (the tank) has no name to show: the line would read "None".
    const bool named = vehicle->VehicleSpecificPrefab &&
                       vehicle->VehicleSpecificPrefab->Name != Vehicle::VehicleList::None;
    if (auto* log = engine::Object::FindObjectOfType<GlobalComponent::InGameLogManager>().Get(); log && named)
        log->RegisterNewMessage(GlobalComponent::MessageType::SitInCar, ModelName(*vehicle));
    // The map follows the vehicle during the ride; the exits reset its target.
    if (auto* map = engine::Object::FindObjectOfType<MiniMap::MiniMap>().Get())
        map->SetTarget(engine::MakeRef(vehicle->transform()));
    // From here the slow tick stops choosing vehicles and the use key means getting out.
    inVehicle = true;
}

// Does the boarding: takes the controls, looks up both skeletons, attaches the body to the vehicle
// and starts the get-in animation. The pull and the seat blend then run over the following frames.
void PlayerInteractionsManager::InteractionWithVehicle() {
    // Comes before the early returns, so an entry that is called off leaves no obstacle behind.
    RemoveObstacles();
    const Ref<PlayerBody> body = Body();
    const Ref<DrivableVehicle> vehicle = LastDrivableVehicle;
    if (!InteractionsAllowed || !body || !vehicle)
        return;
    // Drive reports nothing directly; whether the vehicle has a controller afterwards tells if it
    // was accepted.
    vehicle->Drive(body);
    // The drive was refused (its controller's or cabin's pool is at its limit, as the pool said): the body
    // stays on foot, seen, beside the vehicle.
    if (!vehicle->controller) {
        if (body->rootModel)
            body->rootModel->SetActive(true);
        return;
    }
    // A live NPC driver at the wheel is pulled out.
    const Ref<Vehicle::DummyDriver> dummy = vehicle->DummyDriver;
    // True only for a living driver who is in the seat. It also selects the pull-out door in
    // PullOntoEntryPoint.
    forceEnter = dummy && !dummy->DriverDead && dummy->HaveDriver();
    EnterRadio(true);
    // Hands the body over to PullOntoEntryPoint, which Update calls until it arrives.
    MovePlayerToVehicle = true;
    skeletonOfCharacter = body->GetMetarig();
    characterHips = skeletonOfCharacter ? ChildNamed(*skeletonOfCharacter, "hips") : nullptr;
    // Cleared first, so a vehicle without a seat skeleton does not reuse the one from the previous
    // ride. If either pair of hips is missing, BlendOntoSeat still runs its timer but moves no
    // bones.
    skeletonInVehicle = nullptr;
    if (const Ref<Vehicle::DrivableBike> bike = vehicle.As<Vehicle::DrivableBike>())
        skeletonInVehicle = bike->metarig;
    else if (vehicle->controller && vehicle->controller->VehicleSpecific)
        if (const Ref<Transform> seat = vehicle->controller->VehicleSpecific->PlayerSkeleton())
            skeletonInVehicle = ChildNamed(*seat, "metarig");
    driverHips = skeletonInVehicle ? ChildNamed(*skeletonInVehicle, "hips") : nullptr;
    // As a child of the vehicle the body moves along with it, and InstantExitVehicle later finds
    // the vehicle through this parent.
    body->transform().SetParent(engine::MakeRef(vehicle->transform()));
    body->GetInOutVehicle(true, forceEnter, vehicle, false);
    if (vehicle->controller)
        vehicle->controller->Animate(vehicle);
    // A motorbike's NPC rider is thrown off while the player climbs on: the seat takes hits once that is done.
    const bool riderThrown = dummy && vehicle->GetVehicleType() == VehicleType::Motorbike;
    body->ProceedDriverStatus(vehicle, true, riderThrown ? GetInMotorcycleAnimationLength : 0.0f);
    ClearNearestVehicle();
    // The get-out button is deferred, so it does not appear in the same moment as the boarding.
    SwitchInOutVehicleButtons(false, true, true);
    if (dummy)
        dummy->InitOutOfVehicle(forceEnter, player, vehicle->GetVehicleType() == VehicleType::Motorbike);
    FinishEntry(vehicle);
}

// Boards without a walk, an obstacle or a seat skeleton lookup.
void PlayerInteractionsManager::InstantEnterVehicle(const Ref<DrivableVehicle>& vehicle, bool /*isTransformer*/) {
    const Ref<PlayerBody> body = Body();
    if (!vehicle || !body)
        return;
    vehicle->Drive(body);
    if (!vehicle->controller)
        return;
    // Set only once the drive has been accepted, so a refusal leaves the previous choice in place.
    // EnterRadio and the pull read it next.
    LastDrivableVehicle = vehicle;
    EnterRadio(true);
    // No NPC driver is pulled out here: the next pull must not aim at the pull-out door.
    forceEnter = false;
    skeletonOfCharacter = body->GetMetarig();
    characterHips = body->GetHips();
    MovePlayerToVehicle = true;
    body->GetInOutVehicle(true, forceEnter, vehicle, false);
    body->ProceedDriverStatus(vehicle, true, 0.0f);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    FinishEntry(vehicle);
}

// One frame of the pull to the entry point. A vehicle that has gone or been switched off ends it,
// since MovePlayerToVehicle left set would block both another entry and the exit.
void PlayerInteractionsManager::PullOntoEntryPoint() {
    const Ref<DrivableVehicle> vehicle = LastDrivableVehicle;
    const Ref<PlayerBody> body = Body();
    if (!vehicle || !body || !vehicle->gameObject().activeInHierarchy()) {
        MovePlayerToVehicle = false;
        return;
    }
    const auto& points = vehicle->VehiclePoints.EnterFromPositions;
    // Pulling out a driver uses the fourth entry point if the vehicle has one; with three or
    // fewer, the first is used.
    size_t index = forceEnter && points.size() > 3 ? 3 : 0;
    // A motorbike is mounted from the side the body stands on.
    if (vehicle->GetVehicleType() == VehicleType::Motorbike)
        index = vehicle->PointOnTheLeft(body->transform().position()) ? 0 : 1;
    const Ref<Transform> entry = index < points.size() ? points[index] : Ref<Transform>();
    // With no point to go to, the pull ends and the body stays where it is.
    if (!entry) {
        MovePlayerToVehicle = false;
        return;
    }
    Transform& at = body->transform();
    // Each frame covers a part of what is left: at a frame time of 0.02 and a speed of 5 that is a
    // tenth, so the movement slows near the end and needs the final snap below.
    at.SetPosition(Vector3::Lerp(at.position(), entry->position(), engine::Time::deltaTime() * MovePlayerToVehicleSpeed));
    at.SetRotation(engine::Quaternion::Slerp(at.rotation(), entry->rotation(), RotatePlayerToVehicleSpeed));
    // The squared distance is compared, so a limit of 0.01 means 0.1 units.
    if ((at.position() - entry->position()).sqrMagnitude() < PullEndDistance) {
        MovePlayerToVehicle = false;
        at.SetPositionAndRotation(entry->position(), entry->rotation());
        // Navigation is switched off so that it does not steer the seated body.
        if (body->agent)
            body->agent->SetEnabled(false);
    }
}

// One frame of the blend from the get-in animation to the seat pose, active while tweakStart is
// set.
void PlayerInteractionsManager::BlendOntoSeat() {
    const Ref<PlayerBody> body = Body();
    if (!body)
        return;
    const Ref<CharacterController::AnimationController>& animation = body->GetAnimationController();
    if (!animation || !animation->tweakStart)
        return;
    // The animator would write its own pose over the bones moved here.
    if (animation->MainAnimator)
        animation->MainAnimator->SetEnabled(false);
    // The timer runs until it has passed tweakTimeOut; the next frame clears the flag and the
    // timer, and still does one last blend step below.
    if (tweakTimer <= tweakTimeOut) {
        tweakTimer += engine::Time::deltaTime();
    } else {
        animation->tweakStart = false;
        tweakTimer = 0.0f;
    }
    // The share of the way covered per frame belongs to the vehicle, so it is read again on every
    // step.
    if (LastDrivableVehicle)
        TweakingTic = LastDrivableVehicle->ToSitPositionLerpTic;
    if (!characterHips || !driverHips)
        return;
    MoveCharacterToSitPosition(*characterHips, *driverHips, TweakingTic);
    TweakingSkeleton(*characterHips, *driverHips, TweakingTic);
}

// Hangs the hips beside the sample, so they ride with the seat; ResetCharacterHipsPlace undoes
// this. At a tic of 0.25 a gap of 1 shrinks to 0.75, then about 0.56; from 1 upward the hips snap
// into place.
void PlayerInteractionsManager::MoveCharacterToSitPosition(Transform& character, const Transform& sample, float tic) {
    character.SetParent(sample.parent());
    if (tic >= 1.0f) {
        character.SetPositionAndRotation(sample.position(), sample.rotation());
        return;
    }
    character.SetPosition(Vector3::Lerp(character.position(), sample.position(), tic));
    character.SetRotation(engine::Quaternion::Slerp(character.rotation(), sample.rotation(), tic));
}

// Turns each bone towards the seat bone of the same name, going down the tree. Only rotations
// change, so the body keeps its own proportions; a bone with no match is skipped together with its
// children.
void PlayerInteractionsManager::TweakingSkeleton(Transform& character, const Transform& sample, float tic) {
    character.SetRotation(tic >= 1.0f ? sample.rotation()
                                      : engine::Quaternion::Slerp(character.rotation(), sample.rotation(), tic));
    for (int i = 0; i < character.childCount(); ++i) {
        Transform& child = character.GetChild(i);
        if (const Ref<Transform> match = ChildNamed(sample, child.gameObject().name()))
            TweakingSkeleton(child, *match, tic);
    }
    // A missing vehicle is treated as a car. On the two-wheelers this blend does not mark the body
    // as sitting.
    const VehicleType type = LastDrivableVehicle ? LastDrivableVehicle->GetVehicleType() : VehicleType::Car;
    if (type != VehicleType::Bicycle && type != VehicleType::Motorbike)
        sitInVehicle = true;
}

// An exit has to wait until both the pull and the seat blend are over, because each would go on
// moving a body that had already left.
bool PlayerInteractionsManager::IsPossibleGetOut() {
    const Ref<PlayerBody> body = Body();
    const bool blending = body && body->GetAnimationController() && body->GetAnimationController()->tweakStart;
    return LastDrivableVehicle && !blending && inVehicle && !MovePlayerToVehicle;
}

// Without both bones there is nothing to put back, so calling it again or before any ride does no
// harm.
void PlayerInteractionsManager::ResetCharacterHipsPlace() {
    if (characterHips && skeletonOfCharacter)
        characterHips->SetParent(skeletonOfCharacter);
}

// At speed the body jumps, provided the car has an exit animation; otherwise the car is stopped
// and the body steps out.
void PlayerInteractionsManager::GetOutOfCar(DrivableVehicle& vehicle) {
    const Ref<PlayerBody> body = Body();
    const Ref<engine::physics::Rigidbody> rigidbody = vehicle.MainRigidbody();
    const float speed = rigidbody ? rigidbody->velocity().magnitude() : 0.0f;
    const Ref<DrivableVehicle> self = engine::MakeRef(vehicle);
    if (speed >= DropFromSpeedCar && vehicle.HasExitAnimation()) {
        ResetCharacterHipsPlace();
        // A dead driver's jump ends as a ragdoll that stays down.
        body->JumpOutFromVehicle(!dying, JumpOutFromCarAnimationLenght, true, true, false, false, self);
        return;
    }
    // Read before StopVehicle, so it shows the controller's state at the moment of leaving. A car
    // without a controller counts as crashed.
    const bool crash = !vehicle.controller || !vehicle.controller->EnabledToExit();
    if (vehicle.controller)
        vehicle.controller->StopVehicle(true);
    ResetCharacterHipsPlace();
    body->GetInOutVehicle(false, false, self, crash);
    body->ResetRotation();
}

// Moves the body's skeleton under the vehicle's rig, or back under its own root model. A rebind is
// needed when an animator has to find its bones in the new place.
void PlayerInteractionsManager::SwitchSkeletons(bool on, bool isAnimatorRebind) {
    const Ref<PlayerBody> body = Body();
    if (!skeletonOfCharacter)
        return;
    if (on) {
        if (!skeletonInVehicle)
            return;
        const Ref<Transform> parent = skeletonInVehicle->parent();
        skeletonOfCharacter->SetParent(parent);
        // Back under the same parent, after the body's skeleton: the animator binds the first of the two.
        skeletonInVehicle->SetParent(engine::MakeRef(transform()));
        skeletonInVehicle->SetParent(parent);
        if (isAnimatorRebind && LastDrivableVehicle) {
            if (const Ref<Vehicle::DrivableBike> bike = LastDrivableVehicle.As<Vehicle::DrivableBike>();
                bike && bike->animator())
                bike->animator()->Rebind();
        }
        return;
    }
    if (!body || !body->rootModel)
        return;
    skeletonOfCharacter->SetParent(engine::MakeRef(body->rootModel->transform()));
    if (!isAnimatorRebind)
        return;
    if (const Ref<CharacterController::AnimationController>& animation = body->GetAnimationController();
        animation && animation->MainAnimator)
        animation->MainAnimator->Rebind();
    // After the rebind the skeleton is put at the root model's origin, dropping any offset it had
    // in the vehicle. Without a rebind this is not reached.
    skeletonOfCharacter->SetLocalPosition(Vector3::zero());
    skeletonOfCharacter->SetLocalRotation(engine::Quaternion::identity());
}

void PlayerInteractionsManager::GetOffMotorbike(DrivableVehicle& vehicle, bool isRaggdol) {
    const Ref<PlayerBody> body = Body();
    const Ref<engine::physics::Rigidbody> rigidbody = vehicle.MainRigidbody();
    const float speed = rigidbody ? rigidbody->velocity().magnitude() : 0.0f;
    const Ref<DrivableVehicle> self = engine::MakeRef(vehicle);
    // A ragdoll exit does not jump, whatever the speed. With limits of 5 and 15, a speed of 10
    // jumps with the fast flag off and 20 with it on.
    if (speed >= DropFromSpeedMoto && !isRaggdol) {
        body->transform().SetParent(nullptr);
        ResetCharacterHipsPlace();
        body->ResetRotation();
        body->JumpOutFromVehicle(true, JumpOutFromMotoAnimationLenght, speed >= DropFromSpeedFastMoto, true, false,
                                 false, self);
        // Releases the constraints that PrepareMotorbike set, so the bike is no longer held
        // upright once its rider has jumped.
        vehicle.ConstraintsSetup(false);
        return;
    }
    ResetCharacterHipsPlace();
    body->ResetRotation();
    vehicle.StopVehicle();
    body->GetInOutVehicle(false, false, self, isRaggdol);
}

void PlayerInteractionsManager::GetOffBike(DrivableVehicle& vehicle) {
    // The hips go back first: they belong under the body's skeleton, which the next call moves as
    // a whole.
    ResetCharacterHipsPlace();
    SwitchSkeletons(false, true);
    Body()->GetInOutVehicle(false, false, engine::MakeRef(vehicle), false);
}

void PlayerInteractionsManager::GetOutOfTank(DrivableVehicle& vehicle) {
    const Ref<PlayerBody> body = Body();
    ResetCharacterHipsPlace();
    // Shows the model that GetIntoVehicle hid when the body climbed in.
    if (body->rootModel)
        body->rootModel->SetActive(true);
    body->GetInOutVehicle(false, false, engine::MakeRef(vehicle), false);
}

namespace {

// The body climbs down beside the mech and shows again; the camera leaves the mech's preset.
void GetOutOfMech(PlayerInteractionsManager& manager, PlayerBody& body, const Ref<DrivableVehicle>& vehicle) {
    manager.ResetCharacterHipsPlace();
    if (body.rootModel)
        body.rootModel->SetActive(true);
    body.GetInOutVehicle(false, false, vehicle, false);
    if (CameraManager* cameras = engine::Object::FindObjectOfType<CameraManager>().Get())
        if (const Ref<Modes::CameraMode> mode = cameras->GetCurrentCameraMode())
            mode->SetCameraConfigMode("Default");
}

}  // namespace

// Gets the body out by the vehicle's kind, then returns the radio, camera, controls, map and
// driver state to those of a body on foot. Does nothing while IsPossibleGetOut refuses.
void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
    if (!IsPossibleGetOut())
        return;
    const Ref<PlayerBody> body = Body();
    // Held locally, so every step works on the same vehicle.
    const Ref<DrivableVehicle> vehicle = LastDrivableVehicle;
    if (!body)
        return;
    // Deep water overrides the kind: there is no jump or door, and the last argument is the one a
    // crash exit passes. The model is shown again in case a tank or mech had hidden it.
    if (vehicle->DeepInWater) {
        body->transform().SetParent(nullptr);
        ResetCharacterHipsPlace();
        if (body->rootModel)
            body->rootModel->SetActive(true);
        body->GetInOutVehicle(false, false, vehicle, true);
        body->ResetRotation();
    } else if (vehicle->GetVehicleType() == VehicleType::Car) {
        GetOutOfCar(*vehicle);
    } else if (vehicle->GetVehicleType() == VehicleType::Motorbike) {
        GetOffMotorbike(*vehicle, isRaggdol);
    } else if (vehicle->GetVehicleType() == VehicleType::Bicycle) {
        GetOffBike(*vehicle);
    } else if (vehicle->GetVehicleType() == VehicleType::Copter) {
        GetOutOfHelicopter(*this, *body, vehicle);
    } else if (vehicle->GetVehicleType() == VehicleType::Tank) {
        GetOutOfTank(*vehicle);
    } else if (vehicle->GetVehicleType() == VehicleType::Mech) {
        GetOutOfMech(*this, *body, vehicle);
    }
    EnterRadio(false);
    if (CameraManager* cameras = engine::Object::FindObjectOfType<CameraManager>().Get()) {
        cameras->ResetCameraMode();
        if (const Ref<Modes::CameraMode> mode = cameras->GetCurrentCameraMode())
            mode->SetCameraConfigMode("Default");
        // A ragdoll exit leaves the camera target to whoever set it.
        if (!isRaggdol)
            cameras->SetCameraTarget(engine::MakeRef(body->transform()));
    }
    GlobalComponent::Controls::SetControlsSubPanel(GlobalComponent::ControlsType::Character, 0);
    if (auto* map = engine::Object::FindObjectOfType<MiniMap::MiniMap>().Get())
        map->ResetTarget();
    // Comes after the exit by kind, because GetOutOfCar still reads and stops the controller.
    vehicle->GetOut();
    body->ProceedDriverStatus(vehicle, false, 0.0f);
    // Offers the vehicle again after the delay, if it can still be entered.
    if (vehicle->IsAbleToEnter())
        SwitchInOutVehicleButtons(true, false, true);
    BackOnFoot(vehicle);
    body->ResetRotation();
}

void PlayerInteractionsManager::BackOnFoot(const Ref<DrivableVehicle>& /*vehicle*/) {
    // Makes the following button changes wait in the queue, so they do not overtake the one from
    // the exit.
    outFromCar = true;
    inVehicle = false;
    sitInVehicle = false;
}

// Runs twice for a death that starts at the seat: the first pass kills the body, whose own death
// calls this again, and the second pass, with the body dead, does the rest. A death that starts in
// the body goes straight to the second part.
void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle)
        return;
    const Ref<PlayerBody> body = Body();
    // The seat's death is the driver's: the body dies, and its death comes back here through the
    // vehicle branch of its own.
    if (body && !body->IsDead()) {
        // Takes off exactly the health that is left, bringing it to zero before the death begins.
        body->Health.Change(-body->Health.Current);
        body->OnDie();
        return;
    }
    if (auto* deaths = CharacterController::PlayerDieManager::Instance()) {
        // Set before OnPlayerDie, which starts the sequence that reads it.
        deaths->dieInCar = true;
        deaths->OnPlayerDie();
    }
    if (CameraManager* cameras = engine::Object::FindObjectOfType<CameraManager>().Get())
        cameras->SetMode(Modes::Type::Dead, false);
    if (!body)
        return;
    // A transformer leaves at once and gets no ragdoll here.
    if (body->IsTransformer) {
        InstantExitVehicle(false);
        return;
    }
    const Ref<DrivableVehicle> vehicle = LastDrivableVehicle;
    // Taken before the exit, which may itself start a jump.
    const bool jumping = body->IsJumpingOut();
    // Lets GetOutOfCar make its jump one that the body does not wake up from. Lowered straight
    // after, so ordinary exits are not affected.
    dying = true;
    GetOutFromVehicle(false);
    dying = false;
    const VehicleType type = vehicle ? vehicle->GetVehicleType() : VehicleType::None;
    // These kinds leave the dead driver as a ragdoll that cannot wake up. The detaching is
    // repeated because GetOutFromVehicle does nothing if the body was still being pulled or
    // blended in.
    if (type == VehicleType::Motorbike || type == VehicleType::Bicycle || type == VehicleType::Copter) {
        if (type == VehicleType::Bicycle) {
            SwitchSkeletons(false, true);
        } else {
            body->transform().SetParent(nullptr);
            ResetCharacterHipsPlace();
        }
        body->ReplaceOnRagdoll(false, false);
        return;
    }
    // Only a car needs the extra jump below; a tank or mech is finished here.
    if (!vehicle || vehicle->GetVehicleType() != VehicleType::Car)
        return;
    ResetCharacterHipsPlace();
    // A body already jumping out of a fast car lands dead from that jump; a second one would start a
    // ragdoll that can wake up.
    if (!jumping && !body->IsJumpingOut())
        body->JumpOutFromVehicle(false, vehicle->HasExitAnimation() ? JumpOutFromCarAnimationLenght : 0.0f, true,
                                 false, false, false, vehicle);
}

// Puts the body on foot without a jump, and returns the vehicle it left, or null if it was not
// attached to one.
Ref<DrivableVehicle> PlayerInteractionsManager::InstantExitVehicle(bool /*isTransformer*/) {
    const Ref<PlayerBody> body = Body();
    if (!body || !body->transform().parent())
        return nullptr;
    // The vehicle is found through the body's parent, and LastDrivableVehicle is then set to
    // match, because EnterRadio works on that.
    const Ref<DrivableVehicle> vehicle = body->transform().parent()->GetComponentInParent<DrivableVehicle>();
    if (!vehicle)
        return nullptr;
    LastDrivableVehicle = vehicle;
    if (vehicle->controller)
        vehicle->controller->StopVehicle(true);
    ResetCharacterHipsPlace();
    body->transform().SetParent(nullptr);
    body->GetInOutVehicle(false, false, vehicle, false);
    body->ResetRotation();
    EnterRadio(false);
    if (CameraManager* cameras = engine::Object::FindObjectOfType<CameraManager>().Get()) {
        // Goes back to the camera mode the scene starts with.
        cameras->SetMode(cameras->ActivateModeOnStart, false);
        cameras->SetCameraTarget(engine::MakeRef(body->transform()));
    }
    GlobalComponent::Controls::SetControlsByType(GlobalComponent::ControlsType::Character);
    if (auto* map = engine::Object::FindObjectOfType<MiniMap::MiniMap>().Get())
        map->ResetTarget();
    vehicle->GetOut();
    body->ProceedDriverStatus(vehicle, false, 0.0f);
    BackOnFoot(vehicle);
    return vehicle;
}

// Puts the state back on foot and offers the get-in button after the delay. It asks for the delay
// explicitly, as outFromCar is raised only afterwards.
void PlayerInteractionsManager::ResetGetInOutButtons() {
    SwitchInOutVehicleButtons(true, false, true);
    sitInVehicle = false;
    outFromCar = true;
    inVehicle = false;
}

bool PlayerInteractionsManager::IsDrivingAVehicle() const {
    // LastDrivableVehicle can also be a vehicle that is merely offered, so the controller is what
    // decides.
    return LastDrivableVehicle && LastDrivableVehicle->controller;
}

void PlayerInteractionsManager::Awake() {
    // The first manager keeps the place; a second one does not replace it.
    if (!instance)
        instance = engine::Ref<PlayerInteractionsManager>(this);
}

void PlayerInteractionsManager::Start() {
    slowUpdateProc.emplace(
        [this] {
            // During a ride the choice is paused, so LastDrivableVehicle keeps naming the vehicle
            // being driven.
            if (!inVehicle)
                ChooseVehicle();
        },
        ChoiceTick);
}

void PlayerInteractionsManager::FixedUpdate() {
    if (slowUpdateProc)
        slowUpdateProc->ProceedOnFixedUpdate();
}

// The key gets the body in only while the get-in button is showing, so it follows the same offer
// as the button. A transformer ignores it.
void PlayerInteractionsManager::OnUseKey() {
    const Ref<PlayerBody> body = Body();
    if (!body || body->IsTransformer)
        return;
    if (inVehicle)
        GetOutFromVehicle(false);
    else if (GetInVehicleButton && GetInVehicleButton->activeInHierarchy())
        GetIntoVehicle();
}

void PlayerInteractionsManager::Update() {
    // Only a body in the scene reads the keys; a manager alone makes no input hub.
    if (playerBody) {
        const bool use = Input::InputManager::Instance().GetInput<bool>(Input::InputType::Action, false);
        // Acts only on the frame the key goes down: for up, down, down, up it fires once, so
        // holding the key does not get the body in and straight out again.
        if (use && !useKeyHeld)
            OnUseKey();
        useKeyHeld = use;
    }
    ApplyDueButtons();
    if (MovePlayerToVehicle)
        PullOntoEntryPoint();
}

// The bones are set in the late pass, after this frame's Update has pulled the body.
void PlayerInteractionsManager::LateUpdate() {
    BlendOntoSeat();
}

void PlayerInteractionsManager::OnDestroy() {
    // A manager that is not the registered one must not clear the pointer when it is destroyed.
    if (instance == engine::Ref<PlayerInteractionsManager>(this))
        instance = nullptr;
}

}  // namespace Game::Character
