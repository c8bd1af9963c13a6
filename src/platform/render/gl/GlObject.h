#pragma once

#include "platform/render/GpuResource.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>

namespace engine::gl {

class GlObjectTracker;

// The GL objects made for one mesh (vertex array, vertex and index buffers) or one texture, cached on
// it. Dropping it hands its names to the tracker, which deletes them on the renderer's context.
class GlObject final : public GpuResource {
public:
    explicit GlObject(std::shared_ptr<GlObjectTracker> tracker);
    ~GlObject() override;
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    const void* owner() const override;
    // Deletes the names now (the context must be current) and forgets them.
    void deleteNames();

    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint texture = 0;
    // The version of the mesh or texture these objects hold.
    std::uint64_t version = 0;

private:
    std::shared_ptr<GlObjectTracker> m_tracker;
};

} // namespace engine::gl
