/*
 * Tracks which cells of a square grid lie around the camera and tells listeners when that set
 * changes. Awake registers the manager, computes the first block and sets up a timed job, which
 * FixedUpdate drives and which runs SectorStatusUpdate. A run measures the camera's velocity, sets
 * the period from it and, when the camera has entered another sector, reports the difference
 * between the old and the new block. Position queries go through GetSector, where -1 stands for no
 * sector. Sectors are numbered along x first and then z, and SectorByCoords and GetSectorCoords
 * must agree on that.
 */
#include "game/world/sectors/SectorManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace Game::GlobalComponent {

namespace {

using engine::Ref;
using engine::Vector3;

// The first update runs on the first physics step; from then on the camera's speed sets the period.
constexpr float kFirstUpdateInterval = 1.0f;
// A direction component above this moves the block ahead along its axis (diagonally when both are).
constexpr float kAheadComponent = 0.3f;

bool Contains(const std::vector<int32_t>& sectors, int32_t sector) {
    return std::find(sectors.begin(), sectors.end(), sector) != sectors.end();
}

// The sectors of `from` that `other` lacks.
std::vector<int32_t> Missing(const std::vector<int32_t>& from, const std::vector<int32_t>& other) {
    std::vector<int32_t> missing;
    for (const int32_t sector : from) {
        if (!Contains(other, sector))
            missing.push_back(sector);
    }
    return missing;
}

// Zero would give -1, but SectorsAhead passes only components whose size is above kAheadComponent.
int32_t Sign(float value) {
    return value > 0.0f ? 1 : -1;
}

}  // namespace

Ref<SectorManager> SectorManager::instance;
const engine::StaticResetRegistrar SectorManager::s_reset{&SectorManager::ResetStatics};

void SectorManager::ResetStatics() {
    instance = nullptr;
}

SectorManager::SectorManager(const SectorManager& other)
    : Behaviour(other),
      SectorSize(other.SectorSize),
      SectorLineCount(other.SectorLineCount),
      SectorUpdateTime(other.SectorUpdateTime),
      SectorUpdateTimeSpeedFactor(other.SectorUpdateTimeSpeedFactor),
      IsDebug(other.IsDebug) {}

SectorManager& SectorManager::Instance() {
    if (!instance)
        throw std::runtime_error("SectorManager is not initialized");
    return *instance;
}

void SectorManager::Awake() {
    // A second manager stops here and, having no sectorUpdateProc, does nothing in FixedUpdate
    // either.
    if (instance)
        return;
    instance = Ref<SectorManager>(this);
    sectorUpdateProc.emplace([this] { SectorStatusUpdate(); }, kFirstUpdateInterval);
    // Set before DynamicWorldCenter is asked, because that falls back on this value while there is
    // no camera; the first block then lies around the manager's own position.
    dynamicWorldCenterOld = transform().position();
    viewerSector = GetSector(DynamicWorldCenter(), viewerOutside);
    activeSectors = GetAroundSectors(viewerSector);
    if (IsDebug) {
        const Ref<engine::Object> self(this);
        activateSectors.AddOwned(self, [this](const std::vector<int32_t>& sectors) { debugActiveSectors = sectors; });
        deactivateSectors.AddOwned(self,
                                   [this](const std::vector<int32_t>& sectors) { debugDeactiveSectors = sectors; });
    }
}

void SectorManager::FixedUpdate() {
    if (sectorUpdateProc)
        sectorUpdateProc->ProceedOnFixedUpdate();
}

void SectorManager::OnDestroy() {
    if (instance == Ref<SectorManager>(this))
        instance = nullptr;
}

Vector3 SectorManager::DynamicWorldCenter() {
    if (!dynamicWorldCenter) {
        const Ref<engine::render::Camera> camera = engine::render::Camera::main();
        if (!camera)
            return dynamicWorldCenterOld;
        dynamicWorldCenter = Ref<engine::Transform>(camera->transform());
        // The old centre moves along with the camera just found, so the next velocity is measured
        // from the camera's place and does not show a jump from the fallback position.
        dynamicWorldCenterOld = dynamicWorldCenter->position();
    }
    return dynamicWorldCenter->position();
}

bool SectorManager::IsFast() const {
    return dynamicCenterVelocity.magnitude() > ExtraSectorsAtVelocity;
}

float SectorManager::DynamicSectorSize() const {
    return IsFast() ? SectorSize * 2.0f : SectorSize;
}

bool SectorManager::IsExtraSectors() const {
    return IsFast();
}

float SectorManager::SectorCount() const {
    return static_cast<float>(SectorLineCount) * static_cast<float>(SectorLineCount);
}

Vector3 SectorManager::StartPoint() const {
    const Vector3 centre = transform().position();
    // Half the grid lies on each side of the manager: 10 sectors of size 100 give 500, so a grid
    // centred on x = 0 runs from -500 to 500.
    const float half = static_cast<float>(SectorLineCount) * SectorSize / 2.0f;
    return Vector3(centre.x - half, centre.y, centre.z - half);
}

Vector3 SectorManager::EndPoint() const {
    const Vector3 centre = transform().position();
    const float half = static_cast<float>(SectorLineCount) * SectorSize / 2.0f;
    return Vector3(centre.x + half, centre.y, centre.z + half);
}

bool SectorManager::OffGrid(const Vector3& pos) const {
    const Vector3 start = StartPoint();
    const Vector3 end = EndPoint();
    // A position that is not a number lies nowhere; it must not reach the conversion to a column.
    const bool finite = std::isfinite(pos.x) && std::isfinite(pos.z);
    return !finite || pos.z > end.z || pos.x < start.x || pos.z < start.z || pos.x > end.x;
}

int32_t SectorManager::GetSector(const Vector3& pos) const {
    if (OffGrid(pos))
        return -1;
    const Vector3 start = StartPoint();
    // On the far edge the column or row is SectorLineCount, which SectorByCoords refuses.
    const auto x = static_cast<int32_t>(std::floor((pos.x - start.x) / SectorSize));
    const auto z = static_cast<int32_t>(std::floor((pos.z - start.z) / SectorSize));
    return SectorByCoords(x, z);
}

int32_t SectorManager::GetSector(const Vector3& pos, bool& outside) const {
    // The far edge gives -1 too, but is no step out of the grid.
    const bool out = OffGrid(pos);
    // The caller's flag holds the previous answer and a message is logged only when the answer
    // changes, so a viewer that stays outside does not fill the log.
    if (out && !outside)
        engine::Log::Error("Out of sector net");
    else if (!out && outside)
        engine::Log::Info("Back in sector net");
    outside = out;
    return GetSector(pos);
}

bool SectorManager::IsInActiveSector(const Vector3& pos) const {
    const int32_t sector = GetSector(pos);
    // The viewer's sector is -1 while the viewer has none, and a position without a sector then
    // compares equal and counts as active.
    return sector == viewerSector || Contains(activeSectors, sector);
}

bool SectorManager::IsInActiveSector(const Vector3& pos, bool& outside) const {
    const int32_t sector = GetSector(pos, outside);
    return sector == viewerSector || Contains(activeSectors, sector);
}

std::vector<int32_t> SectorManager::GetAllActiveSectors() const {
    std::vector<int32_t> sectors;
    GetAllActiveSectorsNonAlloc(sectors);
    return sectors;
}

void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int32_t>& listToFil) const {
    // Appends without clearing, so a caller that reuses its list must empty it first. The viewer's
    // sector is added after its block, which already contains it on the grid, so callers must
    // accept it twice.
    listToFil.insert(listToFil.end(), activeSectors.begin(), activeSectors.end());
    listToFil.push_back(viewerSector);
}

void SectorManager::AddOnActivateListener(SectorStatusChange onChange) {
    activateSectors += std::move(onChange);
}

void SectorManager::AddOnDeactivateListener(SectorStatusChange onChange) {
    deactivateSectors += std::move(onChange);
}

int32_t SectorManager::SectorByCoords(int32_t x, int32_t z) const {
    if (x < 0 || x >= SectorLineCount || z < 0 || z >= SectorLineCount)
        return -1;
    return x + z * SectorLineCount;
}

void SectorManager::GetSectorCoords(int32_t sector, int32_t& x, int32_t& z) const {
    // The inverse of SectorByCoords, meant for valid sectors: with 10 to a line, sector 23 gives x
    // = 3 and z = 2, and 3 + 2 * 10 is 23 again.
    x = sector % SectorLineCount;
    z = sector / SectorLineCount;
}

float SectorManager::DistanceInSectors(int32_t sector1, int32_t sector2) const {
    int32_t x1 = 0;
    int32_t z1 = 0;
    int32_t x2 = 0;
    int32_t z2 = 0;
    GetSectorCoords(sector1, x1, z1);
    GetSectorCoords(sector2, x2, z2);
    return std::hypot(static_cast<float>(x1 - x2), static_cast<float>(z1 - z2));
}

Vector3 SectorManager::GetSectorCenter(int32_t sector) const {
    int32_t x = 0;
    int32_t z = 0;
    GetSectorCoords(sector, x, z);
    const Vector3 start = StartPoint();
    // The added half moves from the cell's corner to its middle: column 7 of a grid starting at
    // -500 with size 100 gives -500 + 750 = 250.
    return Vector3(start.x + (static_cast<float>(x) + 0.5f) * SectorSize, start.y,
                   start.z + (static_cast<float>(z) + 0.5f) * SectorSize);
}

std::vector<int32_t> SectorManager::GetAroundSectors(int32_t centerSector) const {
    std::vector<int32_t> around;
    if (centerSector < 0 || centerSector >= SectorLineCount * SectorLineCount)
        return around;
    int32_t x = 0;
    int32_t z = 0;
    GetSectorCoords(centerSector, x, z);
    // By coordinates, not by index steps: a sector on the border has no neighbour across it.
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0)
                continue;
            if (const int32_t neighbour = SectorByCoords(x + dx, z + dz); neighbour >= 0)
                around.push_back(neighbour);
        }
    }
    // The centre goes in last. A block inside the grid has 9 sectors, while one in a corner of a
    // grid at least two sectors wide has 4.
    around.push_back(centerSector);
    return around;
}

std::vector<int32_t> SectorManager::SectorsAhead(int32_t sector, const Vector3& velocity) const {
    int32_t x = 0;
    int32_t z = 0;
    GetSectorCoords(sector, x, z);
    // Only the heading counts, not the speed: (6, 0, 8) becomes (0.6, 0, 0.8) and moves the block
    // diagonally, while (1, 0, 10) becomes about (0.1, 0, 1) and moves it along z alone.
    const Vector3 direction = velocity.normalized();
    if (std::abs(direction.x) > kAheadComponent)
        x += Sign(direction.x);
    if (std::abs(direction.z) > kAheadComponent)
        z += Sign(direction.z);
    const int32_t ahead = SectorByCoords(x, z);
    return ahead < 0 ? std::vector<int32_t>() : GetAroundSectors(ahead);
}

void SectorManager::SectorStatusUpdate() {
    const Vector3 current = DynamicWorldCenter();
    const float elapsed = sectorUpdateProc->DeltaTime();
    // With no time elapsed the velocity is taken as zero, which avoids a division by zero.
    Vector3 velocity = elapsed > 0.0f ? (current - dynamicWorldCenterOld) / elapsed : Vector3::zero();
    velocity.y = 0.0f;
    if (velocity.magnitude() < VelocityEpsilon)
        velocity = Vector3::zero();
    dynamicCenterVelocity = velocity;
    // The faster the camera, the shorter the period: with a base of 1 and a factor of 0.1, a speed
    // of 10 gives 1 / (10 * 0.1 + 1) = 0.5. The added 1 leaves the base period unchanged at rest.
    sectorUpdateProc->SetUpdateTime(SectorUpdateTime / (velocity.magnitude() * SectorUpdateTimeSpeedFactor + 1.0f));

    const int32_t sector = GetSector(current, viewerOutside);
    // Only a change of sector rebuilds the block; gaining or losing speed inside a sector leaves
    // the set alone until the next crossing.
    if (sector != viewerSector) {
        std::vector<int32_t> next = GetAroundSectors(sector);
        if (IsFast()) {
            // The two blocks overlap: each sector is listed once, so listeners hear of it once.
            for (const int32_t ahead : SectorsAhead(sector, velocity)) {
                if (!Contains(next, ahead))
                    next.push_back(ahead);
            }
        }
        const std::vector<int32_t> activated = Missing(next, activeSectors);
        const std::vector<int32_t> deactivated = Missing(activeSectors, next);
        // A listener that throws is logged; the others are still told, and the grid still moves on, so
        // no change is reported twice.
        activateSectors.InvokeLogged("sector activation", activated);
        deactivateSectors.InvokeLogged("sector deactivation", deactivated);
        // Replaced only after the listeners have run, so one that calls IsInActiveSector from its
        // callback is still answered from the old set.
        activeSectors = std::move(next);
        viewerSector = sector;
    }
    dynamicWorldCenterOld = current;
}

}  // namespace Game::GlobalComponent
