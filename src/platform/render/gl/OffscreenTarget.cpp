/*
 * Keeps a single-sampled framebuffer that pixels can be read from and, when more than one sample
 * is asked for, a multisampled one to draw into. A successful prepare has to come before read,
 * which resolves the samples, copies the pixels out and turns the rows over. The size and sample
 * fields are filled in last, so they describe complete framebuffers or are zero. All of it,
 * destruction included, needs the GL context current.
 */
#include "platform/render/gl/OffscreenTarget.h"

#include <algorithm>
#include <cstring>

namespace engine::gl {
namespace {

// A sample count of 0 gives ordinary single-sampled storage. Framebuffer 0 and renderbuffer 0 are
// bound afterwards, whether or not the result is complete.
bool attach(GLuint framebuffer, GLuint colour, GLuint depth, int width, int height, int samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

} // namespace

OffscreenTarget::~OffscreenTarget() {
    release();
}

void OffscreenTarget::release() {
    if (m_multisampled != 0) {
        glDeleteFramebuffers(1, &m_multisampled);
    }
    if (m_resolved != 0) {
        glDeleteFramebuffers(1, &m_resolved);
    }
    // GL ignores zero names, so the buffers need no test of their own.
    glDeleteRenderbuffers(4, m_buffers);
    std::fill(std::begin(m_buffers), std::end(m_buffers), 0u);
    m_multisampled = m_resolved = 0;
    m_width = m_height = m_samples = 0;
}

bool OffscreenTarget::prepare(int width, int height, int samples, std::string& error) {
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "a " + std::to_string(width) + "x" + std::to_string(height) +
                " picture is not possible (at most " + std::to_string(maxSize) + " a side)";
        return false;
    }
    // Clamped before the comparison below: asking for 16 samples where the driver allows 8 still
    // finds an existing 8-sample target unchanged.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (width == m_width && height == m_height && samples == m_samples) {
        return true;
    }
    release();
    glGenRenderbuffers(4, m_buffers);
    glGenFramebuffers(1, &m_resolved);
    // Buffers 2 and 3 belong to the resolved framebuffer, 0 and 1 to the multisampled one, which
    // is not made for a single sample.
    bool ok = attach(m_resolved, m_buffers[2], m_buffers[3], width, height, 0);
    if (ok && samples > 1) {
        glGenFramebuffers(1, &m_multisampled);
        ok = attach(m_multisampled, m_buffers[0], m_buffers[1], width, height, samples);
    }
    if (!ok) {
        // Also drops a framebuffer that did succeed, and leaves the size at zero so that the next
        // call tries again.
        release();
        error = "the driver cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer";
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

Bitmap OffscreenTarget::read() {
    // glReadPixels cannot read multisampled storage, so the samples are first resolved into the
    // single-sampled framebuffer.
    if (m_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_multisampled);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolved);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Bitmap picture(m_width, m_height);
    std::vector<std::uint8_t>& bytes = picture.bytes();
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; bitmaps from the top.
    const std::size_t row = static_cast<std::size_t>(m_width) * 4u;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < m_height / 2; ++y) {
        std::uint8_t* top = bytes.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = bytes.data() + static_cast<std::size_t>(m_height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return picture;
}

} // namespace engine::gl
