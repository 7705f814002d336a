#pragma once

namespace content::yard {

// Car C of the car park, in the bay at (0, -30), has an NPC driver at its wheel: a civilian who is pulled
// out when the player takes the car, and then fights the player or flees. Call after AddCarPark.
void AddParkedDriver();

}  // namespace content::yard
