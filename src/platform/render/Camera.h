#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {

// A view into the scene from its object, looking along the object's forward (+Z) with +Y up and +X
// to the right of the picture. The renderer draws from the main camera.
class Camera final : public Component {
    KA_COMPONENT(Camera)
public:
    enum class Clear { Sky, SolidColor };

    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    // On a picture narrower than this width-to-height ratio the vertical field of view widens, so that
    // the view is as wide as it would be at this ratio: what is framed for a landscape screen stays in
    // the picture on a portrait one. 0 keeps the vertical field of view whatever the shape.
    float minimumAspect = 0.0f;
    float nearClip = 0.1f;
    float farClip = 300.0f;
    // What fills the picture behind everything: the scene's sky gradient or `backgroundColor`.
    Clear clear = Clear::Sky;
    Color backgroundColor = hexColor(0x30343C);
    // Layers this camera draws (bit n for layer n).
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    // The first enabled camera on an active object of the current engine, in creation order; null
    // when there is none.
    static Camera* main();

    // World to eye space (OpenGL's: looking down -Z) from the object's position and rotation.
    Mat4 viewMatrix() const;
    // The vertical field of view in degrees on a picture of this width/height ratio (see minimumAspect).
    float verticalFieldOfView(float aspect) const;
    // Eye space to clip space for a picture of this width/height ratio.
    Mat4 projectionMatrix(float aspect) const;
    // Where a world point appears: x and y from 0 to 1 across the picture from its bottom-left
    // corner, z its distance in front of the camera (negative behind it).
    Vec3 worldToViewportPoint(const Vec3& world, float aspect) const;
    // The ray from the camera through a viewport point (0..1 from the bottom-left corner).
    void viewportPointToRay(const Vec2& viewport, float aspect, Vec3& origin, Vec3& direction) const;

    // The view matrix of an eye at `position` turned by `rotation` (shared with the shadow pass).
    static Mat4 viewFromPose(const Vec3& position, const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
