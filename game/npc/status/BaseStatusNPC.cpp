#include "game/npc/status/BaseStatusNPC.h"

namespace Game::Enemy {

void BaseStatusNPC::OnStatusAlarm(const engine::Ref<HitEntity>& /*disturber*/) {}

}  // namespace Game::Enemy
