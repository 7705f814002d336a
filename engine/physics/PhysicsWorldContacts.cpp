#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

namespace {

// Points this far apart still count as touching: Bullet keeps points a little beyond contact.
constexpr float kContactSlop = 0.01f;

std::vector<Ref<Behaviour>> ListenersOf(const Collider& collider, const Rigidbody* body) {
    std::vector<Ref<Behaviour>> listeners;
    auto collect = [&](const GameObject& object) {
        for (const auto& component : object.components()) {
            Component* const c = component.get();
            auto* behaviour = detail::ComponentAs<Behaviour>(c);
            // The physics components themselves do not listen.
            if (behaviour == nullptr || !behaviour->isActiveAndEnabled() || detail::ComponentAs<Collider>(c) ||
                detail::ComponentAs<Rigidbody>(c) || detail::ComponentAs<Joint>(c)) {
                continue;
            }
            listeners.emplace_back(behaviour);
        }
    };
    collect(collider.gameObject());
    if (body != nullptr && &body->gameObject() != &collider.gameObject()) {
        collect(body->gameObject());
    }
    return listeners;
}

}  // namespace

Vector3 PhysicsWorld::Impl::VelocityOf(const Collider& collider) {
    const Rigidbody* body = MovingBodyOf(collider);
    return body && !body->isKinematic ? StateOf(*body).preStepVelocity : Vector3::zero();
}

PhysicsWorld::Impl::Touches PhysicsWorld::Impl::GatherTouches() const {
    Touches touches;
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kContactSlop) {
                continue;
            }
            Collider* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
            Collider* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) {
                continue;
            }
            const bool trigger = c0->isTrigger || c1->isTrigger;
            if (!trigger &&
                (collisionMask[static_cast<size_t>(c0->layer())] & (1u << c1->layer())) == 0) {
                continue;
            }
            const bool zeroFirst = c0->GetInstanceID() < c1->GetInstanceID();
            Collider* a = zeroFirst ? c0 : c1;
            Collider* b = zeroFirst ? c1 : c0;
            const PairKey key{a->GetInstanceID(), b->GetInstanceID()};
            if (touches.empty() || touches.back().first != key) {
                touches.emplace_back(key, Touch{a, b, trigger, {}, Vector3::zero()});
            }
            Touch& touch = touches.back().second;
            if (trigger) {
                continue;
            }
            // Bullet's normal points from body 1 to body 0.
            const Vector3 normal = FromBt(point.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
            ContactPoint contact;
            contact.point = FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
            contact.normal = normal;
            contact.separation = point.getDistance();
            contact.thisCollider = Ref<Collider>(a);
            contact.otherCollider = Ref<Collider>(b);
            touch.points.push_back(contact);
            touch.impulseOnA += normal * point.getAppliedImpulse();
        }
    }
    std::stable_sort(touches.begin(), touches.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    return MergeSameKeys(std::move(touches));
}

PhysicsWorld::Impl::Touches PhysicsWorld::Impl::MergeSameKeys(Touches sorted) {
    Touches merged;
    merged.reserve(sorted.size());
    for (auto& entry : sorted) {
        if (!merged.empty() && merged.back().first == entry.first) {
            Touch& into = merged.back().second;
            into.points.insert(into.points.end(), entry.second.points.begin(), entry.second.points.end());
            into.impulseOnA += entry.second.impulseOnA;
            continue;
        }
        merged.push_back(std::move(entry));
    }
    return merged;
}

std::vector<PhysicsWorld::Impl::Report> PhysicsWorld::Impl::CollectReports() {
    Touches touches = GatherTouches();
    std::vector<Report> reports;
    reports.reserve(touches.size());
    std::vector<std::pair<PairKey, Remembered>> next;
    next.reserve(touches.size());
    auto before = touching.begin();
    for (auto& [key, touch] : touches) {
        while (before != touching.end() && before->first < key) {
            AddExit(*before, reports);
            ++before;
        }
        const bool stays = before != touching.end() && before->first == key;
        if (stays) {
            ++before;
        }
        Report report;
        report.phase = stays ? Phase::Stay : Phase::Enter;
        report.trigger = touch.trigger;
        report.a = Ref<Collider>(touch.a);
        report.b = Ref<Collider>(touch.b);
        report.points = std::move(touch.points);
        report.impulseOnA = touch.impulseOnA;
        report.velocityA = VelocityOf(*touch.a);
        report.velocityB = VelocityOf(*touch.b);
        next.emplace_back(key, Remembered{report.a, report.b, touch.trigger});
        reports.push_back(std::move(report));
    }
    for (; before != touching.end(); ++before) {
        AddExit(*before, reports);
    }
    touching = std::move(next);
    return reports;
}

void PhysicsWorld::Impl::AddExit(const std::pair<PairKey, Remembered>& entry, std::vector<Report>& reports) {
    const Remembered& remembered = entry.second;
    Collider* a = remembered.a.Get();
    Collider* b = remembered.b.Get();
    if (a == nullptr || b == nullptr || StateOf(*a).world == nullptr || StateOf(*b).world == nullptr) {
        return;
    }
    Report report;
    report.phase = Phase::Exit;
    report.trigger = remembered.trigger;
    report.a = remembered.a;
    report.b = remembered.b;
    report.velocityA = VelocityOf(*a);
    report.velocityB = VelocityOf(*b);
    reports.push_back(std::move(report));
}

Collision PhysicsWorld::Impl::MakeCollision(const Report& report, bool forA) {
    Collider& other = forA ? *report.b : *report.a;
    Collision collision;
    collision.collider = Ref<Collider>(&other);
    collision.rigidbody = Ref<Rigidbody>(MovingBodyOf(other));
    collision.gameObject = Ref<GameObject>(&other.gameObject());
    collision.transform = Ref<Transform>(&other.transform());
    collision.relativeVelocity =
        forA ? report.velocityB - report.velocityA : report.velocityA - report.velocityB;
    collision.impulse = forA ? report.impulseOnA : -report.impulseOnA;
    collision.contacts = report.points;
    if (!forA) {
        for (ContactPoint& contact : collision.contacts) {
            contact.normal = -contact.normal;
            std::swap(contact.thisCollider, contact.otherCollider);
        }
    }
    return collision;
}

void PhysicsWorld::Impl::DeliverSide(const Report& report, bool forA) {
    Collider* self = forA ? report.a.Get() : report.b.Get();
    Collider* other = forA ? report.b.Get() : report.a.Get();
    if (self == nullptr || other == nullptr) {
        return;
    }
    const Ref<Collider> otherRef(other);
    const std::vector<Ref<Behaviour>> listeners = ListenersOf(*self, MovingBodyOf(*self));
    if (listeners.empty()) {
        return;
    }
    if (report.trigger) {
        const char* name = report.phase == Phase::Enter  ? "OnTriggerEnter"
                           : report.phase == Phase::Stay ? "OnTriggerStay"
                                                         : "OnTriggerExit";
        for (const Ref<Behaviour>& listener : listeners) {
            Behaviour* behaviour = listener.Get();
            Collider* target = otherRef.Get();
            if (behaviour == nullptr || target == nullptr || !behaviour->isActiveAndEnabled()) {
                continue;
            }
            World::SafeCall(*behaviour, name, [&] {
                switch (report.phase) {
                    case Phase::Enter:
                        behaviour->OnTriggerEnter(*target);
                        break;
                    case Phase::Stay:
                        behaviour->OnTriggerStay(*target);
                        break;
                    case Phase::Exit:
                        behaviour->OnTriggerExit(*target);
                        break;
                }
            });
        }
        return;
    }
    const Collision collision = MakeCollision(report, forA);
    const char* name = report.phase == Phase::Enter  ? "OnCollisionEnter"
                       : report.phase == Phase::Stay ? "OnCollisionStay"
                                                     : "OnCollisionExit";
    for (const Ref<Behaviour>& listener : listeners) {
        Behaviour* behaviour = listener.Get();
        if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) {
            continue;
        }
        World::SafeCall(*behaviour, name, [&] {
            switch (report.phase) {
                case Phase::Enter:
                    behaviour->OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    behaviour->OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    behaviour->OnCollisionExit(collision);
                    break;
            }
        });
    }
}

}  // namespace engine::physics
