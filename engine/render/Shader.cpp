/*
 * Compiles two shader bodies behind a common header, links them and hands out the program as an
 * owning object. Build runs the stages in order and stops at the first failure, releasing whatever
 * GL objects it has made by then, so a Shader exists only for a program that linked.
 */
#include "engine/render/Shader.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {

#ifdef __ANDROID__
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
#else
constexpr const char* kHeader = "#version 330 core\n";
#endif

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null, so 1 already means an empty log.
    if (length <= 1) return "(no message)";
    std::string log(static_cast<size_t>(length), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(const char* name, GLenum stage, const char* body) {
    GLuint shader = glCreateShader(stage);
    // The header must be the first string, since GLSL allows nothing but comments and white space
    // before the version line. A null body becomes an empty string.
    const char* sources[2] = {kHeader, body ? body : ""};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogError(std::string("Shader '") + name +
                        "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        " stage failed to compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Shader::~Shader() {
    // The id is 0 after Forget, and then no GL call is made.
    if (id_ != 0) glDeleteProgram(id_);
}

std::unique_ptr<Shader> Shader::Build(const char* name, const char* vertexBody, const char* fragmentBody) {
    // The name is joined into the log messages as a std::string, which cannot be built from null.
    if (!name) name = "(unnamed)";
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    if (vs == 0) return nullptr;
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    if (fs == 0) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here. GL frees them together with the program,
    // so both outcomes of the link are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogError(std::string("Shader '") + name + "': failed to link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<Shader>(new Shader(program));
}

void Shader::Use() const { glUseProgram(id_); }

GLint Shader::Uniform(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }

} // namespace engine
