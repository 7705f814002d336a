#pragma once

#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/character/factions/Faction.h"

namespace content {

// The templates of the fighting NPCs:
// - "NpcSmartController": the fighting controller with its body driver, weapon controller, navigation
//   agent, the sight sensor around the body and the three contact sensors in front and beside it;
// - "NpcGunKit" (a pistol in the right hand and a bat), "NpcBatKit" (a bat): weapon kits;
// - per side ("Gang", "Mafia"): "<side>Gunner" and "<side>Batter" (aggressive, with the gun kit and the
//   bat kit), "<side>Coward" (with the gun kit, flees) and "<side>Robot" (a robot, tagged "Robot", with
//   the gun kit): the camps' NPCs, who run the fighting controller from the start and fight what they see.
// Registering again leaves the registered templates as they are.
void RegisterSmartNpcTemplates();

// The weapon kits alone (with the weapon templates they copy), for the NPC templates that carry them.
void RegisterNpcKitTemplates();

// An aggressive fighter of the side with the gun kit (a robot or a human), for the templates of other
// blocks: built by their builders as the camps' fighters are, in the second camp's colours.
engine::Ref<engine::GameObject> BuildSideFighter(std::string_view name, ::Faction faction, bool robot);

// The fighting controller's template object, for the NPC templates' controller lists.
engine::Ref<engine::GameObject> BuildSmartController();

// The animator controller of every NPC body: the humanoid's, with the NPCs' own shooting and melee
// behaviours on its shooting and strike states, and the get-out reset on its get-out states.
std::shared_ptr<engine::anim::AnimatorController> NpcAnimatorController();

// The voice of an NPC body: a 3D source and the four kinds of phrase.
void AddNpcVoice(engine::GameObject& body);

inline constexpr std::string_view kNpcGunKitTemplate = "NpcGunKit";
inline constexpr std::string_view kNpcBatKitTemplate = "NpcBatKit";
inline constexpr std::string_view kGangGunnerTemplate = "GangGunner";
inline constexpr std::string_view kGangBatterTemplate = "GangBatter";
inline constexpr std::string_view kGangCowardTemplate = "GangCoward";
inline constexpr std::string_view kGangRobotTemplate = "GangRobot";
inline constexpr std::string_view kMafiaGunnerTemplate = "MafiaGunner";
inline constexpr std::string_view kMafiaBatterTemplate = "MafiaBatter";
inline constexpr std::string_view kMafiaCowardTemplate = "MafiaCoward";
inline constexpr std::string_view kMafiaRobotTemplate = "MafiaRobot";

// Experience the player gains for a camp NPC: a level's worth, the first level-up (1,200) at the first kill.
inline constexpr float kCampNpcExperience = 1200.0f;

}  // namespace content
