/*
 * Simulates cloth by moving a private copy of the object's mesh while the original stays untouched
 * as the rest shape. Reset takes the rest mesh, places its vertices in the world, decides how far
 * they may stray, builds one length constraint per edge and hands the copy to the MeshFilter.
 * LateUpdate then advances the positions by their own recent motion, lets SatisfyConstraints
 * correct them and has WriteMesh turn them back into local space. The per-vertex arrays share the
 * rest mesh's indexing, so they are rebuilt together.
 */
#include "engine/render/Cloth.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine::render {
namespace {
constexpr float kGravity = 9.81f;
// Vertices this close to the highest one count as the top edge.
constexpr float kTopTolerance = 1e-3f;
}  // namespace

Cloth::Cloth(const Cloth& other)
    : Behaviour(other),
      coefficients(other.coefficients),
      useGravity(other.useGravity),
      externalAcceleration(other.externalAcceleration),
      damping(other.damping),
      stretchingStiffness(other.stretchingStiffness),
      solverIterations(other.solverIterations) {}

void Cloth::OnEnable() { Reset(); }

void Cloth::OnDisable() {
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    // The rest mesh goes back only while the filter still shows the simulated copy; a mesh that
    // someone assigned in the meantime is kept.
    if (filter && m_rest && filter->sharedMesh() == m_simulated) {
        filter->SetSharedMesh(m_rest);
    }
    m_simulated.reset();
}

// Goes through the current transform on each call, so pinned vertices follow the object as it
// moves.
Vector3 Cloth::RestPosition(size_t vertex) const { return transform().TransformPoint(m_rest->vertices[vertex]); }

void Cloth::Reset() {
    m_positions.clear();
    m_previous.clear();
    m_edges.clear();
    m_edgeLengths.clear();
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        return;
    }
    // If the filter already shows the simulated copy, the stored rest mesh is kept; otherwise a
    // deformed shape would become the new rest shape.
    if (!m_rest || filter->sharedMesh() != m_simulated) {
        m_rest = filter->sharedMesh();
    }
    const size_t count = m_rest->vertices.size();
    for (size_t i = 0; i < count; ++i) {
        m_positions.push_back(RestPosition(i));
    }
    // Equal current and previous positions mean zero starting velocity.
    m_previous = m_positions;

    m_maxDistance.assign(count, std::numeric_limits<float>::infinity());
    // A list whose size differs from the vertex count is ignored, and the top edge is pinned as if
    // it were empty.
    if (coefficients.size() == count) {
        for (size_t i = 0; i < count; ++i) {
            m_maxDistance[i] = std::max(coefficients[i].maxDistance, 0.0f);
        }
    } else if (count > 0) {
        float top = m_positions.front().y;
        for (const Vector3& p : m_positions) {
            top = std::max(top, p.y);
        }
        for (size_t i = 0; i < count; ++i) {
            m_maxDistance[i] = m_positions[i].y >= top - kTopTolerance ? 0.0f : m_maxDistance[i];
        }
    }

    std::set<std::pair<uint32_t, uint32_t>> edges;
    const auto& t = m_rest->triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const uint32_t corners[3] = {t[i], t[i + 1], t[i + 2]};
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = corners[k], b = corners[(k + 1) % 3];
            if (a < count && b < count && a != b) {
                // Ordering the two indices makes 1-2 and 2-1 the same entry, so an edge shared by
                // two triangles is constrained once: a quad of two triangles gives 5 edges, not 6.
                edges.insert(std::minmax(a, b));
            }
        }
    }
    for (const auto& edge : edges) {
        m_edges.push_back(edge);
        m_edgeLengths.push_back(Vector3::Distance(m_positions[edge.first], m_positions[edge.second]));
    }

    m_simulated = std::make_shared<Mesh>(*m_rest);
    filter->SetMesh(m_simulated);
}

void Cloth::LateUpdate() {
    const float dt = Time::deltaTime();
    if (m_positions.empty() || dt <= 0.0f) {
        return;
    }
    const Vector3 acceleration = externalAcceleration + (useGravity ? Vector3::down() * kGravity : Vector3::zero());
    const float keep = 1.0f - Mathf::Clamp01(damping);
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const Vector3 current = m_positions[i];
        // Velocity is the distance moved in the last step. From rest with a dt of 0.02, gravity
        // adds 9.81 * 0.0004, about 0.004 units.
        m_positions[i] += (current - m_previous[i]) * keep + acceleration * (dt * dt);
        m_previous[i] = current;
    }
    SatisfyConstraints();
    WriteMesh();
}

void Cloth::SatisfyConstraints() {
    const float stiffness = Mathf::Clamp01(stretchingStiffness);
    for (int iteration = 0; iteration < std::max(solverIterations, 1); ++iteration) {
        for (size_t e = 0; e < m_edges.size(); ++e) {
            const auto [a, b] = m_edges[e];
            const float wa = m_maxDistance[a] > 0.0f ? 1.0f : 0.0f;
            const float wb = m_maxDistance[b] > 0.0f ? 1.0f : 0.0f;
            if (wa + wb == 0.0f) {
                continue;
            }
            const Vector3 delta = m_positions[b] - m_positions[a];
            const float length = delta.magnitude();
            if (length <= 1e-9f) {
                continue;
            }
            // The error is split between the movable ends. An edge of length 1.2 with rest length
            // 1 and full stiffness moves two free ends 0.1 each, or one free end 0.2 when the
            // other is pinned.
            const Vector3 correction = delta * ((length - m_edgeLengths[e]) / length * stiffness / (wa + wb));
            m_positions[a] += correction * wa;
            m_positions[b] -= correction * wb;
        }
        // Each vertex stays within its reach of where the mesh puts it (pinned ones exactly there).
        for (size_t i = 0; i < m_positions.size(); ++i) {
            if (std::isinf(m_maxDistance[i])) {
                continue;
            }
            const Vector3 rest = RestPosition(i);
            const Vector3 away = m_positions[i] - rest;
            if (away.magnitude() > m_maxDistance[i]) {
                m_positions[i] = rest + away.normalized() * m_maxDistance[i];
                if (m_maxDistance[i] == 0.0f) {
                    // Without this, a pinned vertex would keep a velocity from being pulled back.
                    m_previous[i] = rest;
                }
            }
        }
    }
}

void Cloth::WriteMesh() {
    if (!m_simulated) {
        return;
    }
    for (size_t i = 0; i < m_positions.size(); ++i) {
        m_simulated->vertices[i] = transform().InverseTransformPoint(m_positions[i]);
    }
    m_simulated->RecalculateNormals();
    m_simulated->RecalculateBounds();
}

}  // namespace engine::render
