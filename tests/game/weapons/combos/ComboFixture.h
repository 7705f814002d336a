#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/npc/EntityManager.h"
#include "game/weapons/combos/ComboManager.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace game_test {

// The combo manager with its meter and a 3 s window, the player's death manager, and kills made by the
// player's body as the registry reports them.
class ComboFixture : public WeaponFixture {
protected:
    ComboFixture() {
        deaths = managers->AddComponent<Game::Character::CharacterController::PlayerDieManager>();
        const auto canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
        const auto panel = engine::ui::DefaultControls::CreatePanel(engine::MakeRef(canvas->transform()), "ComboPanel");
        const engine::Ref<engine::Transform> panelTransform = engine::MakeRef(panel->transform());
        const auto object = engine::GameObject::Create("ComboManager");
        object->SetActive(false);
        combos = object->AddComponent<ComboManager>();
        combos->AutoСalculateMaxTime = false;
        combos->MaxTimeBetweenKills = 3.0f;
        combos->ComboPanel = panelTransform;
        combos->ComboMeterText = engine::ui::DefaultControls::CreateText(panelTransform, "ComboText", "");
        combos->ComboMeterSlider = engine::ui::DefaultControls::CreateSlider(panelTransform, "ComboSlider");
        object->SetActive(true);
        engine.Step();
    }

    // A body killed by the current player body, struck last by `ability` (None: by what the player holds).
    engine::Ref<HitEntity> Kill(WeaponNameList ability = WeaponNameList::None) {
        const auto victim = MakeBody("Victim" + std::to_string(++victims), Faction::Gang);
        victim->ExperienceForAKill = 100.0f;
        victim->KilledByAbillity = ability;
        victim->OnHit(DamageType::Instant, interactions->Player(), 1000.0f, engine::Vector3::zero(), engine::Vector3::forward(), 0.0f);
        return victim;
    }

    std::string MeterText() const { return combos->MeterShown() ? combos->ComboMeterText->text() : std::string(); }

    engine::Ref<ComboManager> combos;
    engine::Ref<Game::Character::CharacterController::PlayerDieManager> deaths;
    int victims = 0;
};

}  // namespace game_test
