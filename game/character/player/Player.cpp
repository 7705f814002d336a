/*
 * Runs one body of the player through its physics step. FixedUpdate first settles height damage,
 * water and drowning, and stops there for a remote body. Otherwise it copies the controls into
 * `inputs`, lets stamina veto or bend them, derives the world-space `move`, picks the next
 * MoveState and hands a single request to the animation controller. That order matters because
 * each stage reads what the one before wrote. `defMoveState` holds the lasting choice between
 * walking and flight, while `state` is the way of moving in the current step and decides the
 * camera preset. Initialization must have run first, since it fills the component references and
 * the stats used here.
 */
#include "game/character/player/Player.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/Type.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/modes/Type.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/player/CharacterSensor.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/InputType.h"
#include "game/core/scenes/GameManager.h"
#include "game/core/sound/SoundManager.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/npc/EntityManager.h"
#include "game/progression/displays/CharacterStatDisplay.h"
#include "game/progression/displays/StatBar.h"
#include "game/progression/stats/StatsList.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "game/ui/ads/HelpfullAdsType.h"
#include "game/ui/indicators/DangerIndicator.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/EnergyAmmoRangedWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Character::CharacterController {

using engine::Ref;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Game::Character::Input::InputManager;
using Game::Character::Input::InputType;
using Game::Character::Stats::StatsList;

namespace {

// Below this share of its maximum the stamina warning sounds and the bar blinks.
constexpr float kLowStaminaShare = 0.15f;
// Start multiplies this by Health.Max, so a maximum of 200 gives a lowerHpThreshold of 20.
constexpr float kLowHealthShare = 0.1f;
// The look point lies this far along the look vector.
constexpr float kLookDistance = 100.0f;

// A body may run without the game screen's controls (tests, previews).
void SwitchCharacterSubPanel(int32_t index) {
    // The call is only a probe: its result is dropped, and a runtime_error from it means there is
    // no panel manager, so the switch is skipped.
    try {
        GlobalComponent::ControlsPanelManager::Instance();
    } catch (const std::runtime_error&) {
        return;
    }
    GlobalComponent::Controls::SetControlsSubPanel(GlobalComponent::ControlsType::Character, index);
}

// Turns the exception for an absent camera manager into a null pointer. Callers must test the
// result, as a body can run without cameras.
CameraManager* FindCameraManager() {
    try {
        return &CameraManager::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

// Written by hand because velocityFilter is a unique_ptr, which rules out a default copy. Members
// not listed keep their in-class initial values, so jumpHandlerAttached starts false and the copy
// subscribes its own jump handler in Initialization. A new designer field has to be added to this
// list or copies will lose it.
Player::Player(const Player& other)
    : Human(other),
      stats(other.stats),
      StaminaAduioSource(other.StaminaAduioSource),
      WalkByDefault(other.WalkByDefault),
      CarToMove(other.CarToMove),
      agent(other.agent),
      collider(other.collider),
      rigidbody(other.rigidbody),
      CharacterSensor(other.CharacterSensor),
      BlockedLayerMask(other.BlockedLayerMask),
      StaminaPerSprint(other.StaminaPerSprint),
      StaminaPerFlySprint(other.StaminaPerFlySprint),
      StaminaPerSwim(other.StaminaPerSwim),
      StaminaPerJump(other.StaminaPerJump),
      StaminaRefillDelay(other.StaminaRefillDelay),
      FlySounds(other.FlySounds),
      UseSuperLandingExplosion(other.UseSuperLandingExplosion),
      LandingExplosionPrefab(other.LandingExplosionPrefab),
      LandingExplosionOffset(other.LandingExplosionOffset),
      TriggerSpeed(other.TriggerSpeed),
      TriggerSpeedMults(other.TriggerSpeedMults),
      DriverStatusPrefab(other.DriverStatusPrefab) {}

// Compares the world height y, not the distance to the ground. A true result also proves that
// animationController is set, which ApplyHeightLimit relies on.
bool Player::ToHighToFly() const {
    return IsFlying() && animationController && transform().position().y > animationController->MaxHigh;
}

const Ref<Weapons::WeaponController>& Player::WeaponController() {
    // The lookup repeats on each call for as long as the cache is empty, so a controller added
    // later is still found. The result may be an empty reference, and callers check it.
    if (!weaponControllerCache)
        weaponControllerCache = GetComponent<Weapons::WeaponController>();
    return weaponControllerCache;
}

Vector3 Player::LookVector() const {
    const Vector3 forward = transform().forward();
    if (!cam)
        return forward;
    const Vector3 camForward = cam->forward();
    // A camera looking at the body's front has a negative dot product. Mirroring flips only the
    // part along the body's forward: with forward (0, 0, 1), a camera direction of (0.6, 0, -0.8)
    // becomes (0.6, 0, 0.8), so the body never looks behind itself.
    if (Vector3::Dot(camForward, forward) >= 0.0f)
        return camForward;
    return Vector3::Reflect(camForward, forward);
}

// Set-up -----------------------------------------------------------------------------------------------

void Player::Initialization(bool setUpHealth) {
    Human::Initialization(setUpHealth);
    stats.Init();
    UpdateStats();
    Health.Setup(stats.GetPlayerStat(StatsList::Health), stats.GetPlayerStat(StatsList::Health));
    Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
    EntityManager::Instance().RegisterPlayer(Ref<HitEntity>(this));
    velocityFilter = std::make_unique<Input::InputFilter>(10, 1.0f);
    // References that are already set are kept; only empty ones are searched for on the object.
    if (!rigidbody)
        rigidbody = GetComponent<engine::physics::Rigidbody>();
    if (!collider)
        collider = GetComponent<engine::physics::Collider>();
    if (!CharacterSensor)
        CharacterSensor = GetComponentInChildren<Character::CharacterSensor>(true);
    dontGoThroughThings = GetComponent<DontGoThroughThings>();
    if (!agent)
        agent = GetComponent<engine::nav::NavMeshAgent>();
    if (agent)
        agent->SetEnabled(false);
    else
        engine::Log::Error("Can't find agent");
    animationController = GetComponent<AnimationController>();
    weaponControllerCache = GetComponent<Weapons::WeaponController>();
    // The camera manager's scene camera comes first, then the engine's main camera. With neither,
    // `cam` keeps its value, and while that is empty LookVector and MoveToCarFunction fall back on
    // the body's own axes.
    if (CameraManager* cameras = FindCameraManager(); cameras && cameras->SceneCamera)
        cam = Ref<engine::Transform>(cameras->SceneCamera->transform());
    else if (const Ref<engine::render::Camera> main = engine::render::Camera::main())
        cam = Ref<engine::Transform>(main->transform());
    UpdateOnFallImpact();
    // Only the current state is reset. defMoveState stays as it was, and ResetMoveState is the
    // call that clears it.
    state = MoveState::Default;
    // Initialization runs again whenever the body becomes current. Without the flag a second
    // subscription would charge each jump twice, for example 10 stamina instead of 5.
    if (animationController && !jumpHandlerAttached) {
        animationController->JumpEvent +=
            engine::Delegate<void()>::Bind(Ref<Player>(this), &Player::ChangeStaminaForJump);
        jumpHandlerAttached = true;
    }
    if (WaterEffect)
        WaterEffect->Stop();
}

void Player::UpdateStats() {
    const float health = stats.GetPlayerStat(StatsList::Health);
    Health.Setup(health, health);
    Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
    // The stat replaces the designer's value for the flying sprint; StaminaPerSprint for the
    // ground sprint is left alone.
    StaminaPerFlySprint = stats.GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
    Defence.SetValue(DamageType::Bullet, stats.GetPlayerStat(StatsList::BulletsDefence));
    Defence.SetValue(DamageType::Energy, stats.GetPlayerStat(StatsList::EnergyDefence));
    Defence.SetValue(DamageType::Explosion, stats.GetPlayerStat(StatsList::ExplosionsDefence));
    stats.UpdateStats();
    if (animationController)
        animationController->UpdatePlayerStats();
    if (const Ref<Weapons::WeaponController>& weapons = WeaponController())
        weapons->UpdatePlayerStats();
}

void Player::UpdateOnFallImpact() {
    if (!animationController)
        return;
    const Ref<Player> self(this);
    const bool superhero = animationController->useSuperheroLandings;
    // The landing style is captured by value when the callback is built. After
    // useSuperheroLandings changes, this method has to run again before landings follow the new
    // setting.
    animationController->OnFallImpactCallback = [self, superhero](const Vector3& velocity) {
        if (!self)
            return;
        if (superhero)
            self->OnFallImpactSuperhero(velocity);
        else
            self->OnFallImpact(velocity);
    };
}

void Player::Start() {
    playerInteractionsManager = Ref<PlayerInteractionsManager>(PlayerInteractionsManager::Current());
    // Only the Random respawn option moves the body; otherwise it starts where the scene put it.
    if (const GameplayFlowManager* flow = GameplayFlowManager::Instance();
        flow != nullptr && flow->PlayerRespawn == GameplayFlowManager::PlayerRespawnOptions::Random)
        PlaceAtRespawnPoint();
    timeBeforNextHelpOffer = -1.0f;
    lowerHpThreshold = kLowHealthShare * Health.Max;
}

void Player::PlaceAtRespawnPoint() {
    const PlayerDieManager* dieManager = PlayerDieManager::Instance();
    // The empty list must be ruled out before the draw, because the drawn number is used directly
    // as an index.
    if (dieManager == nullptr || dieManager->RessurectPoints.empty())
        return;
    // Every point may be drawn, the last one included.
    const int count = static_cast<int>(dieManager->RessurectPoints.size());
    const Ref<engine::GameObject>& point =
        dieManager->RessurectPoints[static_cast<size_t>(engine::Random::Range(0, count))];
    if (!point)
        return;
    transform().SetPosition(point->transform().position());
    transform().SetRotation(point->transform().rotation());
    // Start may come before the body is first made current.
    if (!dontGoThroughThings)
        dontGoThroughThings = GetComponent<DontGoThroughThings>();
    // The guard remembers a previous position. It has to be given the new one, or it would compare
    // the next step with the place the body stood before the teleport.
    if (dontGoThroughThings)
        dontGoThroughThings->SetPrevPostion(point->transform().position());
}

void Player::OnEnable() {
    // The base class is enabled first, so listeners of PlayerEnableEvent find that part already
    // done.
    Human::OnEnable();
    PlayerEnableEvent();
}

void Player::OnDisable() {
    PlayerDisableEvent();
}

void Player::Update() {
    // Counts down only while positive, so the timer comes to rest at zero or slightly below, and
    // the initial -1 never moves.
    if (timeBeforNextHelpOffer > 0.0f)
        timeBeforNextHelpOffer -= Time::deltaTime();
}

// The physics step ---------------------------------------------------------------------------------------

void Player::FixedUpdate() {
    Human::FixedUpdate();
    ApplyHeightLimit();
    // Both water checks come before the stamina step, which reads IsSwiming to drain stamina and
    // block its refill.
    IsSwiming = CheckSwiming();
    IsDrowning = CheckDrowning();
    UpdateWaterEffect();
    // A remote body still gets the height limit, water checks and water effect above, but reads no
    // local controls and sends no movement request from here.
    if (Remote())
        return;

    CameraManager* cameras = FindCameraManager();
    mode = cameras ? cameras->GetCurrentCameraMode() : Ref<Modes::CameraMode>();
    // The order is fixed: UpdateStamina may clear sprint or jump and force the stick forward, and
    // MoveToCarFunction then builds `move` from that corrected stick.
    ReadInputs();
    UpdateStamina();
    Health.DoFixedUpdate();
    MoveToCarFunction(inputs.moveInput);
    UpdateFlightSound();
    // A diagonal stick of (1, 1) gives a length of about 1.41, which is cut to 1 so diagonals are
    // no faster. Shorter vectors keep their length for partial stick positions.
    if (move.magnitude() > 1.0f)
        move = move.normalized();
    const InputManager& hub = InputManager::Instance();
    const bool walk = hub.GetInput<bool>(InputType::Walk, false);
    // Full length applies when the walk input equals WalkByDefault. With WalkByDefault false,
    // holding walk halves `move`; with it true, leaving walk released does.
    move *= (WalkByDefault ? walk : !walk) ? 1.0f : 0.5f;

    if (IsDead() && cameras)
        cameras->SetMode(Modes::Type::Dead, false);
    // Handled after the death check, so on a reset step the Dead camera mode set just above is
    // undone again. The IsDead tests further down then see the result of Resurrect.
    if (inputs.reset) {
        if (cameras)
            cameras->ResetCameraMode();
        Resurrect();
    }

    const bool attackWish = hub.GetInput<bool>(InputType::Fire, false) && !IsDead() && animationController &&
                            animationController->CanShootInCurrentState();
    const Ref<Weapons::WeaponController>& weapons = WeaponController();
    const bool holdsRanged =
        weapons && weapons->CurrentWeapon() && weapons->CurrentWeapon().As<Weapons::RangedWeapon>();
    // Aiming needs a ranged weapon in hand and a body that is on the ground or flying, and it
    // gives way to the rope.
    const bool rangedAimWish = hub.GetInput<bool>(InputType::Aim, false) && !IsDead() && !inputs.shootRope &&
                               animationController && (animationController->AnimOnGround() || IsFlying()) &&
                               holdsRanged;
    if (TargetManager* targets = TargetManager::Instance(); targets != nullptr && targets->UseAutoAim) {
        // The crosshair follows an auto-aim target only while the player isn't asking to attack.
        targets->MoveCrosshair = !attackWish && targets->AutoAimTarget;
        targets->ColorCrosshair = targets->MoveCrosshair;
    }
    AttackState attack = UpdateAttackState(attackWish);
    if (attack.CanAttack && weapons)
        weapons->Attack();

    const MoveState previous = state;
    // `previous` is saved first so the code below can react to a change once, not on every step.
    state = NextMoveState(rangedAimWish || attack.Aim);
    if (state != previous && state == MoveState::Fly)
        SwitchCharacterSubPanel(1);
    if (state != previous && state == MoveState::Default)
        SwitchCharacterSubPanel(0);
    // Reads the new `state` to choose its preset, so it must follow the assignment. It also
    // precedes OnMoveStateChanged, whose preset therefore wins when both fire in the same step.
    UpdateNearWalls();
    if (state != previous)
        OnMoveStateChanged(previous, attack);

    // The aim flag now follows the chosen state and not the wish. A player who holds aim while
    // sprinting is in Sprint, so Aim ends up false.
    attack.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
    Aim(attack.Aim);
    lookPos = transform().position() + LookVector() * kLookDistance;
    const bool inVehicle = playerInteractionsManager && playerInteractionsManager->inVehicle;
    // On the walk to a car, in a vehicle or while swimming, the animation controller receives an
    // attack state with everything switched off.
    if (MoveToCar || inVehicle || IsSwiming)
        attack = NeutralAttackState();

    if (!animationController)
        return;
    AnimationController::Input request;
    request.camMove = move;
    request.inputMove = Vector3(inputs.moveInput.x, inputs.moveInput.y, 0.0f);
    request.lookPos = lookPos;
    request.crouch = state == MoveState::Crouch;
    request.jump = inputs.jump && !MoveToCar;
    request.die = IsDead();
    request.reset = inputs.reset;
    request.sprint = inputs.sprint && !MoveToCar;
    request.shootRope = inputs.shootRope;
    // Uses defMoveState, so the flag stays true through FlySprint and FlyAim, where `state` is no
    // longer Fly.
    request.fly = defMoveState == MoveState::Fly;
    request.AttackState = attack;
    lastMoveRequest = request;
    animationController->Move(request);
}

// Takes one copy of the controls per step. Later stages can override a value in the copy without
// touching the hub, and all of them see the same snapshot.
void Player::ReadInputs() {
    const InputManager& hub = InputManager::Instance();
    inputs.crouch = hub.GetInput<bool>(InputType::Crouch, false);
    inputs.moveInput = hub.GetInput<Vector2>(InputType::Move, Vector2::zero());
    inputs.sprint = hub.GetInput<bool>(InputType::Sprint, false);
    inputs.reset = hub.GetInput<bool>(InputType::Reset, false);
    inputs.jump = hub.GetInput<bool>(InputType::Jump, false);
    inputs.shootRope = hub.GetInput<bool>(InputType::ShootRope, false);
    inputs.fly = hub.GetInput<bool>(InputType::Fly, false);
}

void Player::ApplyHeightLimit() {
    if (!ToHighToFly())
        return;
    // OverHighDamagePerTic is scaled by the step time, so it acts as a rate per second: 50 with a
    // step of 0.02 s costs 1 per step.
    OnHit(DamageType::Instant, nullptr, animationController->OverHighDamagePerTic * Time::deltaTime(),
          Vector3::zero(), Vector3::zero(), 0.0f);
    if (UI::DangerIndicator* danger = UI::DangerIndicator::Instance())
        danger->Activate("You are too hight. Сome down!");
}

void Player::UpdateWaterEffect() {
    if (!WaterEffect)
        return;
    const Ref<SurfaceSensor>& sensor = GetSurfaceSensor();
    // A flying body stirs the water below it without being in it, provided its sensor reports
    // water underneath.
    const bool emit = IsInWater || (IsFlying() && sensor && sensor->AboveWater());
    if (!emit) {
        if (WaterEffect->isEmitting())
            WaterEffect->Stop();
        return;
    }
    // Play is called only when nothing is being emitted, so a running effect isn't started again
    // on every step.
    if (!WaterEffect->isEmitting())
        WaterEffect->Play();
    const Vector3 position = transform().position();
    // The effect sits at the water's height under the body; without a sensor it falls back to the
    // body's own height.
    const float surface = sensor ? sensor->CurrWaterSurfaceHeight() : position.y;
    WaterEffect->transform().SetPosition(Vector3(position.x, surface, position.z));
}

// Stamina ----------------------------------------------------------------------------------------------

void Player::UpdateStamina() {
    Stats::CharacterStat& stamina = stats.stamina;
    const float sprintCost = IsFlying() ? StaminaPerFlySprint : StaminaPerSprint;
    const float step = Time::deltaTime();
    const float forwardAmount = animationController ? animationController->GetForwardAmount() : 0.0f;

    StaminaRefillDelay -= step;
    // Refill is decided on the raw controls, before the vetoes below. Holding sprint with too
    // little stamina therefore still blocks the refill until the input is released.
    if (StaminaRefillDelay <= 0.0f && !inputs.sprint && !inputs.jump && forwardAmount < 0.5f && !IsSwiming)
        stamina.DoFixedUpdate();
    if (IsSwiming)
        stamina.SetAmount(-StaminaPerSwim * step);

    // The cost for a whole second must be available, although each step takes only a fraction. At
    // a cost of 0.4, a stamina of 0.3 already refuses the sprint.
    if (inputs.sprint && sprintCost > stamina.Current) {
        inputs.sprint = false;
        if (stamina.StatDisplay)
            stamina.StatDisplay->OnChanged(sprintCost);
    }
    if (inputs.jump && stamina.Current < StaminaPerJump) {
        inputs.jump = false;
        if (stamina.StatDisplay)
            stamina.StatDisplay->OnChanged(StaminaPerJump);
    }
    // Sprint is paid for only while the body really moves forward. Each paid step restarts the
    // delay, so refill can begin 1.5 s after the last one.
    if (inputs.sprint && forwardAmount > 0.0f) {
        stamina.SetAmount(-sprintCost * step);
        StaminaRefillDelay = StaminaRefillDelayTimeout;
    }
    // An accepted sprint forces the stick fully forward, whatever its y was; the sideways part
    // remains.
    if (inputs.sprint)
        inputs.moveInput.y = 1.0f;
    // The offer is armed again once stamina covers five jumps, which is 25 at the default cost of
    // 5. The flag is set only after an ads manager took the offer, so without one the attempt
    // repeats on later steps.
    if (stamina.Current >= 5.0f * StaminaPerJump) {
        staminaOfferMade = false;
    } else if (!staminaOfferMade) {
        if (UI::HelpfullAdsManager* ads = UI::HelpfullAdsManager::Instance()) {
            ads->OfferAssistance(UI::HelpfullAdsType::Stamina, {});
            staminaOfferMade = true;
        }
    }
    // A stamina weapon's counter shows the stamina.
    if (const Ref<Weapons::WeaponController>& weapons = WeaponController();
        weapons && weapons->CurrentWeapon()) {
        const Ref<Weapons::RangedWeapon> ranged = weapons->CurrentWeapon().As<Weapons::RangedWeapon>();
        if (ranged && (ranged->EnergyCost != 0.0f || ranged.As<Weapons::EnergyAmmoRangedWeapon>()))
            weapons->UpdateAmmoText(*ranged);
    }

    if (!StaminaAduioSource)
        return;
    // With a maximum of 100 the warning runs below 15. The isPlaying tests keep the sound from
    // restarting on each step and stop it once when stamina recovers.
    if (stamina.Current < kLowStaminaShare * stamina.Max) {
        if (!StaminaAduioSource->isPlaying())
            StaminaAduioSource->Play();
        if (const Ref<Stats::StatBar> bar =
                stamina.StatDisplay ? stamina.StatDisplay.As<Stats::StatBar>() : Ref<Stats::StatBar>())
            bar->Blink(bar->BarColor);
    } else if (StaminaAduioSource->isPlaying()) {
        StaminaAduioSource->Stop();
    }
}

// Bound to the animation controller's JumpEvent, so the cost falls due when that event fires and
// not when the button is pressed. UpdateStamina has already dropped jump requests the stamina
// can't cover.
void Player::ChangeStaminaForJump() {
    stats.stamina.SetAmount(-StaminaPerJump);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
}

// Water ------------------------------------------------------------------------------------------------

bool Player::CheckSwiming() {
    const Ref<SurfaceSensor>& sensor = GetSurfaceSensor();
    if (IsFlying() || IsTransformer || !sensor || !IsInWater)
        return false;
    // The body swims only when it is deeper than the size of SwimOffset. With an offset of -1.2
    // and the surface at 10, a body at 8.5 is 1.5 deep and swims, while one at 9 is 1 deep and
    // does not.
    if (sensor->CurrWaterSurfaceHeight() - transform().position().y <= std::abs(SwimOffset))
        return false;
    // The call names the base class on purpose. An unqualified Swim would reach the override
    // below, which calls CheckSwiming again and would never end.
    Human::Swim();
    return true;
}

bool Player::CheckDrowning() {
    const Ref<SurfaceSensor>& sensor = GetSurfaceSensor();
    if (!sensor || !sensor->InWater() || IsFlying())
        return false;
    const bool inVehicle = playerInteractionsManager && playerInteractionsManager->inVehicle;
    // A body on foot drowns only after its stamina has run out. A transformer, or a body inside a
    // vehicle, takes damage as soon as the sensor reports water.
    if (!IsTransformer && !inVehicle && stats.stamina.Current > 0.0f)
        return false;
    // DamagePerDrow is a rate per second, spread over the steps by the step time.
    OnHit(DamageType::Water, nullptr, DamagePerDrow * Time::deltaTime(), Vector3::zero(), Vector3::zero(),
          0.0f);
    return true;
}

void Player::Swim() {
    IsSwiming = CheckSwiming();
}

// Sound ------------------------------------------------------------------------------------------------

void Player::UpdateFlightSound() {
    const float forward = animationController ? animationController->GetForwardAmount() : 0.0f;
    const float strafe = animationController ? animationController->GetStrafeAmount() : 0.0f;
    Footsteps(forward, strafe);
}

void Player::Footsteps(float forwardAmount, float strafeAmount) {
    const float volume = Managers::SoundManager::instance().GetSoundValue();
    if (IsFlying() && AudioSource) {
        const float maxHigh = animationController ? animationController->MaxHigh : 100.0f;
        const float m = std::max(std::abs(forwardAmount), std::abs(strafeAmount));
        // This reduces to height divided by maxHigh. At height 50 of 100, h is 0.5 and h * h is
        // 0.25; with m at 0.5 the pitch becomes 0.6875 and the volume 0.75 times the sound
        // setting. The test on maxHigh avoids a division by zero.
        const float h = maxHigh > 0.0f ? 1.0f - (maxHigh - transform().position().y) / maxHigh : 0.0f;
        // A new random clip is drawn only after the last one has finished, while pitch and volume
        // below are adjusted on every step. An empty clip list leaves the source silent.
        if (!AudioSource->isPlaying()) {
            const PlayerManager* manager = PlayerManager::Current();
            const Ref<Player> source = manager != nullptr ? manager->DefaulPlayer() : Ref<Player>(this);
            const auto& clips = source ? source->FlySounds : FlySounds;
            if (!clips.empty()) {
                AudioSource->SetClip(
                    clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
                AudioSource->Play();
                FlyingSound = true;
            }
        }
        AudioSource->SetPitch(m + 0.75f * h * h);
        AudioSource->SetVolume((m + h * h) * volume);
        return;
    }
    // The first call after a flight ends the flight clip and restores pitch and volume, so
    // footsteps don't inherit them. FlyingSound limits this to a clip started by the branch above.
    if (FlyingSound && AudioSource) {
        AudioSource->Stop();
        AudioSource->SetPitch(1.0f);
        AudioSource->SetVolume(volume);
        FlyingSound = false;
    }
    Human::Footsteps(forwardAmount, strafeAmount);
}

// Movement ---------------------------------------------------------------------------------------------

void Player::MoveToCarFunction(const Vector2& moveInput) {
    if (cam) {
        camForward = cam->forward();
        // On the ground the camera's tilt must not slow the body. A camera pitched 60 degrees down
        // has a flat part of length 0.5, which normalizing brings back to 1. In flight the tilt is
        // kept, so looking up or down climbs or dives.
        if (!IsFlying()) {
            camForward.y = 0.0f;
            camForward = camForward.normalized();
        }
        move = camForward * moveInput.y + cam->right() * moveInput.x;
    } else {
        move = transform().forward() * moveInput.y + transform().right() * moveInput.x;
    }
    if (MoveToCar)
        WalkToCar(moveInput);
}

Player::MoveState Player::NextMoveState(bool aimWish) {
    // The tests run in order of priority: sprint, aim, crouch, then the flight toggle. Held fly
    // input overrides sprint, while aim or crouch returns before the toggle is reached. A pending
    // switch disables the first three.
    if (inputs.sprint && !inputs.fly && !needToSwitchDefMoveState) {
        if (IsFlying())
            return MoveState::FlySprint;
        // Without flight, a sprint wish in the air yields Default until the body is on the ground.
        return animationController && animationController->AnimOnGround() ? MoveState::Sprint
                                                                          : MoveState::Default;
    }
    if (aimWish && !needToSwitchDefMoveState)
        return IsFlying() ? MoveState::FlyAim : MoveState::Aim;
    if (inputs.crouch && !needToSwitchDefMoveState)
        return MoveState::Crouch;
    const bool useSuperFly = animationController && animationController->UseSuperFly;
    if (!useSuperFly || !inputs.fly || !animationController || !animationController->CanStartSuperFly()) {
        // Reached on release of the fly input, or when super flight isn't available. It closes the
        // pending switch, and `state` takes on the new default here.
        needToSwitchDefMoveState = false;
        return defMoveState;
    }
    // One toggle per press: the pending switch holds until the fly input is released.
    if (!needToSwitchDefMoveState && Time::time() - moveStateSwitchTime > MoveStateSwitchDelay) {
        // Pressing fly while walking sets defMoveState to Fly at once, but `state` stays Default
        // until release. A second press 0.2 s later does nothing yet, as the gap must exceed 0.3
        // s.
        defMoveState = defMoveState == MoveState::Fly ? MoveState::Default : MoveState::Fly;
        needToSwitchDefMoveState = true;
        moveStateSwitchTime = Time::time();
    }
    return state;
}

void Player::UpdateNearWalls() {
    const bool flyNearWalls = animationController && animationController->FlyNearWalls();
    // `nearWalls` remembers the last answer, so the preset is set only on entering or leaving the
    // zone near walls and doesn't overwrite other presets on each step.
    if (flyNearWalls && !nearWalls) {
        SetCameraConfig("SuperFlyNearWalls");
        nearWalls = true;
    } else if (!flyNearWalls && nearWalls) {
        SetCameraConfig(state == MoveState::FlySprint ? "SuperFlySprint" : "SuperFly");
        nearWalls = false;
    }
}

void Player::OnMoveStateChanged(MoveState previous, const AttackState& attack) {
    switch (state) {
        case MoveState::Default:
            SetCameraConfig("Default");
            break;
        case MoveState::Aim:
        case MoveState::FlyAim:
            // An aim without a ranged attack state gets the melee framing.
            SetCameraConfig(attack.RangedAttackState != RangedAttackState::None ? "Aim" : "MeleeAim");
            break;
        case MoveState::Crouch:
            SetCameraConfig("Crouch");
            break;
        case MoveState::Sprint:
            SetCameraConfig("Sprint");
            if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance()) {
                const Ref<CameraEffects::CameraEffect> shake =
                    effects->Create(CameraEffects::Type::SprintShake);
                shake->Loop = true;
                shake->Play();
            }
            break;
        case MoveState::Fly:
            SetCameraConfig("SuperFly");
            break;
        case MoveState::FlySprint:
            SetCameraConfig("SuperFlySprint");
            break;
    }
    // This method runs only on a change, so a previous Sprint means the sprint has just ended and
    // its looping shake has to stop.
    if (previous != MoveState::Sprint)
        return;
    if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance())
        effects->Create(CameraEffects::Type::SprintShake)->Stop();
}

void Player::SetCameraConfig(const char* preset) const {
    // `mode` is fetched anew in each local physics step and is empty without a camera manager;
    // preset changes are then dropped.
    if (mode)
        mode->SetCameraConfigMode(preset);
}

AttackState Player::NeutralAttackState() const {
    AttackState neutral;
    neutral.MeleeAttackState = MeleeAttackState::None;
    neutral.RangedAttackState = RangedAttackState::None;
    neutral.Aim = false;
    neutral.CanAttack = false;
    return neutral;
}

// Small operations -------------------------------------------------------------------------------------

bool Player::CheckIsPlayerWeapon(const Ref<Weapons::Weapon>& weapon) {
    const Ref<Weapons::WeaponController>& weapons = WeaponController();
    return weapons && weapons->CheckIsThisWeaponControllerWeapon(weapon);
}

void Player::ShowWeapon() {
    if (const Ref<Weapons::WeaponController>& weapons = WeaponController())
        weapons->ShowWeapon();
}

void Player::ResetRotation() {
    // A rotation of (30, 90, 10) becomes (0, 90, 0), which stands a tilted body upright without
    // turning it.
    transform().SetRotation(engine::Quaternion::Euler(0.0f, transform().rotation().eulerAngles().y, 0.0f));
}

void Player::LostCurrentWeapon() const {
    if (Managers::GameManager::ShowDebugs)
        engine::Log::Info("Need implement this function in weapon controlle");
}

void Player::BakeRootModelOnPose(const Ref<engine::Transform>& newPose) {
    // Does nothing unless both the root model and the pose are set.
    if (rootModel && newPose)
        CopyTransformRecurse(*newPose, rootModel->transform());
}

}  // namespace Game::Character::CharacterController
