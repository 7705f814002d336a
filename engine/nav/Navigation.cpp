#include "engine/nav/Navigation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/nav/ColliderSourceCollector.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshTileCache.h"

namespace engine::nav {
namespace {

bool ValidArea(int index) {
    return index >= 0 && index < kMaxAreas;
}

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T>
void Remove(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

Navigation::Navigation() {
    m_areaCosts.fill(1.0f);
    m_areaNames[0] = "Walkable";
    m_areaNames[kNotWalkableArea] = "Not Walkable";
    m_areaNames[2] = "Jump";
    m_areaCosts[2] = 2.0f;
    m_areaNames[3] = "Water";
    m_collectors.emplace_back(&ColliderSourceCollector::Collect);
}

Navigation::~Navigation() {
    // Agents still registered hold this module; they look it up again if ever asked once it is gone.
    for (NavMeshAgent* agent : m_agents) {
        agent->OnModuleGone();
    }
}

Navigation& Navigation::Instance() {
    return Engine::Instance().GetOrAddModule<Navigation>();
}

Navigation* Navigation::Find() {
    return Engine::Exists() ? Engine::Instance().GetModule<Navigation>() : nullptr;
}

bool Navigation::Load(const NavMeshData& data) {
    auto loaded = NavMeshTileCache::Create(data);
    if (!loaded) {
        return false;
    }
    m_tileCache = std::move(loaded);
    // Agents find their corners only when asked; those not yet asked are found on the tiles that
    // stood when their corridor last changed.
    m_tileCache->SetBeforeRemake([this] {
        for (const NavMeshAgent* agent : m_agents) {
            agent->ResolveCorners();
        }
    });
    ++m_meshVersion;
    for (NavMeshObstacle* obstacle : m_obstacles) {
        obstacle->OnMeshReplaced();
    }
    for (NavMeshAgent* agent : m_agents) {
        agent->OnMeshReplaced();
    }
    return true;
}

void Navigation::Clear() {
    if (!m_tileCache) {
        return;
    }
    m_tileCache.reset();
    ++m_meshVersion;
    for (NavMeshObstacle* obstacle : m_obstacles) {
        obstacle->OnMeshReplaced();
    }
    for (NavMeshAgent* agent : m_agents) {
        agent->OnMeshReplaced();
    }
}

int Navigation::GetAreaFromName(std::string_view areaName) const {
    for (int i = 0; i < kMaxAreas; ++i) {
        if (!areaName.empty() && m_areaNames[static_cast<size_t>(i)] == areaName) {
            return i;
        }
    }
    return -1;
}

bool Navigation::SetArea(int index, std::string areaName, float cost) {
    if (!ValidArea(index)) {
        return false;
    }
    m_areaNames[static_cast<size_t>(index)] = std::move(areaName);
    m_areaCosts[static_cast<size_t>(index)] = cost;
    ++m_areaCostsVersion;
    return true;
}

float Navigation::GetAreaCost(int index) const {
    return ValidArea(index) ? m_areaCosts[static_cast<size_t>(index)] : 0.0f;
}

void Navigation::SetAreaCost(int index, float cost) {
    // Detour's search needs costs of at least 1 to stay admissible.
    if (ValidArea(index)) {
        m_areaCosts[static_cast<size_t>(index)] = std::max(cost, 1.0f);
        ++m_areaCostsVersion;
    }
}

void Navigation::Register(NavMeshAgent& agent) {
    AddOnce(m_agents, agent);
}

void Navigation::Unregister(NavMeshAgent& agent) {
    Remove(m_agents, agent);
}

void Navigation::Register(NavMeshObstacle& obstacle) {
    AddOnce(m_obstacles, obstacle);
}

void Navigation::Unregister(NavMeshObstacle& obstacle) {
    Remove(m_obstacles, obstacle);
}

void Navigation::ApplyCarving() {
    if (!m_tileCache || !m_tileCache->Update()) {
        return;
    }
    // Agents whose corridors cross a remade tile plan again when next asked.
    ++m_meshVersion;
}

void Navigation::Animate(float deltaTime) {
    // Passes over copies, so that a component may enable or disable others meanwhile.
    m_obstaclePass = m_obstacles;
    for (NavMeshObstacle* obstacle : m_obstaclePass) {
        if (std::find(m_obstacles.begin(), m_obstacles.end(), obstacle) != m_obstacles.end()) {
            obstacle->UpdateCarving(deltaTime);
        }
    }
    ApplyCarving();
    m_agentPass = m_agents;
    for (NavMeshAgent* agent : m_agentPass) {
        if (std::find(m_agents.begin(), m_agents.end(), agent) != m_agents.end()) {
            agent->Tick(deltaTime);
        }
    }
}

// Obstacles destroyed or deactivated at the end of the frame stop carving before the next one.
void Navigation::EndFrame() {
    ApplyCarving();
}

}  // namespace engine::nav
