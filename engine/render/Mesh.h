#pragma once
// Procedural meshes by name ("box", "sphere", "cylinder", "capsule", "cone", "quad"), flat-shaded, and their
// GL buffers. Generate() is CPU only so shapes can be tested without a context; Upload() makes the buffers
// once and Draw() issues them. Shapes are centred on the origin and fit a unit cube, except the capsule:
// radius 0.5 and height 2 along Y, the capsule collider's default, so a collider and its look agree.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Gl.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

class Mesh {
public:
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Fills `out` with the named shape; false (and a box) for an unknown name. `low`: the round shapes
    /// with half the segments, for parts small on screen.
    static bool Generate(std::string_view name, MeshData& out, bool low = false);
    /// The known names.
    static const std::vector<std::string_view>& Names();

    /// Needs a current GL context.
    static std::unique_ptr<Mesh> Upload(const MeshData& data);
    void Draw() const;
    /// Binds the vertex array (for instance attributes to be pointed at), then draws `count` instances.
    void Bind() const;
    void DrawInstanced(int count) const;
    size_t vertexCount() const { return vertexCount_; }
    /// The quad is open: it is drawn from both sides.
    bool twoSided() const { return twoSided_; }
    void SetTwoSided(bool twoSided) { twoSided_ = twoSided; }
    /// The context that held the buffers is gone: drop the names without freeing them.
    void Forget() { vao_ = vbo_ = ibo_ = 0; }

private:
    Mesh() = default;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
    size_t vertexCount_ = 0;
    bool twoSided_ = false;
};

} // namespace engine
