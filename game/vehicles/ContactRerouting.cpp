/*
 * Passes the start of a collision on to the receiver's OnContact, or drops it when no receiver is
 * set.
 */
#include "game/vehicles/ContactRerouting.h"

#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

void ContactRerouting::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (Reciever)
        Reciever->OnContact(collision);
}

}  // namespace Game::Vehicle
