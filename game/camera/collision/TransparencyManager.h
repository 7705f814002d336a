#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Material.h"

namespace Game::Character::CollisionSystem {

// Fades the see-through objects that camera collision reports in its way to half transparency, and back to
// their own alpha a tenth of a second after the last report.
class TransparencyManager : public engine::Behaviour {
    ENGINE_COMPONENT(TransparencyManager)
public:
    struct TransObject {
        float originalAlpha = 1.0f;
        bool fadeIn = true;
        float fadeoutTimer = 0.0f;
        // Each object smooths on its own rate, so one arriving does not jolt another mid-fade.
        float fadeVelocity = 0.0f;
        // The shared material of the object's own renderer when it was reported; none without one.
        std::shared_ptr<engine::render::Material> material;
    };

    static constexpr float fadeoutTimerMax = 0.1f;

    // The registered manager, else one made under the camera root as "TransparencyManager".
    static TransparencyManager& Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    // The object stands in the camera's way this step.
    void UpdateObject(const engine::Ref<engine::GameObject>& obj);
    bool IsTracked(const engine::GameObject& obj) const;

    // The alpha of the shared material of the object's own mesh renderer; 1 without one.
    static float GetAlpha(const engine::GameObject& obj);
    static void SetAlpha(const engine::GameObject& obj, float alpha);

    float TransparencyMax = 0.5f;
    float TransparencyFadeOut = 0.2f;
    float TransparencyFadeIn = 0.1f;
    // In report order, so the pass over them is the same every run.
    std::vector<std::pair<engine::Ref<engine::GameObject>, TransObject>> objects;

private:
    static std::shared_ptr<engine::render::Material> SharedMaterial(const engine::GameObject& obj);
    // The alpha the material had before anything faded it: objects sharing a material share it.
    float OriginalAlphaOf(const std::shared_ptr<engine::render::Material>& material) const;
    static float AlphaOf(const TransObject& entry);
    static void SetAlphaOf(const TransObject& entry, float alpha);
    static void ResetStatics();

    static engine::Ref<TransparencyManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::CollisionSystem
