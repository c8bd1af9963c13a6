/*
 * Ties a set of GL names to a shared tracker: construction adopts the object, destruction retires
 * it. The names themselves are freed only in deleteNames().
 */
#include "platform/render/gl/GlObject.h"

#include "platform/render/gl/GlObjectTracker.h"

namespace engine::gl {

GlObject::GlObject(std::shared_ptr<GlObjectTracker> tracker) : m_tracker(std::move(tracker)) {
    m_tracker->adopt(*this);
}

GlObject::~GlObject() {
    m_tracker->retire(*this);
}

const void* GlObject::owner() const {
    return m_tracker->owner();
}

void GlObject::deleteNames() {
    if (vertexArray != 0) {
        glDeleteVertexArrays(1, &vertexArray);
    }
    const GLuint buffers[2] = {vertexBuffer, indexBuffer};
    glDeleteBuffers(2, buffers);
    if (texture != 0) {
        glDeleteTextures(1, &texture);
    }
    // Zeroed names make a repeated call harmless, since glDeleteBuffers ignores zeros.
    vertexArray = vertexBuffer = indexBuffer = texture = 0;
}

} // namespace engine::gl
