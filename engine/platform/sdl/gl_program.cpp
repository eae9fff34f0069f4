/*
 * Compiles a vertex and a fragment shader, links them and looks up uniforms by name. Build stores
 * the program only once linking has succeeded, so valid() never reports a half-built one. All of
 * it needs a current GL context.
 */
#include "engine/platform/sdl/gl_program.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/log.h"

namespace engine::sdl {
namespace {

// Shaders and programs have separate GL calls for their logs, hence the flag. The reported length
// includes the closing zero, so 1 means an empty log.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return {};
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(std::string_view name, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogError("Renderer: the " + std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                        " shader does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    // A program that was never built makes no GL call here, so it can be destroyed without a
    // context.
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    // Both shaders are compiled before either result is checked, so one run logs the errors of
    // both.
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so nothing
    // has to remember the shader ids.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogError("Renderer: the " + std::string(name) + " program does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

// Each name is asked of GL once, and a missing uniform's -1 is remembered too. The program need
// not be in use for the lookup, only for setting the value.
int GlProgram::Uniform(const char* name) {
    if (!program_) return -1;
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine::sdl
