#include "engine/render/Mesh.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
/// Segments round the Y axis and rings pole to pole on a sphere. Smooth normals make few enough: a small
/// part reads as round at a phone's size with eight, and a draw of a thousand of them stays affordable;
/// a large one (a pad, a pool) shows its corners below sixteen.
struct Tessellation {
    int segments, rings;
};
constexpr Tessellation kFull{16, 8}, kLow{8, 4};

/// Adds one flat triangle, wound counter-clockwise seen from outside. Every closed shape here is
/// star-shaped around `centre`, so the winding is fixed by facing the normal away from it.
void Triangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 centre) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return; // a collapsed triangle at a pole
    n /= len;
    if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 centre) {
    Triangle(m, a, b, c, centre);
    Triangle(m, a, c, d, centre);
}

void Box(MeshData& m) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-h, h}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 p[4];
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                p[i][axis] = side;
                p[i][u] = us[i];
                p[i][v] = vs[i];
            }
            Quad(m, p[0], p[1], p[2], p[3], glm::vec3(0));
        }
}

float Angle(float s, const Tessellation& t) { return 2 * kPi * s / static_cast<float>(t.segments); }

glm::vec3 Ring(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

/// A point of a surface of revolution's profile: radius and height, and the outward normal there in the
/// same plane.
struct ProfilePoint {
    float r, y;
    float nr, ny;
};

/// Indexes a triangle of shared vertices, wound counter-clockwise seen from the side its normals face;
/// one collapsed at a pole is left out.
void SharedTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const glm::vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::dot(n, n) < 1e-18f) return;
    const glm::vec3 outward = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

/// A smooth surface of revolution around Y through the profile, bottom to top: one ring of vertices per
/// profile point, shared by the quads on either side of it. A point on the axis (a pole, an apex) gets
/// one vertex per segment, facing that segment's middle.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, const Tessellation& t) {
    const int segments = t.segments;
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s < segments; ++s) {
            const float a = p.r > 0 ? Angle(static_cast<float>(s), t) : Angle(s + 0.5f, t);
            const glm::vec3 normal(p.nr * std::cos(a), p.ny, p.nr * std::sin(a));
            m.vertices.push_back({Ring(Angle(static_cast<float>(s), t), p.r, p.y), glm::normalize(normal)});
        }
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const uint32_t row = first + static_cast<uint32_t>(i * segments), next = row + segments;
            const auto s0 = static_cast<uint32_t>(s), s1 = static_cast<uint32_t>((s + 1) % segments);
            SharedTriangle(m, row + s0, row + s1, next + s1);
            SharedTriangle(m, row + s0, next + s1, next + s0);
        }
}

/// A flat disc closing a surface of revolution at height `y`, facing up or down.
void Cap(MeshData& m, float radius, float y, bool up, const Tessellation& t) {
    const int segments = t.segments;
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s < segments; ++s)
        m.vertices.push_back({Ring(Angle(static_cast<float>(s), t), radius, y), n});
    for (int s = 0; s < segments; ++s)
        SharedTriangle(m, centre, centre + 1 + static_cast<uint32_t>(s),
                       centre + 1 + static_cast<uint32_t>((s + 1) % segments));
}

/// Profile of a sphere of `radius`, bottom pole to top pole; `stretch` > 0 pulls the two halves apart by
/// that much each way (a capsule), with a straight band between them.
std::vector<ProfilePoint> SphereProfile(float radius, float stretch, const Tessellation& t) {
    const int kRings = t.rings;
    std::vector<ProfilePoint> out;
    for (int r = 0; r <= kRings; ++r) {
        const float lat = -kPi / 2 + kPi * r / kRings;
        const float nr = r == 0 || r == kRings ? 0.0f : std::cos(lat), ny = std::sin(lat);
        const float x = radius * nr, y = radius * ny;
        if (r * 2 == kRings && stretch > 0) {
            out.push_back({x, y - stretch, nr, ny});
            out.push_back({x, y + stretch, nr, ny});
        } else {
            out.push_back({x, y + (r * 2 < kRings ? -stretch : stretch), nr, ny});
        }
    }
    return out;
}

} // namespace

Mesh::~Mesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

const std::vector<std::string_view>& Mesh::Names() {
    static const std::vector<std::string_view> names = {"box",     "sphere", "cylinder",
                                                        "capsule", "cone",   "quad"};
    return names;
}

bool Mesh::Generate(std::string_view name, MeshData& out, bool low) {
    out = MeshData{};
    const Tessellation& t = low ? kLow : kFull;
    if (name == "box") {
        Box(out);
    } else if (name == "sphere") {
        Lathe(out, SphereProfile(0.5f, 0, t), t);
    } else if (name == "capsule") {
        Lathe(out, SphereProfile(0.5f, 0.5f, t), t);
    } else if (name == "cylinder") {
        Lathe(out, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, t);
        Cap(out, 0.5f, -0.5f, false, t);
        Cap(out, 0.5f, 0.5f, true, t);
    } else if (name == "cone") {
        // The side leans in by its radius over its height: its normal leans up as much.
        const float n = 1.0f / std::sqrt(1.25f);
        Lathe(out, {{0.5f, -0.5f, n, 0.5f * n}, {0.0f, 0.5f, n, 0.5f * n}}, t);
        Cap(out, 0.5f, -0.5f, false, t);
    } else if (name == "quad") {
        // In the XY plane, facing -Z: towards a camera that looks along +Z.
        const glm::vec3 n(0, 0, -1);
        out.vertices = {
            {{-0.5f, -0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}};
        out.indices = {0, 2, 1, 0, 3, 2};
    } else {
        Box(out);
        return false;
    }
    return true;
}

std::unique_ptr<Mesh> Mesh::Upload(const MeshData& data) {
    std::unique_ptr<Mesh> mesh(new Mesh());
    glGenVertexArrays(1, &mesh->vao_);
    glGenBuffers(1, &mesh->vbo_);
    glGenBuffers(1, &mesh->ibo_);
    glBindVertexArray(mesh->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    mesh->indexCount_ = static_cast<GLsizei>(data.indices.size());
    mesh->vertexCount_ = data.vertices.size();
    return mesh;
}

void Mesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void Mesh::Bind() const { glBindVertexArray(vao_); }

void Mesh::DrawInstanced(int count) const {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace engine
