#pragma once

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/Vector3.h"

namespace engine::render {

// A cloth simulation (a cloak, a flag) over the mesh of the object's MeshFilter: its vertices move
// under gravity, held together by the mesh's edges, while pinned vertices stay where the mesh puts
// them. Switching it off puts the mesh back at rest; switching it on starts again from rest.
class Cloth final : public Behaviour {
    ENGINE_COMPONENT(Cloth)

public:
    struct ClothSkinningCoefficient {
        // How far the vertex may move from where the mesh puts it; 0 pins it.
        float maxDistance = std::numeric_limits<float>::infinity();
    };

    Cloth() = default;
    // A copy has the settings; it simulates its own mesh.
    Cloth(const Cloth& other);

    // Per vertex. Empty: the vertices highest in the world when the cloth starts are pinned.
    std::vector<ClothSkinningCoefficient> coefficients;
    bool useGravity = true;
    Vector3 externalAcceleration;
    // The share of velocity lost per step, 0 to 1.
    float damping = 0.05f;
    // How strongly edges pull back to their length, 0 to 1.
    float stretchingStiffness = 1.0f;
    int solverIterations = 8;

    // The simulated vertices, in world space.
    const std::vector<Vector3>& vertices() const { return m_positions; }

    void LateUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
    Vector3 RestPosition(size_t vertex) const;
    void SatisfyConstraints();
    void WriteMesh();

    std::shared_ptr<Mesh> m_rest;
    std::shared_ptr<Mesh> m_simulated;
    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_previous;
    std::vector<float> m_maxDistance;
    std::vector<std::pair<uint32_t, uint32_t>> m_edges;
    std::vector<float> m_edgeLengths;
};

}  // namespace engine::render
