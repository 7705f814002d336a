#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

namespace {

// Points this far apart still count as touching: Bullet keeps points a little beyond contact.
constexpr float kContactSlop = 0.01f;

// The objects whose behaviours listen to a collider: its own, and its body's if that is another.
template <class Visit>
bool VisitListenedObjects(const Collider& collider, const Rigidbody* body, Visit&& visit) {
    if (!visit(collider.gameObject())) {
        return false;
    }
    return body == nullptr || &body->gameObject() == &collider.gameObject() || visit(body->gameObject());
}

// Fills `listeners`, and `components` with the ids of every component of the objects, in their order.
void CollectListeners(const Collider& collider, const Rigidbody* body, std::vector<Ref<Behaviour>>& listeners,
                      std::vector<ObjectId>& components) {
    listeners.clear();
    components.clear();
    VisitListenedObjects(collider, body, [&](const GameObject& object) {
        for (const auto& component : object.components()) {
            Component* const c = component.get();
            components.push_back(c->id());
            // The collider and its body, found without a cast: they are most of a physics object.
            if (c == static_cast<const Component*>(&collider) || c == static_cast<const Component*>(body)) {
                continue;
            }
            auto* behaviour = detail::ComponentAs<Behaviour>(c);
            // The physics components themselves do not listen.
            if (behaviour == nullptr || detail::ComponentAs<Collider>(c) || detail::ComponentAs<Rigidbody>(c) ||
                detail::ComponentAs<Joint>(c)) {
                continue;
            }
            listeners.emplace_back(behaviour);
        }
        return true;
    });
}

// Whether the objects hold the very components they held when `components` was filled: then the
// listeners are the same (an id is never given to another object).
bool SameComponents(const Collider& collider, const Rigidbody* body, const std::vector<ObjectId>& components) {
    size_t at = 0;
    const bool same = VisitListenedObjects(collider, body, [&](const GameObject& object) {
        for (const auto& component : object.components()) {
            if (at == components.size() || components[at] != component->id()) {
                return false;
            }
            ++at;
        }
        return true;
    });
    return same && at == components.size();
}

// Whether the behaviour's class overrides the handler of the report's message. With GCC it is read from
// the virtual table (an override, or a thunk to one, has another address than the empty base handler);
// elsewhere every behaviour counts as a handler. A behaviour that does not override would only run the
// empty base handler.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using Plain = void (*)();
#define ENGINE_OVERRIDES(behaviour, handler) \
    (reinterpret_cast<Plain>((behaviour).*(&Behaviour::handler)) != reinterpret_cast<Plain>(&Behaviour::handler))
#else
#define ENGINE_OVERRIDES(behaviour, handler) true
#endif

// Two ids in one word, the first in its low half: a pair's, as it lies in memory, reads in one go.
uint64_t BothIds(int32_t first, int32_t second) {
    return static_cast<uint64_t>(static_cast<uint32_t>(first)) |
           static_cast<uint64_t>(static_cast<uint32_t>(second)) << 32;
}

// A message's bit: the collision messages enter, stay and exit, then the trigger messages; the phase as
// the report's Phase numbers it.
uint8_t MessageBit(bool trigger, int phase) {
    return static_cast<uint8_t>(1u << ((trigger ? 3 : 0) + phase));
}

uint8_t MessagesOf(Behaviour& behaviour) {
    const bool handles[] = {ENGINE_OVERRIDES(behaviour, OnCollisionEnter), ENGINE_OVERRIDES(behaviour, OnCollisionStay),
                            ENGINE_OVERRIDES(behaviour, OnCollisionExit),  ENGINE_OVERRIDES(behaviour, OnTriggerEnter),
                            ENGINE_OVERRIDES(behaviour, OnTriggerStay),    ENGINE_OVERRIDES(behaviour, OnTriggerExit)};
    uint8_t messages = 0;
    for (size_t i = 0; i < std::size(handles); ++i) {
        messages |= handles[i] ? static_cast<uint8_t>(1u << i) : 0;
    }
    return messages;
}

#undef ENGINE_OVERRIDES
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

const std::vector<Ref<Behaviour>>& PhysicsWorld::Impl::ListenersOf(const Collider& collider) {
    ColliderState& s = StateOf(collider);
    const Rigidbody* body = MovingBodyOf(collider);
    const uint64_t components = World::Instance().componentsVersion();
    if (s.listenersComponents != components || s.listenersBody != body) {
        // Components came or went somewhere in the world, most often on other objects.
        if (s.listenersComponents != ~0ull && s.listenersBody == body &&
            SameComponents(collider, body, s.listenedComponents)) {
            s.listenersComponents = components;
            return s.listeners;
        }
        CollectListeners(collider, body, s.listeners, s.listenedComponents);
        s.listenerMessages.clear();
        s.handlers.clear();
        s.listenerMask = 0;
        s.soleHandler.fill(ColliderState::kNoHandler);
        s.soleListener.fill(nullptr);
        for (const Ref<Behaviour>& listener : s.listeners) {
            const uint8_t messages = MessagesOf(*listener);
            const auto place = static_cast<int32_t>(s.listenerMessages.size());
            if (messages != 0) {
                s.handlers.push_back(static_cast<uint32_t>(place));
            }
            for (size_t m = 0; m < s.soleHandler.size(); ++m) {
                if ((messages & (1u << m)) != 0) {
                    s.soleHandler[m] = s.soleHandler[m] == ColliderState::kNoHandler ? place : ColliderState::kHandlers;
                    s.soleListener[m] = listener.Get();
                    s.soleListenerType[m] = s.soleListener[m]->GetTypeName();
                }
            }
            s.listenerMessages.push_back(messages);
            s.listenerMask |= messages;
        }
        s.listenersComponents = components;
        s.listenersBody = body;
    }
    return s.listeners;
}

uint8_t PhysicsWorld::Impl::Handled(const Collider& a, const Collider& b) {
    ListenersOf(a);
    ListenersOf(b);
    return StateOf(a).listenerMask | StateOf(b).listenerMask;
}

Vector3 PhysicsWorld::Impl::VelocityOf(const Collider& collider) {
    const Rigidbody* body = MovingBodyOfState(StateOf(collider));
    return body && !body->isKinematic ? StateOf(*body).preStepVelocity : Vector3::zero();
}

size_t PhysicsWorld::Impl::ContactFor(const PairKey& key, Collider* a, Collider* b, bool trigger) {
    const size_t place = freeContacts.empty() ? contacts.size() : freeContacts.back();
    const size_t index = contactIndex.Insert(Packed(key), place);
    if (index == place) {
        if (place == contacts.size()) {
            contacts.emplace_back();
        } else {
            freeContacts.pop_back();
        }
        Contact& contact = contacts[index];
        contact.key = key;
        contact.refA = Ref<Collider>(a);
        contact.refB = Ref<Collider>(b);
        contactOrder.push_back(static_cast<uint32_t>(index));
    }
    Contact& contact = contacts[index];
    if (contact.seen != contactStep) {
        // The first manifold of the pair in this step.
        contact.seen = contactStep;
        contact.touch.a = a;
        contact.touch.b = b;
        contact.touch.trigger = trigger;
        contact.touch.points.clear();
        contact.touch.impulseOnA = Vector3::zero();
        if (!HeardStill(contact)) {
            Rehear(contact);
        }
    }
    return index;
}

void PhysicsWorld::Impl::Rehear(Contact& contact) {
    // Heard and Handled, each collider's listeners looked up once; no handler runs while the touches are
    // gathered, so the components are still as of this step's key.
    auto fresh = [this](const Collider& collider) -> const ColliderState& {
        const ColliderState& s = StateOf(collider);
        if (s.listenersComponents != listenKey.components || s.listenersBody != MovingBodyOfState(s)) {
            ListenersOf(collider);
        }
        return s;
    };
    const ColliderState& a = fresh(*contact.touch.a);
    const ColliderState& b = fresh(*contact.touch.b);
    contact.heard = !a.listeners.empty() || !b.listeners.empty();
    contact.handled = a.listenerMask | b.listenerMask;
    contact.heardAt = listenKey;
    contact.heardEpoch = hearEpoch;
    contact.heardBodyA = MovingBodyOfState(a);
    contact.heardBodyB = MovingBodyOfState(b);
}

bool PhysicsWorld::Impl::HeardStill(Contact& contact) const {
    // The listeners of a collider are the behaviours on its object and on its body's: while no component
    // came or went and no body joined or left the world, a change of the hierarchy changes them only by
    // moving a collider to another body. No collider was destroyed either, so the pair's are still there.
    const bool keyHeld = contact.heardAt == listenKey;
    if (!keyHeld &&
        (contact.heardAt.components != listenKey.components || contact.heardAt.bodies != listenKey.bodies)) {
        return false;
    }
    const bool sameBodies = MovingBodyOfState(StateOf(*contact.touch.a)) == contact.heardBodyA &&
                            MovingBodyOfState(StateOf(*contact.touch.b)) == contact.heardBodyB;
    if (keyHeld) {
        // Heard as of this very key; the epoch only once the bodies are seen to be the same.
        if (sameBodies) {
            contact.heardEpoch = hearEpoch;
        }
        return true;
    }
    if (!sameBodies) {
        return false;
    }
    contact.heardAt = listenKey;
    contact.heardEpoch = hearEpoch;
    return true;
}

// The pair a contact point of a manifold stands for, with its colliders in key order.
struct PhysicsWorld::Impl::PointPair {
    size_t contact = 0;
    bool zeroFirst = true;
    bool trigger = false;
    bool heard = false;
    bool valid = false;
};

PhysicsWorld::Impl::PointPair PhysicsWorld::Impl::PairAt(const btPersistentManifold& manifold, int index0,
                                                         int index1) {
    PointPair pair;
    Collider* c0 = ColliderAt(manifold.getBody0(), index0);
    Collider* c1 = ColliderAt(manifold.getBody1(), index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) {
        return pair;
    }
    pair.trigger = c0->isTrigger || c1->isTrigger;
    if (!pair.trigger && !PairLayersCollide(manifold, *c0, *c1, index0 < 0 && index1 < 0)) {
        return pair;
    }
    pair.zeroFirst = c0->GetInstanceID() < c1->GetInstanceID();
    Collider* a = pair.zeroFirst ? c0 : c1;
    Collider* b = pair.zeroFirst ? c1 : c0;
    pair.contact = ContactFor({a->GetInstanceID(), b->GetInstanceID()}, a, b, pair.trigger);
    pair.heard = contacts[pair.contact].heard;
    pair.valid = true;
    return pair;
}

bool PhysicsWorld::Impl::ObjectLayersCollide(uint32_t a, uint32_t b) const {
    if (a != 0 && (a & (a - 1)) == 0) {
        return (collisionMask[static_cast<size_t>(std::countr_zero(a))] & b) != 0;
    }
    return LayersCollide(a, b);
}

bool PhysicsWorld::Impl::PairLayersCollide(const btPersistentManifold& manifold, const Collider& c0,
                                           const Collider& c1, bool objectsOfOneShape) const {
    if (objectsOfOneShape) {
        // Such an object's layers are its one collider's, as of this step's sync.
        return ObjectLayersCollide(InfoOf(manifold.getBody0())->layers, InfoOf(manifold.getBody1())->layers);
    }
    return (collisionMask[static_cast<size_t>(c0.layer())] & (1u << c1.layer())) != 0;
}

PhysicsWorld::Impl::Known PhysicsWorld::Impl::MarkSeenIfKnown(const btPersistentManifold& manifold, int index) {
    const btCollisionObject* body0 = manifold.getBody0();
    const btCollisionObject* body1 = manifold.getBody1();
    const int id0 = body0->getUserIndex2();
    const int id1 = body1->getUserIndex2();
    if (id0 < 0 || id1 < 0) {
        return Known::No;
    }
    // The manifold at this place most often stands for the same pair as at the last step, whose contact
    // kept its place.
    const PairKey key{std::min(id0, id1), std::max(id0, id1)};
    uint32_t& place = manifoldContacts[static_cast<size_t>(index)];
    if (place >= contacts.size() || contacts[place].key != key) {
        const size_t found = contactIndex.Find(Packed(key));
        if (found == internal::PairIndex::npos) {
            return Known::No;
        }
        place = static_cast<uint32_t>(found);
    }
    Contact& contact = contacts[place];
    const bool trigger = (body0->getUserIndex3() | body1->getUserIndex3()) != 0;
    if (contact.touch.trigger != trigger) {
        return Known::No;
    }
    if (!(contact.heardAt == listenKey) && !HeardStill(contact)) {
        // Components came or went, or bodies: the pair's listeners are asked again, as the full way would
        // ask them, which tests a solid pair's layers first.
        if (!trigger && !ObjectLayersCollide(InfoOf(body0)->layers, InfoOf(body1)->layers)) {
            return Known::No;
        }
        Rehear(contact);
    }
    if (contact.heard && !trigger) {
        // Such an object's layers are its one collider's, as of this step's sync.
        if (!ObjectLayersCollide(InfoOf(body0)->layers, InfoOf(body1)->layers)) {
            return Known::No;
        }
        return GatherKnownPoints(manifold, contact, id0 < id1) ? Known::Gathered : Known::Marked;
    }
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        if (manifold.getContactPoint(p).getDistance() <= kContactSlop) {
            contact.seen = contactStep;
            return Known::Marked;
        }
    }
    // Not in touch: nothing to mark.
    return Known::Marked;
}

bool PhysicsWorld::Impl::GatherKnownPoints(const btPersistentManifold& manifold, Contact& contact, bool zeroFirst) {
    bool touching = false;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > kContactSlop) {
            continue;
        }
        if (!touching) {
            touching = true;
            if (contact.seen != contactStep) {
                contact.seen = contactStep;
                contact.touch.points.clear();
                contact.touch.impulseOnA = Vector3::zero();
            }
            gatherKeys.push_back({contact.key, static_cast<size_t>(&contact - contacts.data())});
        }
        AddPoint(contact, point, zeroFirst);
    }
    return touching;
}

bool PhysicsWorld::Impl::KeepResting(const btPersistentManifold& manifold, int index) {
    if (static_cast<size_t>(index) >= resting.size()) {
        return false;
    }
    RestingManifold& last = resting[static_cast<size_t>(index)];
    if (last.manifold != &manifold || last.step + 1 != contactStep || last.pairsVersion != pairsVersion ||
        !(last.heardAt == listenKey) || manifold.getBody0() != last.body0 || manifold.getBody1() != last.body1 ||
        last.body0->isActive() || last.body1->isActive()) {
        return false;
    }
    const auto pairs = std::span(restingKeys).subspan(last.firstKey, last.keyCount);
    // A contact's place goes to another pair only after its own pair ended.
    for (RestingPair& pair : pairs) {
        if (pair.contact >= contacts.size() || contacts[pair.contact].key != pair.key) {
            pair.contact = contactIndex.Find(Packed(pair.key));
            if (pair.contact == internal::PairIndex::npos) {
                return false;
            }
        }
    }
    last.step = contactStep;
    last.firstKey = static_cast<uint32_t>(gatherKeys.size());
    for (const RestingPair& pair : pairs) {
        contacts[pair.contact].seen = contactStep;
        gatherKeys.push_back(pair);
    }
    return true;
}

void PhysicsWorld::Impl::RememberResting(const btPersistentManifold& manifold, int index, size_t firstKey) {
    RestingManifold& slot = resting[static_cast<size_t>(index)];
    if (manifold.getBody0()->isActive() || manifold.getBody1()->isActive()) {
        slot.manifold = nullptr;
        return;
    }
    slot.manifold = &manifold;
    slot.body0 = manifold.getBody0();
    slot.body1 = manifold.getBody1();
    slot.step = contactStep;
    slot.pairsVersion = pairsVersion;
    slot.heardAt = listenKey;
    slot.firstKey = static_cast<uint32_t>(firstKey);
    slot.keyCount = static_cast<uint32_t>(gatherKeys.size() - firstKey);
}

bool PhysicsWorld::Impl::MarkSeenIfPlain(const btPersistentManifold& manifold, uint32_t place,
                                         std::span<Contact> known, RestingManifold& last, int index,
                                         const PlainWay& way) {
    const btCollisionObject* body0 = manifold.getBody0();
    const btCollisionObject* body1 = manifold.getBody1();
    const int id0 = body0->getUserIndex2();
    const int id1 = body1->getUserIndex2();
    if (id0 < 0 || id1 < 0 || place >= known.size()) {
        return false;
    }
    Contact& contact = known[place];
    const bool trigger = (body0->getUserIndex3() | body1->getUserIndex3()) != 0;
    // A key holds its ids lower first: the manifold's, one way round or the other.
    const uint64_t ids = BothIds(id0, id1);
    const uint64_t key = BothIds(contact.key.first, contact.key.second);
    if ((key != ids && key != std::rotl(ids, 32)) || contact.touch.trigger != trigger) {
        return false;
    }
    if (contact.heardEpoch != way.epoch &&
        (contact.heardAt.components != listenKey.components || !HeardStill(contact))) {
        // Components came or went, or bodies: a trigger's pair asks its listeners again, as MarkSeenIfKnown
        // would; a solid pair's layers are tested first there.
        if (!trigger) {
            return false;
        }
        Rehear(contact);
    }
    if (contact.heard && !trigger) {
        // Its listeners are as of this step: its points are gathered as MarkSeenIfKnown would.
        return GatherHeardSolid(manifold, contact, id0 < id1, index);
    }
    // The manifold holds a point (GatherTouches).
    int p = 0;
    do {
        if (manifold.getContactPoint(p).getDistance() <= kContactSlop) {
            contact.seen = way.step;
            break;
        }
    } while (++p < way.points);
    last.manifold = nullptr;
    return true;
}

// Out of the loop over the manifolds: a heard solid pair is one manifold in a dozen or so.
[[gnu::noinline]] bool PhysicsWorld::Impl::GatherHeardSolid(const btPersistentManifold& manifold, Contact& contact,
                                                            bool zeroFirst, int index) {
    // Such an object's layers are its one collider's, as of this step's sync.
    if (!ObjectLayersCollide(InfoOf(manifold.getBody0())->layers, InfoOf(manifold.getBody1())->layers)) {
        return false;
    }
    if (GatherKnownPoints(manifold, contact, zeroFirst)) {
        // Its points were gathered, and its key: the manifold may rest with them.
        RememberResting(manifold, index, gatherKeys.size() - 1);
    } else {
        resting[static_cast<size_t>(index)].manifold = nullptr;
    }
    return true;
}

void PhysicsWorld::Impl::GatherTouches() {
    ++contactStep;
    const ListenKey key{World::Instance().componentsVersion(), bodiesVersion, World::Instance().hierarchyVersion()};
    listenKey = key;
    if (const std::array<uint64_t, 3> hear{key.components, bodiesVersion, attachmentsVersion}; hear != hearKey) {
        hearKey = hear;
        ++hearEpoch;
    }
    const int count = dispatcher.getNumManifolds();
    std::swap(restingKeys, gatherKeys);
    gatherKeys.clear();
    resting.resize(static_cast<size_t>(count));
    manifoldContacts.resize(static_cast<size_t>(count), ~0u);
    // None of these is resized in the loop, but the contacts grow with the pairs new to touch.
    const std::span<btPersistentManifold* const> manifolds(dispatcher.getInternalManifoldPointer(),
                                                           static_cast<size_t>(count));
    const std::span<const uint32_t> places(manifoldContacts);
    const std::span<RestingManifold> rests(resting);
    std::span<Contact> known(contacts);
    // Nor do these change in the loop, though what it writes might alias them.
    const uint64_t step = contactStep;
    const uint64_t epoch = hearEpoch;
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold& manifold = *manifolds[static_cast<size_t>(m)];
        RestingManifold& last = rests[static_cast<size_t>(m)];
        // Objects whose boxes overlap but whose shapes are apart: no pair of theirs is in touch.
        const int points = manifold.getNumContacts();
        if (points == 0) {
            last.manifold = nullptr;
            continue;
        }
        // Only a manifold remembered at this place may rest.
        if (last.manifold == &manifold && KeepResting(manifold, m)) {
            continue;
        }
        if (MarkSeenIfPlain(manifold, places[static_cast<size_t>(m)], known, last, m,
                            {.step = step, .epoch = epoch, .points = points})) {
            continue;
        }
        GatherUncommon(manifold, m);
        known = std::span(contacts);
    }
}

// Out of the loop over the manifolds, which it would crowd.
[[gnu::noinline]] void PhysicsWorld::Impl::GatherUncommon(const btPersistentManifold& manifold, int index) {
    const Known known = MarkSeenIfKnown(manifold, index);
    if (known == Known::Marked) {
        resting[static_cast<size_t>(index)].manifold = nullptr;
        return;
    }
    if (known == Known::Gathered) {
        // A heard pair's points were gathered, and its key: the manifold may rest with them.
        RememberResting(manifold, index, gatherKeys.size() - 1);
        return;
    }
    const size_t firstKey = gatherKeys.size();
    GatherManifold(manifold);
    RememberResting(manifold, index, firstKey);
}

void PhysicsWorld::Impl::GatherManifold(const btPersistentManifold& manifold) {
    const size_t firstKey = gatherKeys.size();
    // Between two objects of one shape each, every point is of the same pair of colliders.
    const bool onePair = !manifold.getBody0()->getCollisionShape()->isCompound() &&
                         !manifold.getBody1()->getCollisionShape()->isCompound();
    std::optional<PointPair> single;
    std::optional<std::pair<int, int>> lastChildren;
    PointPair pair;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > kContactSlop) {
            continue;
        }
        if (onePair) {
            if (!single) {
                single = PairAt(manifold, -1, -1);
                if (single->valid) {
                    gatherKeys.push_back({contacts[single->contact].key, single->contact});
                }
                if (!single->valid || single->trigger || !single->heard) {
                    // In touch, and nobody needs its points.
                    break;
                }
            }
            pair = *single;
        } else if (!lastChildren || *lastChildren != std::pair{point.m_index0, point.m_index1}) {
            pair = PairAt(manifold, point.m_index0, point.m_index1);
            lastChildren = std::pair{point.m_index0, point.m_index1};
            if (pair.valid && (gatherKeys.size() == firstKey || gatherKeys.back().key != contacts[pair.contact].key)) {
                gatherKeys.push_back({contacts[pair.contact].key, pair.contact});
            }
        }
        if (!pair.valid || pair.trigger || !pair.heard) {
            continue;
        }
        AddPoint(contacts[pair.contact], point, pair.zeroFirst);
    }
}

void PhysicsWorld::Impl::AddPoint(Contact& contact, const btManifoldPoint& point, bool zeroFirst) {
    // Bullet's normal points from body 1 to body 0.
    const Vector3 normal = FromBt(point.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
    // The pair's own colliders, never those of a copy being made.
    contact.touch.points.push_back({FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f), normal,
                                    point.getDistance(), Ref<Collider>::FromId(contact.refA.id()),
                                    Ref<Collider>::FromId(contact.refB.id())});
    contact.touch.impulseOnA += normal * point.getAppliedImpulse();
}

void PhysicsWorld::Impl::DropEndedContacts() {
    // The pairs the last listing found ended, and no other: the pairs between two of them move up together,
    // and those before the first keep their places.
    const std::span<const uint32_t> ended(endedOrders);
    size_t kept = ended.empty() ? contactOrder.size() : ended.front();
    for (size_t e = 0; e < ended.size(); ++e) {
        const size_t at = ended[e];
        const uint32_t place = contactOrder[at];
        contactIndex.Erase(Packed(contacts[place].key));
        FreeContact(place);
        const size_t next = e + 1 < ended.size() ? ended[e + 1] : contactOrder.size();
        std::copy(contactOrder.begin() + static_cast<std::ptrdiff_t>(at + 1),
                  contactOrder.begin() + static_cast<std::ptrdiff_t>(next),
                  contactOrder.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += next - at - 1;
    }
    contactOrder.resize(kept);
    endedOrders.clear();
}

void PhysicsWorld::Impl::FreeContact(uint32_t index) {
    Contact& contact = contacts[index];
    // The points' list is kept for the next pair, and the key can be no pair's.
    std::vector<ContactPoint> points = std::move(contact.touch.points);
    points.clear();
    contact = Contact{};
    contact.key = {-1, -1};
    contact.touch.points = std::move(points);
    freeContacts.push_back(index);
}

void PhysicsWorld::Impl::CollectReports(std::vector<Report>& reports) {
    // The pairs that ended in the last step were reported then; they go before this step's gathering.
    DropEndedContacts();
    const size_t known = contactOrder.size();
    GatherTouches();
    // Pairs new to touch in this step sort among themselves: the manifolds' order is Bullet's own.
    if (contactOrder.size() - known > 1) {
        std::sort(contactOrder.begin() + static_cast<std::ptrdiff_t>(known), contactOrder.end(),
                  [this](uint32_t x, uint32_t y) { return contacts[x].key < contacts[y].key; });
    }
    // Only heard pairs report.
    reports.clear();
    const size_t count = contactOrder.size();
    const uint64_t step = contactStep;
    // Neither changes while the reports are listed.
    const std::span<const uint32_t> order(contactOrder);
    const std::span<const Contact> all(contacts);
    auto list = [&](const Contact& contact, uint32_t place, size_t i, Phase phase) {
        const bool trigger = contact.touch.trigger;
        const bool unhandledStay =
            phase == Phase::Stay && (contact.handled & MessageBit(trigger, static_cast<int>(Phase::Stay))) == 0;
        // Most pairs in touch stay with nobody to hear it (a sight sphere over a crowd, a car asleep on the
        // ground): the stay is delivered only if a listener comes while the reports are delivered. A
        // trigger's carries nothing of the step, so it is not even listed: its place in the order tells it.
        if (trigger) {
            if (!unhandledStay) {
                // A trigger's report carries no velocities, and is never deferred.
                Report& report = reports.emplace_back();
                report.contact = place;
                report.phase = phase;
                report.trigger = true;
                report.message = MessageBit(true, static_cast<int>(phase));
                report.order = static_cast<uint32_t>(i);
            }
            return;
        }
        Report& report = reports.emplace_back();
        FillReport(report, place, phase, *contact.touch.a, *contact.touch.b);
        report.order = static_cast<uint32_t>(i);
        report.deferred = unhandledStay;
    };
    // The pairs in touch before the step stay or ended in it; those after them entered in it.
    for (size_t i = 0; i < known; ++i) {
        const uint32_t place = order[i];
        const Contact& contact = all[place];
        if (contact.seen != step) {
            ListExit(place, i, reports);
        } else if (contact.heard) {
            list(contact, place, i, Phase::Stay);
        }
    }
    for (size_t i = known; i < count; ++i) {
        const uint32_t place = order[i];
        const Contact& contact = all[place];
        if (contact.seen != step) {
            ListExit(place, i, reports);
        } else if (contact.heard) {
            list(contact, place, i, Phase::Enter);
        }
    }
    reportsKnown = known;
    reportsComponents = World::Instance().componentsVersion();
}

// Out of the loop over the pairs, as the ended pairs are few.
[[gnu::noinline]] void PhysicsWorld::Impl::ListExit(uint32_t place, size_t order, std::vector<Report>& reports) {
    endedOrders.push_back(static_cast<uint32_t>(order));
    const size_t listed = reports.size();
    AddExit(place, reports);
    if (reports.size() != listed) {
        reports.back().order = static_cast<uint32_t>(order);
    }
}

bool PhysicsWorld::Impl::UnheardTriggerStay(size_t order) const {
    const Contact& contact = contacts[contactOrder[order]];
    return order < reportsKnown && contact.seen == contactStep && contact.heard && contact.touch.trigger &&
           (contact.handled & MessageBit(true, static_cast<int>(Phase::Stay))) == 0;
}

bool PhysicsWorld::Impl::DeliverLeftOutStays(size_t from, size_t to, uint64_t step) {
    const World& world = World::Instance();
    for (size_t i = from; i < to; ++i) {
        if (contactStep != step) {
            return false;
        }
        if (!UnheardTriggerStay(i)) {
            continue;
        }
        Report report;
        report.contact = contactOrder[i];
        report.phase = Phase::Stay;
        report.trigger = true;
        report.message = MessageBit(true, static_cast<int>(Phase::Stay));
        report.deferred = true;
        report.order = static_cast<uint32_t>(i);
        if (!DeliverReport(report, step, world, world.componentsVersion() == reportsComponents)) {
            return false;
        }
    }
    return true;
}

void PhysicsWorld::Impl::DeliverReports() {
    // Handlers may add, remove and destroy anything: the reports are gathered first. The list is kept for
    // the next step, unless a handler runs a step of its own, which collects into a list of its own.
    std::vector<Report> reports = std::move(reportBuffer);
    reportBuffer.clear();
    CollectReports(reports);
    const uint64_t step = contactStep;
    const World& world = World::Instance();
    // The order's places before this one have had their reports, listed or left out.
    size_t next = 0;
    bool stepped = false;
    for (const Report& report : reports) {
        // Once changed, the components' version never comes back.
        const bool asCollected = world.componentsVersion() == reportsComponents;
        // A handler that ran a step ends the delivery: the contacts these reports stood for are gone.
        if (contactStep != step || (!asCollected && !DeliverLeftOutStays(next, report.order, step))) {
            stepped = true;
            break;
        }
        next = static_cast<size_t>(report.order) + 1;
        if (!DeliverReport(report, step, world, asCollected)) {
            stepped = true;
            break;
        }
    }
    if (!stepped && contactStep == step && world.componentsVersion() != reportsComponents) {
        DeliverLeftOutStays(next, contactOrder.size(), step);
    }
    if (reportBuffer.capacity() < reports.capacity()) {
        reportBuffer = std::move(reports);
    }
}

// Inline in both loops over the reports: most reports are a trigger's, heard on one side.
[[gnu::always_inline]] inline bool PhysicsWorld::Impl::DeliverReport(const Report& report, uint64_t step,
                                                                     const World& world, bool asCollected) {
    if (report.deferred && asCollected) {
        return true;
    }
    const Contact& contact = contacts[report.contact];
    Collider* a = contact.touch.a;
    Collider* b = contact.touch.b;
    // A pair in touch in this step has the colliders it was gathered with while no component has left
    // the world since; an ended pair's are looked up.
    if (report.phase == Phase::Exit || !asCollected) {
        a = contact.refA.Get();
        b = contact.refB.Get();
        if (a == nullptr || b == nullptr) {
            return true;
        }
    }
    const uint8_t message = report.message;
    const uint64_t components = world.componentsVersion();
    // A handler on the first side may change what the second one holds, and destroy either collider, which
    // takes a component from the world.
    if (DeliverSide(report, true, *a, *b, message, components) && contactStep != step) {
        return false;
    }
    if (world.componentsVersion() != components) {
        a = contacts[report.contact].refA.Get();
        b = contacts[report.contact].refB.Get();
        if (a == nullptr || b == nullptr) {
            return true;
        }
    }
    DeliverSide(report, false, *b, *a, message, world.componentsVersion());
    return true;
}

void PhysicsWorld::Impl::FillReport(Report& report, size_t index, Phase phase, const Collider& a,
                                    const Collider& b) const {
    report.contact = static_cast<uint32_t>(index);
    report.phase = phase;
    report.trigger = contacts[index].touch.trigger;
    report.message = MessageBit(report.trigger, static_cast<int>(phase));
    // A trigger's handlers are told only the other collider.
    if (!report.trigger) {
        report.velocityA = VelocityOf(a);
        report.velocityB = VelocityOf(b);
    }
}

void PhysicsWorld::Impl::AddExit(size_t index, std::vector<Report>& reports) {
    const Contact& contact = contacts[index];
    Collider* a = contact.refA.Get();
    Collider* b = contact.refB.Get();
    if (a == nullptr || b == nullptr || StateOf(*a).world == nullptr || StateOf(*b).world == nullptr ||
        !Heard(*a, *b)) {
        return;
    }
    FillReport(reports.emplace_back(), index, Phase::Exit, *a, *b);
}

Collision PhysicsWorld::Impl::MakeCollision(const Report& report, bool forA) const {
    const Contact& contact = contacts[report.contact];
    Collider& other = forA ? *contact.refB : *contact.refA;
    Collision collision;
    collision.collider = Ref<Collider>(&other);
    collision.rigidbody = Ref<Rigidbody>(MovingBodyOf(other));
    collision.gameObject = Ref<GameObject>(&other.gameObject());
    collision.transform = Ref<Transform>(&other.transform());
    collision.relativeVelocity =
        forA ? report.velocityB - report.velocityA : report.velocityA - report.velocityB;
    // An ended pair's points and impulse were gathered in the step before; its report carries none.
    const bool ended = report.phase == Phase::Exit;
    const Vector3 impulse = ended ? Vector3::zero() : contact.touch.impulseOnA;
    collision.impulse = forA ? impulse : -impulse;
    if (!ended) {
        collision.contacts.assign(contact.touch.points.begin(), contact.touch.points.end());
    }
    if (!forA) {
        for (ContactPoint& point : collision.contacts) {
            point.normal = -point.normal;
            std::swap(point.thisCollider, point.otherCollider);
        }
    }
    return collision;
}

void PhysicsWorld::Impl::CallTrigger(Behaviour& behaviour, Phase phase, Collider& other) {
    CallTrigger(behaviour, behaviour.GetTypeName(), phase, other);
}

// Inline where the one handler of a side is called, in the loop over the reports.
[[gnu::always_inline]] inline void PhysicsWorld::Impl::CallTrigger(Behaviour& behaviour, std::string_view type,
                                                                   Phase phase, Collider& other) {
    const ObjectId id = behaviour.id();
    switch (phase) {
        case Phase::Enter:
            World::SafeCall(id, type, "OnTriggerEnter", [&] { behaviour.OnTriggerEnter(other); });
            return;
        case Phase::Stay:
            World::SafeCall(id, type, "OnTriggerStay", [&] { behaviour.OnTriggerStay(other); });
            return;
        case Phase::Exit:
            World::SafeCall(id, type, "OnTriggerExit", [&] { behaviour.OnTriggerExit(other); });
            return;
    }
}

void PhysicsWorld::Impl::CallCollision(Behaviour& behaviour, Phase phase, const Collision& collision) {
    switch (phase) {
        case Phase::Enter:
            World::SafeCall(behaviour, "OnCollisionEnter", [&] { behaviour.OnCollisionEnter(collision); });
            return;
        case Phase::Stay:
            World::SafeCall(behaviour, "OnCollisionStay", [&] { behaviour.OnCollisionStay(collision); });
            return;
        case Phase::Exit:
            World::SafeCall(behaviour, "OnCollisionExit", [&] { behaviour.OnCollisionExit(collision); });
            return;
    }
}

[[gnu::always_inline]] inline void PhysicsWorld::Impl::CallSoleTrigger(Behaviour& behaviour, std::string_view type,
                                                                       Phase phase, Collider& other) {
    // Asked as it is called: a handler before it may have disabled it.
    if (behaviour.isActiveAndEnabled()) {
        CallTrigger(behaviour, type, phase, other);
    }
}

[[gnu::always_inline]] inline bool PhysicsWorld::Impl::DeliverSide(const Report& report, bool forA, Collider& self,
                                                                   Collider& other, uint8_t message,
                                                                   uint64_t components) {
    ColliderState& s = StateOf(self);
    if (s.listenersComponents != components || s.listenersBody != MovingBodyOfState(s)) {
        ListenersOf(self);
    }
    // Every behaviour of the objects is a candidate, but few handle this very message: most sides of most
    // reports have none, and are told apart before a delivery is set up.
    if ((s.listenerMask & message) == 0) {
        return false;
    }
    // Most reports are a trigger's, heard by one handler on one side: it is called from here, without a
    // delivery set up for it.
    if (const auto m = static_cast<size_t>(std::countr_zero(message)); report.trigger && s.soleHandler[m] >= 0) {
        CallSoleTrigger(*s.soleListener[m], s.soleListenerType[m], report.phase, other);
        return true;
    }
    DeliverTo(report, forA, s, other, message);
    return true;
}

// Out of line: in the loop over the reports, it would crowd the sides that hear nothing.
[[gnu::noinline]] void PhysicsWorld::Impl::DeliverTo(const Report& report, bool forA, const ColliderState& s,
                                                     Collider& other, uint8_t message) {
    const auto m = static_cast<size_t>(std::countr_zero(message));
    if (s.soleHandler[m] < 0) {
        DeliverToSeveral(report, forA, s, other, message);
        return;
    }
    // Most messages have one handler on a side, if any: no need to look for others. The side's
    // listeners are as of the components now (DeliverSide), so it is there. Whether it is active is
    // asked where it is called, so that nothing is kept across a call here.
    Behaviour& only = *s.soleListener[m];
    if (report.trigger) {
        CallSoleTrigger(only, s.soleListenerType[m], report.phase, other);
    } else {
        CallCollisionIfActive(report, forA, only);
    }
}

[[gnu::noinline]] void PhysicsWorld::Impl::CallCollisionIfActive(const Report& report, bool forA, Behaviour& only) {
    if (only.isActiveAndEnabled()) {
        CallCollisionOf(report, forA, only);
    }
}

[[gnu::noinline]] void PhysicsWorld::Impl::DeliverToSeveral(const Report& report, bool forA, const ColliderState& s,
                                                            Collider& other, uint8_t message) {
    Behaviour* only = nullptr;
    const size_t found = FindHandlers(s, message, only);
    if (found == 1) {
        CallOne(report, forA, *only, other);
    } else if (found > 1) {
        DeliverToAll(report, forA, s, other, message);
    }
}

void PhysicsWorld::Impl::CallOne(const Report& report, bool forA, Behaviour& only, Collider& other) {
    // One handler: nothing runs between finding it and calling it.
    if (report.trigger) {
        CallTrigger(only, report.phase, other);
    } else {
        CallCollisionOf(report, forA, only);
    }
}

// Out of the way of the triggers' reports, which are most.
[[gnu::noinline]] void PhysicsWorld::Impl::CallCollisionOf(const Report& report, bool forA, Behaviour& only) {
    CallCollision(only, report.phase, MakeCollision(report, forA));
}

size_t PhysicsWorld::Impl::FindHandlers(const ColliderState& s, uint8_t message, Behaviour*& only) {
    const std::vector<Ref<Behaviour>>& candidates = s.listeners;
    const std::vector<uint8_t>& messages = s.listenerMessages;
    size_t found = 0;
    for (const uint32_t i : s.handlers) {
        if ((messages[i] & message) == 0) {
            continue;
        }
        if (Behaviour* behaviour = candidates[i].Get(); behaviour != nullptr && behaviour->isActiveAndEnabled()) {
            only = behaviour;
            if (++found > 1) {
                break;
            }
        }
    }
    return found;
}

void PhysicsWorld::Impl::DeliverToAll(const Report& report, bool forA, const ColliderState& s, Collider& other,
                                      uint8_t message) {
    const std::vector<Ref<Behaviour>>& candidates = s.listeners;
    const std::vector<uint8_t>& messages = s.listenerMessages;
    // The handlers may add and remove components, which renews the cached list, so those found are copied
    // first, into a list kept for this level of delivery.
    if (listenerDepth == listenerLists.size()) {
        listenerLists.emplace_back();
    }
    std::vector<Ref<Behaviour>>& listeners = listenerLists[listenerDepth];
    listeners.clear();
    for (const uint32_t i : s.handlers) {
        if ((messages[i] & message) == 0) {
            continue;
        }
        if (const Behaviour* behaviour = candidates[i].Get(); behaviour != nullptr && behaviour->isActiveAndEnabled()) {
            listeners.push_back(candidates[i]);
        }
    }
    struct Level {
        size_t& depth;
        explicit Level(size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(listenerDepth);
    if (report.trigger) {
        const Ref<Collider> otherRef(&other);
        for (const Ref<Behaviour>& listener : listeners) {
            Behaviour* behaviour = listener.Get();
            Collider* target = otherRef.Get();
            if (behaviour == nullptr || target == nullptr || !behaviour->isActiveAndEnabled()) {
                continue;
            }
            CallTrigger(*behaviour, report.phase, *target);
        }
        return;
    }
    const Collision collision = MakeCollision(report, forA);
    for (const Ref<Behaviour>& listener : listeners) {
        Behaviour* behaviour = listener.Get();
        if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) {
            continue;
        }
        CallCollision(*behaviour, report.phase, collision);
    }
}

}  // namespace engine::physics
