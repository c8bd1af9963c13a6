#pragma once

#include "platform/math/Math.h"

#include <epoxy/gl.h>
#include <memory>
#include <string>

namespace engine::gl {

// A linked vertex + fragment program. The sources are written once for both dialects; the header
// that makes them GLSL 3.30 core or GLSL ES 3.00 is put in front here.
class ShaderProgram {
public:
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; null with `error` set to the compiler's log when that fails.
    static std::unique_ptr<ShaderProgram> build(const char* name, const char* vertexBody,
                                                const char* fragmentBody, bool gles, std::string& error);

    GLuint id() const { return m_id; }
    // The location of a uniform (-1 when the compiler dropped it; setting -1 is harmless).
    GLint uniform(const char* name) const;

private:
    explicit ShaderProgram(GLuint id) : m_id(id) {}
    GLuint m_id = 0;
};

} // namespace engine::gl
