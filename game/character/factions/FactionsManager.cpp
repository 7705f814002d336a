/*
 * Answers how two sides regard each other, from the player's standings when the player is one of
 * them and otherwise from a table of pairs. Crimes lower the police standing and that of the
 * police's friends, and SlowUpdate raises them again after a quiet spell. Awake has to run first:
 * it registers the instance and creates the throttle that FixedUpdate uses. It also loads the
 * stored standings before the defaults, which then fill only the gaps.
 */
#include "game/character/factions/FactionsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/save/SaveTransaction.h"
#include "game/core/pool/PoolManager.h"

using engine::Ref;

namespace {

constexpr float kSlowUpdateInterval = 1.0f;
constexpr float kCopRelationSubSliderMax = 10.0f;
// Any whole number of steps from 1 fills it.
constexpr float kCopRelationSliderMax = 0.005f;

bool Holds(const NpcRelations& pair, Faction first, Faction second) {
    return (pair.FirstFaction == first && pair.SecondFaction == second) ||
           (pair.FirstFaction == second && pair.SecondFaction == first);
}

}  // namespace

Ref<FactionsManager> FactionsManager::s_instance;
const engine::StaticResetRegistrar FactionsManager::s_reset{&FactionsManager::ResetStatics};

void FactionsManager::ResetStatics() {
    s_instance = nullptr;
}

FactionsManager& FactionsManager::Instance() {
    if (!s_instance)
        throw std::runtime_error("FactionsManager is not initialized");
    return *s_instance;
}

bool FactionsManager::IgnoredToSave(Faction faction) {
    return std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), faction) !=
           ignoredFactionsToSave.end();
}

// The order of the checks decides the overlaps. Bot comes first, so two Bots are Hostile although
// their sides are equal. Only the asking side is tested for it: Police asked about Bot gets the
// table's answer.
Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    // Bots fight everyone, each other included.
    if (entityFaction == Faction::Bot)
        return Relations::Hostile;
    // Comes before the equality check, so two bodies of NoneFaction are Neutral and not Friendly.
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction)
        return Relations::Neutral;
    if (entityFaction == targetFaction)
        return Relations::Friendly;
    if (entityFaction == Faction::Player)
        return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player)
        return GetPlayerRelations(entityFaction);
    return GetNpcRelations(entityFaction, targetFaction);
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
    return FindPlayerRelations(faction).CurrentRelations();
}

Relations FactionsManager::GetNpcRelations(Faction firstFac, Faction secondFac) {
    // The first matching pair decides; a later duplicate is not seen here, though ForEachFriendOf
    // does visit it.
    const auto pair = std::find_if(NpcRelationsList.begin(), NpcRelationsList.end(),
                                   [=](const NpcRelations& p) { return Holds(p, firstFac, secondFac); });
    if (pair != NpcRelationsList.end())
        return pair->TheirRelations;
    NpcRelationsList.push_back({firstFac, secondFac, Relations::Neutral});
    return Relations::Neutral;
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) {
    return FindPlayerRelations(faction).RelationValue;
}

float FactionsManager::GetPlayerRelationNormalized(Faction faction) {
    // Not clamped: a standing of 5 gives 0.5 and one of -20 gives -2.
    return GetPlayerRelationsValue(faction) / PlayerRelations::FriendlyRelationsTreshold;
}

void FactionsManager::ChangePlayerRelations(Faction faction, float value) {
    FindPlayerRelations(faction).ChangeRelationValue(value);
    if (faction == Faction::Police)
        UpdateCopRelationSlider();
}

// Replaces the standing where the other overload adds to it: Hostile puts a side at -10 even if it
// stood at -50.
void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
    FindPlayerRelations(faction).SetCurrentRelations(newRelations);
    if (faction == Faction::Police)
        UpdateCopRelationSlider();
}

void FactionsManager::UpdateCopRelationSlider() {
    // The sliders show the size of the standing without its sign, so 5 and -5 look alike.
    const float standing = std::abs(GetPlayerRelationsValue(Faction::Police));
    if (CopRelationSubSlider)
        CopRelationSubSlider->SetValue(standing);
    // Only whole steps count: a standing of -1500 gives 0 and one of -4500 gives 2.
    if (CopRelationSlider)
        CopRelationSlider->SetValue(std::trunc(standing / PlayerRelations::OneStarWeight));
}

// Both start at 0, and loading the standings later in Awake does not move them;
// UpdateCopRelationSlider does.
void FactionsManager::SetUpSliders() {
    if (CopRelationSubSlider) {
        CopRelationSubSlider->SetMaxValue(kCopRelationSubSliderMax);
        CopRelationSubSlider->SetValue(0.0f);
    }
    if (CopRelationSlider) {
        CopRelationSlider->SetMaxValue(kCopRelationSliderMax);
        CopRelationSlider->SetValue(0.0f);
    }
}

template <class Change>
void FactionsManager::ForEachFriendOf(Faction rootFaction, const Change& change) {
    // By index: a change may look up a side the standings lack, but never touches the table.
    for (size_t i = 0; i < NpcRelationsList.size(); ++i) {
        const NpcRelations pair = NpcRelationsList[i];
        // A pair of a side with itself is skipped, so the root side is not changed here;
        // CommitedACrime has already lowered the police on its own.
        if (pair.TheirRelations != Relations::Friendly || pair.FirstFaction == pair.SecondFaction)
            continue;
        if (pair.FirstFaction != rootFaction && pair.SecondFaction != rootFaction)
            continue;
        const Faction other = pair.FirstFaction == rootFaction ? pair.SecondFaction : pair.FirstFaction;
        if (other != Faction::NoneFaction)
            change(other);
    }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float amount) {
    ForEachFriendOf(rootFaction, [this, amount](Faction side) { ChangePlayerRelations(side, amount); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
    ForEachFriendOf(rootFaction,
                    [this, newRelations](Faction side) { ChangePlayerRelations(side, newRelations); });
}

void FactionsManager::CommitedACrime() {
    // From 0, ten crimes bring the police to -10 and Hostile. After that neither they nor their
    // friends sink further through crimes.
    if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
        ChangePlayerRelations(Faction::Police, -1.0f);
        ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
    }
    // Renewed even when the police are already Hostile, so every further crime restarts the wait
    // for recovery.
    lastCrime = engine::Time::time();
}

void FactionsManager::PlayerAttackHuman(const Ref<HitEntity>& victim) {
    // Hitting the same victim five times is one crime, and the repeats do not renew the crime time
    // either.
    if (!victim || std::find(victimsList.begin(), victimsList.end(), victim) != victimsList.end())
        return;
    // GetNpcRelations has no shortcut for equal sides, so attacking a member of the police counts
    // only if the table holds Police with Police as Friendly.
    if (GetNpcRelations(victim->Faction, Faction::Police) != Relations::Friendly)
        return;
    victimsList.push_back(victim);
    CommitedACrime();
    const Ref<FactionsManager> self(this);
    Game::GlobalComponent::PoolManager::Instance().AddBeforeReturnEvent(
        victim, Game::GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                    Ref<engine::Object>(self), [self, victim](const Ref<engine::GameObject>&) {
                        std::erase(self->victimsList, victim);
                    }));
}

void FactionsManager::SlowUpdate() {
    if (engine::Time::time() - lastCrime <= PolliceAttentionTime)
        return;
    // Recovery stops once the standing is no longer negative, so keeping quiet cannot make the
    // police a friend.
    if (GetPlayerRelationsValue(Faction::Police) >= 0.0f)
        return;
    // From -10 the first step gives -9.5, which is no longer Hostile, and the twentieth reaches 0.
    // The friends rise by the same step, whatever their own standing is.
    ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
    ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
}

// The reference points into the vector, and looking up an unknown side can reallocate it. Use it
// at once and do not keep it across another lookup.
PlayerRelations& FactionsManager::FindPlayerRelations(Faction faction) {
    const auto found = std::find_if(relations.begin(), relations.end(),
                                    [faction](const PlayerRelations& r) { return r.NpcFaction == faction; });
    if (found != relations.end())
        return *found;
    return relations.emplace_back(faction, 0.0f);
}

void FactionsManager::SavePlayerRelations() const {
    std::vector<int32_t> factions;
    std::vector<float> values;
    for (const PlayerRelations& entry : relations) {
        if (IgnoredToSave(entry.NpcFaction))
            continue;
        // Stored as plain numbers, so renumbering Faction would hand stored standings to the wrong
        // sides.
        factions.push_back(static_cast<int32_t>(entry.NpcFaction));
        values.push_back(entry.RelationValue);
    }
    // One commit: the factions and their standings are read pairwise.
    const SaveTransaction together;
    BaseProfile::StoreArray(factions, PlayerRelationsFactionsArrayName);
    BaseProfile::StoreArray(values, PlayerRelationsValuesArrayName);
}

// Empties only the stored arrays; the standings in memory stay until they are loaded or changed.
void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

void FactionsManager::LoadPlayerRelations() {
    const auto factions = BaseProfile::ResolveArray<int32_t>(PlayerRelationsFactionsArrayName);
    // Returning before the clear keeps the current standings when nothing is stored.
    if (factions.empty())
        return;
    const auto values = BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName);
    relations.clear();
    // The arrays are written together; a damaged save with a shorter value array keeps the pairs it has.
    const size_t count = std::min(factions.size(), values.size());
    for (size_t i = 0; i < count; ++i) {
        const auto faction = static_cast<Faction>(factions[i]);
        // Checked on loading as well, so a stored entry for an ignored side cannot displace its
        // default.
        if (!IgnoredToSave(faction))
            relations.emplace_back(faction, values[i]);
    }
}

// Adds only sides that have no entry yet: a stored -4 stays when the default is 5. If the defaults
// name a side twice, the first one counts.
void FactionsManager::LoadDefaultFactionsValues() {
    for (const PlayerRelations& entry : PlayerDefaultRelations) {
        const bool known =
            std::any_of(relations.begin(), relations.end(),
                        [&entry](const PlayerRelations& r) { return r.NpcFaction == entry.NpcFaction; });
        if (!known)
            relations.push_back(entry);
    }
}

void FactionsManager::Awake() {
    s_instance = Ref<FactionsManager>(this);
    SetUpSliders();
    slowUpdateProc.emplace([this] { SlowUpdate(); }, kSlowUpdateInterval);
    LoadPlayerRelations();
    LoadDefaultFactionsValues();
}

void FactionsManager::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void FactionsManager::OnDestroy() {
    // A manager destroyed after another one has registered must not unregister its successor.
    if (s_instance == Ref<FactionsManager>(this))
        s_instance = nullptr;
}
