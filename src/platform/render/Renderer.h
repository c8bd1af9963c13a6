#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/DrawList.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int renderersDrawn = 0;  // in view of the camera
    int renderersCulled = 0; // outside it
    int shadowCasters = 0;   // submeshes drawn into the shadow map
    int particles = 0;
    int lines = 0;
};

// Draws the current engine's scenes with OpenGL 3.3 core or OpenGL ES 3.0 (whichever context is
// current): from the main camera, a sky gradient behind everything, every enabled mesh renderer lit
// by the main light with a soft shadow map and toon or smooth shading, distance fog, transparent
// surfaces after opaque ones, then particles, debug lines and the overlay. Equal mesh and material pairs are
// drawn together as instances. Without a camera the picture is cleared to black.
//
// Everything it made lives on the context that was current at create(); keep that context current
// whenever the renderer is used or destroyed.
class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A renderer for the current GL context; null with `error` set when there is no usable context
    // (older than GL 3.3 / GLES 3.0) or a shader does not build.
    static std::unique_ptr<Renderer> create(std::string* error = nullptr);

    // Consulted for every drawn object (and its ancestors) before its transform; see PoseProvider.
    void setPoseProvider(PoseProvider provider);

    // Runs after the scene is drawn, into the same picture, with its framebuffer bound: the user
    // interface's pass, so that screenshots show it too. It receives the picture's size in pixels.
    void setOverlay(std::function<void(int width, int height)> overlay);

    // Draws a frame into the default framebuffer of `width` x `height` pixels (the window's); the time
    // it takes goes to the frame profile's FrameProfile::kRender section.
    void render(int width, int height);
    // Draws a frame into an offscreen picture of this size (`samples` per pixel against jagged
    // edges) and returns it; an empty bitmap with `error` set when the size is not possible.
    Bitmap renderToBitmap(int width, int height, int samples = 4, std::string* error = nullptr);
    // renderToBitmap, then writes it as a PNG file; false with `error` set on failure.
    bool saveScreenshot(const std::string& path, int width, int height, std::string* error = nullptr);

    const RenderStats& stats() const;
    // True on an OpenGL ES context.
    bool gles() const;
    // The driver's version and renderer strings, for logs.
    std::string description() const;

private:
    struct State;
    explicit Renderer(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

} // namespace engine
