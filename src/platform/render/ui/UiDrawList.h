#pragma once

#include "platform/math/Math.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Joystick;
class RectTransform;
class Text;

// One corner of a user-interface triangle, in screen pixels from the bottom-left corner. `local` is
// the point's place relative to the centre of the rectangle it belongs to, before that rectangle is
// turned or scaled, so the fragment stage can round the rectangle's corners at any pose.
struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
    Vec2 local{0.0f};
    Vec2 halfSize{0.0f};
    // Corner radius in pixels; below zero the rectangle is not clipped at all (text).
    float radius = -1.0f;
};

// A text as drawn: the characters, their height in screen pixels and the weight.
struct UiTextKey {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    bool operator==(const UiTextKey&) const = default;
};

struct UiTextKeyHash {
    std::size_t operator()(const UiTextKey& key) const {
        return std::hash<std::string>()(key.text) ^ (static_cast<std::size_t>(key.pixelSize) << 1) ^
               (key.bold ? 0x9e3779b9u : 0u);
    }
};

// A run of triangles that share one picture.
struct UiBatch {
    enum class Source { Plain, Sprite, Text };
    Source source = Source::Plain;
    SpriteRef sprite;      // Source::Sprite
    UiTextKey text;        // Source::Text
    std::size_t first = 0; // into vertices(), three per triangle
    std::size_t count = 0;
    // The screen rectangle (pixels) the batch is cut to, under a RectMask; none when it is not cut.
    std::optional<UiRect> clip;
};

// What the user interface draws this frame, worked out on the CPU: every root canvas back to front,
// inside each its widgets in hierarchy order, each widget's graphics in component order, then the
// visible floating joysticks. A widget under a RectMask is cut to the mask's rectangle (and left out
// when nothing of it remains). Widgets are placed by their layout and then posed by their transforms'
// scale and rotation (and their parents'), about their pivots. Pressable widgets show their state on
// the graphics of their own object: darker while pressed (and their whole widget a little smaller),
// faded while not interactable.
class UiDrawList {
public:
    // The size in pixels of a text as the renderer will draw it; zero when it cannot be drawn.
    using TextMeasure = std::function<Vec2(const UiTextKey&)>;

    // Tints and shrink of pressed and disabled widgets.
    static constexpr float kPressedShade = 0.75f;
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kDisabledShade = 0.6f;
    static constexpr float kDisabledAlpha = 0.7f;

    // Replaces the lists with this frame's user interface laid out on `screen`.
    void build(const ScreenMetrics& screen, const TextMeasure& measure);
    // Empties the lists.
    void clear();

    // Appends an image drawn in `rect` (pixels) posed by `pose` (pixels to pixels).
    void addImage(const Image& image, const UiRect& rect, const glm::mat3& pose, const Vec4& tint,
                  float pixelsPerUnit);
    // Appends a text drawn in `rect` (pixels) posed by `pose`.
    void addText(const Text& text, const UiRect& rect, const glm::mat3& pose, const Vec4& tint,
                 float pixelsPerUnit, const TextMeasure& measure);
    // Appends a visible joystick's base and knob; its positions are window pixels (y down) on `screen`.
    void addJoystick(const Joystick& joystick, const ScreenMetrics& screen);

    const std::vector<UiVertex>& vertices() const { return m_vertices; }
    const std::vector<UiBatch>& batches() const { return m_batches; }
    // The area the triangles of a batch cover in square pixels (tests, statistics).
    float coveredArea(const UiBatch& batch) const;

private:
    glm::mat3 poseOf(const RectTransform& widget, const ScreenMetrics& screen);
    // The overlap of the RectMasks on `widget` and above it, in pixels; none without a mask.
    std::optional<UiRect> clipOf(const RectTransform& widget, const ScreenMetrics& screen);
    void startBatch(UiBatch::Source source, const SpriteRef& sprite, const UiTextKey* text);
    // The part of `shape` between the fractions `from` and `to` of its size (from its bottom-left
    // corner), as two triangles; the picture is mapped onto the whole shape and its corners rounded.
    void addQuad(const UiRect& shape, const Vec2& from, const Vec2& to, const glm::mat3& pose,
                 const Vec4& color, float radius);
    // A polygon inside `shape` given in its unit square ([-1, 1] on both axes), fanned from the centre.
    void addFan(const UiRect& shape, const std::vector<Vec2>& unitPoints, const glm::mat3& pose,
                const Vec4& color, float radius);
    void addVertex(const UiRect& shape, const Vec2& unit, const glm::mat3& pose, const Vec4& color,
                   float radius);

    std::vector<UiVertex> m_vertices;
    std::vector<UiBatch> m_batches;
    std::unordered_map<const RectTransform*, glm::mat3> m_poses;
    std::unordered_map<const RectTransform*, std::optional<UiRect>> m_clips;
    // The clip of the widget being added.
    std::optional<UiRect> m_clip;
};

} // namespace engine
