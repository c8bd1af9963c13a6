/*
 * Splits GL names by whether their owner still lives. A dying object's names move into one queue
 * per kind, and the next collection hands each queue to GL in a single call. Shutdown empties the
 * queues, then has the objects still alive delete their own names; from then on adopting and
 * retiring do nothing.
 */
#include "platform/render/gl/GlObjectTracker.h"

#include "platform/render/gl/GlObject.h"

namespace engine::gl {

void GlObjectTracker::adopt(GlObject& object) {
    if (m_open) {
        m_live.insert(&object);
    }
}

void GlObjectTracker::retire(GlObject& object) {
    // After shutdown the tracked names are already deleted, so queueing them again would delete
    // them twice.
    if (!m_open) {
        return;
    }
    m_live.erase(&object);
    if (object.vertexArray != 0) {
        m_deadArrays.push_back(object.vertexArray);
    }
    for (GLuint name : {object.vertexBuffer, object.indexBuffer}) {
        if (name != 0) {
            m_deadBuffers.push_back(name);
        }
    }
    if (object.texture != 0) {
        m_deadTextures.push_back(object.texture);
    }
}

void GlObjectTracker::collect() {
    if (!m_deadArrays.empty()) {
        glDeleteVertexArrays(static_cast<GLsizei>(m_deadArrays.size()), m_deadArrays.data());
    }
    if (!m_deadBuffers.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(m_deadBuffers.size()), m_deadBuffers.data());
    }
    if (!m_deadTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(m_deadTextures.size()), m_deadTextures.data());
    }
    m_deadArrays.clear();
    m_deadBuffers.clear();
    m_deadTextures.clear();
}

void GlObjectTracker::shutdown() {
    collect();
    for (GlObject* object : m_live) {
        object->deleteNames();
    }
    m_live.clear();
    m_open = false;
}

} // namespace engine::gl
