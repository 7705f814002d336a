#include "engine/anim/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine::anim {

void Ragdoll::SetRagdolled(bool ragdolled) {
    m_ragdolled = ragdolled;
    if (Animator* posing = animator.Get()) {
        posing->SetEnabled(!ragdolled);
    }
    for (const Part& part : parts) {
        physics::Rigidbody* body = part.body.Get();
        if (body == nullptr) {
            continue;
        }
        body->isKinematic = !ragdolled;
        if (ragdolled) {
            body->WakeUp();
        } else {
            body->transform().SetLocalPosition(part.restPosition);
            body->transform().SetLocalRotation(part.restRotation);
        }
    }
}

}  // namespace engine::anim
