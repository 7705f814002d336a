/*
 * Pins down what Instance() answers over a manager's life: null without one, the manager while it
 * lives in a scene, and null again after its destruction. The scene test also asks from another
 * component's Awake, before the manager has woken.
 */
#include "game/modes/GameplayFlowManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Asks for the match manager as it wakes, before anything later in its scene has woken.
class EarlyAsker : public engine::Behaviour {
    ENGINE_COMPONENT(EarlyAsker)

public:
    // The answer is kept as a raw pointer and compared later, since the test body cannot run in
    // the middle of the scene's waking.
    void Awake() override { seen = GameplayFlowManager::Instance(); }
    GameplayFlowManager* seen = nullptr;
};

TEST(GameplayFlowManager, WithoutAManagerTheAnswerIsNullEvenWithTemplatesAround) {
    engine::Engine engine;
    EXPECT_EQ(GameplayFlowManager::Instance(), nullptr);
    // A template's manager is outside every scene: found by nobody, registered by nobody.
    engine::Templates::Register("MatchTemplate", [] {
        const Ref<GameObject> root = GameObject::Create("MatchTemplate");
        root->AddComponent<GameplayFlowManager>();
        return root;
    });
    engine::Templates::Get("MatchTemplate");
    EXPECT_EQ(GameplayFlowManager::Instance(), nullptr);
}

TEST(GameplayFlowManager, AManagerIsRegisteredWhileItLivesAndFoundBeforeItWakes) {
    engine::Engine engine;
    engine::SceneManager::RegisterScene("Match", [](engine::Scene&) {
        // The asker is created ahead of the manager, so it wakes first; swapping the two lines
        // would lose the early case.
        GameObject::Create("Asker")->AddComponent<EarlyAsker>();
        GameObject::Create("Match")->AddComponent<GameplayFlowManager>();
    });
    engine::SceneManager::LoadScene("Match");
    engine.Step();
    const Ref<GameObject> match = GameObject::Find("Match");
    ASSERT_TRUE(match);
    const Ref<GameplayFlowManager> manager = match->GetComponent<GameplayFlowManager>();
    // A pointer set in the manager's own Awake would still be null here, so the lookup has to
    // search the scene.
    EXPECT_EQ(GameObject::Find("Asker")->GetComponent<EarlyAsker>()->seen, manager.Get());
    EXPECT_EQ(GameplayFlowManager::Instance(), manager.Get());

    engine::Object::Destroy(match);
    engine.Step();
    EXPECT_EQ(GameplayFlowManager::Instance(), nullptr);

    // A later match registers as it is created.
    const auto next = GameObject::Create("Next match")->AddComponent<GameplayFlowManager>();
    // No step comes between creation and question.
    EXPECT_EQ(GameplayFlowManager::Instance(), next.Get());
}

}  // namespace
