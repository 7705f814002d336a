/*
 * Checks which manager Instance returns while several exist, and what it falls back on once the
 * registered one is destroyed.
 */
#include "game/core/scenes/GameManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Manager = Game::Managers::GameManager;

TEST(GameManager, TheFirstCreatedIsRegisteredAndAnotherDoesNotReplaceIt) {
    engine::Engine engine;
    const Ref<Manager> first = GameObject::Create("First")->AddComponent<Manager>();
    GameObject::Create("Second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first.Get());
}

TEST(GameManager, OnceTheRegisteredOneIsGoneTheScenesAreSearched) {
    engine::Engine engine;
    const Ref<GameObject> first = GameObject::Create("First");
    first->AddComponent<Manager>();
    const Ref<Manager> second = GameObject::Create("Second")->AddComponent<Manager>();
    // Destroyed at once, without waiting for a frame to end, so the next Instance call has to
    // search and find the second.
    engine::Object::DestroyImmediate(first);

    EXPECT_EQ(Manager::Instance(), second.Get());
    engine::Object::DestroyImmediate(Ref<engine::Object>(second->gameObject()));
    // With no manager left, the result is null and not a stale pointer.
    EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace
