#include "game/camera/collision/TransparencyManager.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/modes/CameraInstance.h"

namespace Game::Character::CollisionSystem {

using engine::GameObject;
using engine::Mathf;
using engine::Ref;

namespace {

// The smoothing can stall a rounding step short of its goal; closer than this no eye tells the difference,
// and the material gets its exact alpha back.
constexpr float kArrived = 1e-4f;

}  // namespace

Ref<TransparencyManager> TransparencyManager::instance;
const engine::StaticResetRegistrar TransparencyManager::s_reset{&TransparencyManager::ResetStatics};

void TransparencyManager::ResetStatics() {
    instance = nullptr;
}

TransparencyManager& TransparencyManager::Instance() {
    if (!instance)
        instance = Utils::CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
    return *instance;
}

void TransparencyManager::Awake() {
    instance = Ref<TransparencyManager>(this);
    objects.clear();
}

void TransparencyManager::OnDestroy() {
    if (instance == Ref<TransparencyManager>(this))
        instance = nullptr;
}

void TransparencyManager::UpdateObject(const Ref<GameObject>& obj) {
    if (!obj)
        return;
    const auto tracked = std::find_if(objects.begin(), objects.end(),
                                      [&obj](const auto& entry) { return entry.first == obj; });
    if (tracked != objects.end()) {
        tracked->second.fadeIn = true;
        tracked->second.fadeoutTimer = 0.0f;
        return;
    }
    TransObject entry;
    entry.material = SharedMaterial(*obj);
    entry.originalAlpha = OriginalAlphaOf(entry.material);
    objects.emplace_back(obj, std::move(entry));
}

bool TransparencyManager::IsTracked(const GameObject& obj) const {
    return std::any_of(objects.begin(), objects.end(),
                       [&obj](const auto& entry) { return entry.first.Get() == &obj; });
}

float TransparencyManager::OriginalAlphaOf(const std::shared_ptr<engine::render::Material>& material) const {
    if (!material)
        return 1.0f;
    // A second object on a material that is already fading would otherwise record the faded alpha as its
    // own and leave the material faded for good when it returns.
    for (const auto& [other, entry] : objects) {
        if (entry.material == material)
            return entry.originalAlpha;
    }
    return material->color().a;
}

float TransparencyManager::AlphaOf(const TransObject& entry) {
    return entry.material ? entry.material->color().a : 1.0f;
}

void TransparencyManager::SetAlphaOf(const TransObject& entry, float alpha) {
    if (!entry.material)
        return;
    engine::Color color = entry.material->color();
    color.a = alpha;
    entry.material->SetColor(color);
}

void TransparencyManager::Update() {
    const float dt = engine::Time::deltaTime();
    // A destroyed object may leave its material behind on others: give it back its own alpha.
    std::erase_if(objects, [](const auto& entry) {
        if (entry.first)
            return false;
        SetAlphaOf(entry.second, entry.second.originalAlpha);
        return true;
    });
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        TransObject& entry = it->second;
        entry.fadeoutTimer += dt;
        if (entry.fadeoutTimer > fadeoutTimerMax)
            entry.fadeIn = false;
        const float current = AlphaOf(entry);
        if (entry.fadeIn) {
            SetAlphaOf(entry, Mathf::SmoothDamp(current, TransparencyMax, entry.fadeVelocity,
                                                TransparencyFadeIn, Mathf::Infinity, dt));
            continue;
        }
        const float alpha = Mathf::SmoothDamp(current, entry.originalAlpha, entry.fadeVelocity,
                                              TransparencyFadeOut, Mathf::Infinity, dt);
        if (Mathf::Abs(alpha - entry.originalAlpha) < kArrived) {
            // One object leaves per frame; the ones after it carry on from the next frame.
            SetAlphaOf(entry, entry.originalAlpha);
            objects.erase(it);
            return;
        }
        SetAlphaOf(entry, alpha);
    }
}

void TransparencyManager::OnApplicationQuit() {
    for (const auto& [obj, entry] : objects)
        SetAlphaOf(entry, entry.originalAlpha);
}

std::shared_ptr<engine::render::Material> TransparencyManager::SharedMaterial(const GameObject& obj) {
    const auto renderer = obj.GetComponent<engine::render::MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

float TransparencyManager::GetAlpha(const GameObject& obj) {
    const auto material = SharedMaterial(obj);
    return material ? material->color().a : 1.0f;
}

void TransparencyManager::SetAlpha(const GameObject& obj, float alpha) {
    const auto material = SharedMaterial(obj);
    if (!material)
        return;
    engine::Color color = material->color();
    color.a = alpha;
    material->SetColor(color);
}

}  // namespace Game::Character::CollisionSystem
