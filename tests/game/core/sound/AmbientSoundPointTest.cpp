/*
 * Exercises ambient sound zones that start, fade and stop looping sources according to where the
 * player stands. The fixture supplies a source template, a pool, a parent object for the points
 * and a player body; each test then places the body, builds a zone and runs the engine past the
 * zone's half-second checks. Distance decides for sphere zones and trigger contacts for box zones,
 * while some tests call the fade step or the trigger handlers directly.
 */
#include "game/core/sound/AmbientSoundPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::PoolManager;
using Game::Managers::SoundManager;
using Zone = Game::GlobalComponent::AmbientSoundPoint;

class AmbientSoundPoint : public game_test::SoundFixture {
protected:
    AmbientSoundPoint() {
        engine::Templates::Register("AmbientSource", [] {
            Ref<GameObject> root = GameObject::Create("AmbientSource");
            QuietSource(*root);
            return root;
        });
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        scene = GameObject::Create("Scene");
        GameObject::Create(std::string(Zone::PointsParetName), engine::MakeRef(scene->transform()));
        body = GameObject::Create("Body")->AddComponent<HitEntity>();
        interactions = GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
        // Zones measure their distance from this body, which StandAt moves; without a player the
        // set-up does not complete.
        interactions->SetPlayer(body);
        SoundManager::instance().SetSoundValue(1.0f);
    }
    // Lifts a mute that a test may have set, since the setting belongs to the shared SoundManager
    // and not to this fixture.
    ~AmbientSoundPoint() override { SoundManager::instance().SetGameSoundMuted(false); }

    // A zone at `centre` under `parent` (the scene when not given) with one source a level.
    Ref<Zone> MakeZone(const Vector3& centre, float radius, std::vector<float> minMax = {0.1f, 0.8f},
                       const Ref<GameObject>& parent = nullptr, Zone::ZoneType type = Zone::ZoneType::Sphere) {
        const Ref<GameObject> object =
            GameObject::Create("Zone", engine::MakeRef((parent ? parent : scene)->transform()));
        // Kept inactive until the fields are filled, so the component wakes with its type, radius,
        // prefab and points in place.
        object->SetActive(false);
        object->transform().SetPosition(centre);
        const Ref<Zone> zone = object->AddComponent<Zone>();
        zone->CurrZoneType = type;
        zone->SwitchingDistance = radius;
        zone->AmbiantPointPrefab = engine::Templates::Get("AmbientSource");
        // Reads minMax as pairs of quiet and full level: four values make two points, and a
        // leftover odd value is ignored.
        for (size_t i = 0; i + 1 < minMax.size(); i += 2) {
            Zone::AmbientPoint point;
            point.AmbientSound = game_test::Clip("hum", 1.0f);
            point.MinVolume = minMax[i];
            point.MaxVolume = minMax[i + 1];
            zone->AmbientPoints.push_back(point);
        }
        object->SetActive(true);
        return zone;
    }

    void StandAt(const Vector3& where) { body->transform().SetPosition(where); }
    // Needs a finished set-up, because AudioSource is empty before it.
    static float Level(const Zone& zone, size_t i = 0) { return zone.AmbientPoints[i].AudioSource->volume(); }

    Ref<GameObject> scene;
    Ref<HitEntity> body;
    Ref<Game::Character::PlayerInteractionsManager> interactions;
};

TEST_F(AmbientSoundPoint, ASphereZonePlaysWithinItsRadiusFadesNearItsEdgeAndStopsAtOnceOutside) {
    StandAt(Vector3(8.0f, 0.0f, 0.0f));
    const Ref<Zone> zone = MakeZone(Vector3::zero(), 10.0f);
    engine.RunFor(0.3f);
    EXPECT_FALSE(zone->AmbientPoints[0].AudioSource) << "no source before the set-up";
    EXPECT_FALSE(zone->IsPlaing) << "the set-up waits half a second";
    // Brings the total to 0.7 s, past the half-second wait.
    engine.RunFor(0.4f);
    ASSERT_TRUE(zone->SetUpDone());
    EXPECT_TRUE(zone->IsPlaing);
    EXPECT_TRUE(zone->AmbientPoints[0].AudioSource->isPlaying());
    EXPECT_TRUE(zone->AmbientPoints[0].AudioSource->loop);
    EXPECT_FLOAT_EQ(zone->AmbientPoints[0].AudioSource->maxDistance, 10.0f);
    EXPECT_FALSE(zone->Muting());
    const float start = Level(*zone);
    engine.RunFor(2.0f);
    EXPECT_GT(Level(*zone), start + 0.2f) << "fading up to full at 8 m";

    // 9.5 m lies between 0.9 × 10 = 9 m, where the fade down begins, and the 10 m edge, where
    // playing ends.
    StandAt(Vector3(9.5f, 0.0f, 0.0f));
    // Long enough to include one of the half-second checks, which is when a zone notices that the
    // player has moved.
    engine.RunFor(0.6f);
    EXPECT_TRUE(zone->IsPlaing);
    EXPECT_TRUE(zone->Muting()) << "beyond 0.9 of the radius it fades down";
    const float near = Level(*zone);
    engine.RunFor(1.0f);
    EXPECT_LT(Level(*zone), near);

    StandAt(Vector3(10.5f, 0.0f, 0.0f));
    engine.RunFor(0.6f);
    EXPECT_FALSE(zone->IsPlaing);
    EXPECT_FALSE(zone->AmbientPoints[0].AudioSource->isPlaying()) << "stopped at once, not faded";
}

TEST_F(AmbientSoundPoint, ANestedZoneThatPlaysPushesItsEnclosingZoneDownUntilItStops) {
    StandAt(Vector3(1.0f, 0.0f, 0.0f));
    const Ref<Zone> large = MakeZone(Vector3::zero(), 50.0f);
    // Parenting it to the large zone's object is what makes it nested. Both share a centre, so a
    // player at 1 m is inside both.
    const Ref<Zone> small = MakeZone(Vector3::zero(), 5.0f, {0.1f, 0.8f}, engine::MakeRef(large->gameObject()));
    // A zone's check sees a nested zone that started at the same check half a second later.
    engine.RunFor(1.2f);
    EXPECT_TRUE(small->IsPlaing);
    EXPECT_TRUE(large->IsPlaing);
    EXPECT_TRUE(large->Muting());
    EXPECT_FALSE(small->Muting());

    StandAt(Vector3(20.0f, 0.0f, 0.0f));
    // 20 m is outside the small radius of 5 and inside the large one of 50. Two checks fit into
    // 1.1 s: one for the small zone to stop and another for the large one to notice.
    engine.RunFor(1.1f);
    EXPECT_FALSE(small->IsPlaing);
    EXPECT_FALSE(large->Muting()) << "the large zone fades back up";
    const float level = Level(*large);
    engine.RunFor(1.0f);
    EXPECT_GT(Level(*large), level);
}

TEST_F(AmbientSoundPoint, ABoxZoneTakesTheMeanOfItsSizesAndArmsItsTriggerTwentyMetresBeyond) {
    StandAt(Vector3(39.0f, 0.0f, 0.0f));
    const Ref<GameObject> none;
    const Ref<Zone> zone = MakeZone(Vector3::zero(), 10.0f, {0.1f, 0.8f}, none, Zone::ZoneType::Box);
    // Set after activation but still in time, since the set-up comes half a second later. The mean
    // (30 + 10 + 20) / 3 = 20 replaces the switching distance of 10.
    zone->BoxRect = Vector3(30.0f, 10.0f, 20.0f);
    engine.RunFor(0.7f);
    ASSERT_TRUE(zone->BoxTrigger);
    EXPECT_TRUE(zone->BoxTrigger->isTrigger);
    EXPECT_FLOAT_EQ(zone->SwitchingDistance, 20.0f);
    EXPECT_TRUE(zone->BoxTrigger->enabled()) << "39 m is within 20 + 20";
    EXPECT_FALSE(zone->IsPlaing) << "a box zone plays on a contact, not on distance";
    StandAt(Vector3(41.0f, 0.0f, 0.0f));
    // 41 m is past 20 + 20 = 40, so the next check disarms the trigger.
    engine.RunFor(0.6f);
    EXPECT_FALSE(zone->BoxTrigger->enabled());
}

// Each fade step walks the sources in order and stops at the first that has arrived.
TEST_F(AmbientSoundPoint, AFadeStopsAtTheFirstSourceThatArrivesAndLeavesTheRestWhereTheyAre) {
    StandAt(Vector3::zero());
    const Ref<Zone> zone = MakeZone(Vector3::zero(), 10.0f, {0.1f, 0.8f, 0.1f, 0.8f});
    engine.RunFor(0.7f);
    ASSERT_TRUE(zone->IsPlaing);
    // Only 0.0005 above the quiet level of 0.1, near enough for one step to count as arrived.
    zone->AmbientPoints[0].CurrentVolume = 0.1005f;
    zone->AmbientPoints[1].CurrentVolume = 0.5f;
    EXPECT_FALSE(zone->Mute(true)) << "the first source has arrived: the fade reports finished";
    const float second = zone->AmbientPoints[1].CurrentVolume;
    EXPECT_FLOAT_EQ(second, 0.5f) << "the walk stopped before the second source";
    // At 0.6 the first source no longer ends the walk, so this step reaches the second one as
    // well.
    zone->AmbientPoints[0].CurrentVolume = 0.6f;
    EXPECT_TRUE(zone->Mute(true)) << "both still above their quiet level";
    EXPECT_LT(zone->AmbientPoints[1].CurrentVolume, second);
}

TEST_F(AmbientSoundPoint, MutedGameSoundSilencesEverySourceAtTheNextFadeStep) {
    StandAt(Vector3::zero());
    const Ref<Zone> zone = MakeZone(Vector3::zero(), 10.0f, {0.1f, 0.8f, 0.2f, 0.9f});
    engine.RunFor(1.0f);
    ASSERT_GT(Level(*zone, 1), 0.0f);
    SoundManager::instance().SetGameSoundMuted(true);
    // The argument false asks for a fade up, yet the muted setting wins and both volumes drop to 0
    // in this single call.
    zone->Mute(false);
    EXPECT_FLOAT_EQ(Level(*zone, 0), 0.0f);
    EXPECT_FLOAT_EQ(Level(*zone, 1), 0.0f);
}

TEST_F(AmbientSoundPoint, WithoutAPlayerTheZoneTakesNoSourceAndStaysSilent) {
    interactions->SetPlayer(nullptr);
    StandAt(Vector3::zero());
    const Ref<Zone> zone = MakeZone(Vector3::zero(), 10.0f);
    // Well past the half-second wait, so it is the missing player and not the timing that keeps
    // the set-up from completing.
    engine.RunFor(2.0f);
    EXPECT_FALSE(zone->SetUpDone());
    EXPECT_FALSE(zone->AmbientPoints[0].AudioSource);
    EXPECT_FALSE(zone->IsPlaing);
}

TEST_F(AmbientSoundPoint, ComingBackDuringABoxZonesSoftStopKeepsItPlaying) {
    StandAt(Vector3::zero());
    const Ref<GameObject> none;
    const Ref<Zone> zone = MakeZone(Vector3::zero(), 10.0f, {0.1f, 0.8f}, none, Zone::ZoneType::Box);
    zone->BoxRect = Vector3(10.0f, 10.0f, 10.0f);
    engine.RunFor(0.7f);
    // The trigger handlers are called by hand with a collider on the player's own object, so the
    // test does not depend on a physics contact.
    Ref<engine::physics::Collider> other = body->gameObject().AddComponent<engine::physics::BoxCollider>();
    zone->OnTriggerEnter(*other);
    engine.RunFor(2.0f);
    ASSERT_TRUE(zone->IsPlaing);
    zone->OnTriggerExit(*other);
    // The flag drops at once while the soft stop is still under way, so the return 0.1 s later
    // falls inside that fade.
    EXPECT_FALSE(zone->IsPlaing);
    engine.RunFor(0.1f);
    zone->OnTriggerEnter(*other);
    // Long enough for a leftover soft stop to run to its end and show itself.
    engine.RunFor(20.0f);
    EXPECT_TRUE(zone->IsPlaing);
    EXPECT_TRUE(zone->AmbientPoints[0].AudioSource->isPlaying()) << "the old soft stop must not silence it";
}

}  // namespace
