// One GL program from a vertex and a fragment source written in the common subset of GLSL 3.30
// and GLSL ES 3.00: the version line (and ES precision) is added here.
#pragma once

#include <string>

namespace engine {

class GLShader {
public:
    GLShader(const std::string& name, const char* vertexBody, const char* fragmentBody);
    ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    bool ok() const { return program_ != 0; }
    unsigned program() const { return program_; }
    void Use() const;
    int Uniform(const char* name) const;

private:
    unsigned program_ = 0;
};

}  // namespace engine
