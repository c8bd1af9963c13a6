/*
 * Owns a square depth texture and the framebuffer that renders into it. The pair is kept while the
 * requested size stays the same and rebuilt otherwise. The size is recorded last, so a failed
 * build leaves all fields at zero and the next call tries again. Preparing and destroying need the
 * GL context current.
 */
#include "platform/render/gl/ShadowMap.h"

namespace engine::gl {

ShadowMap::~ShadowMap() {
    release();
}

void ShadowMap::release() {
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_depth != 0) {
        glDeleteTextures(1, &m_depth);
    }
    m_framebuffer = m_depth = 0;
    m_size = 0;
}

bool ShadowMap::prepare(int size) {
    if (size == m_size && m_framebuffer != 0) {
        return true;
    }
    release();
    glGenTextures(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a comparison sampler blends four depth tests: cheap soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups now return a comparison instead of a depth: 1 where the tested depth is no greater
    // than the stored one, meaning lit, and 0 behind it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    const GLenum none = GL_NONE;
    // Without a colour attachment, desktop GL can call the framebuffer incomplete unless drawing
    // and reading colour are turned off. The list form is used because GLES has no glDrawBuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    m_size = size;
    return true;
}

} // namespace engine::gl
