#pragma once

// The browser build's OpenGL: WebGL 2 through Emscripten's OpenGL ES 3.0 header. The renderer
// includes <epoxy/gl.h>, the loader of the native build, and keeps to the ES 3.0 subset, so this
// header stands in for epoxy's under the same name (WebGL needs no loader) with the two questions
// the renderer asks epoxy about its context.
#include <GLES3/gl3.h>
#include <cstdio>

// WebGL is never desktop OpenGL.
inline bool epoxy_is_desktop_gl() {
    return false;
}

// The context's version as 10 * major + minor, read from its "OpenGL ES M.N ..." version text.
inline int epoxy_gl_version() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    if (text == nullptr || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) {
        return 0;
    }
    return major * 10 + minor;
}
