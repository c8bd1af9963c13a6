#pragma once

#include "platform/render/ui/TextRasterizer.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/ui/ScreenMetrics.h"

#include <memory>
#include <string>

namespace engine {

class Renderer;

// Draws the current engine's user interface over the picture with OpenGL 3.3 core or OpenGL ES 3.0:
// images as tinted pictures or blocks of colour (filled horizontally, vertically or radially, corners
// rounded and smoothly edged), texts in the TTF fonts, pressed and disabled widgets in their state,
// and the floating joystick while a finger drives it. Text pictures and sprite textures are cached
// and dropped when they have not been drawn for a while.
//
// Its GL objects live on the context that was current at create(); keep it current whenever the
// user-interface renderer is used or destroyed.
class UiRenderer {
public:
    // Cached pictures not drawn for this many frames are released.
    static constexpr int kKeepFrames = 120;

    // A renderer for the current GL context; null with `error` set when there is no usable context
    // or the shader does not build. Without the fonts it still draws everything but texts (the
    // reason is logged once).
    static std::unique_ptr<UiRenderer> create(const FontFiles& fonts = {}, std::string* error = nullptr);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the user interface laid out on `screen` into the bound framebuffer, which is
    // screen.size pixels large.
    void draw(const ScreenMetrics& screen);
    // Draws it over a picture of `width` x `height` pixels: laid out on the current Screen when that
    // has this size, else on the Screen scaled to the picture (a screenshot at another size).
    void drawOver(int width, int height);
    // Makes `renderer` draw this user interface over every frame and screenshot; the renderer must
    // not outlive this object.
    void attachTo(Renderer& renderer);

    // What the last draw consisted of.
    const UiDrawList& drawList() const { return m_drawList; }
    // GL draw calls of the last draw.
    int drawCalls() const { return m_drawCalls; }
    // False when no font could be opened, so texts are left out.
    bool drawsText() const { return m_text != nullptr; }

private:
    struct State;
    explicit UiRenderer(std::unique_ptr<State> state);

    std::unique_ptr<State> m;
    std::unique_ptr<TextRasterizer> m_text;
    UiDrawList m_drawList;
    int m_drawCalls = 0;
};

} // namespace engine
