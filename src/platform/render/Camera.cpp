/*
 * Turns a camera's pose and lens settings into view and projection matrices, and uses the same
 * pair to map world points to the viewport and viewport points back to rays. Enabling and
 * disabling the component adds it to and removes it from the current RenderWorld, which main()
 * asks for the main camera.
 */
#include "platform/render/Camera.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/Transform.h"

namespace engine {

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->system<RenderWorld>().mainCamera() : nullptr;
}

// `rotation` must be of unit length, because its conjugate is used as its inverse.
Mat4 Camera::viewFromPose(const Vec3& position, const Quat& rotation) {
    // The game's frame has +Z forward and +X right, OpenGL's eye space looks down -Z with +X right:
    // flipping Z after the inverse pose gives that, at the price of a mirrored (clockwise) winding
    // on screen, which the renderer accounts for.
    const Mat4 inversePose = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4(1.0f), -position);
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * inversePose;
}

Mat4 Camera::viewMatrix() const {
    return viewFromPose(transform().position(), transform().rotation());
}

float Camera::verticalFieldOfView(float aspect) const {
    const float authored = glm::clamp(fieldOfView, 1.0f, 179.0f);
    aspect = std::max(aspect, 1e-4f);
    if (aspect >= minimumAspect) {
        return authored;
    }
    // Keeps the horizontal half-tangent of minimumAspect. With 60 degrees, a minimum of 1.5 and an
    // aspect of 0.75, the vertical half-tangent doubles from 0.577 to 1.155, giving about 98
    // degrees.
    const float halfTan = std::tan(authored * kDegToRad * 0.5f) * minimumAspect / aspect;
    return glm::clamp(2.0f * std::atan(halfTan) / kDegToRad, 1.0f, 179.0f);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClip, 1e-4f);
    // The far plane stays beyond the near one, as the projection divides by their difference.
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspective(verticalFieldOfView(aspect) * kDegToRad, std::max(aspect, 1e-4f), nearPlane,
                            farPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspect) const {
    const Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix(aspect) * eye;
    // w is zero for a point level with the camera; behind it w is negative, which mirrors x and y,
    // so callers should check z.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z);
}

void Camera::viewportPointToRay(const Vec2& viewport, float aspect, Vec3& origin, Vec3& direction) const {
    const Mat4 inverse = glm::inverse(projectionMatrix(aspect) * viewMatrix());
    const Vec2 ndc = viewport * 2.0f - Vec2(1.0f);
    const Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    // Dividing by w undoes the perspective; the ray starts on the near plane, not at the camera's
    // position.
    origin = Vec3(nearPoint) / nearPoint.w;
    direction = glm::normalize(Vec3(farPoint) / farPoint.w - origin);
}

void Camera::OnEnable() {
    RenderWorld::current().add(*this);
}

void Camera::OnDisable() {
    RenderWorld::current().remove(*this);
}

} // namespace engine
