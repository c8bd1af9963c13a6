/*
 * Turns shader bodies into a linked GL program. The vertex stage is compiled first, then the
 * fragment stage, each with the dialect's header in front, and the two are linked. A step that
 * fails frees what was made before it and reports the log with the program's name and the stage in
 * front. The GL context must be current throughout, and when a program is destroyed.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <vector>

namespace engine::gl {
namespace {

const char* const kDesktopHeader = "#version 330 core\n";
// GLSL ES has no default precision for floats or shadow samplers in fragment shaders, so bodies
// that state none would not compile without these lines.
const char* const kGlesHeader = "#version 300 es\n"
                                "precision highp float;\n"
                                "precision highp int;\n"
                                "precision highp sampler2D;\n"
                                "precision highp sampler2DShadow;\n";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one byte, so a reported log length of 0 still leaves a terminated, empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint compile(GLenum stage, const char* body, bool gles, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[2] = {gles ? kGlesHeader : kDesktopHeader, body};
    // The null length array says that both parts end in a zero byte; GL joins them into one
    // source, with the version line first as GLSL demands.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(m_id);
}

std::unique_ptr<ShaderProgram> ShaderProgram::build(const char* name, const char* vertexBody,
                                                    const char* fragmentBody, bool gles, std::string& error) {
    std::string log;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexBody, gles, log);
    if (vertex == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return nullptr;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentBody, gles, log);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = std::string(name) + " fragment shader: " + log;
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " program: " + infoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

GLint ShaderProgram::uniform(const char* name) const {
    return glGetUniformLocation(m_id, name);
}

} // namespace engine::gl
