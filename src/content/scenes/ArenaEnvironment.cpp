#include "content/scenes/ArenaEnvironment.h"

#include "content/Layers.h"
#include "match/FightCamera.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"

namespace ka::content {

engine::FollowCamera* ArenaEnvironment::build(const ArenaLook& look) {
    engine::RenderSettings& settings = engine::RenderSettings::current();
    settings.skyTop = look.skyTop;
    settings.skyHorizon = look.skyHorizon;
    settings.skyBottom = look.skyBottom;
    settings.fog = look.fog;
    settings.fogColor = look.fogColor;
    settings.fogStart = look.fogStart;
    settings.fogEnd = look.fogEnd;
    settings.ambient = look.ambient;
    settings.shadowDistance = look.shadowDistance;

    engine::GameObject* sun = engine::GameObject::create("Sun");
    sun->transform().setRotation(engine::eulerDegrees(look.sunPitch, look.sunYaw, 0.0f));
    auto* light = sun->addComponent<engine::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    light->shadowStrength = look.shadowStrength;

    engine::GameObject* cameraObject = engine::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = look.fieldOfView;
    // A phone held upright sees more of the arena to either side of the fighter than its shape alone
    // would give, but not all that a landscape screen does: a wider lens would have to come so close
    // to keep the fighters large that the near ones loom over the far ones.
    camera->minimumAspect = 0.65f;
    camera->farClip = 400.0f;
    cameraObject->addComponent<engine::AudioListener>();
    auto* follow = cameraObject->addComponent<engine::FollowCamera>();
    follow->pitch = look.cameraPitch;
    follow->yaw = look.cameraYaw;
    follow->distance = look.cameraDistance;
    // Quick enough that the view stops within a few frames of the fighter stopping.
    follow->smoothTime = 0.08f;
    follow->zoomSmoothTime = 0.35f;
    follow->obstacleMask = Layers::mask(Layers::Ground) | Layers::mask(Layers::Default);
    auto* framing = cameraObject->addComponent<FightCamera>();
    framing->follow = follow;
    framing->lens = camera;
    framing->groundMask = Layers::groundMask();
    // Until a fighter is followed the camera rests where it would frame the arena's middle.
    const engine::Quat view = follow->viewRotation();
    const engine::Vec3 aim = look.overviewPoint + engine::Vec3(0.0f, follow->height, 0.0f);
    cameraObject->transform().setPositionAndRotation(aim - view * engine::kForward * look.overviewDistance,
                                                     view);
    return follow;
}

} // namespace ka::content
