#pragma once
// Draws the UI over the 3D frame, one per world: every canvas of the UI system's draw lists, back to front
// (screen-space canvases in pixels, world-space ones through the main camera, depth-tested against the
// scene), and the world's floating texts. All UI triangles share one dynamic vertex buffer and one texture,
// the font atlas (shapes are drawn by the shader), so each canvas is a single draw call, and canvases in a
// row drawn the same way (screen-space ones, say) share one. The world's
// RenderSystem calls Draw as its overlay and DrawWorldText for each camera (which draws the texts on the
// layers of its culling mask).
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/UiGeometry.h"

namespace engine {

class Camera;
class Font;
class Shader;
class TextMesh;

class UiRenderer final : public WorldService {
public:
    explicit UiRenderer(World& world);
    ~UiRenderer() override;

    /// Draws every canvas into the current GL framebuffer of `width` × `height` pixels. Needs a current
    /// GL context.
    void Draw(int width, int height);
    /// Draws the floating texts of the world as seen by `camera`, facing it, depth-tested. Needs a
    /// current GL context.
    void DrawWorldText(const Camera& camera);
    /// The same for `texts`, the world's texts in hierarchy order as a walk of the world finds them (the
    /// render system's own walk of the frame), so each camera need not walk the world again.
    void DrawWorldText(const Camera& camera, const std::vector<const TextMesh*>& texts);

    /// Frees the GL objects while the context they were made in is current, or only forgets them when it
    /// is gone; they are made again on the next draw (the atlas uploaded afresh). The RenderSystem's
    /// ReleaseGl calls this.
    void ReleaseGl();

    /// The UI font, loaded on first use from Font::ConfiguredPath(); null when it cannot be loaded (one
    /// log line, then text is skipped).
    Font* font();

    /// Builds the triangles Draw would submit, without GL: one range of `vertices()` per canvas.
    struct Batch {
        size_t first, count;
        glm::mat4 matrix; // world units to clip space
        bool depthTested;
    };
    void BuildCanvases(int width, int height);
    /// The same for the world's floating texts seen by `camera`: one range, depth-tested.
    void BuildWorldText(const Camera& camera);
    void BuildWorldText(const Camera& camera, const std::vector<const TextMesh*>& texts);
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    bool PrepareGl();
    void FreeGl(bool contextAlive);
    void Submit();

    World& world_;
    std::unique_ptr<Font> font_;
    bool fontTried_ = false;
    std::vector<UiVertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<const TextMesh*> texts_; // the world texts of the last look, kept for their memory

    // GL objects, made on the first draw.
    std::unique_ptr<Shader> shader_;
    bool glFailed_ = false;
    unsigned vao_ = 0, vbo_ = 0, atlas_ = 0;
    size_t vboBytes_ = 0;
    uint64_t atlasVersion_ = 0;
    int atlasHeight_ = 0;
    int matrixUniform_ = -1;
    void* glContext_ = nullptr; // the context the GL objects were made in
};

} // namespace engine
