// The procedural shapes: closed, wound outward, of the size the scenes assume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::MeshData;

/// Signed volume by the divergence theorem: positive only when every face is wound outward, and near the
/// true volume only when the surface has no holes.
double SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

struct ShapeCase {
    const char* name;
    double volume;    // of the smooth shape; the faceted one is a little smaller
    float halfHeight; // extent along Y
};

TEST(MeshTest, ClosedShapesAreWoundOutwardAndHaveTheirSize) {
    const double pi = 3.14159265358979;
    const ShapeCase cases[] = {
        {"box", 1.0, 0.5f},
        {"sphere", 4.0 / 3.0 * pi * 0.125, 0.5f},
        {"cylinder", pi * 0.25, 0.5f},
        {"cone", pi * 0.25 / 3.0, 0.5f},
        {"capsule", 4.0 / 3.0 * pi * 0.125 + pi * 0.25, 1.0f}, // radius 0.5, height 2
    };
    for (const ShapeCase& c : cases)
        for (bool low : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (low ? " low" : ""));
            MeshData m;
            ASSERT_TRUE(Mesh::Generate(c.name, m, low));
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            EXPECT_NEAR(hi.y, c.halfHeight, 1e-5f);
            EXPECT_NEAR(lo.y, -c.halfHeight, 1e-5f);
            EXPECT_NEAR(hi.x, 0.5f, 1e-5f);
            EXPECT_NEAR(lo.x, -0.5f, 1e-5f);
            const double volume = SignedVolume(m);
            EXPECT_GT(volume, c.volume * (low ? 0.7 : 0.9)); // few segments: a little inside the smooth shape
            EXPECT_LE(volume, c.volume * 1.0001);
            // Smooth shading: each corner's normal leans the way the face's winding gives, and round shapes
            // share their vertices between faces.
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const auto& a = m.vertices[m.indices[i]];
                const auto& b = m.vertices[m.indices[i + 1]];
                const auto& d = m.vertices[m.indices[i + 2]];
                const glm::vec3 n =
                    glm::normalize(glm::cross(b.position - a.position, d.position - a.position));
                for (const auto* corner : {&a, &b, &d})
                    ASSERT_GT(glm::dot(n, corner->normal), 0.5f) << "triangle " << i / 3;
            }
            if (std::string(c.name) == "sphere" || std::string(c.name) == "capsule") {
                EXPECT_LT(m.vertices.size() * 3, m.indices.size()) << "shared";
            }
            EXPECT_LE(m.vertices.size(), low ? 60u : 200u); // affordable a thousand times over
        }
}

TEST(MeshTest, QuadFacesACameraLookingAlongZ) {
    MeshData m;
    ASSERT_TRUE(Mesh::Generate("quad", m));
    ASSERT_EQ(m.indices.size(), 6u);
    for (size_t i = 0; i < 6; i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        c = m.vertices[m.indices[i + 2]].position;
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
    }
}

TEST(MeshTest, UnknownNameGivesABox) {
    MeshData box, unknown;
    Mesh::Generate("box", box);
    EXPECT_FALSE(Mesh::Generate("teapot", unknown));
    EXPECT_EQ(unknown.vertices.size(), box.vertices.size());
    EXPECT_NEAR(SignedVolume(unknown), 1.0, 1e-6);
}

} // namespace
