#pragma once

#include "platform/render/DebugLines.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"

#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;

// The render side of the engine loop: what there is to draw (every enabled renderer, camera, light
// and particle emitter on an active object, which register themselves), the render settings and the
// debug lines. Every frame, in game time, it advances the particle emitters and drops expired debug
// lines, with or without a renderer, so game logic and tests see the same effects headless.
class RenderWorld final : public EngineSystem {
public:
    // The render world of the current engine (made on first use).
    static RenderWorld& current();

    int order() const override { return 100; }
    void update(float dt) override;
    void componentGone(Component& component) override;

    // Registration, called by the components as they are enabled and disabled.
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);
    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);

    // The enabled renderers and emitters, in the order they were enabled.
    const std::vector<MeshRenderer*>& renderers() const { return m_renderers; }
    const std::vector<ParticleEmitter*>& emitters() const { return m_emitters; }
    // The first enabled camera / light in creation order, or null.
    Camera* mainCamera() const;
    Light* mainLight() const;

    // The look of the picture and the debug lines of this engine.
    RenderSettings& settings() { return m_settings; }
    DebugLines& debugLines() { return m_debugLines; }

private:
    std::vector<MeshRenderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<ParticleEmitter*> m_emitters;
    std::vector<ParticleEmitter*> m_simulating;
    RenderSettings m_settings;
    DebugLines m_debugLines;
};

} // namespace engine
