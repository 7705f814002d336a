#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Mesh.h"
#include "engine/core/Vector3.h"
#include "engine/render/BillboardGeometry.h"
#include "engine/render/Particle.h"

namespace engine::render {

class Camera;

// What every kind of particle effect does alike to its list of particles; each effect brings its
// own forces, emission and looks.
class ParticleSimulation {
public:
    // Ages every particle by `dt` seconds, lets `move` act on each (those about to die too, so that
    // random draws stay in step), then drops the particles whose life ran out.
    template <class Move>
    static void Advance(std::vector<Particle>& particles, float dt, Move&& move) {
        for (Particle& p : particles) {
            p.remainingLifetime -= dt;
            move(p);
        }
        std::erase_if(particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    }

    // Adds `amount` particles to the fraction carried from step to step and takes out the whole ones.
    static int TakeDue(float& carry, float amount) {
        carry += amount;
        const int due = static_cast<int>(carry);
        carry -= static_cast<float>(due);
        return due;
    }

    // The box around the particles' world positions, widened by the largest size times `sizeScale`;
    // with no particle, the point `origin`.
    template <class WorldPosition>
    static Bounds BoundsOf(const std::vector<Particle>& particles, const Vector3& origin, WorldPosition&& worldPosition,
                           float sizeScale) {
        if (particles.empty()) {
            return Bounds(origin, Vector3::zero());
        }
        Bounds box(worldPosition(particles.front()), Vector3::zero());
        float largest = 0.0f;
        for (const Particle& p : particles) {
            box.Encapsulate(worldPosition(p));
            largest = std::max(largest, p.size);
        }
        box.Expand(largest * sizeScale);
        return box;
    }

    // One camera-facing square per particle, as `pointOf` places, sizes and colours it, into `mesh`
    // (made on first use and reused after).
    template <class PointOf>
    static std::shared_ptr<const Mesh> BuildQuads(const std::vector<Particle>& particles, const Camera& camera,
                                                  std::shared_ptr<Mesh>& mesh, PointOf&& pointOf) {
        if (!mesh) {
            mesh = std::make_shared<Mesh>();
        }
        std::vector<BillboardGeometry::Point> points;
        points.reserve(particles.size());
        for (const Particle& p : particles) {
            points.push_back(pointOf(p));
        }
        BillboardGeometry::BuildQuads(points, camera, *mesh);
        return mesh;
    }
};

}  // namespace engine::render
