/*
 * Hands out reusable instances of templates by name and takes them back. InitPoolingPrefab enters
 * a settings record and a vacant list under the template's name in two maps, so a name found in
 * one is looked up in the other without a test. A take moves an instance from the vacant list to
 * itemsInUse, and ReturnToPool moves it back. Each take gets a fresh checkout number, by which a
 * delayed return recognises the take it belongs to. FixedUpdate drives the background refill and
 * the debug listing through two throttles that Awake has to create first.
 */
#include "game/core/pool/PoolManager.h"

#include <cxxabi.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pool/IInitable.h"
#include "game/core/scenes/GameManager.h"

namespace Game::GlobalComponent {

namespace {

constexpr float kDebugListingInterval = 10.0f;
// With kRefillCount at 3, the request queued by an emptied pool takes three ticks, roughly 1.8 s,
// once it is at the front of the queue.
constexpr float kAutoFillInterval = 0.6f;
// Instances added, one per auto-fill tick, after a take has emptied a pool.
constexpr int32_t kRefillCount = 3;

using engine::GameObject;
using engine::Ref;

// Whether the part is of the kind or of a kind derived from it. The kinds are only known at run time (they
// are read off the template's parts), so this asks the runtime's own cast, the one dynamic_cast compiles to.
bool IsOfKind(const IInitable& part, const std::type_info& kind) {
    // The ABI describes a class type by __class_type_info or a type derived from it, which is what
    // makes this static_cast valid for IInitable.
    const auto* from = static_cast<const abi::__class_type_info*>(&typeid(IInitable));
    const auto* to = dynamic_cast<const abi::__class_type_info*>(&kind);
    // -1: no hint about where the kind sits in the part's class tree.
    return to != nullptr && abi::__dynamic_cast(&part, from, to, -1) != nullptr;
}

// Gives the shortest decimal text that reads back as the same float, so 12.5f becomes "12.5".
// to_chars writes no terminator, hence the string is built from the two pointers.
std::string ShortestText(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace

Ref<PoolManager> PoolManager::s_instance;
const engine::StaticResetRegistrar PoolManager::s_reset{&PoolManager::ResetStatics};

void PoolManager::ResetStatics() {
    s_instance = nullptr;
}

PoolManager& PoolManager::Instance() {
    if (!s_instance)
        throw std::runtime_error("PoolManager is not initialized");
    return *s_instance;
}

// The first manager to wake becomes the shared instance. A later one leaves it in place but still
// gets its own throttles, which FixedUpdate dereferences.
void PoolManager::Awake() {
    if (!s_instance)
        s_instance = Ref<PoolManager>(this);
    debugProc.emplace([this] { DebugListing(); }, kDebugListingInterval);
    fillProc.emplace([this] { AutoFill(); }, kAutoFillInterval);
}

void PoolManager::FixedUpdate() {
    debugProc->ProceedOnFixedUpdate();
    fillProc->ProceedOnFixedUpdate();
}

// Only the registered manager clears the instance, so destroying a second one leaves the first
// reachable.
void PoolManager::OnDestroy() {
    if (s_instance == Ref<PoolManager>(this))
        s_instance = nullptr;
}

Ref<GameObject> PoolManager::GetFromPool(const Ref<GameObject>& prefab) {
    return GetFromPool(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
}

Ref<GameObject> PoolManager::GetFromPool(const Ref<GameObject>& prefab, const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
    // The count matters only for the template's first take. A pool prepared earlier with another
    // count stays as it is.
    InitPoolingPrefab(prefab, 2);
    return GetFromPoolNotInitable(prefab->name(), position, rotation);
}

void PoolManager::InitPoolingPrefab(const Ref<GameObject>& prefab, int32_t initialCount) {
    const std::string& name = prefab->name();
    if (poolConfigsByName.contains(name))
        return;
    // An object named "Crate(Clone)" is refused as a template, since pools are keyed by name and
    // meant for the original objects.
    if (name.find("(Clone)") != std::string::npos)
        throw std::runtime_error("Prefab based objects are only allowed");

    auto config = std::make_shared<PoolConfig>();
    config->Prefab = prefab;
    config->InitialCount = initialCount;
    // typeid(*part) yields the part's actual class, not IInitable. These kinds are what
    // CallOnInitables later matches against the parts of each instance.
    for (const Ref<IInitable>& part : prefab->GetComponentsInChildren<IInitable>(true)) {
        config->InitableComponents.emplace_back(typeid(*part));
    }
    config->Wrapper = GameObject::Create(name + "_Pool", Ref<engine::Transform>(transform()));
    config->Wrapper->transform().SetPosition(engine::Vector3::zero());

    // Shared ownership, because a queued PoolFillRequest holds the same list as the map does.
    auto vacant = std::make_shared<VacantList>();
    storage.emplace(name, vacant);
    for (int32_t i = 0; i < initialCount; ++i)
        vacant->push_back(CreateInstance(*config));
    poolConfigsByName.emplace(name, std::move(config));
}

void PoolManager::PlaceUnder(GameObject& instance, const Ref<engine::Transform>& parent) {
    const bool uiElement = static_cast<bool>(instance.GetComponent<engine::ui::RectTransform>());
    // The second argument asks to keep the world placement, so it is false for a UI element. A
    // null parent puts the instance at the scene's top level.
    instance.transform().SetParent(parent, !uiElement);
}

Ref<GameObject> PoolManager::CreateInstance(PoolConfig& config) {
    Ref<GameObject> instance = Object::Instantiate(config.Prefab);
    PlaceUnder(*instance, Ref<engine::Transform>(config.Wrapper->transform()));
    // Set after the re-parenting, which keeps the world placement of a non-UI object and would
    // otherwise leave the instance where the template stands.
    instance->transform().SetPosition(engine::Vector3::zero());
    instance->SetActive(false);
    // No method here destroys an instance, so this count is not lowered on a return.
    ++TotalItemsCount;
    return instance;
}

Ref<GameObject> PoolManager::TryGetFromPool(const Ref<GameObject>& prefab) {
    return TryGetFromPool(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
}

Ref<GameObject> PoolManager::TryGetFromPool(const Ref<GameObject>& prefab, const engine::Vector3& position,
                                            const engine::Quaternion& rotation) {
    InitPoolingPrefab(prefab, 2);
    const std::string& name = prefab->name();
    const auto found = poolConfigsByName.find(name);
    if (found != poolConfigsByName.end() && found->second->ItemsInUse >= found->second->MaximumCount) {
        // Called for its warning alone: with the maximum already out, Refill adds nothing and logs
        // only if LimitSaid is not yet set.
        Refill(*storage.find(name)->second, *found->second);
        return nullptr;
    }
    // Below the limit the take finds an instance: either one is vacant, or the list is empty and
    // Refill has room to create one.
    return GetFromPoolNotInitable(name, position, rotation);
}

Ref<GameObject> PoolManager::GetFromPoolNotInitable(std::string_view poolName,
                                                    const engine::Vector3& position,
                                                    const engine::Quaternion& rotation) {
    const auto found = poolConfigsByName.find(poolName);
    if (found == poolConfigsByName.end())
        throw std::runtime_error("No such pool named " + std::string(poolName));
    const std::shared_ptr<PoolConfig> config = found->second;
    const std::shared_ptr<VacantList> vacant = storage.find(poolName)->second;

    // The background refill may not have caught up, so an empty pool grows by one instance on the
    // spot.
    if (vacant->empty())
        Refill(*vacant, *config);
    if (vacant->empty()) {
        throw std::runtime_error("Pool named " + std::string(poolName) + " is at its maximum object count " +
                                 std::to_string(config->MaximumCount));
    }

    // The list works as a stack: the instance returned last is taken first.
    Ref<GameObject> instance = vacant->back();
    PlaceUnder(*instance, nullptr);
    instance->transform().SetPositionAndRotation(position, rotation);
    // The counter is shared by all pools and raised at each take, so no two takes carry the same
    // checkout number.
    itemsInUse[instance] = InUse{std::string(poolName), ++checkouts};
    if (IsDebug)
        debugItemsInUse[instance] = engine::Time::timeSinceLevelLoad();
    vacant->pop_back();
    // This take emptied the pool: queue further instances for AutoFill, so that later takes need
    // not instantiate during play.
    if (vacant->empty())
        fillRequests.push_back({vacant, config, kRefillCount});
    ++config->ItemsInUse;
    instance->SetActive(true);
    // Runs once the instance is active and recorded in itemsInUse, so an Init may already call
    // AddBeforeReturnEvent or PrefabOf for its own object.
    CallOnInitables(*instance, *config, true);
    ++ItemInUseCount;
    return instance;
}

// Calls go kind by kind in the template's part order, for Init and DeInit alike. The parts are
// gathered once before the first call, and each is tested again right before its own.
void PoolManager::CallOnInitables(const GameObject& instance, const PoolConfig& config, bool init) const {
    const std::vector<Ref<IInitable>> parts = instance.GetComponentsInChildren<IInitable>(true);
    for (const std::type_info& kind : config.InitableComponents) {
        for (const Ref<IInitable>& part : parts) {
            if (!part || !IsOfKind(*part, kind))
                continue;
            if (init) {
                part->Init();
            } else {
                part->DeInit();
            }
        }
    }
}

// Adds at most one instance and returns how many it added. With a maximum of 100, 100 in use gives
// 0 and a warning, 60 in use plus 40 vacant gives 0 silently, and 60 in use plus 39 vacant gives
// 1.
int32_t PoolManager::Refill(VacantList& vacant, PoolConfig& config) {
    if (config.ItemsInUse >= config.MaximumCount) {
        if (!config.LimitSaid) {
            engine::Log::Warning("PoolManager: pool, named " + config.Prefab->name() +
                                 " exceed maximum object count " + std::to_string(config.MaximumCount));
        }
        config.LimitSaid = true;
        return 0;
    }
    if (static_cast<int64_t>(vacant.size()) + config.ItemsInUse >= config.MaximumCount)
        return 0;
    vacant.push_back(CreateInstance(config));
    return 1;
}

// Serves only the front request, one instance per tick. A request for 3 counts down 2, 1, 0 and is
// then removed, which lets the next one start.
void PoolManager::AutoFill() {
    if (fillRequests.empty())
        return;
    PoolFillRequest& request = fillRequests.front();
    const int32_t added = Refill(*request.VacantObjects, *request.Config);
    request.ToFillCount -= added;
    if (added == 0) {
        // A pool that could not grow never will (instances are never destroyed): its requests would
        // otherwise block every request behind them for good.
        const std::shared_ptr<PoolConfig> full = request.Config;
        // Drops each request of this pool. The predicate compares with the copied pointer because
        // `request` refers into the vector being changed.
        std::erase_if(fillRequests, [&](const PoolFillRequest& queued) { return queued.Config == full; });
    } else if (request.ToFillCount <= 0) {
        fillRequests.erase(fillRequests.begin());
    }
}

// Vacant instances sit under a holder that is itself under the manager, so they count as own.
// Instances in use are at the top level and do not.
bool PoolManager::IsOwnObject(const Ref<GameObject>& object) const {
    const engine::Transform& own = transform();
    return &object->transform() == &own || object->transform().IsChildOf(own);
}

bool PoolManager::ReturnToPool(const Ref<GameObject>& poolingObject) {
    // Returning a vacant instance again changes nothing and reports true. Null or a foreign object
    // reports false.
    if (!poolingObject || !itemsInUse.contains(poolingObject))
        return poolingObject && IsOwnObject(poolingObject);

    // The callbacks see the object still active, in use and where the game left it.
    eventProcessor.InvokeBeforeReturnToPoolEvents(poolingObject);
    // A callback may have returned the object already.
    const auto inUse = itemsInUse.find(poolingObject);
    if (!poolingObject || inUse == itemsInUse.end())
        return true;

    // A copy, because the entry holding the name is erased before the vacant list is looked up.
    const std::string poolName = inUse->second.poolName;
    PoolConfig& config = *poolConfigsByName.find(poolName)->second;
    poolingObject->SetActive(false);
    --config.ItemsInUse;
    // Re-arms the limit warning only well below the limit: with a maximum of 100, once 50 or fewer
    // are out.
    if (config.ItemsInUse <= config.MaximumCount / 2)
        config.LimitSaid = false;
    CallOnInitables(*poolingObject, config, false);
    itemsInUse.erase(inUse);
    debugItemsInUse.erase(poolingObject);

    storage.find(poolName)->second->push_back(poolingObject);
    PlaceUnder(*poolingObject, Ref<engine::Transform>(config.Wrapper->transform()));
    poolingObject->transform().SetPosition(engine::Vector3::zero());
    --ItemInUseCount;
    return true;
}

bool PoolManager::ReturnToPoolWithDelay(const Ref<GameObject>& poolingObject, float seconds) {
    if (!poolingObject)
        return false;
    const auto inUse = itemsInUse.find(poolingObject);
    if (inUse == itemsInUse.end())
        return false;
    // The checkout number is read now, so the routine is tied to this take and not to a later one
    // of the same instance.
    StartRoutine(ReturnAfter(poolingObject, inUse->second.checkout, seconds));
    return true;
}

// The parameters are taken by value because the coroutine outlives the caller's arguments. If
// checkout 7 is returned early and the instance goes out again as 8, the routine waiting for 7
// does nothing.
engine::Routine PoolManager::ReturnAfter(Ref<GameObject> poolingObject, uint64_t checkout, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    const auto inUse = itemsInUse.find(poolingObject);
    if (poolingObject && inUse != itemsInUse.end() && inUse->second.checkout == checkout)
        ReturnToPool(poolingObject);
}

bool PoolManager::AddBeforeReturnEvent(const Ref<GameObject>& poolingObject,
                                       PoolEventProcessor::PoolEvent callback) {
    if (!poolingObject || !itemsInUse.contains(poolingObject))
        return false;
    eventProcessor.AddBeforeReturnToPoolEvent(poolingObject, std::move(callback));
    return true;
}

Ref<GameObject> PoolManager::PrefabOf(const Ref<GameObject>& poolingObject) const {
    if (!poolingObject)
        return nullptr;
    const auto inUse = itemsInUse.find(poolingObject);
    if (inUse == itemsInUse.end())
        return nullptr;
    // Pools are not removed once made, so the name of an instance in use still finds its settings.
    return poolConfigsByName.find(inUse->second.poolName)->second->Prefab;
}

void PoolManager::DebugListing() {
    if (!IsDebug)
        return;
    DebugArray.clear();
    std::string listing;
    for (const auto& [instance, inUse] : itemsInUse) {
        DebugArray.push_back(instance);
        const auto taken = debugItemsInUse.find(instance);
        // The number is the level time at which the instance was taken, or 0 if it was taken while
        // IsDebug was off.
        listing += ShortestText(taken != debugItemsInUse.end() ? taken->second : 0.0f);
        listing += ' ';
        listing += instance ? instance->name() : std::string("null");
        listing += '\n';
    }
    // ShowDebugs governs only the log output; DebugArray is refreshed either way.
    if (Game::Managers::GameManager::ShowDebugs)
        engine::Log::Debug(listing);
}

std::vector<Ref<GameObject>> PoolManager::PoolTemplates() const {
    std::vector<Ref<GameObject>> templates;
    templates.reserve(poolConfigsByName.size());
    for (const auto& [name, config] : poolConfigsByName)
        templates.push_back(config->Prefab);
    return templates;
}

}  // namespace Game::GlobalComponent
