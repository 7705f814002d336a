#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshLimits.h"
#include "engine/nav/NavMeshQueries.h"
#include "engine/nav/NavMeshTileCache.h"
#include "engine/nav/Navigation.h"

namespace engine::nav {
namespace {

constexpr int kMaxCorners = 16;
// A goal that moves is followed by moving the end of the corridor along the mesh; once it has wandered
// this far from where the way was last planned in full, the way is planned again, so that a path grown
// bit by bit never strays far from the shortest one.
constexpr float kGoalDriftBeforeReplan = 0.5f;
// How close the moved end of the corridor must come to the goal for the corridor to still serve.
constexpr float kGoalReachTolerance = 0.05f;

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavMeshAgent::Runtime {
    Runtime() { corridor.init(kMaxPathPolygons); }

    dtPathCorridor corridor;
    std::array<float, kMaxCorners * 3> cornerVerts{};
    std::array<unsigned char, kMaxCorners> cornerFlags{};
    std::array<dtPolyRef, kMaxCorners> cornerPolys{};
    int cornerCount = 0;
    // The corners are a function of the corridor and the tiles alone. They are found when first read
    // after the corridor changed (an owner that re-plans each frame changes it again before it reads
    // it), and at the latest before any tile is remade.
    bool cornersStale = false;
    // The tiles' generation when the corridor last changed: the corners are of those tiles.
    uint64_t cornersGeneration = 0;
    // The corridor as it was before a move, to tell whether the move changed it.
    std::array<float, 3> posBefore{};
    int countBefore = 0;
    std::array<dtPolyRef, kMaxPathPolygons> pathBefore{};
    // Planning goes through this path, so that planning allocates nothing.
    NavMeshPath planned;
    NavMeshPath view;
    dtQueryFilter filter;
    // The module registered with (finding it costs more than most of a query), and what the filter
    // was last filled from.
    const Navigation* navigation = nullptr;
    const Navigation* filledBy = nullptr;
    int filledMask = 0;
    uint64_t filledCosts = 0;
    const NavMeshTileCache* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool bound = false;
    Vector3 synced;
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    bool pending = false;
    Vector3 requested;
    // The destination the path was last planned to for SetDestination, and the mesh it was planned
    // on; any other change of path forgets it.
    bool goalKnown = false;
    Vector3 plannedGoal;
    uint64_t plannedMeshVersion = 0;
    // Where the goal was when the way to it was last planned in full.
    Vector3 fullPlanGoal;
    Vector3 velocity;
    // The last way CalculatePath found and all it was found from: the search is a function of these
    // alone, so asked again from the same place to the same goal over the same mesh and costs (an
    // owner standing still, re-planning each frame) it answers with the same way without searching.
    // The filter's costs past kMaxAreas are never set and keep Detour's own.
    struct Asked {
        bool known = false;
        const NavMeshTileCache* mesh = nullptr;
        uint64_t meshVersion = 0;
        uint64_t generation = 0;
        dtPolyRef start = 0;
        std::array<float, 3> from{};
        Vector3 target;
        unsigned short include = 0;
        unsigned short exclude = 0;
        std::array<float, kMaxAreas> costs{};
        NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
        NavMeshPath path;

        bool Same(const Runtime& r, const Vector3& goal) const;
        void Keep(const Runtime& r, const Vector3& goal, NavMeshPathStatus found, const NavMeshPath& way);
    };
    Asked asked;
};

namespace {

bool SameBits(const void* a, const void* b, size_t size) {
    return std::memcmp(a, b, size) == 0;
}

}  // namespace

bool NavMeshAgent::Runtime::Asked::Same(const Runtime& r, const Vector3& goal) const {
    if (!known || mesh != r.mesh || meshVersion != r.meshVersion || generation != r.mesh->generation() ||
        start != r.corridor.getFirstPoly() ||
        include != r.filter.getIncludeFlags() || exclude != r.filter.getExcludeFlags() ||
        !SameBits(from.data(), r.corridor.getPos(), sizeof(from)) ||
        !SameBits(&target, &goal, sizeof(target))) {
        return false;
    }
    for (int i = 0; i < kMaxAreas; ++i) {
        const float cost = r.filter.getAreaCost(i);
        if (!SameBits(&costs[static_cast<size_t>(i)], &cost, sizeof(cost))) {
            return false;
        }
    }
    return true;
}

void NavMeshAgent::Runtime::Asked::Keep(const Runtime& r, const Vector3& goal, NavMeshPathStatus found,
                                        const NavMeshPath& way) {
    known = true;
    mesh = r.mesh;
    meshVersion = r.meshVersion;
    generation = r.mesh->generation();
    start = r.corridor.getFirstPoly();
    std::memcpy(from.data(), r.corridor.getPos(), sizeof(from));
    target = goal;
    include = r.filter.getIncludeFlags();
    exclude = r.filter.getExcludeFlags();
    for (int i = 0; i < kMaxAreas; ++i) {
        costs[static_cast<size_t>(i)] = r.filter.getAreaCost(i);
    }
    status = found;
    path = way;
}

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      baseOffset(other.baseOffset),
      areaMask(other.areaMask),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      m_isStopped(other.m_isStopped) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    if (!m_runtime) {
        m_runtime = std::make_unique<Runtime>();
    }
    Navigation& navigation = Navigation::Instance();
    navigation.Register(*this);
    m_runtime->navigation = &navigation;
    m_runtime->filledBy = nullptr;
}

const Navigation& NavMeshAgent::navigation() const {
    return m_runtime && m_runtime->navigation ? *m_runtime->navigation : Navigation::Instance();
}

void NavMeshAgent::OnModuleGone() {
    if (m_runtime) {
        m_runtime->navigation = nullptr;
        m_runtime->filledBy = nullptr;
    }
}

void NavMeshAgent::OnDisable() {
    if (m_runtime) {
        ClearPath();
        m_runtime->bound = false;
        m_runtime->velocity = Vector3::zero();
        m_runtime->navigation = nullptr;
        m_runtime->filledBy = nullptr;
    }
    if (Navigation* navigation = Navigation::Find()) {
        navigation->Unregister(*this);
    }
}

Vector3 NavMeshAgent::feet() const {
    return transform().position() - Vector3(0.0f, baseOffset, 0.0f);
}

bool NavMeshAgent::UseCurrentMesh(const Navigation& navigation) const {
    Runtime& r = *m_runtime;
    r.mesh = navigation.tileCache();
    if (r.mesh == nullptr) {
        return false;
    }
    // The area costs or the mask may have changed since the last call.
    if (r.filledBy != &navigation || r.filledMask != areaMask || r.filledCosts != navigation.areaCostsVersion()) {
        NavMeshTileCache::FillFilter(r.filter, areaMask, navigation.areaCosts());
        r.filledBy = &navigation;
        r.filledMask = areaMask;
        r.filledCosts = navigation.areaCostsVersion();
    }
    return true;
}

bool NavMeshAgent::Sync() const {
    if (!m_runtime || !isActiveAndEnabled()) {
        return false;
    }
    Runtime& r = *m_runtime;
    const Navigation& navigation = this->navigation();
    if (!UseCurrentMesh(navigation)) {
        r.bound = false;
        ClearPath();
        return false;
    }
    const Vector3 position = feet();
    const bool sameMesh = r.bound && r.meshVersion == navigation.meshVersion();
    if (sameMesh && position.x == r.synced.x && position.y == r.synced.y && position.z == r.synced.z) {
        return true;
    }
    // Carving remade some tiles: a corridor that crosses none of them still holds.
    const bool corridorHolds =
        r.bound && (sameMesh || r.corridor.isValid(r.corridor.getPathCount(), &r.mesh->query(), &r.filter));
    if (corridorHolds) {
        r.meshVersion = navigation.meshVersion();
        const float to[3] = {position.x, position.y, position.z};
        KeepCorridor();
        r.corridor.movePosition(to, &r.mesh->query(), &r.filter);
        // Small drifts are the mesh's edge (the object may stand in the border the radius keeps clear);
        // the corridor moves in the plane, so height is checked against the reach of a match.
        const Vector3 onMesh = ToVector(r.corridor.getPos());
        if (HorizontalDistance(onMesh, position) <= r.mesh->settings().agentRadius &&
            std::fabs(onMesh.y - position.y) <= r.mesh->queryExtents().y) {
            r.synced = position;
            // A body standing still moves by a hair, and its corridor often not at all.
            if (!CorridorKept()) {
                UpdateCorners();
            }
            return true;
        }
    }
    return Rebind(position, navigation);
}

bool NavMeshAgent::Rebind(const Vector3& position, const Navigation& navigation) const {
    Runtime& r = *m_runtime;
    Vector3 nearest;
    const uint32_t polygon =
        NavMeshQueries::FindNearest(*r.mesh, r.filter, position, r.mesh->queryExtents(), nearest);
    r.synced = position;
    if (polygon == 0) {
        r.bound = false;
        ClearPath();
        return false;
    }
    const bool keepPath = r.hasPath && r.bound;
    const Vector3 target = ToVector(r.corridor.getTarget());
    const float at[3] = {nearest.x, nearest.y, nearest.z};
    r.corridor.reset(polygon, at);
    r.bound = true;
    r.meshVersion = navigation.meshVersion();
    if (keepPath) {
        PlanTo(target);
    } else {
        ClearPath();
    }
    return true;
}

bool NavMeshAgent::PlanTo(const Vector3& target) const {
    Runtime& r = *m_runtime;
    r.goalKnown = false;
    const NavMeshPathStatus status = NavMeshQueries::FindPath(
        *r.mesh, r.filter, r.corridor.getFirstPoly(), ToVector(r.corridor.getPos()), target, r.planned);
    if (status == NavMeshPathStatus::PathInvalid || r.planned.corners().empty()) {
        ClearPath();
        return false;
    }
    const Vector3& end = r.planned.corners().back();
    const float to[3] = {end.x, end.y, end.z};
    r.corridor.setCorridor(to, r.planned.m_polygons.data(), static_cast<int>(r.planned.m_polygons.size()));
    r.hasPath = true;
    r.status = status;
    if (!TakeCornersOf(r.planned)) {
        UpdateCorners();
    }
    return true;
}

void NavMeshAgent::UpdateCorners() const {
    Runtime& r = *m_runtime;
    r.cornersStale = r.hasPath;
    r.cornersGeneration = r.mesh->generation();
    if (!r.hasPath) {
        r.cornerCount = 0;
    }
}

void NavMeshAgent::KeepCorridor() const {
    Runtime& r = *m_runtime;
    std::memcpy(r.posBefore.data(), r.corridor.getPos(), sizeof(r.posBefore));
    r.countBefore = r.corridor.getPathCount();
    std::memcpy(r.pathBefore.data(), r.corridor.getPath(), sizeof(dtPolyRef) * static_cast<size_t>(r.countBefore));
}

bool NavMeshAgent::CorridorKept() const {
    const Runtime& r = *m_runtime;
    return r.hasPath && r.cornersGeneration == r.mesh->generation() &&
           r.countBefore == r.corridor.getPathCount() &&
           std::memcmp(r.posBefore.data(), r.corridor.getPos(), sizeof(r.posBefore)) == 0 &&
           std::memcmp(r.pathBefore.data(), r.corridor.getPath(),
                       sizeof(dtPolyRef) * static_cast<size_t>(r.countBefore)) == 0;
}

// The corridor's corners are the straight path from its position over its polygons to its target, cut
// to kMaxCorners, less those at the position itself. A path searched from that very position over the
// same polygons towards the same end on the same tiles holds the same straight path: its corners serve.
// The corridor's target is the path's last corner, which is the end itself unless the end lay on the
// last polygon's rim or beside the corner before: then the corners are found. The corridor also cuts
// its corners after an off-mesh link; the builder makes none (a mesh with links would fail the check
// below wherever assertions hold).
bool NavMeshAgent::TakeCornersOf(const NavMeshPath& path) const {
    Runtime& r = *m_runtime;
    const int count = r.corridor.getPathCount();
    if (!path.m_endsKnown || path.m_tilesGeneration != r.mesh->generation() || count <= 0 ||
        path.m_polygons.size() != static_cast<size_t>(count) ||
        !SameBits(&path.m_start, r.corridor.getPos(), sizeof(path.m_start)) ||
        !SameBits(&path.m_end, r.corridor.getTarget(), sizeof(path.m_end))) {
        return false;
    }
    constexpr float kAtStart = 0.01f;
    const float* at = r.corridor.getPos();
    const size_t cut = std::min(path.m_corners.size(), static_cast<size_t>(kMaxCorners));
    size_t first = 0;
    while (first < cut) {
        const float dx = at[0] - path.m_corners[first].x;
        const float dz = at[2] - path.m_corners[first].z;
        if (dx * dx + dz * dz > kAtStart * kAtStart) {
            break;
        }
        ++first;
    }
    for (size_t i = first; i < cut; ++i) {
        float* corner = &r.cornerVerts[(i - first) * 3];
        corner[0] = path.m_corners[i].x;
        corner[1] = path.m_corners[i].y;
        corner[2] = path.m_corners[i].z;
    }
    r.cornerCount = static_cast<int>(cut - first);
    r.cornersStale = false;
    r.cornersGeneration = r.mesh->generation();
    assert(CornersAsFound());
    return true;
}

bool NavMeshAgent::CornersAsFound() const {
    Runtime& r = *m_runtime;
    std::array<float, kMaxCorners * 3> verts{};
    std::array<unsigned char, kMaxCorners> flags{};
    std::array<dtPolyRef, kMaxCorners> polys{};
    const int found =
        r.corridor.findCorners(verts.data(), flags.data(), polys.data(), kMaxCorners, &r.mesh->query(), &r.filter);
    return found == r.cornerCount &&
           SameBits(verts.data(), r.cornerVerts.data(), sizeof(float) * 3 * static_cast<size_t>(found));
}

void NavMeshAgent::ResolveCorners() const {
    if (!m_runtime || !m_runtime->cornersStale) {
        return;
    }
    Runtime& r = *m_runtime;
    r.cornersStale = false;
    r.cornerCount =
        r.hasPath ? r.corridor.findCorners(r.cornerVerts.data(), r.cornerFlags.data(), r.cornerPolys.data(),
                                           kMaxCorners, &r.mesh->query(), &r.filter)
                  : 0;
}

void NavMeshAgent::ClearPath() const {
    Runtime& r = *m_runtime;
    r.goalKnown = false;
    r.hasPath = false;
    r.pending = false;
    r.status = NavMeshPathStatus::PathInvalid;
    r.cornerCount = 0;
    r.cornersStale = false;
    if (r.bound) {
        r.corridor.reset(r.corridor.getFirstPoly(), r.corridor.getPos());
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Sync()) {
        return false;
    }
    m_runtime->requested = target;
    m_runtime->pending = true;
    return true;
}

Vector3 NavMeshAgent::destination() const {
    if (!Sync()) {
        return feet();
    }
    const Runtime& r = *m_runtime;
    if (r.pending) {
        return r.requested;
    }
    return r.hasPath ? ToVector(r.corridor.getTarget()) : ToVector(r.corridor.getPos());
}

bool NavMeshAgent::CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const {
    if (!Sync()) {
        path.ClearCorners();
        return false;
    }
    Runtime& r = *m_runtime;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    if (r.asked.Same(r, targetPosition)) {
        path = r.asked.path;
        status = r.asked.status;
    } else {
        status = NavMeshQueries::FindPath(*r.mesh, r.filter, r.corridor.getFirstPoly(),
                                          ToVector(r.corridor.getPos()), targetPosition, path);
        r.asked.Keep(r, targetPosition, status, path);
    }
    path.m_meshVersion = r.meshVersion;
    return status != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!Sync()) {
        return false;
    }
    Runtime& r = *m_runtime;
    if (path.status() == NavMeshPathStatus::PathInvalid || path.m_polygons.empty() ||
        path.m_corners.empty()) {
        ClearPath();
        return false;
    }
    r.pending = false;
    const Vector3& end = path.m_corners.back();
    if (path.m_meshVersion != r.meshVersion) {
        return PlanTo(end);
    }
    // The path may start a few polygons behind the agent, which has moved since it was planned.
    const auto& polygons = path.m_polygons;
    for (size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i] == r.corridor.getFirstPoly()) {
            const float to[3] = {end.x, end.y, end.z};
            const int count = static_cast<int>(polygons.size() - i);
            // The way followed again (an owner re-planning each frame to a goal that stands): the
            // corridor and so its corners stay as they are, unless tiles were remade since.
            const bool same = r.hasPath && r.cornersGeneration == r.mesh->generation() &&
                              count == r.corridor.getPathCount() &&
                              std::memcmp(to, r.corridor.getTarget(), sizeof(to)) == 0 &&
                              std::memcmp(polygons.data() + i, r.corridor.getPath(),
                                          sizeof(dtPolyRef) * static_cast<size_t>(count)) == 0;
            r.goalKnown = false;
            r.status = path.status();
            if (!same) {
                r.corridor.setCorridor(to, polygons.data() + i, count);
                r.hasPath = true;
                if (i != 0 || !TakeCornersOf(path)) {
                    UpdateCorners();
                }
            } else if (i == 0 && r.cornersStale) {
                // The agent moved along its corridor and the way was searched again from where it now
                // stands: that search's corners are the ones the corridor would find.
                TakeCornersOf(path);
            }
            return true;
        }
    }
    return PlanTo(end);
}

const NavMeshPath& NavMeshAgent::path() const {
    static const NavMeshPath kEmpty;
    if (!Sync()) {
        return kEmpty;
    }
    Runtime& r = *m_runtime;
    r.view.ClearCorners();
    if (r.hasPath) {
        NavMeshQueries::FindCorners(*r.mesh, ToVector(r.corridor.getPos()), ToVector(r.corridor.getTarget()),
                                    r.corridor.getPath(), r.corridor.getPathCount(), r.view);
        r.view.m_polygons.assign(r.corridor.getPath(), r.corridor.getPath() + r.corridor.getPathCount());
        r.view.m_status = r.status;
        r.view.m_meshVersion = r.meshVersion;
    }
    return r.view;
}

void NavMeshAgent::ResetPath() {
    if (m_runtime) {
        ClearPath();
    }
}

bool NavMeshAgent::hasPath() const {
    return Sync() && m_runtime->hasPath;
}

bool NavMeshAgent::pathPending() const {
    return Sync() && m_runtime->pending;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return Sync() && m_runtime->hasPath ? m_runtime->status : NavMeshPathStatus::PathInvalid;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!Sync() || !m_runtime->hasPath) {
        return transform().position();
    }
    return NextCorner();
}

Vector3 NavMeshAgent::NextCorner() const {
    ResolveCorners();
    const Runtime& r = *m_runtime;
    return r.cornerCount > 0 ? ToVector(r.cornerVerts.data()) : ToVector(r.corridor.getTarget());
}

float NavMeshAgent::remainingDistance() const {
    if (!Sync() || !m_runtime->hasPath) {
        return 0.0f;
    }
    return RemainingAlongCorners();
}

float NavMeshAgent::RemainingAlongCorners() const {
    ResolveCorners();
    const Runtime& r = *m_runtime;
    Vector3 from = ToVector(r.corridor.getPos());
    float distance = 0.0f;
    for (int i = 0; i < r.cornerCount; ++i) {
        const Vector3 corner = ToVector(&r.cornerVerts[static_cast<size_t>(i) * 3]);
        distance += Vector3::Distance(from, corner);
        from = corner;
    }
    // Past the corners found, straight on to the end.
    return distance + Vector3::Distance(from, ToVector(r.corridor.getTarget()));
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (m_isStopped || !Sync() || !m_runtime->hasPath) {
        return Vector3::zero();
    }
    // Synced just above, and nothing between moves the object.
    const float remaining = RemainingAlongCorners();
    if (remaining <= stoppingDistance) {
        return Vector3::zero();
    }
    float wanted = speed;
    if (autoBraking && acceleration > 0.0f) {
        wanted = Mathf::Min(wanted, std::sqrt(2.0f * acceleration * (remaining - stoppingDistance)));
    }
    const Vector3 direction = (NextCorner() - ToVector(m_runtime->corridor.getPos())).normalized();
    return direction * wanted;
}

Vector3 NavMeshAgent::velocity() const {
    return m_runtime ? m_runtime->velocity : Vector3::zero();
}

bool NavMeshAgent::isOnNavMesh() const {
    return Sync();
}

Vector3 NavMeshAgent::nextPosition() const {
    return Sync() ? ToVector(m_runtime->corridor.getPos()) : feet();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!m_runtime || !isActiveAndEnabled()) {
        return false;
    }
    const Navigation& navigation = this->navigation();
    if (!UseCurrentMesh(navigation)) {
        return false;
    }
    Runtime& r = *m_runtime;
    Vector3 nearest;
    const uint32_t polygon =
        NavMeshQueries::FindNearest(*r.mesh, r.filter, position, r.mesh->queryExtents(), nearest);
    if (polygon == 0) {
        return false;
    }
    transform().SetPosition(nearest + Vector3(0.0f, baseOffset, 0.0f));
    const float at[3] = {nearest.x, nearest.y, nearest.z};
    r.corridor.reset(polygon, at);
    r.bound = true;
    r.meshVersion = navigation.meshVersion();
    r.synced = feet();
    r.velocity = Vector3::zero();
    ClearPath();
    return true;
}

bool NavMeshAgent::SamplePathPosition(int sampleAreaMask, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = nextPosition();
    hit.hit = true;
    if (!Sync() || !m_runtime->hasPath) {
        return true;
    }
    const Runtime& r = *m_runtime;
    std::array<float, kMaxPathPolygons * 3> corners{};
    std::array<dtPolyRef, kMaxPathPolygons> entered{};
    int count = 0;
    if (dtStatusFailed(r.mesh->query().findStraightPath(r.corridor.getPos(), r.corridor.getTarget(),
                                                        r.corridor.getPath(), r.corridor.getPathCount(),
                                                        corners.data(), nullptr, entered.data(), &count,
                                                        kMaxPathPolygons, DT_STRAIGHTPATH_AREA_CROSSINGS))) {
        return true;
    }
    float walked = 0.0f;
    for (int i = 0; i + 1 < count; ++i) {
        const int area = NavMeshQueries::AreaOf(*r.mesh, entered[static_cast<size_t>(i)]);
        const Vector3 from = ToVector(&corners[static_cast<size_t>(i) * 3]);
        const Vector3 to = ToVector(&corners[static_cast<size_t>(i + 1) * 3]);
        hit.position = from;
        hit.distance = walked;
        hit.mask = area < 0 ? 0 : 1 << area;
        if ((hit.mask & sampleAreaMask) == 0) {
            return true;
        }
        const float length = Vector3::Distance(from, to);
        if (walked + length >= maxDistance) {
            hit.position = Vector3::Lerp(from, to, length > 0.0f ? (maxDistance - walked) / length : 0.0f);
            hit.distance = maxDistance;
            hit.hit = false;
            return false;
        }
        walked += length;
        hit.position = to;
        hit.distance = walked;
    }
    return true;
}

void NavMeshAgent::Tick(float deltaTime) {
    if (!m_runtime) {
        return;
    }
    Runtime& r = *m_runtime;
    if (r.pending && Sync()) {
        r.pending = false;
        if (!PathStillServes(r.requested) && !FollowMovedGoal(r.requested) && PlanTo(r.requested)) {
            r.goalKnown = true;
            r.plannedGoal = r.requested;
            r.fullPlanGoal = r.requested;
            r.plannedMeshVersion = navigation().meshVersion();
        }
    }
    const Vector3 desired = desiredVelocity();
    r.velocity = Vector3::MoveTowards(r.velocity, desired, acceleration * deltaTime);
    if (updatePosition || updateRotation) {
        Move(deltaTime);
    }
}

// Owners ask for their destination every frame whether or not it moved. The path already followed
// serves while the goal stands where it was planned to and no carve has changed the mesh since:
// the corridor follows the agent as it moves. A carve (or its removal) may cut the way or open a
// shorter one, so after one the path is planned again.
bool NavMeshAgent::PathStillServes(const Vector3& goal) const {
    const Runtime& r = *m_runtime;
    return r.hasPath && r.goalKnown && goal == r.plannedGoal &&
           r.plannedMeshVersion == navigation().meshVersion();
}

// A chaser asks every frame for a goal that has moved a little. While the goal stays near where the way
// was planned and the corridor's end can slide over the mesh to it, the corridor follows it; a goal that
// jumped, that went where the slide cannot reach (round a wall, off the mesh) or a partial path plans
// again from scratch.
bool NavMeshAgent::FollowMovedGoal(const Vector3& goal) const {
    Runtime& r = *m_runtime;
    if (!r.hasPath || !r.goalKnown || r.status != NavMeshPathStatus::PathComplete ||
        r.plannedMeshVersion != navigation().meshVersion() ||
        HorizontalDistance(goal, r.fullPlanGoal) > kGoalDriftBeforeReplan) {
        return false;
    }
    const float to[3] = {goal.x, goal.y, goal.z};
    if (!r.corridor.moveTargetPosition(to, &r.mesh->query(), &r.filter)) {
        return false;
    }
    UpdateCorners();
    const Vector3 reached = ToVector(r.corridor.getTarget());
    if (HorizontalDistance(reached, goal) > kGoalReachTolerance ||
        std::fabs(reached.y - goal.y) > r.mesh->queryExtents().y) {
        return false;
    }
    r.plannedGoal = goal;
    return true;
}

void NavMeshAgent::Move(float deltaTime) {
    Runtime& r = *m_runtime;
    if (!r.bound) {
        return;
    }
    if (updatePosition) {
        const Vector3 next = ToVector(r.corridor.getPos()) + r.velocity * deltaTime;
        const float to[3] = {next.x, next.y, next.z};
        r.corridor.movePosition(to, &r.mesh->query(), &r.filter);
        transform().SetPosition(ToVector(r.corridor.getPos()) + Vector3(0.0f, baseOffset, 0.0f));
        r.synced = feet();
        UpdateCorners();
    }
    const Vector3 heading(r.velocity.x, 0.0f, r.velocity.z);
    if (updateRotation && heading.sqrMagnitude() > 1e-6f) {
        const Quaternion facing = Quaternion::LookRotation(heading);
        transform().SetRotation(
            Quaternion::RotateTowards(transform().rotation(), facing, angularSpeed * deltaTime));
    }
}

void NavMeshAgent::OnMeshReplaced() {
    if (m_runtime) {
        ClearPath();
        m_runtime->bound = false;
    }
}

}  // namespace engine::nav
