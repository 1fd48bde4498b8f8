#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#if __has_include("engine/render/UiRenderer.h")
#include "engine/render/UiRenderer.h"
#define TOWER_HAS_UI_RENDERER 1
#endif

namespace engine {
namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    vec3 n = normalize(uNormal * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vColor = vec4(uColor.rgb * (uAmbient + uLightColor * diffuse), uColor.a);
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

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

const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace

struct RenderSystem::DrawItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    glm::vec4 color;
    float viewZ;
};

RenderSystem::RenderSystem(World& world)
    : world_(world), lightDirection_(glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f))) {
#ifdef TOWER_HAS_UI_RENDERER
    // The UI drawer is the default overlay and world-text drawer; a caller may replace either.
    overlay_ = [this](int width, int height) { world_.Service<UiRenderer>().Draw(width, height); };
    worldText_ = [this](const Camera& camera) { world_.Service<UiRenderer>().DrawWorldText(camera); };
#endif
    world.AddPhaseHook(Phase::Render, [this] {
        if (!contextReady_) return;
        const ScreenState& screen = world_.Service<ScreenState>();
        Render(screen.width(), screen.height());
    });
}

RenderSystem::~RenderSystem() {
    if (contextReady_) {
        ReleaseGl();
        return;
    }
    // No context any more: GL names cannot be freed, and the driver dropped them with the context.
    for (auto& entry : meshes_) static_cast<void>(entry.second.release());
    static_cast<void>(lit_.release());
    static_cast<void>(colored_.release());
}

void RenderSystem::ReleaseGl() {
    meshes_.clear();
    lit_.reset();
    colored_.reset();
    if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
    if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
    dynamicVbo_ = dynamicVao_ = 0;
    dynamicBytes_ = 0;
    glFailed_ = false;
}

void RenderSystem::SetOverlay(std::function<void(int, int)> overlay) { overlay_ = std::move(overlay); }

void RenderSystem::SetWorldTextDrawer(std::function<void(const Camera&)> drawer) {
    worldText_ = std::move(drawer);
}

void RenderSystem::SetLight(glm::vec3 direction, glm::vec3 color, glm::vec3 ambient) {
    const float len = glm::length(direction);
    lightDirection_ = len > 1e-6f ? direction / len : glm::vec3(0, -1, 0);
    lightColor_ = color;
    ambient_ = ambient;
}

bool RenderSystem::PrepareGl() {
    if (glFailed_) return false;
    if (lit_) return true;
    lit_ = Shader::Build("lit", kLitVertex, kFragment);
    colored_ = Shader::Build("colored", kColoredVertex, kFragment);
    if (!lit_ || !colored_) {
        glFailed_ = true; // logged by the shader; the frame stays as cleared from now on
        return false;
    }
    litMvp_ = lit_->Uniform("uMvp");
    litModel_ = lit_->Uniform("uNormal");
    litColor_ = lit_->Uniform("uColor");
    litLightDir_ = lit_->Uniform("uLightDir");
    litLightColor_ = lit_->Uniform("uLightColor");
    litAmbient_ = lit_->Uniform("uAmbient");
    coloredMvp_ = colored_->Uniform("uMvp");
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
    return true;
}

const Mesh& RenderSystem::MeshNamed(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return *it->second;
    MeshData data;
    if (!Mesh::Generate(name, data) && warned_.insert(name).second)
        Debug::LogWarning("render: unknown mesh '" + name + "', drawn as a box");
    auto mesh = Mesh::Upload(data);
    mesh->SetTwoSided(name == "quad");
    return *meshes_.emplace(name, std::move(mesh)).first->second;
}

void RenderSystem::Render(int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    if (!PrepareGl()) {
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    if (cameras.empty()) {
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, width, height);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    if (overlay_) overlay_(width, height);
    glBindVertexArray(0);
}

void RenderSystem::DrawCamera(const Camera& camera, bool first, int width, int height) {
    glViewport(0, 0, width, height);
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

    std::vector<DrawItem> opaque, transparent;
    std::vector<ColorVertex>& quads = scratch_;
    quads.clear();
    auto billboard = [&](glm::vec3 centre, float halfW, float halfH, glm::vec4 color) {
        const glm::vec3 r = right * halfW, u = up * halfH;
        const ColorVertex a{centre - r - u, color}, b{centre + r - u, color}, c{centre + r + u, color},
            d{centre - r + u, color};
        quads.insert(quads.end(), {a, b, c, a, c, d});
    };
    std::vector<LineRenderer::RibbonVertex> ribbon;

    world_.ForEachObject(
        [&](GameObject& object) {
            for (size_t i = 0; i < object.componentCount(); ++i) {
                Component* c = object.componentAt(i);
                if (!c->isActiveAndEnabled()) continue;
                if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                    const glm::vec4 color = mr->sharedMaterial() ? mr->sharedMaterial()->color : glm::vec4(1);
                    if (color.a <= 0) continue;
                    const glm::mat4 model = object.transform()->localToWorldMatrix();
                    DrawItem item{mr, model, color, (view * model[3]).z};
                    (color.a < 1 ? transparent : opaque).push_back(item);
                } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
                    const glm::mat4 model = object.transform()->localToWorldMatrix();
                    billboard(glm::vec3(model[3]), 0.5f * glm::length(glm::vec3(model[0])),
                              0.5f * glm::length(glm::vec3(model[1])), sprite->color);
                } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
                    LineRenderer::BuildRibbon(line->WorldPositions(), line->startWidth, line->endWidth,
                                              line->startColor, line->endColor, eyePosition, ribbon);
                    for (const auto& v : ribbon) quads.push_back({v.position, v.color});
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                    const float half = 0.5f * ps->startSize;
                    for (const ParticleSystem::Particle& p : ps->particles()) {
                        glm::vec4 color = ps->startColor;
                        color.a *= 1 - p.age / p.lifetime; // fade out over the particle's life
                        billboard(p.position, half, half, color);
                    }
                }
            }
        },
        false);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.renderer->mesh < b.renderer->mesh; });
    DrawMeshes(opaque, view, viewProjection);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // View space looks along -Z: the most negative z is the farthest.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewZ < b.viewZ; });
    DrawMeshes(transparent, view, viewProjection);
    DrawColored(quads, viewProjection);
    glDepthMask(GL_TRUE);

    if (worldText_) worldText_(camera);
    glDisable(GL_BLEND);
}

void RenderSystem::DrawMeshes(std::vector<DrawItem>& items, const glm::mat4& view,
                              const glm::mat4& viewProjection) {
    if (items.empty()) return;
    lit_->Use();
    glUniform3fv(litLightDir_, 1, glm::value_ptr(lightDirection_));
    glUniform3fv(litLightColor_, 1, glm::value_ptr(lightColor_));
    glUniform3fv(litAmbient_, 1, glm::value_ptr(ambient_));
    for (const DrawItem& item : items) {
        const glm::mat3 linear(item.model);
        const float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f) continue; // squashed flat: nothing to see
        const Mesh& mesh = MeshNamed(item.renderer->mesh);
        if (mesh.twoSided()) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // A mirroring transform (the view's handedness flip, a negative scale) turns the winding over.
            glFrontFace(glm::determinant(glm::mat3(view) * linear) < 0 ? GL_CW : GL_CCW);
        }
        const glm::mat4 mvp = viewProjection * item.model;
        const glm::mat3 normal = glm::inverseTranspose(linear);
        glUniformMatrix4fv(litMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(litModel_, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(litColor_, 1, glm::value_ptr(item.color));
        mesh.Draw();
        ++drawCalls_;
    }
    glDisable(GL_CULL_FACE);
}

void RenderSystem::DrawColored(const std::vector<ColorVertex>& vertices, const glm::mat4& viewProjection) {
    if (vertices.empty()) return;
    colored_->Use();
    glUniformMatrix4fv(coloredMvp_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    const size_t bytes = vertices.size() * sizeof(ColorVertex);
    if (bytes > dynamicBytes_) {
        dynamicBytes_ = std::max(bytes, dynamicBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls_;
    glBindVertexArray(0);
}

} // namespace engine
