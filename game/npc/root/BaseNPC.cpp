/*
 * Runs an NPC body's life between two visits to the pool. Init starts the quiet controller,
 * OnAlarm swaps it for the fighting one, and DeInit gives back whichever runs. Every swap goes
 * through ChangeController, which releases the old controller before it takes the new one.
 * Meanwhile FixedUpdate drives a throttled sector check that may return the whole body to its
 * pool. Awake must come before the first FixedUpdate, because it creates the throttle.
 */
#include "game/npc/root/BaseNPC.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/FactionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/world/sectors/SectorManager.h"

namespace Game::Enemy {

using engine::GameObject;
using engine::Ref;
using GlobalComponent::PoolManager;

std::string_view BaseNPC::NameOf(NPCControllerType type) {
    switch (type) {
        case NPCControllerType::None:
            return "None";
        case NPCControllerType::Simple:
            return "Simple";
        case NPCControllerType::Smart:
            return "Smart";
        case NPCControllerType::Pedestrian:
            return "Pedestrian";
        case NPCControllerType::Bot:
            return "Bot";
    }
    return "Unknown";
}

// The copy starts with no controller, type None and no throttle. Sharing the controller would let
// two bodies return the same pooled object, and the throttle's callback is bound to the instance
// that made it.
BaseNPC::BaseNPC(const BaseNPC& other)
    : Behaviour(other),
      GlobalComponent::IInitable(other),
      Controllers(other.Controllers),
      QuietControllerType(other.QuietControllerType),
      NPCRigidbody(other.NPCRigidbody),
      NPCAnimator(other.NPCAnimator),
      RootModel(other.RootModel),
      SpecificNpcLinks(other.SpecificNpcLinks),
      StatusNpc(other.StatusNpc),
      NPCPhrases(other.NPCPhrases),
      WaterSensor(other.WaterSensor) {}

void BaseNPC::Awake() {
    slowUpdateProc.emplace([this] { CheckSector(); }, 1.0f);
    if (!WaterSensor)
        WaterSensor = gameObject().GetComponentInChildren<Game::Character::WaterSensor>(true);
}

void BaseNPC::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

// With a quiet type of None nothing is started, since None is already the current type after
// DeInit. The grace time is armed anew for each stay in the world.
void BaseNPC::Init() {
    ChangeController(QuietControllerType);
    toCheckSectorTimer = static_cast<float>(ToCheckSectorTime);
    outOfSectorNet = false;
}

void BaseNPC::DeInit() {
    // This also resets the type to None; otherwise the next Init would ask for the type still on
    // record and return early without a controller.
    DeInitCurrentController();
    // The next NPC drawn from the pool starts dry wherever this one stood.
    if (WaterSensor)
        WaterSensor->Reset();
}

void BaseNPC::ChangeController(NPCControllerType newControllerType) {
    Ref<BaseControllerNPC> controller;
    ChangeController(newControllerType, controller);
}

void BaseNPC::ChangeController(NPCControllerType newControllerType, Ref<BaseControllerNPC>& controller) {
    // A repeated alarm lands here: the running fighting controller is handed back, so a new
    // disturber joins the same fight instead of restarting it.
    if (newControllerType == currentControllerType) {
        controller = currentNpcController;
        return;
    }
    // Released before the lookup, so a failure below leaves type None and a later request for the
    // same type tries again.
    DeInitCurrentController();
    const NPCControllerLink* link = nullptr;
    for (const NPCControllerLink& candidate : Controllers) {
        if (candidate.ControllerType == newControllerType) {
            link = &candidate;
            break;
        }
    }
    // The search stops at the first link of the type, so an empty first link throws even if a
    // second link of that type has a template. None gets no special treatment here either: without
    // a link it throws.
    if (link == nullptr || !link->Controller) {
        controller = nullptr;
        throw std::runtime_error("Controller type '" + std::string(NameOf(newControllerType)) +
                                 "' for NPC '" + gameObject().name() + "' not assigned!");
    }
    // With every controller of the kind out, the NPC stands without one until the next change: the pool
    // says once that it is at its limit, and the game plays on.
    const Ref<engine::GameObject> taken =
        PoolManager::Instance().TryGetFromPool(engine::MakeRef(link->Controller->gameObject()));
    const Ref<BaseControllerNPC> instance = taken ? taken->GetComponent<BaseControllerNPC>() : nullptr;
    if (!instance) {
        controller = nullptr;
        return;
    }
    // Placed on the body before Init, so that Init already runs at the NPC's position.
    instance->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    instance->transform().SetParent(engine::MakeRef(transform()));
    currentNpcController = instance;
    instance->Init(Ref<BaseNPC>(this));
    // Only now: a controller's Init still sees the NPC without a controller type.
    currentControllerType = newControllerType;
    controller = instance;
}

void BaseNPC::DeInitCurrentController() {
    if (currentNpcController) {
        const Ref<BaseControllerNPC> old = currentNpcController;
        // DeInit comes before the return, so the controller lets go of this NPC before the pool
        // can hand it to another.
        old->DeInit();
        PoolManager::Instance().ReturnToPool(old);
    }
    currentNpcController = nullptr;
    currentControllerType = NPCControllerType::None;
}

void BaseNPC::OnAlarm(const Ref<HitEntity>& disturber) {
    if (!disturber || !StatusNpc)
        return;
    if (FactionsManager::Instance().GetRelations(disturber->Faction, StatusNpc->Faction) ==
        Relations::Friendly)
        return;
    Ref<BaseControllerNPC> controller;
    ChangeController(NPCControllerType::Smart, controller);
    // With the pool at its limit there is no controller, and the alarm ends without a target.
    if (const Ref<SmartHumanoidController> smart = controller ? controller.As<SmartHumanoidController>()
                                                              : Ref<SmartHumanoidController>()) {
        smart->AddPersonalTarget(disturber);
        smart->InitBackToDummyLogic();
    }
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
    if (NPCPhrases)
        NPCPhrases->TalkPhraseOfType(type);
}

void BaseNPC::CheckSector() {
    // The call that uses up the grace time still returns. With steps of 1 s, the first call takes
    // the timer from 1 to 0 and the second makes the first test; after that each call tests.
    if (toCheckSectorTimer > 0.0f) {
        toCheckSectorTimer -= slowUpdateProc->DeltaTime();
        return;
    }
    if (!GlobalComponent::SectorManager::Instance().IsInActiveSector(transform().position(), outOfSectorNet))
        PoolManager::Instance().ReturnToPool(Ref<GameObject>(gameObject()));
}

}  // namespace Game::Enemy
