#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "tests/engine/nav/NavTestScenes.h"

// Counts the allocations made while `g_counting` is set, for the whole test executable.
namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// Every plain form is replaced, so that what one form allocates another may free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) {
        ++g_allocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
// g++ takes the replacement pairs for a mismatch once it inlines them into each other.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace engine::nav {
namespace {

TEST(NavMeshAgent, QueriesAllocateNothingOnceWarmedUp) {
    Engine engine;
    Log::SetConsoleEnabled(false);
    const auto data = NavMeshBuilder::BuildNavMeshData(test::FastSettings(), test::WallScene());
    ASSERT_TRUE(data && NavMesh::AddNavMeshData(*data));
    const Ref<GameObject> object = GameObject::Create("Walker");
    object->transform().SetPosition({0, 0, -5});
    const Ref<NavMeshAgent> agent = object->AddComponent<NavMeshAgent>();
    NavMeshAgent& walker = *agent;
    Transform& body = object->transform();
    NavMeshPath path;
    NavMeshHit hit;

    // The owner moves the object between queries (moving it is not the agent's to count).
    const auto queries = [&](float step) {
        g_counting = false;
        body.SetPosition({step, 0, -5});
        g_counting = true;
        walker.isOnNavMesh();
        walker.CalculatePath({step, 0, 5}, path);
        walker.SetPath(path);
        walker.steeringTarget();
        walker.desiredVelocity();
        walker.remainingDistance();
        walker.SamplePathPosition(NavMesh::AllAreas, 50.0f, hit);
        walker.path();
        // Planned from elsewhere, so the agent plans it again from where it stands.
        NavMesh::CalculatePath({step - 1.0f, 0, -5}, {-step, 0, 5}, NavMesh::AllAreas, path);
        walker.SetPath(path);
        NavMesh::SamplePosition({step, 1, 0}, hit, 2.0f, NavMesh::AllAreas);
        NavMesh::Raycast({step, 0, -5}, {step, 0, 5}, hit, NavMesh::AllAreas);
    };
    queries(0.0f);
    g_allocations = 0;
    for (int i = 1; i <= 20; ++i) {
        queries(static_cast<float>(i) * 0.2f);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_TRUE(walker.hasPath());
}

}  // namespace
}  // namespace engine::nav
