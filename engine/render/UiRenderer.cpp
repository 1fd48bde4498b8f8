/*
 * Turns canvases and floating texts into triangles on the CPU, then draws them with a single
 * shader. Both kinds take the same path: a build method clears and refills vertices_ and batches_,
 * PrepareGl makes the GL objects if they are missing, and Submit uploads the vertices and issues
 * one draw per batch. Since both kinds share those two vectors, one build must be submitted before
 * the next begins. The GL objects belong to the context they were made in and are made again when
 * it changes.
 */
#include "engine/render/Gl.h"

#include "engine/render/UiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// The attribute locations here must match the indexes PrepareGl passes to glVertexAttribPointer.
// There is no version line because Shader::Build puts one in front.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Every shape's coverage is worked out before choosing, so the derivatives are taken in uniform flow.
const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
float Coverage(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0); }
void main() {
    float dist = texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
    float w = max(fwidth(dist), 1e-4) * 0.7;
    float glyph = smoothstep(0.5 - w, 0.5 + w, dist);
    float circle = Coverage(length(vUv * 2.0 - 1.0) - 1.0);
    vec2 halfSize = vShape.yz * 0.5;
    vec2 q = abs((vUv - 0.5) * vShape.yz) - halfSize + vShape.w;
    float rounded = Coverage(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w);
    int kind = int(vShape.x + 0.5);
    float a = kind == 3 ? glyph : kind == 2 ? rounded : kind == 1 ? circle : 1.0;
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a <= 0.0) discard;
}
)";

} // namespace

UiRenderer::UiRenderer(World& world) : world_(world) {}

UiRenderer::~UiRenderer() { ReleaseGl(); }

// If nothing was ever made, glContext_ is null and FreeGl merely resets the fields. Deleting by
// name in some other context could destroy unrelated objects there, hence the comparison.
void UiRenderer::ReleaseGl() { FreeGl(glContext_ && SDL_GL_GetCurrentContext() == glContext_); }

void UiRenderer::FreeGl(bool contextAlive) {
    if (contextAlive) {
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (atlas_) glDeleteTextures(1, &atlas_);
    } else if (shader_) {
        shader_->Forget(); // the driver dropped everything with the context
    }
    // After Forget this makes no GL call; otherwise it deletes the program.
    shader_.reset();
    vbo_ = vao_ = atlas_ = 0;
    // Zero capacity makes StreamInto allocate storage for the next buffer, which starts without
    // any. The cleared atlas fields likewise drop the record of what was uploaded.
    vboBytes_ = 0;
    atlasVersion_ = 0;
    atlasHeight_ = 0;
    // A new context gets a fresh try at building the shader.
    glFailed_ = false;
    glContext_ = nullptr;
}

Font* UiRenderer::font() {
    if (!fontTried_) {
        // Set before loading, so a font that fails to load is not tried again for every text of
        // every frame.
        fontTried_ = true;
        font_ = Font::Load(Font::ConfiguredPath());
    }
    return font_.get();
}

void UiRenderer::BuildCanvases(int width, int height) {
    vertices_.clear();
    batches_.clear();
    UISystem& ui = world_.Service<UISystem>();
    ui.Refresh(); // the lists of the input phase miss what Update and the tweens moved since
    const Camera* camera = Camera::main();
    // One unit is one pixel, with the origin at the bottom left. The wide depth range keeps
    // elements with a z offset from being clipped.
    const glm::mat4 screen = glm::ortho(0.0f, float(width), 0.0f, float(height), -10000.0f, 10000.0f);
    for (const UISystem::CanvasElements& list : ui.drawLists()) {
        const bool worldSpace = list.canvas->renderMode == RenderMode::WorldSpace;
        if (worldSpace && !camera) continue;
        const size_t first = vertices_.size();
        for (const UISystem::Element& e : list.elements) {
            if (const auto* image = dynamic_cast<const Image*>(e.graphic)) {
                if (image->color.a <= 0.0f) continue;
                UiGeometry::AddImage(vertices_, e.localToWorld, e.localRect, image->color,
                                     UiGeometry::ShapeOf(image->sprite), image->type, image->fillMethod,
                                     image->fillAmount);
            } else if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
                if (text->color.a <= 0.0f || text->text().empty()) continue;
                if (Font* f = font())
                    UiGeometry::AddText(vertices_, *f, e.localToWorld, e.localRect, text->text(),
                                        static_cast<float>(text->fontSize), text->alignment, text->color);
            }
        }
        // A canvas that added no vertices gets no batch, so batches_ stays empty when there is
        // nothing to draw.
        if (vertices_.size() == first) continue;
        // A batch can grow only if the new range follows it directly and uses the same matrix and
        // depth mode. For example, two plain images fill vertices 0 to 11; a second screen-space
        // canvas then starts at 12, which is first + count, and extends that batch. A world-space
        // canvas between the two would keep them apart and so preserve the drawing order.
        const glm::mat4 matrix =
            worldSpace ? camera->projectionMatrix() * camera->worldToCameraMatrix() : screen;
        // Canvases drawn one after another the same way share a draw: they share the texture too.
        if (!batches_.empty() && batches_.back().first + batches_.back().count == first &&
            batches_.back().depthTested == worldSpace && batches_.back().matrix == matrix)
            batches_.back().count += vertices_.size() - first;
        else
            batches_.push_back({first, vertices_.size() - first, matrix, worldSpace});
    }
}

void UiRenderer::BuildWorldText(const Camera& camera) {
    texts_.clear();
    world_.ForEachObject(
        [this](GameObject& o) {
            // An object may hold several texts, so all its components are looked at. Only texts
            // about to be destroyed are dropped here; layer, enabled state and colour are tested
            // in the overload that takes the list.
            for (size_t i = 0; i < o.componentCount(); ++i)
                if (auto* t = dynamic_cast<const TextMesh*>(o.componentAt(i)); t && !t->isDestroyPending())
                    texts_.push_back(t);
        },
        false);
    BuildWorldText(camera, texts_);
}

void UiRenderer::BuildWorldText(const Camera& camera, const std::vector<const TextMesh*>& texts) {
    vertices_.clear();
    batches_.clear();
    // The call to font() also loads font_, which is used directly below.
    if (texts.empty() || !font()) return;
    const glm::vec3 right = camera.transform()->right(), up = camera.transform()->up();
    const float lineHeightPerSize = font_->LineHeight(1.0f);
    for (const TextMesh* t : texts) {
        if (!camera.Sees(t->layer)) continue;
        // The negated comparison also rejects a NaN size.
        if (!t->enabled() || t->text.empty() || t->color.a <= 0.0f || !(t->size > 0.0f)) continue;
        // Laid out around a point: the anchor picks which point of the block sits on the position.
        const float fontSize = t->size / lineHeightPerSize;
        // The columns are the camera's right and up axes, so the text lies parallel to the view.
        // Only the object's position is used; its rotation and scale have no effect on the text.
        glm::mat4 toWorld(1.0f);
        toWorld[0] = glm::vec4(right, 0.0f);
        toWorld[1] = glm::vec4(up, 0.0f);
        toWorld[2] = glm::vec4(glm::cross(right, up), 0.0f);
        toWorld[3] = glm::vec4(t->transform()->position(), 1.0f);
        UiGeometry::AddGlyphs(vertices_, font_->Layout(t->text, fontSize, t->anchor, Rect(0, 0, 0, 0), false),
                              toWorld, t->color);
    }
    if (!vertices_.empty())
        batches_.push_back(
            {0, vertices_.size(), camera.projectionMatrix() * camera.worldToCameraMatrix(), true});
}

void UiRenderer::DrawWorldText(const Camera& camera) {
    BuildWorldText(camera);
    // Testing for batches first means a frame without visible text neither creates GL objects nor
    // changes GL state.
    if (batches_.empty() || !PrepareGl()) return;
    Submit();
}

void UiRenderer::DrawWorldText(const Camera& camera, const std::vector<const TextMesh*>& texts) {
    BuildWorldText(camera, texts);
    if (batches_.empty() || !PrepareGl()) return;
    Submit();
}

bool UiRenderer::PrepareGl() {
    void* context = SDL_GL_GetCurrentContext();
    if (glContext_ && context != glContext_) FreeGl(false); // the old context was lost: start afresh
    if (glFailed_) return false;
    if (shader_) return true;
    // Recorded before the build, so that a failure also belongs to this context and is forgotten
    // when another becomes current.
    glContext_ = context;
    shader_ = Shader::Build("ui", kVertex, kFragment);
    if (!shader_) {
        glFailed_ = true; // logged by the build; the UI stays undrawn rather than failing every frame
        return false;
    }
    matrixUniform_ = shader_->Uniform("uMatrix");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute calls, because each glVertexAttribPointer
    // stores the current array buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, shape));
    glBindVertexArray(0);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A one-texel atlas until the font has one, so the sampler always has something bound.
    const unsigned char empty = 0;
    // Atlas rows hold one byte per texel, and the default alignment of 4 would expect padding
    // after each row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    shader_->Use();
    // The sampler's unit is kept in the program, so setting it once is enough; Submit binds the
    // atlas to that same unit 0.
    glUniform1i(shader_->Uniform("uAtlas"), 0);
    return true;
}

void UiRenderer::Submit() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas is sent only when its version has changed. This comes after the build, whose text
    // layout may have added glyphs.
    if (font_ && font_->atlasVersion() != atlasVersion_) {
        atlasVersion_ = font_->atlasVersion();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A changed height needs new texture storage, while an equal one lets the pixels be
        // replaced in place.
        if (font_->atlasHeight() != atlasHeight_) {
            atlasHeight_ = font_->atlasHeight();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), atlasHeight_, 0, GL_RED,
                         GL_UNSIGNED_BYTE, font_->atlasPixels().data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font_->atlasWidth(), atlasHeight_, GL_RED,
                            GL_UNSIGNED_BYTE, font_->atlasPixels().data());
        }
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    StreamInto(GL_ARRAY_BUFFER, vboBytes_, vertices_.data(), vertices_.size() * sizeof(UiVertex),
               GL_DYNAMIC_DRAW);

    RenderSystem* render = world_.FindService<RenderSystem>();
    shader_->Use();
    // Canvases seen from behind or mirrored by a negative scale are drawn too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque. Drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, whereas using the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE); // UI is see-through: it never hides what is drawn after it
    for (const Batch& b : batches_) {
        // Set for each batch, because screen-space and world-space canvases can alternate in one
        // list.
        if (b.depthTested) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, &b.matrix[0][0]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        if (render) render->CountDraw(b.count);
    }
    glDepthMask(GL_TRUE); // a later clear of the depth buffer needs it
    // Face culling stays off and the depth test stays as the last batch set it, so code drawing
    // afterwards must choose both itself.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void UiRenderer::Draw(int width, int height) {
    if (width <= 0 || height <= 0) return;
    BuildCanvases(width, height);
    if (batches_.empty() || !PrepareGl()) return;
    // DrawWorldText has no such call and draws into whatever viewport its caller has set.
    glViewport(0, 0, width, height);
    Submit();
}

} // namespace engine
