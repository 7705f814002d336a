/*
 * Runs a zone's looping sources from two sides: a routine that checks the player's distance every
 * half second, and Update, which moves the volumes one step per frame. The distance check starts
 * and stops a sphere zone itself, but for a box zone it only switches the trigger on or off and
 * leaves starting and stopping to the contact callbacks. The two sides share IsPlaing and muting:
 * Detect decides muting, Update applies it, and a zone higher in the hierarchy reads IsPlaing of
 * those below it. The sources are taken in SetUp, so nothing can sound before it has run.
 */
#include "game/core/sound/AmbientSoundPoint.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"

namespace Game::GlobalComponent {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::audio::AudioSource;
using Game::Managers::SoundManager;

bool AmbientSoundPoint::AllGizmos = false;
int32_t AmbientSoundPoint::ambiantSoundLayer = -1;
const engine::StaticResetRegistrar AmbientSoundPoint::s_reset{&AmbientSoundPoint::ResetStatics};

namespace {
// A fade counts as arrived this close to its level.
constexpr float kArrived = 0.001f;
}  // namespace

void AmbientSoundPoint::ResetStatics() {
    AllGizmos = false;
    ambiantSoundLayer = -1;
}

AmbientSoundPoint::AmbientSoundPoint(const AmbientSoundPoint& other)
    : engine::Behaviour(other),
      CurrZoneType(other.CurrZoneType),
      SwitchingDistance(other.SwitchingDistance),
      BoxRect(other.BoxRect),
      AmbiantPointPrefab(other.AmbiantPointPrefab),
      GizmosColor(other.GizmosColor) {
    // Each point keeps its clip and levels but loses its source and mixer, so two zones never
    // drive the same pooled object.
    for (const AmbientPoint& point : other.AmbientPoints) {
        AmbientPoint copy = point;
        copy.AudioSource = nullptr;
        copy.AudioMixer = nullptr;
        AmbientPoints.push_back(std::move(copy));
    }
}

void AmbientSoundPoint::Start() {
    ambiantSoundLayer = engine::LayerMask::NameToLayer(AmbiantSoundLayerName);
    // The routine waits before its set-up, so currentVolume, read just below, is in place by the
    // time SetUp multiplies it in.
    StartRoutine(SetUpLater());
    SoundManager& sound = SoundManager::instance();
    currentVolume = sound.GetSoundValue();
    // Bound through a reference to the zone: once the zone is destroyed the listener no longer reaches it.
    soundListener = sound.GameSoundChanged.Add(Ref<AmbientSoundPoint>(this), &AmbientSoundPoint::OnGameSoundChanged);
}

void AmbientSoundPoint::OnDestroy() {
    // Zero means that Start has not subscribed, so there is nothing to remove.
    if (soundListener != 0)
        SoundManager::instance().GameSoundChanged.Remove(soundListener);
    soundListener = 0;
}

void AmbientSoundPoint::OnGameSoundChanged(float newValue) {
    // Only stored here; a source takes the new value the next time Mute sets its volume.
    currentVolume = newValue;
}

engine::Routine AmbientSoundPoint::SetUpLater() {
    co_await engine::WaitForSeconds(DetectTimeOut);
    if (!SetUp())
        co_return;
    while (true) {
        Detect();
        co_await engine::WaitForSeconds(DetectTimeOut);
    }
}

Ref<Transform> AmbientSoundPoint::PointsParent() const {
    Transform& root = transform().root();
    if (const Ref<Transform> found = root.Find(PointsParetName))
        return found;
    // A scene that forgot the holder still gets its sources, under one made for them.
    const Ref<GameObject> holder = GameObject::Create(std::string(PointsParetName), engine::MakeRef(root));
    return engine::MakeRef(holder->transform());
}

bool AmbientSoundPoint::SetUp() {
    const Ref<HitEntity> body = Character::PlayerInteractionsManager::CurrentPlayer();
    // Without a player the zone stays silent for good, having taken nothing.
    if (!body)
        return false;
    player = engine::MakeRef(body->transform());
    pointsParent = PointsParent();
    ambientSoundPoints = gameObject().GetComponentsInChildren<AmbientSoundPoint>(true);
    if (ambiantSoundLayer >= 0)
        gameObject().SetLayer(ambiantSoundLayer);
    for (size_t i = 0; i < AmbientPoints.size(); ++i) {
        AmbientPoint& point = AmbientPoints[i];
        const Ref<GameObject> instance =
            AmbiantPointPrefab ? PoolManager::Instance().TryGetFromPool(AmbiantPointPrefab) : Ref<GameObject>();
        // A point that gets no pooled object stays without a source, which is why each loop over
        // the points tests for one.
        if (!instance)
            continue;
        instance->transform().SetParent(pointsParent);
        instance->transform().SetPosition(transform().position());
        instance->SetName(gameObject().name() + "_" + std::to_string(i));
        point.AudioSource = instance->GetComponent<AudioSource>();
        if (!point.AudioSource)
            continue;
        point.AudioSource->SetClip(point.AmbientSound);
        point.AudioSource->loop = true;
        // With a MinVolume of 0.2 and an in-game volume of 0.5 the source is set to 0.1, and the
        // first start fades up from there.
        point.CurrentVolume = point.MinVolume;
        point.AudioSource->SetVolume(point.CurrentVolume * currentVolume);
        point.AudioSource->maxDistance = SwitchingDistance;
        if (point.AudioSource->outputAudioMixerGroup)
            point.AudioMixer = point.AudioSource->outputAudioMixerGroup->audioMixer();
    }
    if (CurrZoneType == ZoneType::Box) {
        BoxTrigger = gameObject().AddComponent<engine::physics::BoxCollider>();
        BoxTrigger->size = BoxRect;
        BoxTrigger->isTrigger = true;
        gameObject().AddComponent<AmbientSoundZoneContacts>();
        // A box of 30 by 6 by 24 metres gives 20: the trigger is on within 40 metres of the zone's
        // position, and the zone fades down beyond 18.
        SwitchingDistance = (BoxRect.x + BoxRect.y + BoxRect.z) / 3.0f;
    }
    setUpDone = true;
    return true;
}

void AmbientSoundPoint::Detect() {
    // The player may have changed bodies since the set-up: follow the current one.
    if (const Ref<HitEntity> body = Character::PlayerInteractionsManager::CurrentPlayer())
        player = engine::MakeRef(body->transform());
    // While there is no current body the last one followed still counts. Once that is gone too,
    // the zone keeps its playing state and no longer fades down.
    if (!player) {
        muting = false;
        return;
    }
    const float d = Vector3::Distance(transform().position(), player->position());
    // At exactly SwitchingDistance neither comparison holds, so the zone stays as it was.
    if (CurrZoneType == ZoneType::Sphere) {
        if (d < SwitchingDistance && !IsPlaing)
            StartSources();
        else if (d > SwitchingDistance && IsPlaing)
            StopSources();
    } else if (BoxTrigger) {
        BoxTrigger->SetEnabled(d < SwitchingDistance + SwithOfset);
    }
    // The list contains this zone as well, so it has to be skipped; otherwise a playing zone would
    // mute itself.
    const bool nestedPlays = std::any_of(ambientSoundPoints.begin(), ambientSoundPoints.end(), [this](const auto& zone) {
        return zone && zone.Get() != this && zone->IsPlaing;
    });
    // With a radius of 10 metres the fade down begins beyond 9, ahead of the stop beyond 10.
    muting = d > SwitchingDistance * MuteLerpSensitivity || nestedPlays;
}

// A soft stop left running would go on lowering the volumes and then stop the sources again, so it
// is cancelled before they are played.
void AmbientSoundPoint::StartSources() {
    // Coming back during a soft stop keeps the sources playing.
    if (softStop.IsRunning())
        StopRoutine(softStop);
    softStop = {};
    for (const AmbientPoint& point : AmbientPoints) {
        if (point.AudioSource)
            point.AudioSource->Play();
    }
    IsPlaing = true;
}

// Stops at once, without a fade. CurrentVolume is left alone, so the next start continues from the
// level reached here.
void AmbientSoundPoint::StopSources() {
    for (const AmbientPoint& point : AmbientPoints) {
        if (point.AudioSource)
            point.AudioSource->Stop();
    }
    IsPlaing = false;
}

bool AmbientSoundPoint::Mute(bool mute) {
    // A step of 0.02 seconds gives a fraction of 0.01, which moves a level of 0.5 heading for 1.0
    // to 0.505. The cap keeps a frame longer than two seconds from overshooting the target.
    const float fraction = std::min(engine::Time::deltaTime() * MuteLerpSpeed, 1.0f);
    for (AmbientPoint& point : AmbientPoints) {
        if (!point.AudioSource)
            continue;
        const float target = mute ? point.MinVolume : point.MaxVolume;
        point.CurrentVolume += (target - point.CurrentVolume) * fraction;
        point.AudioSource->SetVolume(point.CurrentVolume * currentVolume);
        // The check reads the source's level, game volume included, against the unscaled limits: the walk
        // stops at the first source that has arrived.
        const float level = point.AudioSource->volume();
        if ((mute && level <= point.MinVolume + kArrived) || (!mute && level >= point.MaxVolume - kArrived))
            return false;
    }
    return true;
}

void AmbientSoundPoint::Update() {
    // During a soft stop IsPlaing is already false, so Update leaves the fading to that routine.
    if (IsPlaing)
        Mute(muting);
}

void AmbientSoundPoint::OnTriggerEnter(engine::physics::Collider& /*other*/) {
    if (!IsPlaing)
        StartSources();
}

void AmbientSoundPoint::OnTriggerExit(engine::physics::Collider& /*other*/) {
    if (!IsPlaing)
        return;
    // Cleared before the routine starts, so that Update stops stepping the volumes and a body
    // entering during the fade gets through to StartSources.
    IsPlaing = false;
    softStop = StartRoutine(SoftStop());
}

engine::Routine AmbientSoundPoint::SoftStop() {
    // The fade ends as soon as one source has arrived at its quiet level, and then all of them
    // stop together.
    while (Mute(true))
        co_await engine::NextFrame{};
    for (const AmbientPoint& point : AmbientPoints) {
        if (point.AudioSource)
            point.AudioSource->Stop();
    }
    softStop = {};
}

}  // namespace Game::GlobalComponent
