/*
 * Turns the batches of a UiDrawList into GL draw calls, at most one per batch. Setup checks the GL
 * version, builds one shader program and creates a vertex array, a buffer and a single white
 * texel, so plain shapes, sprites and texts all share the same program. Each draw first builds the
 * draw list with a callback that measures texts, rasterizing and uploading new ones on the way;
 * the batches then look up their textures in the caches. One frame counter stamps the entries of
 * both caches, and stale ones are deleted after the batches are drawn.
 */
#include "platform/render/ui/UiRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <unordered_map>

namespace engine {
namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. Both
// spaces have y pointing up, so nothing is flipped.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;

void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The rounded rectangle is a signed distance (negative inside) turned into coverage over about one
// pixel, so edges and corners stay smooth at any size, scale or rotation.
const char* const kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (vShape.z >= 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
        float distance = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vShape.z;
        float pixel = max(fwidth(distance), 1e-4);
        color.a *= clamp(0.5 - distance / pixel, 0.0, 1.0);
    }
    if (color.a <= 0.0) {
        discard;
    }
    fragColor = color;
}
)";

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as
// a byte offset into that buffer.
const void* offsetPointer(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Uploads tightly packed RGBA rows and returns a texture the caller must delete; it stays bound to
// the active unit.
GLuint makeTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // An alignment of 8 set elsewhere would expect padding after rows of odd width; 1 expects
    // none.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in from the top, so v = 0 is the picture's top edge, as the draw list maps it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at an edge would blend in texels from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// A text that could not be rendered keeps its entry with zero texture and size, so it is not
// rasterized again on each frame it is measured.
struct TextTexture {
    GLuint texture = 0; // 0 when the text could not be rendered
    Vec2 size{0.0f};
    std::int64_t lastUsed = 0;
};

struct SpriteTexture {
    std::weak_ptr<const Sprite> owner; // tells a new sprite at a reused address from the old one
    GLuint texture = 0;
    std::int64_t lastUsed = 0;
};

} // namespace

struct UiRenderer::State {
    std::unique_ptr<gl::ShaderProgram> program;
    GLint screenSize = -1;
    GLint textureUniform = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint whiteTexture = 0;
    std::unordered_map<UiTextKey, TextTexture, UiTextKeyHash> texts;
    std::unordered_map<const Sprite*, SpriteTexture> sprites;
    // Counts calls of draw(), not time; the lastUsed stamps are compared with it.
    std::int64_t frame = 0;

    ~State();
    bool build(std::string& error);
    GLuint spriteTexture(const SpriteRef& sprite);
    void releaseUnused();
};

// The program is released by its own pointer after this body has run.
UiRenderer::State::~State() {
    for (const auto& [key, entry] : texts) {
        glDeleteTextures(1, &entry.texture);
    }
    for (const auto& [key, entry] : sprites) {
        glDeleteTextures(1, &entry.texture);
    }
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

bool UiRenderer::State::build(std::string& error) {
    const bool gles = !epoxy_is_desktop_gl();
    // epoxy reports the version as ten times the major number plus the minor, so 33 means 3.3.
    if (epoxy_gl_version() < (gles ? 30 : 33)) {
        error = std::string("the user interface needs OpenGL ") + (gles ? "ES 3.0" : "3.3");
        return false;
    }
    program = gl::ShaderProgram::build("ui", kVertexShader, kFragmentShader, gles, error);
    if (!program) {
        return false;
    }
    screenSize = program->uniform("uScreenSize");
    textureUniform = program->uniform("uTexture");

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    // The vertex array must be bound before the attributes are described, and the buffer before
    // each pointer call, because the array records the buffer bound at that moment. Later uploads
    // refill the same buffer name, so this layout is set only once.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(UiVertex, local)));
    // Half size and radius follow each other in the vertex, read as one three-component attribute.
    static_assert(offsetof(UiVertex, radius) == offsetof(UiVertex, halfSize) + 2 * sizeof(float));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(UiVertex, halfSize)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Sampling this texel gives 1 in each channel, so the shader's product is just the vertex
    // colour.
    whiteTexture = makeTexture(1, 1, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        error = "the driver refused the user interface's setup";
        return false;
    }
    return true;
}

// Finds or uploads the sprite's texture and stamps it as used. A known sprite is not uploaded
// again, even if its pixels have changed in place.
GLuint UiRenderer::State::spriteTexture(const SpriteRef& sprite) {
    // Negative sizes are clamped before the cast, which would otherwise wrap them to huge values.
    // A 2 x 3 sprite needs 24 bytes; any other amount falls back to the white texture, so the
    // upload cannot read past the pixels.
    const std::size_t bytes = static_cast<std::size_t>(std::max(sprite->width, 0)) *
                              static_cast<std::size_t>(std::max(sprite->height, 0)) * 4u;
    if (bytes == 0 || sprite->rgba.size() != bytes) {
        return whiteTexture;
    }
    SpriteTexture& entry = sprites[sprite.get()];
    entry.lastUsed = frame;
    // If the old sprite at this address is gone, lock() gives null, the comparison fails and the
    // new pixels are uploaded.
    if (entry.texture != 0 && entry.owner.lock() == sprite) {
        return entry.texture;
    }
    // Frees the former sprite's texture; for a new entry the name is 0, which GL ignores.
    glDeleteTextures(1, &entry.texture);
    entry.owner = sprite;
    entry.texture = makeTexture(sprite->width, sprite->height, sprite->rgba.data());
    return entry.texture;
}

// An entry last used in frame 10 survives the draw of frame 130 and goes in frame 131.
void UiRenderer::State::releaseUnused() {
    std::erase_if(texts, [this](const auto& item) {
        if (frame - item.second.lastUsed <= kKeepFrames) {
            return false;
        }
        glDeleteTextures(1, &item.second.texture);
        return true;
    });
    // A sprite that no longer exists loses its texture at once, without waiting out the frame
    // limit.
    std::erase_if(sprites, [this](const auto& item) {
        if (frame - item.second.lastUsed <= kKeepFrames && !item.second.owner.expired()) {
            return false;
        }
        glDeleteTextures(1, &item.second.texture);
        return true;
    });
}

UiRenderer::UiRenderer(std::unique_ptr<State> state) : m(std::move(state)) {}

UiRenderer::~UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::create(const FontFiles& fonts, std::string* error) {
    auto state = std::make_unique<State>();
    std::string why;
    if (!state->build(why)) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<UiRenderer> renderer(new UiRenderer(std::move(state)));
    std::string fontError;
    renderer->m_text = TextRasterizer::create(fonts, &fontError);
    if (!renderer->m_text) {
        Log::error(fmt::format("UI text: {}; texts are not drawn", fontError));
    }
    return renderer;
}

void UiRenderer::attachTo(Renderer& renderer) {
    renderer.setOverlay([this](int width, int height) { drawOver(width, height); });
}

void UiRenderer::drawOver(int width, int height) {
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    const ScreenMetrics& current = Screen::current().metrics();
    // A current screen without area takes this path too, which keeps the division below from
    // dividing by zero; the whole picture then counts as the screen.
    if (current.size == size || current.size.x <= 0.0f || current.size.y <= 0.0f) {
        draw(current.size == size ? current : ScreenMetrics::full(size));
        return;
    }
    // From 1000 x 500 to 2000 x 1000 the factor is 2 on both axes, so a safe area from x = 40 to
    // 960 becomes 80 to 1920.
    const Vec2 factor = size / current.size;
    draw(ScreenMetrics::withSafeArea(size, {current.safeArea.min * factor, current.safeArea.max * factor}));
}

void UiRenderer::draw(const ScreenMetrics& screen) {
    // Advanced before the build, so that texts measured there and sprites drawn below carry this
    // frame's number.
    m->frame++;
    m_drawCalls = 0;
    m_drawList.build(screen, [this](const UiTextKey& key) {
        if (!m_text) {
            return Vec2(0.0f);
        }
        // An existing entry is left untouched, so each text is rasterized only when its key is new
        // to the cache.
        auto [entry, made] = m->texts.try_emplace(key);
        entry->second.lastUsed = m->frame;
        if (made) {
            const Bitmap picture = m_text->render(key.text, key.pixelSize, key.bold);
            if (!picture.empty()) {
                entry->second.texture =
                    makeTexture(picture.width(), picture.height(), picture.bytes().data());
                entry->second.size =
                    Vec2(static_cast<float>(picture.width()), static_cast<float>(picture.height()));
            }
        }
        return entry->second.size;
    });
    const std::vector<UiVertex>& vertices = m_drawList.vertices();
    if (!vertices.empty() && screen.size.x > 0.0f && screen.size.y > 0.0f) {
        glViewport(0, 0, static_cast<GLsizei>(screen.size.x), static_cast<GLsizei>(screen.size.y));
        glDisable(GL_DEPTH_TEST);
        // A pose that mirrors a widget reverses its triangles' winding, and culling could drop
        // them.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m->program->id());
        glUniform2f(m->screenSize, screen.size.x, screen.size.y);
        glUniform1i(m->textureUniform, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(m->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m->vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        // With the depth test off, batch order alone decides what lies on top.
        for (const UiBatch& batch : m_drawList.batches()) {
            GLuint texture = m->whiteTexture;
            if (batch.source == UiBatch::Source::Sprite) {
                texture = m->spriteTexture(batch.sprite);
            } else if (batch.source == UiBatch::Source::Text) {
                const auto found = m->texts.find(batch.text);
                texture = found != m->texts.end() ? found->second.texture : 0;
            }
            // Texture 0 marks a text without a picture; its batch is skipped and not counted.
            if (texture == 0 || batch.count == 0) {
                continue;
            }
            if (batch.clip) {
                const UiRect& clip = *batch.clip;
                glEnable(GL_SCISSOR_TEST);
                // Rounded outwards to whole pixels: a clip from 10.4 to 20.2 starts at 10 and is
                // 21 - 10 = 11 wide. Scissor coordinates also start at the bottom-left.
                glScissor(static_cast<GLint>(std::floor(clip.min.x)),
                          static_cast<GLint>(std::floor(clip.min.y)),
                          static_cast<GLsizei>(std::ceil(clip.max.x) - std::floor(clip.min.x)),
                          static_cast<GLsizei>(std::ceil(clip.max.y) - std::floor(clip.min.y)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
            m_drawCalls++;
        }
        // Left on, the scissor would also cut later clears and draws.
        glDisable(GL_SCISSOR_TEST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        // glClear obeys the depth mask, so a later depth clear would do nothing without this.
        glDepthMask(GL_TRUE);
    }
    // Runs even when nothing was drawn, and only after the batches, which still needed their
    // textures.
    m->releaseUnused();
}

} // namespace engine
