/*
 * Draws the world's frame from a Render phase hook. Present renders straight to the window, or
 * into an offscreen target that it then blits with bars when the sizes differ. Render readies the
 * GL objects, orders the cameras, gathers the drawables once and has each camera draw from that
 * list: meshes as instanced runs, then sprites, lines and particles as one batch of coloured
 * triangles. The GL objects belong to the context kept in glContext_, and a change of context
 * drops and rebuilds them. Working vectors are members reused between cameras and frames, so a
 * draw must not be started inside another.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/TextMesh.h"
#if __has_include("engine/render/UiRenderer.h")
#include "engine/render/UiRenderer.h"
// Set only when the header is found; otherwise the default drawers are not installed and the UI
// branches below drop out.
#define TOWER_HAS_UI_RENDERER 1
#endif

namespace engine {
namespace {

// Instanced: each instance brings its whole transform to clip space, the matrix its normals go through to
// the world and its colour, so a vertex costs one matrix product.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aMvp0;
layout(location = 3) in vec4 aMvp1;
layout(location = 4) in vec4 aMvp2;
layout(location = 5) in vec4 aMvp3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vColor = vec4(aColor.rgb * (uAmbient + uLightColor * diffuse), aColor.a);
    gl_Position = mat4(aMvp0, aMvp1, aMvp2, aMvp3) * vec4(aPosition, 1.0);
}
)";

// Sprites, ribbons and particles are built in world space, so uMvp carries the view-projection
// alone, with no model matrix.
const char* kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uMvp;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Shared by both programs, so each vertex shader must output vColor.
const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace

// A mesh no wider than this in the world (an enemy's limb, a gun's barrel) is drawn with the low-detail
// shapes: it covers few pixels, and there are many of it.
constexpr float kSmallPart = 1.2f;

// One mesh as a single camera sees it, filled and used within one DrawCamera call. The renderer
// pointer is borrowed.
struct RenderSystem::DrawItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    glm::vec4 color;
    float viewZ;
    bool low; // small in the world: the low-detail shape
};

namespace {
// Compares squared lengths of the matrix columns, which are the world scale along each axis, so no
// square root is needed. Scale (0.3, 1.1, 0.3) has a largest square of 1.21, below 1.44, and is
// small; one axis of 1.3 (1.69) makes it large. It measures scale, not the extent of the shape.
bool IsSmall(const glm::mat4& model) {
    const glm::mat3 linear(model);
    const float size = std::max(
        {glm::dot(linear[0], linear[0]), glm::dot(linear[1], linear[1]), glm::dot(linear[2], linear[2])});
    return size < kSmallPart * kSmallPart;
}
} // namespace

// The lambdas capture this, so the object must keep its address while they can be called. The
// light direction is normalised because the shader takes its dot product with unit normals.
RenderSystem::RenderSystem(World& world)
    : world_(world), lightDirection_(glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f))) {
#ifdef TOWER_HAS_UI_RENDERER
    // The UI drawer is the default overlay and world-text drawer; a caller may replace either.
    overlay_ = [this](int width, int height) { world_.Service<UiRenderer>().Draw(width, height); };
    // worldTexts_ is read when the drawer runs, after GatherDrawables has filled it for the frame.
    worldText_ = [this](const Camera& camera) {
        world_.Service<UiRenderer>().DrawWorldText(camera, worldTexts_);
    };
#endif
    world.AddPhaseHook(Phase::Render, [this] {
        // No GL call may be made until a context has been marked ready.
        if (!contextReady_) return;
        const ScreenState& screen = world_.Service<ScreenState>();
        const glm::ivec2 size(screen.width(), screen.height());
        // A window's pixels can differ from the screen size the game sees. Without a window, or
        // with an empty drawable, the frame is taken as pixel for pixel.
        glm::ivec2 drawable = size;
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
            if (drawable.x <= 0 || drawable.y <= 0) drawable = size;
        }
        Present(size, drawable);
    });
}

// The UI drawer frees its own objects when it goes; the world may have taken it already.
RenderSystem::~RenderSystem() { FreeGl(glContext_ && SDL_GL_GetCurrentContext() == glContext_); }

// Does what the destructor does and also has the UI drawer let go of its objects, if there is one.
// Since lit_ and glContext_ are reset, the next PrepareGl builds everything again.
void RenderSystem::ReleaseGl() {
    FreeGl(glContext_ && SDL_GL_GetCurrentContext() == glContext_);
#ifdef TOWER_HAS_UI_RENDERER
    if (UiRenderer* ui = world_.FindService<UiRenderer>()) ui->ReleaseGl();
#endif
}

// Returns the system to its state before the first PrepareGl. Pass true only while the owning
// context is current, because deletion acts on names in whichever context is current. With false,
// the meshes must forget their names before the maps are cleared, or their destructors would
// delete them.
void RenderSystem::FreeGl(bool contextAlive) {
    if (!contextAlive) {
        // The driver dropped the names with the context; freeing them now could hit another context's.
        for (auto& entry : meshes_) entry.second->Forget();
        for (auto& entry : lowMeshes_) entry.second->Forget();
        if (lit_) lit_->Forget();
        if (colored_) colored_->Forget();
    } else {
        // Meshes are not deleted here: their destructors free the buffers when the maps are
        // cleared below.
        if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
        if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
        if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
    }
    meshes_.clear();
    lowMeshes_.clear();
    lit_.reset();
    colored_.reset();
    dynamicVbo_ = dynamicVao_ = instanceVbo_ = 0;
    // These sizes describe the buffers just dropped, so they start again from zero with the new
    // ones.
    dynamicBytes_ = instanceBytes_ = 0;
    FreeTarget(contextAlive);
    // Earlier failures belonged to the old objects; clearing both flags allows one fresh attempt.
    targetFailed_ = false;
    glFailed_ = false;
    glContext_ = nullptr;
}

// Deletes the offscreen target if its context is alive and forgets its names either way.
// PrepareTarget also uses it to start over at another size.
void RenderSystem::FreeTarget(bool contextAlive) {
    if (contextAlive) {
        if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
        if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
        if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
    }
    targetFbo_ = targetColor_ = targetDepth_ = 0;
    targetSize_ = {0, 0};
    // Keeps ReadFrame from binding a framebuffer that no longer exists.
    frameOffscreen_ = false;
}

// An empty function turns the overlay off, since DrawOverlay tests it before calling.
void RenderSystem::SetOverlay(std::function<void(int, int)> overlay) { overlay_ = std::move(overlay); }

// An empty function leaves world text undrawn.
void RenderSystem::SetWorldTextDrawer(std::function<void(const Camera&)> drawer) {
    worldText_ = std::move(drawer);
}

// The direction is the way the light travels: (0, -2, 0) becomes (0, -1, 0) and lights upward
// faces fully. A direction of almost no length cannot be normalised, so it falls back to straight
// down.
void RenderSystem::SetLight(glm::vec3 direction, glm::vec3 color, glm::vec3 ambient) {
    const float len = glm::length(direction);
    lightDirection_ = len > 1e-6f ? direction / len : glm::vec3(0, -1, 0);
    lightColor_ = color;
    ambient_ = ambient;
}

// Builds the shaders and shared buffers on first use in a context, and returns early afterwards
// with lit_ as the sign that they exist. The context is compared first because FreeGl clears
// glFailed_, which gives a new context its own attempt after a failure in the old one.
bool RenderSystem::PrepareGl() {
    void* context = SDL_GL_GetCurrentContext();
    if (glContext_ && context != glContext_) {
        // Another context than the one our objects live in (the old one was lost): start afresh in it.
        FreeGl(false);
#ifdef TOWER_HAS_UI_RENDERER
        if (UiRenderer* ui = world_.FindService<UiRenderer>()) ui->ReleaseGl();
#endif
    }
    // Tested before lit_, because the lit shader may have been built while the coloured one
    // failed.
    if (glFailed_) return false;
    if (lit_) return true;
    // Recorded before building, so a failed build is tied to its context too and is retried when
    // the context changes.
    glContext_ = context;
    lit_ = Shader::Build("lit", kLitVertex, kFragment);
    colored_ = Shader::Build("colored", kColoredVertex, kFragment);
    if (!lit_ || !colored_) {
        glFailed_ = true; // logged by the shader; the frame stays as cleared from now on
        return false;
    }
    litLightDir_ = lit_->Uniform("uLightDir");
    litLightColor_ = lit_->Uniform("uLightColor");
    litAmbient_ = lit_->Uniform("uAmbient");
    coloredMvp_ = colored_->Uniform("uMvp");
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers dynamicVbo_ with this layout. Refilling that buffer later needs
    // no new attribute setup as long as its name stays the same.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Returns the cached mesh, generating and uploading it on first use, so a context must be current.
// Full and low shapes sit in separate maps under the same name. The maps hold the meshes by
// pointer, so a returned reference survives later insertions and lasts until FreeGl, which
// DrawMeshes relies on while it collects runs.
const Mesh& RenderSystem::MeshNamed(const std::string& name, bool low) {
    auto& meshes = low ? lowMeshes_ : meshes_;
    if (auto it = meshes.find(name); it != meshes.end()) return *it->second;
    MeshData data;
    // Generate runs first, so data is filled (with a box if need be) whether or not a warning is
    // due. warned_ limits the message to one per name.
    if (!Mesh::Generate(name, data, low) && warned_.insert(name).second)
        Debug::LogWarning("render: unknown mesh '" + name + "', drawn as a box");
    auto mesh = Mesh::Upload(data);
    mesh->SetTwoSided(name == "quad");
    return *meshes.emplace(name, std::move(mesh)).first->second;
}

// Makes the offscreen framebuffer match the size and keeps it while the size is unchanged. After a
// failure it returns false until FreeGl clears targetFailed_, so the error is not logged again
// each frame.
bool RenderSystem::PrepareTarget(glm::ivec2 size) {
    if (targetFailed_) return false;
    if (targetFbo_ && size == targetSize_) return true;
    FreeTarget(true);
    glGenFramebuffers(1, &targetFbo_);
    // Renderbuffers are enough here: the result is blitted and read back, never sampled as a
    // texture.
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The window's framebuffer is bound again before the status is judged, so success and failure
    // leave the same binding.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("render: no offscreen frame of " + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + " (status " + std::to_string(status) +
                        "); the frame is drawn into the corner of the window unscaled");
        FreeTarget(true);
        targetFailed_ = true; // until the objects are made again
        return false;
    }
    targetSize_ = size;
    return true;
}

// Draws one frame at the screen's size and shows it on the drawable. It also records in frameSize_
// and frameOffscreen_ where ReadFrame will find the picture.
void RenderSystem::Present(glm::ivec2 screen, glm::ivec2 drawable) {
    screen = glm::max(screen, glm::ivec2(1));
    drawable = glm::max(drawable, glm::ivec2(1));
    frameSize_ = screen;
    frameOffscreen_ = false;
    const Letterbox box = Letterbox::Fit(screen, drawable);
    // The order counts: equal sizes need no target at all, and PrepareTarget may run only after
    // PrepareGl has dealt with a changed context. Otherwise it could delete names that belong to
    // the old one.
    if (box.identity() || !PrepareGl() || !PrepareTarget(screen)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Render(screen.x, screen.y);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    Render(screen.x, screen.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // The scissor test would clip both the clear and the blit, and a colour mask left by a drawer
    // would hold back the clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1); // the bars
    glClear(GL_COLOR_BUFFER_BIT);
    // The rectangles are given by corners, not sizes. A 1280x720 frame on 1920x1200 has scale 1.5,
    // size 1920x1080 and offset (0, 60), so it lands between (0, 60) and (1920, 1140). Linear
    // filtering is allowed for colour only, so depth is not copied.
    glBlitFramebuffer(0, 0, screen.x, screen.y, box.offset.x, box.offset.y, box.offset.x + box.size.x,
                      box.offset.y + box.size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameOffscreen_ = true;
}

// Reads the last frame at the screen's own size, without bars or scaling when it was drawn
// offscreen. It gives an empty result before the first Present and needs the context current.
std::vector<uint8_t> RenderSystem::ReadFrame() const {
    if (frameSize_.x <= 0 || frameSize_.y <= 0) return {};
    if (frameOffscreen_) glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
    std::vector<uint8_t> pixels = Screenshot::ReadPixels(frameSize_.x, frameSize_.y);
    if (frameOffscreen_) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

// A valid layer that the camera's mask leaves out is skipped silently. One outside the range is
// reported once, under a key such as "layer 40" in the set that also holds unknown mesh names.
bool RenderSystem::Sees(const Camera& camera, int layer) {
    if (camera.Sees(layer)) return true;
    if ((layer < 0 || layer >= Camera::kLayerCount) &&
        warned_.insert("layer " + std::to_string(layer)).second)
        Debug::LogWarning("render: layer " + std::to_string(layer) +
                          " is outside 0..31; what is on it is not drawn");
    return false;
}

// Puts depth testing and culling into a known state first, so the overlay covers the scene
// whatever the last camera left behind.
void RenderSystem::DrawOverlay(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    if (overlay_) overlay_(width, height);
}

// Draws to whichever framebuffer is bound, which Present chooses beforehand. If the GL objects
// cannot be built, the frame is only cleared.
void RenderSystem::Render(int width, int height) {
    drawCalls_ = 0;
    verticesDrawn_ = 0;
    glViewport(0, 0, width, height);
    if (!PrepareGl()) {
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    std::vector<Camera*>& cameras = cameras_;
    Camera::AllCameras(cameras);
    // Lowest depth first, keeping hierarchy order among equals; cameras are few, so an insertion sort
    // (std::stable_sort allocates a buffer each time).
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth() < cameras[j - 1]->depth(); --j)
            std::swap(cameras[j], cameras[j - 1]);
    if (cameras.empty()) {
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawOverlay(width, height); // screen-space canvases need no camera
    }
    // Gathered once per frame, as the list does not depend on a camera; each camera filters it by
    // layer.
    if (!cameras.empty()) GatherDrawables();
    // Ends as the last camera in drawing order that wants the overlay, so it is drawn once. If
    // cameras 0 and 1 of three want it, it follows camera 1 and camera 2 draws over it. The
    // starting value matches no index, which means no overlay.
    size_t overlayAfter = cameras.size();
    for (size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i]->drawsOverlay()) overlayAfter = i;
    for (size_t i = 0; i < cameras.size(); ++i) {
        DrawCamera(*cameras[i], i == 0, width, height);
        if (i == overlayAfter) DrawOverlay(width, height);
    }
    glBindVertexArray(0);
}

// Runs the chain of casts once per component type and remembers the answer, None included, so
// later frames pay for a single lookup. This relies on components with the same ComponentType
// being of the same class. A derived class takes the kind of the first base that matches.
RenderSystem::Kind RenderSystem::KindOf(const Component& component) {
    const ComponentType* type = &component.componentType();
    if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    Kind kind = Kind::None;
    if (dynamic_cast<const MeshRenderer*>(&component))
        kind = Kind::Mesh;
    else if (dynamic_cast<const SpriteRenderer*>(&component))
        kind = Kind::Sprite;
    else if (dynamic_cast<const LineRenderer*>(&component))
        kind = Kind::Line;
    else if (dynamic_cast<const ParticleSystem*>(&component))
        kind = Kind::Particles;
    else if (dynamic_cast<const TextMesh*>(&component))
        kind = Kind::Text;
    kinds_.emplace(type, kind);
    return kind;
}

// Rebuilds the frame's list of what to draw. It holds raw component pointers, so components must
// not be destroyed between this call and the end of the cameras' drawing.
void RenderSystem::GatherDrawables() {
    drawables_.clear();
    worldTexts_.clear();
    world_.ForEachObject(
        [&](GameObject& object) {
            for (size_t i = 0; i < object.componentCount(); ++i) {
                Component* c = object.componentAt(i);
                const Kind kind = KindOf(*c);
                // The text drawer decides which texts show, as it does when it looks for them itself.
                if (kind == Kind::Text) {
                    if (!c->isDestroyPending()) worldTexts_.push_back(static_cast<const TextMesh*>(c));
                    continue;
                }
                if (kind == Kind::None || !c->isActiveAndEnabled()) continue;
                // The identity matrix stays for lines and particles, whose points reach the
                // drawing code in world space already.
                Drawable d{c, kind, 0, glm::mat4(1.0f)};
                switch (kind) {
                case Kind::Mesh:
                    d.layer = static_cast<const MeshRenderer*>(c)->layer;
                    // Computed here once, so several cameras share the same matrix.
                    d.model = object.transform()->localToWorldMatrix();
                    break;
                case Kind::Sprite:
                    d.layer = static_cast<const SpriteRenderer*>(c)->layer;
                    d.model = object.transform()->localToWorldMatrix();
                    break;
                case Kind::Line:
                    d.layer = static_cast<const LineRenderer*>(c)->layer;
                    break;
                case Kind::Particles:
                    d.layer = static_cast<const ParticleSystem*>(c)->layer;
                    break;
                case Kind::None:
                case Kind::Text:
                    break;
                }
                drawables_.push_back(d);
            }
        },
        false);
}

// Draws one camera's view over the whole frame: opaque meshes, transparent meshes, coloured quads,
// then world text. The first camera clears the colour; later ones clear depth alone, so their
// picture goes on top of the earlier ones.
void RenderSystem::DrawCamera(const Camera& camera, bool first, int width, int height) {
    glViewport(0, 0, width, height);
    // A depth clear has no effect while depth writes are off, so they are turned on before it.
    glDepthMask(GL_TRUE);
    if (first) {
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix() * view;
    const Transform* eye = camera.transform();
    const glm::vec3 eyePosition = eye->position();
    const glm::vec3 right = eye->right(), up = eye->up();

    std::vector<DrawItem>& opaque = opaque_;
    std::vector<DrawItem>& transparent = transparent_;
    opaque.clear();
    transparent.clear();
    std::vector<ColorVertex>& quads = scratch_;
    quads.clear();
    // Adds a quad as two triangles, a-b-c and a-c-d, spanned by the camera's own right and up axes
    // so that it faces the view.
    auto billboard = [&](glm::vec3 centre, float halfW, float halfH, glm::vec4 color) {
        const glm::vec3 r = right * halfW, u = up * halfH;
        const ColorVertex a{centre - r - u, color}, b{centre + r - u, color}, c{centre + r + u, color},
            d{centre - r + u, color};
        quads.insert(quads.end(), {a, b, c, a, c, d});
    };

    for (const Drawable& d : drawables_) {
        if (!Sees(camera, d.layer)) continue;
        switch (d.kind) {
        case Kind::Mesh: {
            const auto* mr = static_cast<const MeshRenderer*>(d.component);
            const glm::vec4 color = mr->sharedMaterial() ? mr->sharedMaterial()->color : glm::vec4(1);
            // Fully transparent meshes are dropped before sorting. A renderer without a material
            // counts as opaque white.
            if (color.a <= 0) continue;
            // The depth is that of the object's origin, the fourth matrix column, so transparent
            // meshes are sorted whole and not by triangle.
            DrawItem item{mr, d.model, color, (view * d.model[3]).z, IsSmall(d.model)};
            (color.a < 1 ? transparent : opaque).push_back(item);
            break;
        }
        case Kind::Sprite:
            // Size comes from the lengths of the matrix's X and Y columns: scale (2, 1, 1) gives
            // half sizes 1 and 0.5. The object's rotation does not show, because the quad uses the
            // camera's axes.
            billboard(glm::vec3(d.model[3]), 0.5f * glm::length(glm::vec3(d.model[0])),
                      0.5f * glm::length(glm::vec3(d.model[1])),
                      static_cast<const SpriteRenderer*>(d.component)->color);
            break;
        case Kind::Line: {
            const auto* line = static_cast<const LineRenderer*>(d.component);
            // BuildRibbon clears ribbon_ itself, so each line starts empty before its triangles
            // are appended to the shared batch.
            LineRenderer::BuildRibbon(line->WorldPositions(), line->startWidth, line->endWidth,
                                      line->startColor, line->endColor, eyePosition, ribbon_);
            for (const auto& v : ribbon_) quads.push_back({v.position, v.color});
            break;
        }
        case Kind::Particles: {
            const auto* ps = static_cast<const ParticleSystem*>(d.component);
            const float half = 0.5f * ps->startSize;
            for (const ParticleSystem::Particle& p : ps->particles()) {
                glm::vec4 color = ps->startColor;
                // Simulate removes particles once their age reaches their lifetime, so the factor
                // stays above 0. Age 0.75 of 1 leaves a quarter of the alpha.
                color.a *= 1 - p.age / p.lifetime; // fade out over the particle's life
                billboard(p.position, half, half, color);
            }
            break;
        }
        case Kind::None:
        case Kind::Text:
            break;
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Sorting by name and detail puts equal meshes side by side, which gives DrawMeshes fewer and
    // longer runs. The depth test makes the order of opaque meshes irrelevant to the picture.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const int order = a.renderer->mesh.compare(b.renderer->mesh);
        return order != 0 ? order < 0 : a.low < b.low;
    });
    DrawMeshes(opaque, view, viewProjection);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not cut
    // out what is drawn behind them later.
    glDepthMask(GL_FALSE);
    // View space looks along -Z: the most negative z is the farthest.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewZ < b.viewZ; });
    DrawMeshes(transparent, view, viewProjection);
    // The quads follow the transparent meshes as one batch, in the order they were gathered.
    DrawColored(quads, viewProjection);
    glDepthMask(GL_TRUE);

    // Called while blending is still on and after depth writes have been restored.
    if (worldText_) worldText_(camera);
    glDisable(GL_BLEND);
}

// Works in two passes: the first fills instances_ and splits it into runs, the second uploads
// everything once and issues a draw per run. The caller's order is kept, so it decides how many
// runs there are.
void RenderSystem::DrawMeshes(std::vector<DrawItem>& items, const glm::mat4& view,
                              const glm::mat4& viewProjection) {
    if (items.empty()) return;
    // Each item's instance data, then one instanced draw per run of items with one mesh and one winding
    // (the opaque ones come sorted by mesh; the transparent ones keep their back-to-front order).
    instances_.clear();
    runs_.clear();
    const std::string* lastName = nullptr;
    bool lastLow = false;
    const Mesh* lastMesh = nullptr;
    for (const DrawItem& item : items) {
        const glm::mat3 linear(item.model);
        const float det = glm::determinant(linear);
        // An almost zero determinant would also make the inverse in the normal matrix blow up.
        if (std::abs(det) < 1e-12f) continue; // squashed flat: nothing to see
        const bool low = item.low;
        // The map is searched only when the name or detail differs from the previous item's, which
        // is cheap for sorted items.
        if (!lastName || *lastName != item.renderer->mesh || low != lastLow) {
            lastName = &item.renderer->mesh;
            lastLow = low;
            lastMesh = &MeshNamed(item.renderer->mesh, low);
        }
        // A mirroring transform (the view's handedness flip, a negative scale) turns the winding over.
        const bool mirrored = !lastMesh->twoSided() && glm::determinant(glm::mat3(view) * linear) < 0;
        // A run is a stretch of neighbouring instances. Two boxes, a mirrored box and a sphere
        // give runs starting at 0, 2 and 3 with counts 2, 1 and 1.
        if (runs_.empty() || runs_.back().mesh != lastMesh || runs_.back().mirrored != mirrored)
            runs_.push_back({lastMesh, mirrored, instances_.size(), 0});
        ++runs_.back().count;
        // The inverse transpose keeps normals square to the surface under uneven scaling; the
        // shader brings them back to unit length.
        const glm::mat3 normal = glm::inverseTranspose(linear);
        Instance instance;
        instance.mvp = viewProjection * item.model;
        instance.normal[0] = normal[0];
        instance.normal[1] = normal[1];
        instance.normal[2] = normal[2];
        instance.color = item.color;
        instances_.push_back(instance);
    }
    if (instances_.empty()) return;
    // Must stay bound through the loop below, because glVertexAttribPointer takes its buffer from
    // this binding. Binding a mesh's vertex array does not change it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    StreamInto(GL_ARRAY_BUFFER, instanceBytes_, instances_.data(), instances_.size() * sizeof(Instance),
               GL_STREAM_DRAW);

    lit_->Use();
    glUniform3fv(litLightDir_, 1, glm::value_ptr(lightDirection_));
    glUniform3fv(litLightColor_, 1, glm::value_ptr(lightColor_));
    glUniform3fv(litAmbient_, 1, glm::value_ptr(ambient_));
    for (const Run& run : runs_) {
        if (run.mesh->twoSided()) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Mirroring makes outward faces clockwise, so the front face is switched to match and
            // back-face culling still removes the inner side.
            glFrontFace(run.mirrored ? GL_CW : GL_CCW);
        }
        run.mesh->Bind();
        // The mesh's vertex array reads this run's instances from the shared buffer.
        const size_t base = run.first * sizeof(Instance);
        // The draw call has no starting instance, so each run points the attributes at its own
        // first instance by byte offset. These pointers stay in the mesh's vertex array and are
        // set again for every run.
        auto attribute = [&](GLuint index, GLint size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + offset));
            // Moves on once per instance instead of once per vertex.
            glVertexAttribDivisor(index, 1);
        };
        // A matrix attribute takes one location per column: 2 to 5 for the transform, 6 to 8 for
        // the normals, then 9 for colour. These numbers must match the layout in kLitVertex.
        for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(Instance, mvp) + c * sizeof(glm::vec4));
        for (GLuint c = 0; c < 3; ++c)
            attribute(6 + c, 3, offsetof(Instance, normal) + c * sizeof(glm::vec3));
        attribute(9, 4, offsetof(Instance, color));
        run.mesh->DrawInstanced(static_cast<int>(run.count));
        // Counts stored vertices, not indices: ten boxes of 36 vertices are reported as 360.
        CountDraw(run.mesh->vertexCount() * run.count);
    }
    glBindVertexArray(0);
    // Culling is left off so that the coloured quads drawn next show whichever way they are wound.
    glDisable(GL_CULL_FACE);
}

// Draws the camera's sprites, lines and particles in a single call as an unindexed triangle list,
// so the vertex count must be a multiple of three.
void RenderSystem::DrawColored(const std::vector<ColorVertex>& vertices, const glm::mat4& viewProjection) {
    if (vertices.empty()) return;
    colored_->Use();
    glUniformMatrix4fv(coloredMvp_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(dynamicVao_);
    // The array buffer binding is not part of the vertex array, so it has to be set separately for
    // the upload.
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    StreamInto(GL_ARRAY_BUFFER, dynamicBytes_, vertices.data(), vertices.size() * sizeof(ColorVertex),
               GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    CountDraw(vertices.size());
    glBindVertexArray(0);
}

} // namespace engine
