#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "game/core/pool/PoolEventProcessor.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::GlobalComponent {

// Reusable instances of object templates, one pool per template name. An instance is either vacant
// (inactive, under its pool's holder, at the world origin) or in use (active, at the scene's top level).
// Taking one calls Init on its IInitable parts, returning it runs its before-return callbacks and then
// DeInit. Pools are filled ahead with a few instances and then one instance at a time, at most one
// template instantiated per 0.6 s in the background.
class PoolManager : public engine::Behaviour {
    ENGINE_COMPONENT(PoolManager)

public:
    struct PoolConfig {
        engine::Ref<engine::GameObject> Prefab;
        int32_t InitialCount = 2;
        // Bounds the instances out at once and the instances the refill creates.
        int32_t MaximumCount = 100;
        // The kind of each IInitable part of the template, in part order: a kind appears once per part.
        // A take initialises every part of each listed kind, derived kinds included, so a part whose own
        // kind derives from another listed kind is initialised once for each of them.
        std::vector<std::reference_wrapper<const std::type_info>> InitableComponents;
        // Where vacant instances wait: "<template name>_Pool", under the manager.
        engine::Ref<engine::GameObject> Wrapper;
        int32_t ItemsInUse = 0;
        // The limit was said since the pool last had half its maximum or fewer out: a pool that stays
        // near its limit says so once, not at every take.
        bool LimitSaid = false;
    };

    struct PoolFillRequest {
        std::shared_ptr<std::vector<engine::Ref<engine::GameObject>>> VacantObjects;
        std::shared_ptr<PoolConfig> Config;
        int32_t ToFillCount = 0;
    };

    PoolManager() = default;
    // Designer values only: pools, throttles and callbacks belong to the manager that made them.
    PoolManager(const PoolManager& other) : Behaviour(other), IsDebug(other.IsDebug) {}

    // Records when each instance was taken and lists the instances in use every 10 s.
    bool IsDebug = false;
    std::vector<engine::Ref<engine::GameObject>> DebugArray;
    int32_t TotalItemsCount = 0;
    int32_t ItemInUseCount = 0;

    // Throws "PoolManager is not initialized" when no manager is registered or it is gone with its scene.
    static PoolManager& Instance();

    // Takes an instance of the template, creating its pool (with 2 instances) on first use.
    engine::Ref<engine::GameObject> GetFromPool(const engine::Ref<engine::GameObject>& prefab);
    engine::Ref<engine::GameObject> GetFromPool(const engine::Ref<engine::GameObject>& prefab,
                                                const engine::Vector3& position,
                                                const engine::Quaternion& rotation);
    // As GetFromPool, but nothing when the pool has all its instances out (the refill's warning says so):
    // a caller that can do without an instance degrades what it serves instead of ending the game.
    engine::Ref<engine::GameObject> TryGetFromPool(const engine::Ref<engine::GameObject>& prefab);
    engine::Ref<engine::GameObject> TryGetFromPool(const engine::Ref<engine::GameObject>& prefab,
                                                   const engine::Vector3& position,
                                                   const engine::Quaternion& rotation);
    // The part of kind T of an instance, or nothing at the limit.
    template <class T>
    engine::Ref<T> TryGetFromPool(const engine::Ref<T>& prefabPart) {
        const engine::Ref<engine::GameObject> instance = TryGetFromPool(ObjectOf(prefabPart));
        return instance ? instance->template GetComponent<T>() : engine::Ref<T>();
    }
    // The part of kind T of an instance of the template that `prefabPart` belongs to.
    template <class T>
    engine::Ref<T> GetFromPool(const engine::Ref<T>& prefabPart);
    template <class T>
    engine::Ref<T> GetFromPool(const engine::Ref<T>& prefabPart, const engine::Vector3& position,
                               const engine::Quaternion& rotation);
    // The part of kind T of an instance of the template.
    template <class T>
    engine::Ref<T> GetFromPool(const engine::Ref<engine::GameObject>& prefab);

    // Takes from an existing pool by name; initialises the parts like GetFromPool. Throws "No such pool
    // named <name>" when there is no such pool, and a message naming the maximum when the pool is at it.
    engine::Ref<engine::GameObject> GetFromPoolNotInitable(std::string_view poolName,
                                                           const engine::Vector3& position,
                                                           const engine::Quaternion& rotation);
    template <class T>
    engine::Ref<T> GetFromPoolNotInitable(std::string_view poolName, const engine::Vector3& position,
                                          const engine::Quaternion& rotation) {
        const auto instance = GetFromPoolNotInitable(poolName, position, rotation);
        return instance->GetComponent<T>();
    }

    // Creates the template's pool unless one of its name exists (which keeps its own settings).
    void InitPoolingPrefab(const engine::Ref<engine::GameObject>& prefab, int32_t initialCount);
    template <class T>
    void InitPoolingPrefab(const engine::Ref<T>& prefabPart, int32_t initialCount) {
        InitPoolingPrefab(ObjectOf(prefabPart), initialCount);
    }

    // False for an object that is not in use, unless it is a vacant one under the manager.
    bool ReturnToPool(const engine::Ref<engine::GameObject>& poolingObject);
    template <class T>
    bool ReturnToPool(const engine::Ref<T>& part) {
        return ReturnToPool(ObjectOf(part));
    }

    // Returns the object after `seconds` of game time, unless it has been returned (or taken again) by then.
    bool ReturnToPoolWithDelay(const engine::Ref<engine::GameObject>& poolingObject, float seconds);
    template <class T>
    bool ReturnToPoolWithDelay(const engine::Ref<T>& part, float seconds) {
        return ReturnToPoolWithDelay(ObjectOf(part), seconds);
    }

    // A callback for the object's next return only; false when the object is not in use.
    bool AddBeforeReturnEvent(const engine::Ref<engine::GameObject>& poolingObject,
                              PoolEventProcessor::PoolEvent callback);
    template <class T>
    bool AddBeforeReturnEvent(const engine::Ref<T>& part, PoolEventProcessor::PoolEvent callback) {
        return AddBeforeReturnEvent(ObjectOf(part), std::move(callback));
    }

    // The template of an instance in use; null otherwise.
    engine::Ref<engine::GameObject> PrefabOf(const engine::Ref<engine::GameObject>& poolingObject) const;
    // The templates of the pools made so far, in name order (for tools that take each pool to its limit).
    std::vector<engine::Ref<engine::GameObject>> PoolTemplates() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct InUse {
        std::string poolName;
        // Tells one checkout of an instance from the next.
        uint64_t checkout = 0;
    };
    using VacantList = std::vector<engine::Ref<engine::GameObject>>;

    template <class T>
    static engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<T>& part) {
        return part ? engine::Ref<engine::GameObject>(part->gameObject()) : engine::Ref<engine::GameObject>();
    }
    static void ResetStatics();

    // An on-screen UI element is re-parented without keeping its world placement, any other object keeps it.
    static void PlaceUnder(engine::GameObject& instance, const engine::Ref<engine::Transform>& parent);
    engine::Ref<engine::GameObject> CreateInstance(PoolConfig& config);
    int32_t Refill(VacantList& vacant, PoolConfig& config);
    void AutoFill();
    void DebugListing();
    void CallOnInitables(const engine::GameObject& instance, const PoolConfig& config, bool init) const;
    bool IsOwnObject(const engine::Ref<engine::GameObject>& object) const;
    engine::Routine ReturnAfter(engine::Ref<engine::GameObject> poolingObject, uint64_t checkout,
                                float seconds);

    static engine::Ref<PoolManager> s_instance;
    static const engine::StaticResetRegistrar s_reset;

    std::map<std::string, std::shared_ptr<VacantList>, std::less<>> storage;
    std::unordered_map<engine::Ref<engine::GameObject>, InUse> itemsInUse;
    std::unordered_map<engine::Ref<engine::GameObject>, float> debugItemsInUse;
    std::map<std::string, std::shared_ptr<PoolConfig>, std::less<>> poolConfigsByName;
    std::vector<PoolFillRequest> fillRequests;
    PoolEventProcessor eventProcessor;
    std::optional<SlowUpdateProc> debugProc;
    std::optional<SlowUpdateProc> fillProc;
    uint64_t checkouts = 0;
};

template <class T>
engine::Ref<T> PoolManager::GetFromPool(const engine::Ref<T>& prefabPart) {
    return GetFromPool(ObjectOf(prefabPart))->template GetComponent<T>();
}

template <class T>
engine::Ref<T> PoolManager::GetFromPool(const engine::Ref<T>& prefabPart, const engine::Vector3& position,
                                        const engine::Quaternion& rotation) {
    return GetFromPool(ObjectOf(prefabPart), position, rotation)->template GetComponent<T>();
}

template <class T>
engine::Ref<T> PoolManager::GetFromPool(const engine::Ref<engine::GameObject>& prefab) {
    return GetFromPool(prefab)->template GetComponent<T>();
}

}  // namespace Game::GlobalComponent
