#pragma once

namespace content {

// The two camps of the test ground: six fighting NPCs of the gang round (-50, 20) and six of the mafia
// round (60, 20), with guns and bats, one robot and one coward each, taken from their pools when the scene
// starts. They fight what they see of the other side and of the player, and answer every attack.
void AddGangCamps();

}  // namespace content
