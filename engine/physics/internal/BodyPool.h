#pragma once

// Bullet's bodies, kept side by side in blocks: each step Bullet walks all of them several times,
// and bodies scattered among the objects and components around them cost it cache misses.
// Only the module's sources include this.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::physics::internal {

class BodyPool {
public:
    // Holds the pool, so a body given back after the world went (a component outliving it) still
    // has its slot to return to.
    struct Release {
        std::shared_ptr<BodyPool> pool;
        void operator()(btRigidBody* body) const { pool->Free(body); }
    };
    using Body = std::unique_ptr<btRigidBody, Release>;

    static Body Make(const std::shared_ptr<BodyPool>& pool, const btRigidBody::btRigidBodyConstructionInfo& info) {
        void* slot = pool->Take();
        return Body(new (slot) btRigidBody(info), Release{pool});
    }

private:
    struct alignas(btRigidBody) Slot {
        std::byte bytes[sizeof(btRigidBody)];
    };
    static constexpr size_t kSlotsPerBlock = 256;

    void* Take() {
        if (!m_free.empty()) {
            void* slot = m_free.back();
            m_free.pop_back();
            return slot;
        }
        if (m_blocks.empty() || m_usedInLast == kSlotsPerBlock) {
            m_blocks.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
            m_usedInLast = 0;
        }
        return &m_blocks.back()[m_usedInLast++];
    }

    void Free(btRigidBody* body) {
        body->~btRigidBody();
        m_free.push_back(body);
    }

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::vector<void*> m_free;
    size_t m_usedInLast = 0;
};

}  // namespace engine::physics::internal
