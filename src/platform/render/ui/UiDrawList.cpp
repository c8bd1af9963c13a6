/*
 * Turns canvas widgets and joysticks into one vertex list cut into batches, in painting order.
 * Each widget's tint, clip and pose are worked out first, then its images and texts open a batch
 * and add triangles to it. The current clip travels in m_clip, and vertices are counted into the
 * newest batch, so both must be set before a vertex is added. Poses and clips build on those of
 * the parents and are cached for one build, as siblings share them. Coordinates are screen pixels
 * with y pointing up.
 */
#include "platform/render/ui/UiDrawList.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

const Vec4 kJoystickBaseColor{1.0f, 1.0f, 1.0f, 0.22f};
const Vec4 kJoystickKnobColor{1.0f, 1.0f, 1.0f, 0.6f};
constexpr float kKnobFraction = 0.45f;

glm::mat3 translation(const Vec2& offset) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so the offset belongs in the third one.
    m[2] = Vec3(offset, 1.0f);
    return m;
}

// Scales first, then turns counter-clockwise by `angle` radians. The columns are where the axes
// end up: a quarter turn with scale (2, 1) sends the x axis to (0, 2).
glm::mat3 rotationScale(float angle, const Vec2& scale) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    glm::mat3 m(1.0f);
    m[0] = Vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = Vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

Vec2 apply(const glm::mat3& pose, const Vec2& point) {
    return Vec2(pose * Vec3(point, 1.0f));
}

// A clock hand's point on the unit square's border, `turn` of a full turn from the top.
Vec2 borderPoint(float turn, bool clockwise) {
    const float angle = turn * glm::two_pi<float>();
    const Vec2 direction(clockwise ? std::sin(angle) : -std::sin(angle), std::cos(angle));
    // Dividing by the larger component pushes the point out to the border: an eighth of a turn
    // clockwise is about (0.71, 0.71) and becomes the corner (1, 1).
    return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

// The unit-square polygon a radial fill of `amount` shows, starting at the centre.
std::vector<Vec2> radialPolygon(float amount, bool clockwise) {
    std::vector<Vec2> points{Vec2(0.0f), Vec2(0.0f, 1.0f)};
    // The corners lie an eighth, three eighths, ... of a turn from the top.
    for (int corner = 0; corner < 4; ++corner) {
        const float turn = 0.125f + 0.25f * static_cast<float>(corner);
        // Half a turn clockwise adds the corners at 0.125 and 0.375 and stops at 0.625, giving the
        // centre, (0, 1), (1, 1), (1, -1) and the end point (0, -1). Stopping on equality keeps an
        // amount that ends on a corner from adding that corner twice.
        if (turn >= amount) {
            break;
        }
        points.push_back(borderPoint(turn, clockwise));
    }
    points.push_back(borderPoint(amount, clockwise));
    return points;
}

// Returns the lower left corner for a text of this size. Relies on TextAlignment listing three
// columns per row from the upper left: index 5 is column 2, row 1, so middle right.
Vec2 alignedOrigin(TextAlignment alignment, const UiRect& rect, const Vec2& size) {
    const int index = static_cast<int>(alignment);
    const int column = index % 3; // left, centre, right
    const int row = index / 3;    // upper, middle, lower
    const float x = column == 0   ? rect.min.x
                    : column == 1 ? rect.center().x - size.x * 0.5f
                                  : rect.max.x - size.x;
    const float y = row == 0 ? rect.max.y - size.y : row == 1 ? rect.center().y - size.y * 0.5f : rect.min.y;
    // Whole pixels keep glyphs as sharp as they were rasterized.
    return {std::round(x), std::round(y)};
}

} // namespace

void UiDrawList::clear() {
    m_vertices.clear();
    m_batches.clear();
    // The caches are keyed by widget address and hold positions, so they must not outlive the
    // build they were made for.
    m_poses.clear();
    m_clips.clear();
    m_clip.reset();
}

void UiDrawList::build(const ScreenMetrics& screen, const TextMeasure& measure) {
    clear();
    for (const Canvas* canvas : Canvas::rootCanvasesInDrawOrder()) {
        for (const RectTransform* widget : canvas->widgetsInDrawOrder()) {
            const std::vector<Graphic*> graphics = widget->gameObject().getComponents<Graphic>();
            if (graphics.empty() || !widget->enabled()) {
                continue;
            }
            Vec4 tint(1.0f);
            if (const Selectable* selectable = widget->getComponent<Selectable>()) {
                // Tested first, so the disabled tint wins over the pressed one.
                if (!selectable->interactable) {
                    tint = Vec4(Vec3(kDisabledShade), kDisabledAlpha);
                } else if (selectable->isPressed() && selectable->showsPress()) {
                    tint = Vec4(Vec3(kPressedShade), 1.0f);
                }
            }
            // Set before any graphic is added, because startBatch copies it into new batches and
            // compares it with the last one.
            m_clip = clipOf(*widget, screen);
            const UiRect rect = widget->screenRect(screen);
            // Nothing of the widget can show when its clip is empty or misses its rectangle.
            if (m_clip &&
                (m_clip->width() <= 0.0f || m_clip->height() <= 0.0f ||
                 rect.intersect(*m_clip).width() <= 0.0f || rect.intersect(*m_clip).height() <= 0.0f)) {
                continue;
            }
            const glm::mat3 pose = poseOf(*widget, screen);
            const float pixelsPerUnit = widget->scaleFor(screen);
            for (const Graphic* graphic : graphics) {
                if (!graphic->enabled()) {
                    continue;
                }
                if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                    addImage(*image, rect, pose, tint, pixelsPerUnit);
                } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                    addText(*text, rect, pose, tint, pixelsPerUnit, measure);
                }
            }
        }
    }
    // Joysticks come last, on top of the canvases, and must not inherit the last widget's clip.
    m_clip.reset();
    if (Engine* engine = Engine::currentOrNull()) {
        for (const Joystick* joystick : engine->findObjectsOfType<Joystick>()) {
            addJoystick(*joystick, screen);
        }
    }
}

// Recursion climbs to the root once; later widgets under the same parent stop at its cached pose.
glm::mat3 UiDrawList::poseOf(const RectTransform& widget, const ScreenMetrics& screen) {
    if (const auto found = m_poses.find(&widget); found != m_poses.end()) {
        return found->second;
    }
    const RectTransform* parent = widget.parentRect();
    const glm::mat3 parentPose = parent != nullptr ? poseOf(*parent, screen) : glm::mat3(1.0f);
    const UiRect rect = widget.screenRect(screen);
    const Vec2 pivot = rect.min + widget.pivot * rect.size();
    const Transform& transform = widget.transform();
    Vec2 scale(transform.localScale());
    if (const Selectable* selectable = widget.getComponent<Selectable>();
        selectable && selectable->isPressed() && selectable->showsPress()) {
        // Children shrink along with a pressed control, since their poses start from this one.
        scale *= kPressedScale;
    }
    const float angle = glm::roll(transform.localRotation());
    // Read from the right: move the pivot to the origin, scale and turn, move back, then apply the
    // parent's pose. With the pivot at (100, 50) and scale 0.5, the point (120, 50) goes to (20,
    // 0), (10, 0) and then (110, 50). Rectangles are in screen pixels at every level, so poses
    // chain without a change of units.
    const glm::mat3 pose =
        parentPose * translation(pivot) * rotationScale(angle, scale) * translation(-pivot);
    m_poses.emplace(&widget, pose);
    return pose;
}

std::optional<UiRect> UiDrawList::clipOf(const RectTransform& widget, const ScreenMetrics& screen) {
    if (const auto found = m_clips.find(&widget); found != m_clips.end()) {
        return found->second;
    }
    const RectTransform* parent = widget.parentRect();
    std::optional<UiRect> clip = parent != nullptr ? clipOf(*parent, screen) : std::nullopt;
    if (const RectMask* mask = widget.getComponent<RectMask>(); mask != nullptr && mask->enabled()) {
        const UiRect own = widget.screenRect(screen);
        // Nested masks can only narrow the clip, and a mask also cuts the graphics on its own
        // widget. No value means unclipped, which differs from an empty rectangle that hides
        // everything.
        clip = clip ? clip->intersect(own) : own;
    }
    m_clips.emplace(&widget, clip);
    return clip;
}

void UiDrawList::addImage(const Image& image, const UiRect& rect, const glm::mat3& pose, const Vec4& tint,
                          float pixelsPerUnit) {
    if (rect.width() <= 0.0f || rect.height() <= 0.0f) {
        return;
    }
    const Sprite* sprite = image.sprite.get();
    const Vec4 color = image.color * (sprite != nullptr ? sprite->color : Vec4(1.0f)) * tint;
    if (color.a <= 0.0f) {
        return;
    }
    // A sprite without pixels is drawn as a plain box, though its colour still counts above.
    const bool textured = sprite != nullptr && !sprite->rgba.empty();
    // Rounding stops at half the shorter side: on a box of 100 by 40 a radius of 30 becomes 20.
    const float radius =
        std::clamp(image.cornerRadius * pixelsPerUnit, 0.0f, std::min(rect.width(), rect.height()) * 0.5f);
    const float amount = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
    if (amount <= 0.0f) {
        return;
    }
    startBatch(textured ? UiBatch::Source::Sprite : UiBatch::Source::Plain, textured ? image.sprite : nullptr,
               nullptr);
    // A complete fill needs no cutting, so it takes the same single quad as a simple image.
    if (image.type == ImageType::Simple || amount >= 1.0f) {
        addQuad(rect, Vec2(0.0f), Vec2(1.0f), pose, color, radius);
        return;
    }
    switch (image.fillMethod) {
    case FillMethod::Horizontal:
        // Only part of the quad is made, but its vertices still describe the whole box, so the
        // picture and the rounded corners are cropped, not squeezed. Vertical fills grow from the
        // bottom in the same way.
        addQuad(rect, Vec2(0.0f), Vec2(amount, 1.0f), pose, color, radius);
        break;
    case FillMethod::Vertical:
        addQuad(rect, Vec2(0.0f), Vec2(1.0f, amount), pose, color, radius);
        break;
    case FillMethod::Radial360:
        addFan(rect, radialPolygon(amount, image.fillClockwise), pose, color, radius);
        break;
    }
}

void UiDrawList::addText(const Text& text, const UiRect& rect, const glm::mat3& pose, const Vec4& tint,
                         float pixelsPerUnit, const TextMeasure& measure) {
    const Vec4 color = text.color * tint;
    // Font sizes become real pixels here, so glyphs are rasterized at the size they are shown: 18
    // units at 1.5 pixels each ask for 27.
    UiTextKey key{text.text(),
                  static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)),
                  text.bold};
    if (key.text.empty() || key.pixelSize <= 0 || color.a <= 0.0f || !measure) {
        return;
    }
    const Vec2 size = measure(key);
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // The text keeps its measured size and is only placed by the rectangle, so a long one reaches
    // past its edges.
    const Vec2 origin = alignedOrigin(text.alignment, rect, size);
    startBatch(UiBatch::Source::Text, nullptr, &key);
    // The radius of -1 sets text apart from boxes, whose radius is never below 0.
    addQuad(UiRect::fromPositionSize(origin, size), Vec2(0.0f), Vec2(1.0f), pose, color, -1.0f);
}

void UiDrawList::addJoystick(const Joystick& joystick, const ScreenMetrics& screen) {
    const float radius = joystick.radiusPixels();
    if (!joystick.isVisible() || radius <= 0.0f) {
        return;
    }
    // Turns y over: on a screen 600 high, 100 becomes 500.
    const auto toScreen = [&screen](const Vec2& window) { return Vec2(window.x, screen.size.y - window.y); };
    const Vec2 base = toScreen(joystick.basePosition());
    const Vec2 knob = toScreen(joystick.knobPosition());
    const float knobRadius = radius * kKnobFraction;
    startBatch(UiBatch::Source::Plain, nullptr, nullptr);
    // A radius of half the side makes the square a circle. The knob is added after the base, in
    // the same batch, and so lies over it.
    addQuad({base - radius, base + radius}, Vec2(0.0f), Vec2(1.0f), glm::mat3(1.0f), kJoystickBaseColor,
            radius);
    addQuad({knob - knobRadius, knob + knobRadius}, Vec2(0.0f), Vec2(1.0f), glm::mat3(1.0f),
            kJoystickKnobColor, knobRadius);
}

// Sums the triangles' areas after their poses, each as half a cross product; the absolute value
// makes the winding irrelevant. Overlaps count twice, and neither clips nor rounded corners are
// taken off: a joystick of radius 100 alone gives 40000 for the base plus 8100 for the knob.
float UiDrawList::coveredArea(const UiBatch& batch) const {
    float area = 0.0f;
    for (std::size_t i = batch.first; i + 3 <= batch.first + batch.count; i += 3) {
        const Vec2 a = m_vertices[i].position;
        const Vec2 b = m_vertices[i + 1].position;
        const Vec2 c = m_vertices[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Compares with the last batch only, since joining an earlier one would change what is painted
// over what. `text` must be given for the Text source and may be null for the others.
void UiDrawList::startBatch(UiBatch::Source source, const SpriteRef& sprite, const UiTextKey* text) {
    if (!m_batches.empty()) {
        const UiBatch& last = m_batches.back();
        const bool same = last.source == source && last.clip == m_clip &&
                          (source != UiBatch::Source::Sprite || last.sprite == sprite) &&
                          (source != UiBatch::Source::Text || last.text == *text);
        if (same) {
            return;
        }
    }
    UiBatch batch;
    batch.source = source;
    batch.sprite = sprite;
    if (text != nullptr) {
        batch.text = *text;
    }
    batch.clip = m_clip;
    // The batch's vertices follow from here without gaps, because only the newest batch grows.
    batch.first = m_vertices.size();
    m_batches.push_back(std::move(batch));
}

// `unit` runs from -1 to 1 across the shape. The local position, half size and radius stay as they
// were before the pose, so corner rounding can be worked out the same way however the widget is
// turned or scaled.
void UiDrawList::addVertex(const UiRect& shape, const Vec2& unit, const glm::mat3& pose, const Vec4& color,
                           float radius) {
    const Vec2 half = shape.size() * 0.5f;
    UiVertex vertex;
    vertex.local = unit * half;
    vertex.position = apply(pose, shape.center() + vertex.local);
    // Pictures are stored from their top row down.
    vertex.uv = Vec2((unit.x + 1.0f) * 0.5f, (1.0f - unit.y) * 0.5f);
    vertex.color = color;
    vertex.halfSize = half;
    vertex.radius = radius;
    m_vertices.push_back(vertex);
    m_batches.back().count++;
}

void UiDrawList::addQuad(const UiRect& shape, const Vec2& from, const Vec2& to, const glm::mat3& pose,
                         const Vec4& color, float radius) {
    // Fractions of the box from 0 to 1 become unit coordinates: 0.25 turns into -0.5.
    const Vec2 lo = from * 2.0f - 1.0f;
    const Vec2 hi = to * 2.0f - 1.0f;
    const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        addVertex(shape, corners[corner], pose, color, radius);
    }
}

// Makes a triangle from the first point and each neighbouring pair after it, so the five points of
// a half fill give three. Fewer than three points add nothing. The winding follows the fill's
// direction, so clockwise fills are wound opposite to quads.
void UiDrawList::addFan(const UiRect& shape, const std::vector<Vec2>& unitPoints, const glm::mat3& pose,
                        const Vec4& color, float radius) {
    for (std::size_t i = 1; i + 1 < unitPoints.size(); ++i) {
        addVertex(shape, unitPoints[0], pose, color, radius);
        addVertex(shape, unitPoints[i], pose, color, radius);
        addVertex(shape, unitPoints[i + 1], pose, color, radius);
    }
}

} // namespace engine
