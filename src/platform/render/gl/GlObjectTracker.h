#pragma once

#include <epoxy/gl.h>
#include <unordered_set>
#include <vector>

namespace engine::gl {

class GlObject;

// Keeps GL objects cached on meshes and textures deletable on the right context at the right time.
// Meshes may die at any moment, often without a context current: their names wait here until the
// renderer's next frame. When the renderer goes first it deletes every live object's names, and
// later deaths have nothing left to free.
class GlObjectTracker {
public:
    explicit GlObjectTracker(const void* owner) : m_owner(owner) {}

    const void* owner() const { return m_owner; }
    void adopt(GlObject& object);
    // Takes over the names of a dying object.
    void retire(GlObject& object);
    // Deletes the names of dead objects (the context must be current).
    void collect();
    // Deletes the names of every object, live or dead, and stops tracking (the context must be current).
    void shutdown();

private:
    const void* m_owner;
    bool m_open = true;
    std::unordered_set<GlObject*> m_live;
    std::vector<GLuint> m_deadArrays;
    std::vector<GLuint> m_deadBuffers;
    std::vector<GLuint> m_deadTextures;
};

} // namespace engine::gl
