#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

// The depth texture the main light renders into, set up for hardware shadow comparisons.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the map `size` texels square (keeping it when it already is); false when the driver
    // refuses the framebuffer.
    bool prepare(int size);
    int size() const { return m_size; }
    GLuint framebuffer() const { return m_framebuffer; }
    GLuint depthTexture() const { return m_depth; }

private:
    void release();

    int m_size = 0;
    GLuint m_framebuffer = 0;
    GLuint m_depth = 0;
};

} // namespace engine::gl
