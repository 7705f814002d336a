// The player body's own damage rules: the heal offer before a near-fatal hit, fall damage and the
// superhero landing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/modes/CameraManager.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;

// Keeps each heal offer's callback for the test to answer.
class HeldOffers : public Game::UI::HelpfullAdsManager {
    ENGINE_COMPONENT(HeldOffers)

public:
    // Keeps heal offers alone; other types are dropped and their callbacks never run.
    void OfferAssistance(Game::UI::HelpfullAdsType type, const HelpCallback& callback) override {
        if (type == Game::UI::HelpfullAdsType::Heal)
            pending.push_back(callback);
    }
    // Only counts the calls, so a test can tell that the player reported a finished offer.
    void DecraseLastofferTime() override { ++moved; }
    void Answer(bool granted) {
        // Needs at least one pending offer. The callback is copied and removed from the list
        // before it runs, so an offer made from inside it can be appended without disturbing this
        // one.
        const HelpCallback callback = pending.front();
        pending.erase(pending.begin());
        callback(granted);
    }

    std::vector<HelpCallback> pending;
    int moved = 0;
};

class PlayerDamage : public PlayerFixture {
protected:
    PlayerDamage() {
        AddGround(0.0f, 0.0f, 0.0f, {80.0f, 1.0f, 80.0f});
        engine::GameObject::Create("Camera")->AddComponent<Game::Character::CameraManager>();
    }

    // Adds whichever template is named, the robot by default, and runs two frames before the test
    // touches the body.
    Ref<Player> Robot(std::string_view templateName = content::kPlayerRobotTemplate) {
        const Ref<Player> body = AddPlayer(templateName, {0.0f, 0.0f, 0.0f});
        Frames(2);
        return body;
    }

    static void Hit(const Ref<Player>& body, float damage) {
        body->OnHit(DamageType::MeleeHit, nullptr, damage, Vector3::zero(), Vector3::forward(), 0.0f);
    }
};

TEST_F(PlayerDamage, ANearFatalHitWaitsForTheHealOfferAndOnlyOneOfferIsOpen) {
    const auto ads = engine::GameObject::Create("Ads")->AddComponent<HeldOffers>();
    ads->HelpTimerLength = 30.0f;
    const Ref<Player> body = Robot();
    ASSERT_FLOAT_EQ(body->LowerHpThreshold(), 0.1f * body->Health.Max);
    // 15 % less a hit of 6 % leaves 9 %, just under the 10 % threshold, so this hit calls for an
    // offer.
    body->Health.Current = 0.15f * body->Health.Max;
    const float before = body->Health.Current;

    Hit(body, 0.06f * body->Health.Max);
    ASSERT_EQ(ads->pending.size(), 1u) << "9 % left would be below the 10 % threshold";
    EXPECT_FLOAT_EQ(body->Health.Current, before) << "the hit is held back";
    // While the first offer is open, a like hit is neither held back nor offered help: health goes
    // from 15 % to 9 %.
    Hit(body, 0.06f * body->Health.Max);
    EXPECT_EQ(ads->pending.size(), 1u) << "a second offer waits for the first";
    EXPECT_FLOAT_EQ(body->Health.Current, before - 0.06f * body->Health.Max) << "hits meanwhile pass";

    ads->Answer(false);
    // The held hit is applied on refusal on top of the one that passed: 15 - 6 - 6 = 3 %.
    EXPECT_FLOAT_EQ(body->Health.Current, before - 0.12f * body->Health.Max) << "refused: the hit lands";
    EXPECT_EQ(ads->moved, 1);
    // The pause takes its length from HelpTimerLength, set above.
    EXPECT_FLOAT_EQ(body->TimeBeforNextHelpOffer(), 30.0f);
    // Health is at 3 %, far under the threshold, so only the running pause keeps a new offer away.
    Hit(body, 1.0f);
    EXPECT_TRUE(ads->pending.empty()) << "no offer while the pause runs";
}

TEST_F(PlayerDamage, ATakenHealOfferRestoresHalfTheHealthAndDropsTheHit) {
    const auto ads = engine::GameObject::Create("Ads")->AddComponent<HeldOffers>();
    const Ref<Player> body = Robot();
    body->Health.Current = 0.15f * body->Health.Max;
    Hit(body, 0.06f * body->Health.Max);
    ASSERT_EQ(ads->pending.size(), 1u);
    ads->Answer(true);
    // 15 % plus half of the maximum gives 65 %; had the held hit landed as well, 59 % would be
    // left.
    EXPECT_FLOAT_EQ(body->Health.Current, 0.65f * body->Health.Max);
    EXPECT_FALSE(body->HelpOfferPending());
}

TEST_F(PlayerDamage, WithoutTheHelpManagerANearFatalHitLandsAtOnce) {
    // No HeldOffers object is created here, so there is nobody to ask and the hit must not be left
    // waiting.
    const Ref<Player> body = Robot();
    body->Health.Current = 0.15f * body->Health.Max;
    Hit(body, 0.06f * body->Health.Max);
    EXPECT_FLOAT_EQ(body->Health.Current, 0.09f * body->Health.Max);
}

TEST_F(PlayerDamage, ALandingAboveTenMetresASecondCostsHealthAndKnocksTheBodyDown) {
    struct Case {
        float speed;
        float cost;
        bool knocked;
    };
    // The costs equal the square of the speed above 10: 2 squared is 4, 3 squared is 9. The
    // negative speed shows that the sign does not matter, and exactly 10 is still free.
    for (const Case c : {Case{12.0f, 4.0f, true}, Case{10.0f, 0.0f, false}, Case{-13.0f, 9.0f, true}}) {
        SCOPED_TRACE(c.speed);
        const Ref<Player> body = Robot(content::kPlayerHumanoidTemplate);
        ASSERT_FALSE(body->RDCollInvul());
        body->rigidbody->mass = 75.0f;
        const float before = body->Health.Current;
        // The sideways 3 must not count: with it the middle case would have a speed of about 10.44
        // and no longer be harmless.
        body->GetAnimationController()->OnFallImpactCallback(Vector3(3.0f, c.speed, 0.0f));
        EXPECT_FLOAT_EQ(before - body->Health.Current, c.cost);
        EXPECT_EQ(static_cast<bool>(body->CurrentRagdoll()), c.knocked);
        // The ragdoll and the body are both cleared away, and a frame is run, before the next case
        // adds a body at the same spot.
        body->ClearCurrentRagdoll();
        engine::Object::Destroy(Ref<engine::GameObject>(body->gameObject()));
        Frames(1);
    }
}

TEST_F(PlayerDamage, ASuperheroLandingNeverHurts) {
    const Ref<Player> body = Robot();
    body->GetAnimationController()->useSuperheroLandings = true;
    // Called after the flag is set, so that the choice of landing handling can take the flag into
    // account.
    body->UpdateOnFallImpact();
    Seconds(2.5f);
    // Read after the wait, so whatever happens to health in those seconds stays out of the
    // comparison.
    const float before = body->Health.Current;
    // Three times the harmless speed, which would hurt and knock down a body landing the ordinary
    // way.
    body->GetAnimationController()->OnFallImpactCallback(Vector3(0.0f, -30.0f, 0.0f));
    EXPECT_FLOAT_EQ(body->Health.Current, before);
    EXPECT_FALSE(body->CurrentRagdoll());
}

}  // namespace
}  // namespace game_test
