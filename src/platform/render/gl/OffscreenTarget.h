#pragma once

#include "platform/render/Bitmap.h"

#include <epoxy/gl.h>
#include <string>

namespace engine::gl {

// A framebuffer of a chosen size to render pictures into (screenshots, shop pictures), optionally
// multisampled, and read back as a bitmap.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Sizes the target (keeping it when unchanged); false with `error` set when it cannot be made.
    bool prepare(int width, int height, int samples, std::string& error);
    // The framebuffer to draw into.
    GLuint drawFramebuffer() const { return m_samples > 1 ? m_multisampled : m_resolved; }
    // The picture drawn, rows from the top.
    Bitmap read();

private:
    void release();

    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    GLuint m_multisampled = 0;
    GLuint m_resolved = 0;
    GLuint m_buffers[4] = {0, 0, 0, 0}; // colour and depth, multisampled and resolved
};

} // namespace engine::gl
