#pragma once

namespace engine {

// GL objects a renderer made for a mesh or a texture and cached on it. The data model only owns and
// drops them; what they hold and how they are released is the renderer's business, which keeps the
// data model usable without GL.
class GpuResource {
public:
    virtual ~GpuResource() = default;
    // The renderer that made it, so that another renderer does not use objects of a foreign context.
    virtual const void* owner() const = 0;
};

} // namespace engine
