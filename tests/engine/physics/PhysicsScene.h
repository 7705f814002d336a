/*
 * Gives the physics tests a running engine and ready-made ground and boxes. A test makes a scene
 * first, builds its objects with the static helpers, and then steps the scene's engine to let them
 * move.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Ground.h"

namespace engine::physics::test {

inline EngineSettings OneStepFrames() {
    EngineSettings settings;
    // With one step to a frame, running for 1 second makes 50 steps.
    settings.frameTime = 0.02f;
    return settings;
}

// A fresh engine whose every frame is exactly one physics step, with helpers for common bodies.
struct PhysicsScene {
    Engine engine{OneStepFrames()};

    static Ref<GameObject> Ground(const Vector3& size = {100, 1, 100}) {
        return test_support::CreateGround(size);
    }

    // The size goes to the collider and leaves the transform's scale alone, so local anchors are
    // in world units.
    static Ref<Rigidbody> Box(const std::string& name, const Vector3& position,
                              const Vector3& size = Vector3::one(), float mass = 1.0f) {
        Ref<GameObject> object = GameObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>()->size = size;
        Ref<Rigidbody> body = object->AddComponent<Rigidbody>();
        body->mass = mass;
        return body;
    }

    // Without gravity or angular drag it stays where it is put until something acts on it.
    static Ref<Rigidbody> FloatingBox(const std::string& name, const Vector3& position, float mass = 1.0f) {
        Ref<Rigidbody> body = Box(name, position, Vector3::one(), mass);
        body->useGravity = false;
        body->angularDrag = 0.0f;
        return body;
    }
};

}  // namespace engine::physics::test
