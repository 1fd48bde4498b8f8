#pragma once
// Draws the world at the render phase of each frame, once a GL context is ready (the window backend or a
// test says so; headless runs never draw). The frame has the screen's size (ScreenState), which the game may
// set below the drawable's: then it is drawn into an offscreen target and scaled to fill the drawable,
// keeping its aspect, with black bars (see Letterbox; the window backend maps the pointer the same way).
// Per enabled camera, lowest depth first: clear (colour and depth for the first camera, depth only for later
// ones), then of the renderers in the camera's culling mask: opaque meshes, transparent meshes back to
// front, sprites, lines and particles, world text. The UI overlay comes once, after the last camera that
// draws it (by default the last camera).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/Gl.h"
#include "engine/render/LineRenderer.h"

namespace engine {

class Camera;
class Mesh;
class Shader;
class TextMesh;

class RenderSystem : public WorldService {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Whether a GL context is current for the render phase to draw into.
    void SetContextReady(bool ready) { contextReady_ = ready; }
    bool contextReady() const { return contextReady_; }
    /// Frees the GL objects, this system's and the UI drawer's, while the context they were made in is
    /// current (call it before the window closes). When that context is gone (lost on a phone, closed
    /// first) they are only forgotten. Either way they are made again on the next draw, as they are when
    /// a frame finds another context current than the one they were made in.
    void ReleaseGl();

    /// Drawn once a frame with the frame's size: after the last camera that draws the overlay
    /// (Camera::drawsOverlay), or over the cleared frame when there is no camera. Replaces the UI drawer.
    void SetOverlay(std::function<void(int width, int height)> overlay);
    /// Draws the world texts seen by one camera, after its particles. Replaces the UI drawer's.
    void SetWorldTextDrawer(std::function<void(const Camera& camera)> drawer);

    /// One directional light (the direction the light travels) plus ambient.
    void SetLight(glm::vec3 direction, glm::vec3 color, glm::vec3 ambient);
    void SetClearColor(glm::vec4 color) { clearColor_ = color; }
    glm::vec4 clearColor() const { return clearColor_; }

    /// Draws a frame of `screen` pixels and shows it on the current drawable of `drawable` pixels: straight
    /// into it when the sizes agree, else through the offscreen target, scaled and letterboxed. The render
    /// phase calls it with the screen's size and the current window's drawable.
    void Present(glm::ivec2 screen, glm::ivec2 drawable);
    /// The size of the last presented frame (the screen's), and its pixels: RGBA rows, top row first, what
    /// a screenshot shows. Read them before the buffers are swapped.
    glm::ivec2 frameSize() const { return frameSize_; }
    std::vector<uint8_t> ReadFrame() const;

    /// Draws the frame now into the current framebuffer of `width` × `height` pixels.
    void Render(int width, int height);
    /// Draw calls of the last Render, the UI's included, and the vertices they submitted (a mesh's
    /// vertex buffer once per instance drawn).
    int drawCalls() const { return drawCalls_; }
    size_t verticesDrawn() const { return verticesDrawn_; }
    /// Counts a draw made for this frame by another drawer (the UI's).
    void CountDraw(size_t vertices) {
        ++drawCalls_;
        verticesDrawn_ += vertices;
    }

private:
    struct DrawItem;
    struct ColorVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    bool PrepareGl();
    bool PrepareTarget(glm::ivec2 size);
    void FreeGl(bool contextAlive);
    void FreeTarget(bool contextAlive);
    bool Sees(const Camera& camera, int layer);
    const Mesh& MeshNamed(const std::string& name, bool low);
    /// What the frame draws, gathered once for all cameras: each enabled renderer with its layer and,
    /// for meshes and sprites, its matrix.
    enum class Kind { None, Mesh, Sprite, Line, Particles, Text };
    struct Drawable {
        const Component* component;
        Kind kind;
        int layer;
        glm::mat4 model;
    };
    void GatherDrawables();
    /// Which drawer a component's type goes to, worked out once per type.
    Kind KindOf(const Component& component);
    void DrawCamera(const Camera& camera, bool first, int width, int height);
    void DrawOverlay(int width, int height);
    void DrawMeshes(std::vector<DrawItem>& items, const glm::mat4& view, const glm::mat4& viewProjection);
    void DrawColored(const std::vector<ColorVertex>& vertices, const glm::mat4& viewProjection);

    World& world_;
    bool contextReady_ = false;
    bool glFailed_ = false;
    std::function<void(int, int)> overlay_;
    std::function<void(const Camera&)> worldText_;
    // The world's floating texts, found by the frame's one walk for all cameras.
    std::vector<const TextMesh*> worldTexts_;
    glm::vec3 lightDirection_;
    glm::vec3 lightColor_{1.0f, 0.97f, 0.9f};
    glm::vec3 ambient_{0.38f, 0.4f, 0.45f};
    glm::vec4 clearColor_{0.53f, 0.72f, 0.9f, 1.0f};
    int drawCalls_ = 0;
    size_t verticesDrawn_ = 0;

    std::unique_ptr<Shader> lit_, colored_;
    GLint litLightDir_ = -1, litLightColor_ = -1, litAmbient_ = -1;
    // What each instance of a mesh draw brings, gathered each frame into one buffer.
    struct Instance {
        glm::mat4 mvp;
        glm::vec3 normal[3];
        glm::vec4 color;
    };
    std::vector<Instance> instances_;
    /// Instances drawn together: one mesh, one winding.
    struct Run {
        const Mesh* mesh;
        bool mirrored;
        size_t first, count;
    };
    std::vector<Run> runs_;
    GLuint instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    GLint coloredMvp_ = -1;
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_, lowMeshes_;
    std::set<std::string, std::less<>> warned_;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
    size_t dynamicBytes_ = 0;
    std::vector<ColorVertex> scratch_;
    // Kept from frame to frame so their memory is reused.
    std::vector<Drawable> drawables_;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<LineRenderer::RibbonVertex> ribbon_;
    std::unordered_map<const ComponentType*, Kind> kinds_;
    void* glContext_ = nullptr; // the context the GL objects were made in
    // The offscreen frame, when the screen's size is not the drawable's.
    GLuint targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    glm::ivec2 targetSize_{0, 0};
    bool targetFailed_ = false;
    glm::ivec2 frameSize_{0, 0};
    bool frameOffscreen_ = false;
};

} // namespace engine
