#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::GlobalComponent {

// The city's square grid of sectors, centred on the manager's own position, and which of them count as
// near the camera: the camera's sector and the 3 x 3 block around it, plus the block ahead of a camera
// faster than 15 m/s. The grid follows the camera from its physics step, every 2 s at rest and more
// often the faster the camera moves, and tells its listeners which sectors switched on and which off
// whenever the camera crosses into another sector. Heights are ignored throughout.
//
// Sectors are numbered x + z * SectorLineCount from the corner of smallest x and z; -1 is outside.
class SectorManager : public engine::Behaviour {
    ENGINE_COMPONENT(SectorManager)

public:
    // Takes the sectors that switched; their order carries no meaning.
    using SectorStatusChange = engine::Delegate<void(const std::vector<int32_t>& sectors)>;

    // Metres per second: slower counts as standing still.
    static constexpr float VelocityEpsilon = 0.1f;
    // Metres per second: faster adds the block ahead.
    static constexpr float ExtraSectorsAtVelocity = 15.0f;

    SectorManager() = default;
    // Designer values only: the grid's state belongs to the manager that follows the camera.
    SectorManager(const SectorManager& other);

    // Metres.
    float SectorSize = 100.0f;
    // Sectors per row and per column.
    int32_t SectorLineCount = 10;
    // Seconds between updates while the camera stands still.
    float SectorUpdateTime = 2.0f;
    // How strongly speed shortens the period: SectorUpdateTime / (speed * factor + 1).
    float SectorUpdateTimeSpeedFactor = 0.2f;
    // Keeps the last arrays handed to the listeners.
    bool IsDebug = false;
    std::vector<int32_t> debugActiveSectors;
    std::vector<int32_t> debugDeactiveSectors;

    // Throws "SectorManager is not initialized" when none is registered.
    static SectorManager& Instance();

    // The camera's position; while the scene has no camera, where it was last seen (at first the grid's
    // centre).
    engine::Vector3 DynamicWorldCenter();
    // Twice the sector size while the camera is fast.
    float DynamicSectorSize() const;
    bool IsExtraSectors() const;
    float SectorCount() const;

    // -1 outside the grid (a position exactly on the far edge included).
    int32_t GetSector(const engine::Vector3& pos) const;
    // The same for a body that keeps `outside` for itself: its leaving the grid is logged once as "Out of
    // sector net" (not for the far edge), and its coming back once as "Back in sector net", however often
    // its position is asked for in between.
    int32_t GetSector(const engine::Vector3& pos, bool& outside) const;
    // While the camera is outside the grid, every position outside the grid counts as active.
    bool IsInActiveSector(const engine::Vector3& pos) const;
    bool IsInActiveSector(const engine::Vector3& pos, bool& outside) const;
    // The active sectors followed by the camera's sector, which so appears twice.
    std::vector<int32_t> GetAllActiveSectors() const;
    void GetAllActiveSectorsNonAlloc(std::vector<int32_t>& listToFil) const;

    // Listeners stay for the manager's life; they are told only of changes, never of the first set.
    void AddOnActivateListener(SectorStatusChange onChange);
    void AddOnDeactivateListener(SectorStatusChange onChange);

    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPoint() const;
    // -1 when a coordinate lies outside 0 .. SectorLineCount - 1.
    int32_t SectorByCoords(int32_t x, int32_t z) const;
    void GetSectorCoords(int32_t sector, int32_t& x, int32_t& z) const;
    // In sectors: 1 to a side neighbour, about 1.414 to a diagonal one.
    float DistanceInSectors(int32_t sector1, int32_t sector2) const;
    engine::Vector3 GetSectorCenter(int32_t sector) const;
    // The 3 x 3 block around the sector that lies inside the grid, by column offset -1, 0, +1 and row
    // offset -1, 0, +1 within each, the sector itself last; empty for a sector outside the grid.
    std::vector<int32_t> GetAroundSectors(int32_t centerSector) const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    bool OffGrid(const engine::Vector3& pos) const;
    void SectorStatusUpdate();
    // The block ahead of a fast camera in sector `sector`, moving along `velocity`.
    std::vector<int32_t> SectorsAhead(int32_t sector, const engine::Vector3& velocity) const;
    bool IsFast() const;

    static engine::Ref<SectorManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    std::optional<SlowUpdateProc> sectorUpdateProc;
    engine::Ref<engine::Transform> dynamicWorldCenter;
    engine::Vector3 dynamicWorldCenterOld;
    engine::Vector3 dynamicCenterVelocity;
    int32_t viewerSector = -1;
    bool viewerOutside = false;
    std::vector<int32_t> activeSectors;
    engine::Event<void(const std::vector<int32_t>&)> activateSectors;
    engine::Event<void(const std::vector<int32_t>&)> deactivateSectors;
};

}  // namespace Game::GlobalComponent
