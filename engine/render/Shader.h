#pragma once
// A linked GL program built from one body per stage. The version line (and the precision lines on GLES)
// is added here, so shader bodies are written once for the desktop and the phone. Build failures are
// logged with the shader's name and the driver's message and give null, never a crash.
#include <memory>

#include "engine/render/Gl.h"

namespace engine {

class Shader {
public:
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Needs a current GL context. Null (with one error line) when a stage fails to compile or link.
    static std::unique_ptr<Shader> Build(const char* name, const char* vertexBody, const char* fragmentBody);

    void Use() const;
    /// -1 when the program has no such uniform (or the driver optimised it away).
    GLint Uniform(const char* uniformName) const;
    GLuint id() const { return id_; }
    /// The context that held the program is gone: drop the name without freeing it.
    void Forget() { id_ = 0; }

private:
    explicit Shader(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

} // namespace engine
