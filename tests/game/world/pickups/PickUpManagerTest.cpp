/*
 * Checks how the pickup manager places pickups, limits how many are out, reports missing kinds and
 * provides itself on request. The fixture registers a template for 9 mm bullets alone, hands it to
 * the manager and only then switches the manager on. Pickups placed through the manager enter its
 * list of dropped ones in order, and leave it when they are taken or when the limit pushes the
 * oldest out. The error cases depend on no other kind having a template.
 */
#include "game/world/pickups/PickUpManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/world/pickups/BulletsPickup.h"
#include "game/world/pickups/PickUp.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::BulletsPickup;
using Game::GlobalComponent::PickUp;
using Game::Weapons::AmmoTypes;

class PickUpManager : public game_test::DamageFixture {
protected:
    PickUpManager() {
        engine::Templates::Register("Bullets9mm", [] {
            const auto object = GameObject::Create("Bullets9mm");
            object->AddComponent<BulletsPickup>()->BulletType = AmmoTypes::mm9;
            return object;
        });
        const auto object = GameObject::Create("Pickups");
        object->SetActive(false);
        manager = object->AddComponent<Game::GlobalComponent::PickUpManager>();
        // The list is filled while the object is off, so the manager already has its template when
        // it starts.
        manager->Pickups = {engine::Templates::Get("Bullets9mm")};
        object->SetActive(true);
    }

    Ref<Game::GlobalComponent::PickUpManager> manager;
};

TEST_F(PickUpManager, AtMostTwentyPlacedPickupsStayOutTheOldestGoesBackFirst) {
    std::vector<Ref<PickUp>> placed;
    for (int i = 0; i < Game::GlobalComponent::PickUpManager::MaxPlacedPickups; ++i)
        placed.push_back(
            manager->GenerateBulletsOnPoint({static_cast<float>(i), 0.0f, 0.0f}, AmmoTypes::mm9));
    EXPECT_EQ(manager->DropedPickups().size(), 20u);
    // This is one more than the limit, so placing it has to make room first: 20 out before, 20
    // after.
    const auto newest = manager->GenerateBulletsOnPoint({0.0f, 0.0f, 5.0f}, AmmoTypes::mm9);
    EXPECT_EQ(manager->DropedPickups().size(), 20u);
    // The oldest went back to its pool (which hands the same object out again for the newest).
    EXPECT_EQ(manager->DropedPickups().front(), placed[1]);
    EXPECT_EQ(manager->DropedPickups().back(), newest);
    EXPECT_FALSE(manager->PickupWasTaked(newest));

    // The last of the first twenty is still out, since only the very first was pushed back. Taking
    // it leaves 20 - 1 = 19.
    placed.back()->TakePickUp();
    EXPECT_TRUE(manager->PickupWasTaked(placed.back()));
    EXPECT_EQ(manager->DropedPickups().size(), 19u);
    EXPECT_FALSE(placed.back()->gameObject().activeInHierarchy()) << "a taken pickup goes back to its pool";
}

TEST_F(PickUpManager, AKindWithoutATemplateIsAnErrorThatNamesIt) {
    // Each case keeps its call as a function, so the loop can run it inside the try block and
    // compare what it throws.
    struct Case {
        const char* name;
        std::function<void()> place;
        std::string message;
    };
    const Case cases[] = {
        {"bullets", [&] { manager->GenerateBulletsOnPoint(Vector3::zero(), AmmoTypes::cal12); },
         "Pickup bullets for weapon cal12 not assigned!"},
        {"a weapon", [&] { manager->GenerateWeaponOnPoint(Vector3::zero(), WeaponNameList::Glock); },
         "Pickup for weapon Glock not assigned!"},
        {"a random health pack",
         [&] {
             // The error names the kind that was asked for, Random, and not a kind picked at
             // random.
             manager->GenerateHealthPackOnPoint(Vector3::zero(),
                                                Game::GlobalComponent::PickUpManager::HealthPackType::Random);
         },
         "Pickup for Helathpack type of Random not assigned!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.place();
            // Reached only if the call returned normally. It records a failure for this case, and
            // the loop goes on to the next.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // The whole text is compared letter for letter, so a change to the manager's wording
            // has to be made here as well.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(PickUpManager, AskedBeforeOneIsInTheSceneAnEmptyManagerIsMade) {
    // The manager is destroyed at once and not at the end of the frame, so the request below finds
    // none and has to make one.
    engine::Object::DestroyImmediate(Ref<GameObject>(manager->gameObject()));
    Game::GlobalComponent::PickUpManager& made = Game::GlobalComponent::PickUpManager::Instance();
    EXPECT_TRUE(made.Pickups.empty());
    // The second request must return the same object, otherwise each caller would place pickups in
    // a manager of its own.
    EXPECT_EQ(&made, &Game::GlobalComponent::PickUpManager::Instance());
}

}  // namespace
