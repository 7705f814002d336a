// Areas that list what is inside them and hit it on a clock: ticks while inside and none after leaving,
// layers, the ignore list, growth, and a reused area that starts again from its default radius.

#include <gtest/gtest.h>

#include <vector>

#include "content/settings/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/areas/DamageOverTimeArea.h"
#include "tests/game/character/body/BodyFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// The fixture has the same name as the component under test, so inside it the component has to be
// written ::DamageOverTimeArea.
class DamageOverTimeArea : public game_test::BodyFixture {
protected:
    // An area of radius 1.5 at the origin on the Default layer, listing the character layer; set up before
    // it wakes.
    template <class Area = ::DamageOverTimeArea>
    Ref<Area> Place(const std::function<void(Area&)>& setUp = {}) {
        const auto object = GameObject::Create("Area");
        object->SetActive(false);
        object->AddComponent<engine::physics::SphereCollider>()->radius = 1.5f;
        const auto area = object->AddComponent<Area>();
        // The layer constant is an index and AffectedLayers a bit mask, hence the shift.
        area->AffectedLayers = 1 << content::layers::Character;
        // Equal limits leave the area no room to grow. A test that wants growth changes them in
        // setUp, which runs after these defaults and before the object is activated.
        area->MinRadius = 1.5f;
        area->MaxRadius = 1.5f;
        if (setUp)
            setUp(*area);
        object->SetActive(true);
        return area;
    }

    // A floating body that the test moves by hand, with the hits it takes.
    Ref<game_test::TracedBody> Walker(const std::string& name, const Vector3& position, int layer) {
        const auto probe = AddProbe(name, position);
        probe->SetLayer(layer);
        const auto body = probe->AddComponent<game_test::TracedBody>();
        body->Faction = Faction::Civilian;
        body->Initialization(true);
        // A hit costs 100, so the body could take 99 of them and live; the few seconds of a test
        // never kill it.
        body->Health.Max = body->Health.Current = 10000.0f;
        body->OnHitEvent.Add([this, body](Ref<HitEntity>) { hits.push_back(body->transform().position()); });
        return body;
    }

    // One entry for each hit on any Walker of the test, holding where the body stood, so the size
    // serves as the hit count.
    std::vector<Vector3> hits;
};

TEST_F(DamageOverTimeArea, ABodyInsideIsHitEveryPeriodAtItsOwnPlaceAndNotAfterItLeaves) {
    const auto area = Place();
    const auto body = Walker("Walker", Vector3(5.0f, 0.0f, 0.0f), content::layers::Character);
    engine.RunFor(2.0f);
    EXPECT_TRUE(hits.empty()) << "nothing outside";
    body->transform().SetPosition(Vector3(0.5f, 0.0f, 0.0f));
    // The phase of the clock is left open. At one tick a second, ticks at 0.5, 1.5 and 2.5 s give
    // three hits, while ticks at 0.02, 1.02, 2.02 and 3.02 s give four.
    engine.RunFor(3.05f);
    EXPECT_GE(hits.size(), 3u);
    EXPECT_LE(hits.size(), 4u);
    EXPECT_FLOAT_EQ(body->Health.Current, 10000.0f - 100.0f * static_cast<float>(hits.size()));
    ASSERT_FALSE(body->effects.empty());
    EXPECT_EQ(body->effects.back(), Vector3(0.5f, 0.0f, 0.0f)) << "the hit shows where the body stands";
    body->transform().SetPosition(Vector3(6.0f, 0.0f, 0.0f));
    // The short run lets the area notice that the body has gone. The count is taken only
    // afterwards, so a tick in that gap does not fail the test.
    engine.RunFor(0.1f);
    const size_t inside = hits.size();
    engine.RunFor(3.0f);
    EXPECT_EQ(hits.size(), inside) << "no tick after leaving";
    EXPECT_TRUE(area->AffectedHitEntities().empty());
}

TEST_F(DamageOverTimeArea, ItHitsBodiesOfAnyLayerButListsOnlyTheAffectedLayersAndNeverTheIgnored) {
    const auto area = Place();
    const auto stranger = Walker("Stranger", Vector3(0.3f, 0.0f, 0.0f), content::layers::SmallDynamic);
    const auto ignored = Walker("Ignored", Vector3(-0.3f, 0.0f, 0.0f), content::layers::Character);
    // Set before any time runs, so the ignored body cannot take an early tick.
    area->SetIgnorable(std::vector<Ref<HitEntity>>{ignored});
    engine.RunFor(2.1f);
    EXPECT_LT(stranger->Health.Current, stranger->Health.Max) << "another layer is hit all the same";
    EXPECT_FLOAT_EQ(ignored->Health.Current, ignored->Health.Max) << "the ignored never";
    for (const auto& collider : area->AffectedColliders())
        EXPECT_NE(collider->gameObject().name(), "Stranger") << "but only the affected layers are listed";
}

TEST_F(DamageOverTimeArea, AGrowingAreaStopsAtTheFirstRadiusAboveItsLimitAndAReusedOneStartsAgainFromItsDefault) {
    const auto area = Place<::DamageOverTimeArea>([](::DamageOverTimeArea& a) {
        a.MinRadius = 1.0f;
        a.MaxRadius = 3.0f;
        a.GrowPerSecond = 2.0f;
        a.EffectDuration = 2.0f;
    });
    area->Activate();
    // Growing from 1 to 3 at 2 per second takes 1 s, so after 1.5 s the growth has stopped.
    engine.RunFor(1.5f);
    EXPECT_GT(area->CurrentRadius(), 3.0f);
    // The radius may pass the limit by one fixed step of growth: with a step of 0.02 s that would
    // be 0.04. The last term allows for float rounding.
    EXPECT_LE(area->CurrentRadius(), 3.0f + 2.0f * engine::Time::fixedDeltaTime() + 1e-4f);
    // This brings the total to 2.1 s, just past the duration of 2 s.
    engine.RunFor(0.6f);
    EXPECT_FALSE(area->IsActive());
    // A body that stands where only the grown area reached.
    Walker("Far", Vector3(2.5f, 0.0f, 0.0f), content::layers::Character);
    engine.RunFor(0.1f);
    area->Activate();
    EXPECT_FLOAT_EQ(area->CurrentRadius(), 1.0f);
    EXPECT_TRUE(area->AffectedHitEntities().empty()) << "the overlap test uses the default radius";
    // In half a second the radius grows only from 1 to about 2, still short of the body at 2.5, so
    // no hit may come.
    engine.RunFor(0.5f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(DamageOverTimeArea, AThreeSecondAreaOnAStandingBodyHitsItTwoOrThreeTimes) {
    const auto area = Place<::DamageOverTimeArea>([](::DamageOverTimeArea& a) { a.EffectDuration = 3.0f; });
    const auto body = Walker("Standing", Vector3(0.0f, 0.0f, 0.5f), content::layers::Character);
    engine.RunFor(0.37f);
    // The body is passed as its own initiator, which shows that the initiator is not spared by the
    // area.
    area->Activate(body);
    // The run outlasts the area by a second, so ticks after its end would push the count above
    // three.
    engine.RunFor(4.0f);
    EXPECT_GE(hits.size(), 2u);
    EXPECT_LE(hits.size(), 3u);
    EXPECT_EQ(body->LastHitOwner, Ref<HitEntity>(body)) << "the initiator is credited";
}

TEST_F(DamageOverTimeArea, AnUntimedAreaIsActiveExactlyWhileItsObjectIsEnabled) {
    // No duration is set and Activate() is never called; enabling the object in Place() is enough
    // to make the area active.
    const auto area = Place();
    EXPECT_TRUE(area->IsActive());
    area->gameObject().SetActive(false);
    EXPECT_FALSE(area->IsActive());
    EXPECT_FALSE(area->TriggerCollider->enabled());
    area->gameObject().SetActive(true);
    EXPECT_TRUE(area->IsActive());
}

}  // namespace
