// The plasma launcher on foot with the desktop keys on the game scene: a plasma ball lobbed ahead bursts
// where it lands and leaves a spreading pool of plasma there, which burns the player once a second while
// it stands in it, and not after it has walked out; the pool cools down on time and goes back to its pool.

#include <gtest/gtest.h>

#include <vector>

#include "content/templates/Projectiles.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/weapons/areas/DamageOverTimeArea.h"
#include "game/weapons/areas/EffectAreaProjectile.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;

// Follows one plasma shot from the launcher to the burnt-out pool and checks the burns by their
// times. The constructor starts the script and listens to the player's hit event, so `hits` fills
// up as the test runs the clock. The test finds the flying ball, notes when and where it lands,
// and keeps hold of the pool left there. The later blocks are timed from that landing and compare
// the recorded hits with the pool's own period, radius and duration.
class PlasmaPlaythrough : public ::testing::Test {
protected:
    PlasmaPlaythrough() {
        run.PlayFile("Plasma.input");
        // The event hands over only who did the damage, so the amount is read from the body at
        // that moment, before a later hit can replace it.
        Body()->OnHitEvent.Add([this](Ref<HitEntity> by) {
            hits.push_back({static_cast<float>(engine::Time::time()), Body()->LastDamage, by});
        });
    }

    struct Hit {
        float time;
        float damage;
        Ref<HitEntity> by;
    };

    static Ref<Game::Character::CharacterController::Player> Body() { return GameSceneRun::Body(); }
    // Takes the first ball that is in flight and passes over those that are not. The result is
    // null when nothing is flying.
    static Ref<Game::Weapons::EffectAreaProjectile> FlyingBall() {
        for (const auto& ball : engine::Object::FindObjectsOfType<Game::Weapons::EffectAreaProjectile>()) {
            if (ball->Flying())
                return ball;
        }
        return nullptr;
    }
    // Picks an area by its template's name and does not look at whether it burns, so the result
    // may be null or an inactive pool. Callers check IsActive themselves.
    static Ref<DamageOverTimeArea> Pool() {
        // The pool keeps spare ones put away.
        for (const auto& area : engine::Object::FindObjectsOfType<DamageOverTimeArea>()) {
            if (area->gameObject().name() == std::string(content::kPlasmaPoolTemplate) + "(Clone)")
                return area;
        }
        return nullptr;
    }
    // Distance over the ground, with heights dropped: (0, 5, 0) and (3, 0, 4) are 5 apart. The
    // body's height therefore does not count when it is compared with the pool's radius.
    static float Flat(const Vector3& a, const Vector3& b) {
        return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
    }
    // Counts hits from `from` inclusive to `to` exclusive. With hits at 5.9, 6.9 and 7.9, the
    // window from 5.8 to 7.6 holds two.
    size_t HitsBetween(float from, float to) const {
        size_t count = 0;
        for (const Hit& hit : hits)
            count += hit.time >= from && hit.time < to ? 1 : 0;
        return count;
    }

    GameSceneRun run;
    std::vector<Hit> hits;
};

TEST_F(PlasmaPlaythrough, ThePoolLeftWhereTheBallLandsBurnsOnItsClockWhileInsideAndNotAfter) {
    ASSERT_TRUE(Body());
    run.RunUntil(1.0);
    const auto launcher = Body()->WeaponController()->CurrentWeapon().As<Game::Weapons::RangeWeaponProjectile>();
    ASSERT_TRUE(launcher) << "key P took the plasma launcher in hand";
    EXPECT_EQ(launcher->gameObject().name(), std::string(content::kPlasmaLauncherTemplate) + "(Clone)");
    // Holds both when there is no pool at all and when there is one that does not burn.
    EXPECT_FALSE(Pool() && Pool()->IsActive());

    Vector3 landing;
    float landed = 0.0f;
    {
        SCOPED_TRACE("the ball flies and bursts where it lands, leaving the pool there");
        run.RunUntil(1.7);
        ASSERT_TRUE(FlyingBall()) << "one ball in flight";
        const Ref<Game::Weapons::EffectAreaProjectile> ball = FlyingBall();
        // Moves on in steps of a sixtieth of a second. The limit of 4.0 ends the loop if the ball
        // never lands, and the assertion after it then reports that.
        while (ball->Flying() && engine::Time::time() < 4.0) {
            // Read before the step, so it keeps the last position in flight; once the ball has
            // burst it is no longer a reliable mark. The half metre allowed between this point and
            // the pool covers the travel in the last step.
            landing = ball->transform().position();
            run.RunUntil(engine::Time::time() + 1.0 / 60.0);
        }
        ASSERT_FALSE(ball->Flying());
        // The end of the pool's burning is reckoned from this time, so the later checks hold even
        // if the ball's flight takes a little longer or shorter.
        landed = engine::Time::time();
        EXPECT_FALSE(ball->gameObject().activeInHierarchy()) << "the ball went back to its pool";
        const Ref<DamageOverTimeArea> pool = Pool();
        ASSERT_TRUE(pool);
        EXPECT_TRUE(pool->IsActive());
        EXPECT_EQ(ball->EffectAreaScript(), nullptr) << "the ball let the pool go";
        EXPECT_LT(Vector3::Distance(pool->transform().position(), landing), 0.5f);
        EXPECT_NEAR(pool->transform().position().y, 0.0f, 0.05f) << "on the ground";
        EXPECT_GT(pool->transform().position().z, Body()->transform().position().z + 8.0f) << "ahead of the player";
        EXPECT_NEAR(pool->CurrentRadius(), 1.0f, 0.05f);
        EXPECT_TRUE(hits.empty()) << "the burst spares the player who fired";
    }
    // Held for the rest of the test, so the checks stay with this very pool after it has cooled
    // down and been put away.
    const Ref<DamageOverTimeArea> pool = Pool();
    ASSERT_TRUE(pool);
    float entered = 0.0f;
    {
        SCOPED_TRACE("in the pool: burnt by its damage once a period, by the shooter's own plasma");
        run.RunUntil(5.8);
        EXPECT_LT(Flat(Body()->transform().position(), pool->transform().position()), 1.5f);
        EXPECT_GT(pool->CurrentRadius(), 2.0f) << "it spread";
        // This is when the test finds the player inside, not the moment of stepping in, so hits
        // recorded before it are possible and are left out of the count below.
        entered = engine::Time::time();
        run.RunUntil(7.6);
        EXPECT_TRUE(pool->IsActive());
        ASSERT_GE(hits.size(), 2u);
        // Every hit so far is checked for amount and source, and from the second one on also for
        // its distance in time from the one before. The 0.02 s allowed there covers hits being
        // stamped with frame times.
        for (size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(hits[i].damage, content::kPlasmaPoolDamagePerTic);
            EXPECT_EQ(hits[i].by, Ref<HitEntity>(Body())) << "credited to whoever fired the ball";
            if (i > 0) {
                EXPECT_NEAR(hits[i].time - hits[i - 1].time, pool->TicPeriod, 0.02f);
            }
        }
        EXPECT_GE(HitsBetween(entered, 7.6f), 2u);
        // Strictly below the maximum less one tick's damage, so a single burn would not be enough
        // to pass.
        EXPECT_LT(Body()->Health.Current, Body()->Health.Max - content::kPlasmaPoolDamagePerTic);
    }
    {
        SCOPED_TRACE("out of the pool while it still burns: no more hurt");
        run.RunUntil(9.2);
        // The pool has grown since it landed, so its present radius is used, with 0.8 m to spare
        // beyond the edge.
        EXPECT_GT(Flat(Body()->transform().position(), pool->transform().position()), pool->CurrentRadius() + 0.8f);
        const float left = engine::Time::time();
        // Stops 0.05 s before the pool's time is up. It has to be still burning here, or the lack
        // of hits would say nothing about having left it.
        run.RunUntil(landed + content::kPlasmaPoolDuration - 0.05);
        ASSERT_TRUE(pool->IsActive());
        // More than one full period has passed since `left`, so at least one tick was due while
        // the player stood outside.
        EXPECT_GT(engine::Time::time() - left, pool->TicPeriod) << "a tick came while it burnt behind the player";
        // The upper limit of 100 lies far beyond the clock's reading, so this covers all hits
        // recorded since `left`.
        EXPECT_EQ(HitsBetween(left, 100.0f), 0u);
        EXPECT_TRUE(pool->AffectedHitEntities().empty());
    }
    {
        SCOPED_TRACE("the pool cools down after its time and goes back to its pool a while later");
        // The end comes in two stages: just after its duration the pool stops burning but its
        // object stays active in the scene, and five seconds later the object has been put away
        // too.
        run.RunUntil(landed + content::kPlasmaPoolDuration + 0.1);
        EXPECT_FALSE(pool->IsActive());
        EXPECT_TRUE(pool->gameObject().activeInHierarchy()) << "still out of its pool";
        run.RunUntil(landed + content::kPlasmaPoolDuration + 5.1);
        EXPECT_FALSE(pool->gameObject().activeInHierarchy());
        EXPECT_FALSE(Body()->IsDead());
    }
}

}  // namespace
}  // namespace game_test
