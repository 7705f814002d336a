#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshLimits.h"

namespace engine::nav {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class NavMeshTileCache;

// The navigation module: the loaded mesh, the named areas, the collectors of static geometry, and
// the agents and obstacles that take their turn after Update (obstacles carve, then agents plan).
class Navigation final : public EngineModule {
public:
    // Adds geometry to a build, each source naming its component so that modifiers apply. The module
    // starts with ColliderSourceCollector (the colliders of static objects, GameObject::isStatic);
    // others may add more, such as the meshes of static renderers.
    using SourceCollector = std::function<void(std::vector<NavMeshBuildSource>&)>;

    Navigation();
    ~Navigation() override;

    // The running engine's module, added on first use.
    static Navigation& Instance();
    // Null when the running engine has none (or no engine runs).
    static Navigation* Find();

    std::string_view name() const override { return "Navigation"; }
    void Animate(float deltaTime) override;
    void EndFrame() override;

    // Replaces the mesh; false, keeping the current one, when the data cannot be loaded.
    bool Load(const NavMeshData& data);
    void Clear();
    NavMeshTileCache* tileCache() const { return m_tileCache.get(); }
    // Changes whenever polygon references may have changed: a new mesh, or tiles remade by carving.
    uint64_t meshVersion() const { return m_meshVersion; }

    // Areas: 0 "Walkable", 1 "Not Walkable" (never part of the mesh), 2 "Jump", 3 "Water", and more by
    // SetArea. An area's mask bit is 1 << index.
    int GetAreaFromName(std::string_view areaName) const;
    // False for an index outside 0..15.
    bool SetArea(int index, std::string areaName, float cost = 1.0f);
    float GetAreaCost(int index) const;
    void SetAreaCost(int index, float cost);
    const std::array<float, kMaxAreas>& areaCosts() const { return m_areaCosts; }
    uint64_t areaCostsVersion() const { return m_areaCostsVersion; }

    void AddSourceCollector(SourceCollector collector) { m_collectors.push_back(std::move(collector)); }
    const std::vector<SourceCollector>& sourceCollectors() const { return m_collectors; }

    // Enabled agents and obstacles, in the order they were enabled.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);

private:
    void ApplyCarving();

    std::unique_ptr<NavMeshTileCache> m_tileCache;
    uint64_t m_meshVersion = 1;
    // Moves with every change of an area's cost, so that agents fill their filters only after one.
    uint64_t m_areaCostsVersion = 0;
    std::array<std::string, kMaxAreas> m_areaNames;
    std::array<float, kMaxAreas> m_areaCosts{};
    std::vector<SourceCollector> m_collectors;
    // Registered components unregister in OnDisable, before they go away.
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshObstacle*> m_obstacles;
    std::vector<NavMeshAgent*> m_agentPass;
    std::vector<NavMeshObstacle*> m_obstaclePass;
};

}  // namespace engine::nav
