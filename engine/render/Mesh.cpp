#include "engine/render/Mesh.h"

#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24; // around the Y axis
constexpr int kRings = 12;    // pole to pole on a sphere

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

glm::vec3 Ring(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

/// A surface of revolution around Y through the (radius, y) profile points, bottom to top.
void Lathe(MeshData& m, const std::vector<std::pair<float, float>>& profile, bool capEnds) {
    const glm::vec3 centre(0);
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 2 * kPi * s / kSegments, a1 = 2 * kPi * (s + 1) / kSegments;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const auto [r0, y0] = profile[i];
            const auto [r1, y1] = profile[i + 1];
            Quad(m, Ring(a0, r0, y0), Ring(a1, r0, y0), Ring(a1, r1, y1), Ring(a0, r1, y1), centre);
        }
        if (capEnds) {
            const auto [rb, yb] = profile.front();
            const auto [rt, yt] = profile.back();
            if (rb > 0) Triangle(m, {0, yb, 0}, Ring(a0, rb, yb), Ring(a1, rb, yb), centre);
            if (rt > 0) Triangle(m, {0, yt, 0}, Ring(a0, rt, yt), Ring(a1, rt, yt), centre);
        }
    }
}

/// Profile of a sphere of `radius`, bottom pole to top pole; `stretch` > 0 pulls the two halves apart by
/// that much each way (a capsule), with a straight band between them.
std::vector<std::pair<float, float>> SphereProfile(float radius, float stretch) {
    std::vector<std::pair<float, float>> out;
    for (int r = 0; r <= kRings; ++r) {
        const float lat = -kPi / 2 + kPi * r / kRings;
        const float x = r == 0 || r == kRings ? 0.0f : radius * std::cos(lat);
        const float y = radius * std::sin(lat);
        if (r * 2 == kRings && stretch > 0) {
            out.emplace_back(x, y - stretch);
            out.emplace_back(x, y + stretch);
        } else {
            out.emplace_back(x, y + (r * 2 < kRings ? -stretch : stretch));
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

bool Mesh::Generate(std::string_view name, MeshData& out) {
    out = MeshData{};
    if (name == "box") {
        Box(out);
    } else if (name == "sphere") {
        Lathe(out, SphereProfile(0.5f, 0), false);
    } else if (name == "capsule") {
        Lathe(out, SphereProfile(0.5f, 0.5f), false);
    } else if (name == "cylinder") {
        Lathe(out, {{0.5f, -0.5f}, {0.5f, 0.5f}}, true);
    } else if (name == "cone") {
        Lathe(out, {{0.5f, -0.5f}, {0.0f, 0.5f}}, true);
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
    return mesh;
}

void Mesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

} // namespace engine
