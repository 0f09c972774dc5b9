/*
 * Builds a GL program from two shader bodies, prefixing each with the version header that suits
 * the running context. A compile or link failure is logged and leaves the program at 0, which ok()
 * reports. Construction, use and destruction all make GL calls, so the context must be current for
 * each of them.
 */
#include "engine/render/GLShader.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <string>

namespace engine {

namespace {

bool IsEs() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A null version string counts as desktop GL.
    return version && std::string(version).find("OpenGL ES") != std::string::npos;
}

GLuint Compile(const std::string& name, GLenum kind, const char* body) {
    const std::string header = IsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string source = header + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        spdlog::error("Shader {} does not compile: {}", name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLShader::GLShader(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Checked after both compiles, so errors in either source reach the log in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them once the program lets go
    // of them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        spdlog::error("Shader {} does not link: {}", name, log);
        glDeleteProgram(program_);
        program_ = 0;
    }
}

GLShader::~GLShader() {
    if (program_) glDeleteProgram(program_);
}

void GLShader::Use() const { glUseProgram(program_); }

// Gives -1 for a name that is not an active uniform; GL is asked on each call.
int GLShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine
