/*
 * Draws the current engine's scene with OpenGL through one State, which holds the GL objects and
 * the per-frame data. Renderer::create builds the State; render and renderToBitmap both go through
 * State::frame, which draws the scene and then the overlay. drawScene uploads the instance
 * matrices once and then draws shadow map, sky, opaque items, transparent items, particles and
 * debug lines. These passes share GL state, so their order matters. Meshes and textures are
 * uploaded when they are drawn, and again when their version changes. The GL context must be
 * current for creation, drawing and destruction.
 */
#include "platform/render/Renderer.h"

#include "platform/profile/ProfileScope.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlObject.h"
#include "platform/render/gl/GlObjectTracker.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/ShadowMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

constexpr GLuint kModelAttribute = 4; // four columns: 4..7
// The light's volume reaches this far (metres) past the shadowed region toward the light, so that
// tall casters outside the view still throw their shadows into it.
constexpr float kShadowPullBack = 60.0f;
// drawParticles appends the floats in this order, and its attribute offsets of 0, 4 and 8 floats
// depend on it.
constexpr int kParticleFloats = 9; // centre xyz, size, colour rgba, rotation
// Seven floats make 28 bytes a vertex, with the colour 12 bytes in. build sets the pointers for
// this layout and drawLines fills it.
constexpr int kLineFloats = 7;     // position xyz, colour rgba

// With a buffer bound, GL reads the pointer argument of its vertex and index calls as a byte
// offset into that buffer, so the number is passed in the form of an address.
const void* offsetPointer(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Locations in the scene program, looked up by name once in build because applyMaterial and
// drawItems set them many times a frame. They belong to that one linked program and would have to
// be fetched again if it were rebuilt.
struct SceneUniforms {
    GLint viewProjection, textureScale, textureOffset, texture, shadowMap, baseColor, emissive, rimColor,
        rimStrength, rimPower, shading, transparent, cameraPosition, lightDirection, lightColor, ambient,
        receiveShadows, shadowMatrix, shadowStrength, normalBias, shadowTexel, shadowFade, fog, fogColor,
        fogRange;

    explicit SceneUniforms(const gl::ShaderProgram& p)
        : viewProjection(p.uniform("uViewProjection")), textureScale(p.uniform("uTextureScale")),
          textureOffset(p.uniform("uTextureOffset")), texture(p.uniform("uTexture")),
          shadowMap(p.uniform("uShadowMap")), baseColor(p.uniform("uBaseColor")),
          emissive(p.uniform("uEmissive")), rimColor(p.uniform("uRimColor")),
          rimStrength(p.uniform("uRimStrength")), rimPower(p.uniform("uRimPower")),
          shading(p.uniform("uShading")), transparent(p.uniform("uTransparent")),
          cameraPosition(p.uniform("uCameraPosition")), lightDirection(p.uniform("uLightDirection")),
          lightColor(p.uniform("uLightColor")), ambient(p.uniform("uAmbient")),
          receiveShadows(p.uniform("uReceiveShadows")), shadowMatrix(p.uniform("uShadowMatrix")),
          shadowStrength(p.uniform("uShadowStrength")), normalBias(p.uniform("uNormalBias")),
          shadowTexel(p.uniform("uShadowTexel")), shadowFade(p.uniform("uShadowFade")),
          fog(p.uniform("uFog")), fogColor(p.uniform("uFogColor")), fogRange(p.uniform("uFogRange")) {}
};

// The numbers are written out so that they do not depend on the order of the enum. They reach the
// scene shader as uShading, so both sides have to change together.
int shadingCode(Material::Shading shading) {
    switch (shading) {
    case Material::Shading::Toon:
        return 0;
    case Material::Shading::Lit:
        return 1;
    case Material::Shading::Unlit:
        return 2;
    }
    // Reached only by a value outside the enum, which is then sent as Toon.
    return 0;
}

// One emitter's run of particles in the frame's particle buffer.
struct ParticleBatch {
    // Counted in particles, not in floats or bytes: after emitters with 10 and 5 particles the
    // data holds 135 floats, so the next batch starts at 15.
    std::size_t first = 0;
    int count = 0;
    const ParticleEmitter* emitter = nullptr;
    // From the camera to the emitter's origin; it orders whole batches, not the particles inside
    // one.
    float distance = 0.0f;
};

} // namespace

// What the renderer keeps between frames. The raw GL names are owned here and deleted in the
// destructor, and the tracker is given this object's address, so a State is neither copied nor
// moved.
struct Renderer::State {
    bool gles = false;
    std::string description;
    // Passed to each GlObject that upload makes, and shut down first in the destructor.
    std::shared_ptr<gl::GlObjectTracker> tracker;
    std::unique_ptr<gl::ShaderProgram> scene, shadow, sky, particles, lines;
    std::unique_ptr<SceneUniforms> sceneUniforms;
    // The empty array is for the sky, which has no vertex attributes: a core profile refuses to
    // draw without a vertex array bound.
    GLuint emptyArray = 0, instanceBuffer = 0;
    GLuint particleArray = 0, particleBuffer = 0;
    GLuint lineArray = 0, lineBuffer = 0;
    GLuint whiteTexture = 0;
    // Sprites for emitters without a texture of their own; drawParticles picks one by `look` and
    // uploads it like any other texture.
    std::shared_ptr<Texture> softDot = Texture::softDot(64);
    std::shared_ptr<Texture> star = Texture::star(64, 4);
    gl::ShadowMap shadowMap;
    gl::OffscreenTarget offscreen;
    std::function<void(int, int)> overlay;
    DrawList drawList;
    // This list and the particle and line data below are cleared and refilled when needed; they
    // live here so that their capacity is reused from frame to frame.
    std::vector<Mat4> instances;
    std::vector<float> particleData;
    std::vector<ParticleBatch> particleBatches;
    std::vector<float> lineData;
    RenderStats stats;
    // The material whose uniforms and texture are set now. It counts only within a frame:
    // drawScene clears it, so that changes made to a material between frames are sent.
    const Material* boundMaterial = nullptr;
    // Set by drawScene before the scene's items are drawn, and read by drawItems.
    bool shadowsDrawn = false;

    State() : tracker(std::make_shared<gl::GlObjectTracker>(this)) {}
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool build(std::string& error);
    gl::GlObject& upload(const Mesh& mesh);
    GLuint upload(const Texture* texture);
    void frame(GLuint framebuffer, int width, int height);
    void drawScene(GLuint framebuffer, int width, int height);
    std::optional<Mat4> lightMatrix(const Camera& camera, const Light* light, const RenderSettings& settings,
                                    float aspect);
    void drawShadows(const Mat4& lightViewProjection, std::size_t instanceBase);
    void drawItems(const std::vector<DrawList::Item>& items, std::size_t instanceBase, bool depthOnly);
    void applyMaterial(const Material& material);
    void drawParticles(const RenderWorld& world, const Mat4& viewProjection, const Camera& camera,
                       const RenderSettings& settings);
    void drawLines(RenderWorld& world, const Mat4& viewProjection);
};

// Shuts the tracker down before deleting the names that build made. Names still 0, after a build
// that stopped at a shader, are ignored by the glDelete calls.
Renderer::State::~State() {
    tracker->shutdown();
    const GLuint arrays[3] = {emptyArray, particleArray, lineArray};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[3] = {instanceBuffer, particleBuffer, lineBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &whiteTexture);
}

// Checks the version, then builds the programs, then makes the fixed GL objects, so a context that
// is too old is refused before any shader is compiled. After a failure the State is only good for
// being destroyed.
bool Renderer::State::build(std::string& error) {
    gles = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description =
        std::string(versionText != nullptr ? versionText : "?") + " on " + (device != nullptr ? device : "?");
    // epoxy gives the version as ten times the major number plus the minor: a desktop 3.2 context
    // is 32 and is refused, while ES 3.0 is 30 and passes.
    if (version < (gles ? 30 : 33)) {
        error =
            "OpenGL " + std::string(gles ? "ES 3.0" : "3.3") + " is needed, the context has " + description;
        return false;
    }
    scene =
        gl::ShaderProgram::build("scene", gl::Shaders::sceneVertex, gl::Shaders::sceneFragment, gles, error);
    // Each program is built only if the one before it succeeded, so `error` keeps the first
    // failure, and testing the last program, `lines`, covers all five.
    shadow = scene ? gl::ShaderProgram::build("shadow", gl::Shaders::shadowVertex,
                                              gl::Shaders::shadowFragment, gles, error)
                   : nullptr;
    sky = shadow
              ? gl::ShaderProgram::build("sky", gl::Shaders::skyVertex, gl::Shaders::skyFragment, gles, error)
              : nullptr;
    particles = sky ? gl::ShaderProgram::build("particles", gl::Shaders::particleVertex,
                                               gl::Shaders::particleFragment, gles, error)
                    : nullptr;
    lines = particles ? gl::ShaderProgram::build("lines", gl::Shaders::lineVertex, gl::Shaders::lineFragment,
                                                 gles, error)
                      : nullptr;
    if (!lines) {
        return false;
    }
    sceneUniforms = std::make_unique<SceneUniforms>(*scene);

    glGenVertexArrays(1, &emptyArray);
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &particleArray);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    // These attributes advance once per particle, not per vertex. Their pointers are left to
    // drawParticles, since each batch starts elsewhere in the buffer.
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }

    glGenVertexArrays(1, &lineArray);
    glGenBuffers(1, &lineBuffer);
    glBindVertexArray(lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glEnableVertexAttribArray(0);
    // These pointers can be set once: drawLines refills the same buffer object from its start, so
    // the offsets stay right.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kLineFloats * sizeof(float), offsetPointer(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kLineFloats * sizeof(float),
                          offsetPointer(3 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter needs mipmaps; with this single level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL keeps an error until it is asked for, so one check here covers the setup calls above.
    if (glGetError() != GL_NO_ERROR) {
        error = "the driver refused the renderer's setup on " + description;
        return false;
    }
    return true;
}

// Returns the mesh's GL objects for this renderer, making them if there are none and refilling
// them when the mesh's version has changed. Either step changes the bound vertex array and array
// buffer, so callers bind what they need afterwards.
gl::GlObject& Renderer::State::upload(const Mesh& mesh) {
    GpuResource* cached = mesh.gpuResource();
    // A resource that belongs to another renderer is not reused; the owner is tested before the
    // cast.
    gl::GlObject* object =
        cached != nullptr && cached->owner() == this ? static_cast<gl::GlObject*>(cached) : nullptr;
    if (object == nullptr) {
        auto made = std::make_unique<gl::GlObject>(tracker);
        // The raw pointer stays good after setGpuResource takes the unique_ptr, because the object
        // itself does not move.
        object = made.get();
        glGenVertexArrays(1, &object->vertexArray);
        glGenBuffers(1, &object->vertexBuffer);
        glGenBuffers(1, &object->indexBuffer);
        glBindVertexArray(object->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, object->vertexBuffer);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Mesh::Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              offsetPointer(offsetof(Mesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              offsetPointer(offsetof(Mesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(Mesh::Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(Mesh::Vertex, color)));
        // The model matrix takes four attributes of four floats, one per column, each advancing
        // once per instance. drawItems points them into the instance buffer before each draw.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(kModelAttribute + column);
            glVertexAttribDivisor(kModelAttribute + column, 1);
        }
        // The vertex array remembers its element buffer, so drawing later needs only the array
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, object->indexBuffer);
        mesh.setGpuResource(std::move(made));
    }
    if (object->version != mesh.version()) {
        // Bound first because the index upload goes to the element buffer of whichever vertex
        // array is bound; without this, another mesh's indices could be overwritten.
        glBindVertexArray(object->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, object->vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Mesh::Vertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        object->version = mesh.version();
    }
    return *object;
}

// Returns the texture's GL name and leaves it bound to the active unit; null gives the white
// texture without binding it. Callers select unit 0 first, or an upload would displace the shadow
// map on unit 1.
GLuint Renderer::State::upload(const Texture* texture) {
    if (texture == nullptr) {
        return whiteTexture;
    }
    GpuResource* cached = texture->gpuResource();
    gl::GlObject* object =
        cached != nullptr && cached->owner() == this ? static_cast<gl::GlObject*>(cached) : nullptr;
    if (object == nullptr) {
        auto made = std::make_unique<gl::GlObject>(tracker);
        object = made.get();
        glGenTextures(1, &object->texture);
        texture->setGpuResource(std::move(made));
    }
    glBindTexture(GL_TEXTURE_2D, object->texture);
    if (object->version != texture->version()) {
        const Bitmap& pixels = texture->bitmap();
        // Bitmaps run from the top row, GL textures from the bottom one: flip so that v = 1 is the top.
        const std::size_t row = static_cast<std::size_t>(pixels.width()) * 4u;
        std::vector<std::uint8_t> flipped(pixels.bytes().size());
        // In a picture of 4 rows, row 0 lands in row 3 and row 1 in row 2.
        for (int y = 0; y < pixels.height(); ++y) {
            std::copy_n(pixels.bytes().data() + static_cast<std::size_t>(y) * row, row,
                        flipped.data() + static_cast<std::size_t>(pixels.height() - 1 - y) * row);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width(), pixels.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, flipped.data());
        const Texture::Options& options = texture->options();
        const GLint wrap = options.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool linear = options.filter == Texture::Filter::Linear;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        // The smaller levels are made from the one just uploaded, so this comes after glTexImage2D
        // and is repeated for each new version.
        if (options.mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        options.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        object->version = texture->version();
    }
    return object->texture;
}

// Builds the world-to-clip matrix of the light's orthographic view. The result is empty when there
// is no light, its shadows are off, the distance is not positive or the map cannot be prepared;
// drawScene then draws the frame without shadows.
std::optional<Mat4> Renderer::State::lightMatrix(const Camera& camera, const Light* light,
                                                 const RenderSettings& settings, float aspect) {
    // The map is prepared last, so nothing is asked of it when shadows are off, and before its
    // size is read further down. A shadowMapSize of 8192 is held to 4096, and 100 is raised to
    // 256.
    if (light == nullptr || !light->shadows || settings.shadowDistance <= 0.0f ||
        !shadowMap.prepare(std::clamp(settings.shadowMapSize, 256, 4096))) {
        return std::nullopt;
    }
    // A sphere around the part of the view that gets shadows: its size does not change as the
    // camera turns, so the map's texels stay the same size and edges do not swim.
    const Transform& eye = camera.transform();
    const Quat turn = eye.rotation();
    const float reach = std::min(settings.shadowDistance, camera.farClip);
    const float tanY = std::tan(camera.verticalFieldOfView(aspect) * kDegToRad * 0.5f);
    const Vec3 forward = turn * kForward;
    const Vec3 centre = eye.position() + forward * (reach * 0.5f);
    // The far corners are the points of the view farthest from the centre, so their distance is
    // the radius. With a reach of 40, a vertical angle of 60 degrees and an aspect of 16:9, this
    // corner lies 20 ahead, 41.1 right and 23.1 up from the centre, which gives a radius of about
    // 51.2.
    const Vec3 farCorner = eye.position() + forward * reach + turn * kRight * (reach * tanY * aspect) +
                           turn * kUp * (reach * tanY);
    const float radius = glm::distance(farCorner, centre);

    const Vec3 direction = light->direction();
    // lookAt breaks down when the direction and the up vector are parallel, so a light within
    // about 8 degrees of vertical uses forward as its hint.
    const Vec3 upHint = std::abs(direction.y) > 0.99f ? kForward : kUp;
    // With a radius of 51.2 the light's eye stands 111.2 back from the centre. The sphere then
    // spans depths 60 to 162.4, and the far plane below, 2 * 51.2 + 60, just touches its far side.
    const Mat4 view = glm::lookAt(centre - direction * (radius + kShadowPullBack), centre, upHint);
    Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kShadowPullBack);
    // Move the map by whole texels only, for the same reason.
    const float half = static_cast<float>(shadowMap.size()) * 0.5f;
    // The world origin serves as a fixed mark that has to fall on a whole texel wherever the
    // camera is. In a map of 2048 texels, an origin at x = 0.2505 is 256.512 texels from the
    // middle; that rounds to 257, so the map shifts by 0.488 / 1024, about 0.00048.
    const Vec4 origin = projection * view * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec2 texels = Vec2(origin) * half;
    const Vec2 snap = (glm::round(texels) - texels) / half;
    // In an orthographic projection w stays 1, so an offset in the last column moves every
    // projected point by exactly that much.
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    return projection * view;
}

// Sends a material to the scene program, which must be in use, and sets its texture and face
// culling. Nothing happens when the material is already the bound one, so a change made to it in
// mid-frame can go unseen until the next frame.
void Renderer::State::applyMaterial(const Material& material) {
    if (boundMaterial == &material) {
        return;
    }
    boundMaterial = &material;
    const SceneUniforms& u = *sceneUniforms;
    glUniform4fv(u.baseColor, 1, glm::value_ptr(material.baseColor));
    glUniform3fv(u.emissive, 1, glm::value_ptr(Vec3(material.emissive)));
    glUniform3fv(u.rimColor, 1, glm::value_ptr(Vec3(material.rimColor)));
    glUniform1f(u.rimStrength, material.rimStrength);
    // A power of zero or less is sent as 0.01.
    glUniform1f(u.rimPower, std::max(material.rimPower, 0.01f));
    glUniform1i(u.shading, shadingCode(material.shading));
    glUniform1i(u.transparent, material.transparent ? 1 : 0);
    glUniform2fv(u.textureScale, 1, glm::value_ptr(material.textureScale));
    glUniform2fv(u.textureOffset, 1, glm::value_ptr(material.textureOffset));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, upload(material.texture.get()));
    // Set both ways, because the previous material's choice is still in force.
    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

// Draws the items as instanced runs: neighbours with the same mesh and index range, and in the
// scene passes also the same material and shadow flag, share one draw call. Only neighbours are
// joined, so the list's order is kept, which blending depends on. The matrix of items[i] must sit
// at instanceBase + i in the instance buffer.
void Renderer::State::drawItems(const std::vector<DrawList::Item>& items, std::size_t instanceBase,
                                bool depthOnly) {
    for (std::size_t i = 0; i < items.size();) {
        const DrawList::Item& first = items[i];
        std::size_t end = i + 1;
        // For items A, A, A, B the first run ends at 3 with a count of 3, and the next starts at
        // index 3. As `end` starts at i + 1, a run has at least one item and the outer loop moves
        // on.
        while (end < items.size() && items[end].mesh == first.mesh &&
               items[end].firstIndex == first.firstIndex && items[end].indexCount == first.indexCount &&
               (depthOnly || (items[end].material == first.material &&
                              items[end].receiveShadows == first.receiveShadows))) {
            ++end;
        }
        const auto count = static_cast<GLsizei>(end - i);
        if (!depthOnly) {
            applyMaterial(*first.material);
            // Without casters this frame the map holds nothing worth a lookup.
            glUniform1i(sceneUniforms->receiveShadows, first.receiveShadows && shadowsDrawn ? 1 : 0);
        }
        const gl::GlObject& gpu = upload(*first.mesh);
        glBindVertexArray(gpu.vertexArray);
        // upload may have left the mesh's vertex buffer bound, and glVertexAttribPointer takes
        // whichever array buffer is bound, so the instance buffer is bound after it.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // GL 3.3 and ES 3.0 have no draw call that takes a first instance, so the columns are
        // pointed at the run's first matrix instead. With an instanceBase of 120 and i = 5 the run
        // starts 125 * 64 = 8000 bytes in.
        const std::size_t base = (instanceBase + i) * sizeof(Mat4);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  offsetPointer(base + column * sizeof(Vec4)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.indexCount), GL_UNSIGNED_INT,
                                offsetPointer(first.firstIndex * sizeof(std::uint32_t)), count);
        stats.drawCalls++;
        // A run of 3 meshes with 36 indices each counts 12 * 3 = 36 triangles. The shadow pass
        // comes through here too, so casters add to the draw calls and triangles as well.
        stats.triangles += static_cast<int>(first.indexCount / 3) * count;
        i = end;
    }
}

// Renders the casters' depth, seen from the light, into the shadow map. It leaves its own
// framebuffer, viewport and program set and culling off; drawScene sets these again for the passes
// that follow.
void Renderer::State::drawShadows(const Mat4& lightViewProjection, std::size_t instanceBase) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
    glViewport(0, 0, shadowMap.size(), shadowMap.size());
    // glClear obeys the depth mask: with writing off, the old depths would stay in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces, so open meshes (planes, leaves) cast too; the offset keeps lit faces off themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadow->id());
    glUniformMatrix4fv(shadow->uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    // With depthOnly, items that differ just in material share a run, and no material or texture
    // is set.
    drawItems(drawList.casters(), instanceBase, true);
    // Left on, the offset would shift the depths of the scene's own triangles too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats.shadowCasters = static_cast<int>(drawList.casters().size());
}

// Draws each emitter's particles with one instanced call. The particles of all visible emitters
// are first gathered into one buffer, and each batch remembers where its run starts. Within a
// batch they are drawn in the order the emitter holds them.
void Renderer::State::drawParticles(const RenderWorld& world, const Mat4& viewProjection,
                                    const Camera& camera, const RenderSettings& settings) {
    particleData.clear();
    particleBatches.clear();
    const Vec3 eye = camera.transform().position();
    for (const ParticleEmitter* emitter : world.emitters()) {
        // The emitter's layer picks a bit of the camera's mask: layer 3 is drawn when bit 3, value
        // 8, is set.
        if (emitter->particleCount() == 0 ||
            ((camera.cullingMask >> emitter->gameObject().layer()) & 1u) == 0) {
            continue;
        }
        const Mat4 localToWorld = drawList.worldMatrix(emitter->transform());
        // The start is taken before this emitter's floats are appended, and the count has to match
        // the number of particles the loop below adds.
        ParticleBatch batch{particleData.size() / kParticleFloats, emitter->particleCount(), emitter,
                            glm::distance(Vec3(localToWorld[3]), eye)};
        for (const ParticleEmitter::Particle& particle : emitter->particles()) {
            const Vec3 at = emitter->worldPosition(particle, localToWorld);
            const Color color = emitter->colorOf(particle);
            particleData.insert(particleData.end(), {at.x, at.y, at.z, emitter->sizeOf(particle), color.r,
                                                     color.g, color.b, color.a, particle.rotation});
        }
        particleBatches.push_back(batch);
    }
    if (particleBatches.empty()) {
        return;
    }
    // Farthest first, so that nearer effects blend over those behind them. Only the batches are
    // moved; the floats stay where they are, which is why a batch carries `first`.
    std::sort(particleBatches.begin(), particleBatches.end(),
              [](const ParticleBatch& a, const ParticleBatch& b) { return a.distance > b.distance; });

    glUseProgram(particles->id());
    const Quat turn = camera.transform().rotation();
    glUniformMatrix4fv(particles->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The camera's right and up in world space, for spreading the quads so that they face the
    // camera.
    glUniform3fv(particles->uniform("uCameraRight"), 1, glm::value_ptr(turn * kRight));
    glUniform3fv(particles->uniform("uCameraUp"), 1, glm::value_ptr(turn * kUp));
    glUniform3fv(particles->uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform1i(particles->uniform("uTexture"), 0);
    glUniform1i(particles->uniform("uFog"), settings.fog ? 1 : 0);
    glUniform3fv(particles->uniform("uFogColor"), 1, glm::value_ptr(Vec3(settings.fogColor)));
    glUniform2f(particles->uniform("uFogRange"), settings.fogStart, settings.fogEnd);
    const GLint additive = particles->uniform("uAdditive");

    glBindVertexArray(particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
                 particleData.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Particles are still tested against the scene's depth but write none, so overlapping quads do
    // not cut pieces out of each other.
    glDepthMask(GL_FALSE);
    for (const ParticleBatch& batch : particleBatches) {
        const ParticleEmitter& emitter = *batch.emitter;
        if (emitter.additive) {
            // Adds the colour scaled by its alpha and leaves the target's alpha alone: 0.8 at
            // alpha 0.5 over 0.3 gives 0.4 + 0.3 = 0.7.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // Mixes instead: the same 0.8 at alpha 0.5 over 0.3 gives 0.4 + 0.15 = 0.55. The
            // separate alpha factors keep an opaque target opaque: 0.5 + 1 * 0.5 = 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUniform1i(additive, emitter.additive ? 1 : 0);
        const Texture* sprite = emitter.texture.get();
        if (sprite == nullptr) {
            sprite = emitter.look == ParticleEmitter::Look::Star ? star.get() : softDot.get();
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, upload(sprite));
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        // In bytes: a batch whose `first` is 15 starts at 15 * 9 * 4 = 540.
        const std::size_t base = batch.first * kParticleFloats * sizeof(float);
        constexpr GLsizei stride = kParticleFloats * sizeof(float);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(base));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(base + 4 * sizeof(float)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, offsetPointer(base + 8 * sizeof(float)));
        // Four vertices in a strip make the two triangles of a quad, repeated for each particle.
        // The attributes are the same for all four, so the vertex shader has to tell the corners
        // apart itself.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, batch.count);
        stats.drawCalls++;
        stats.particles += batch.count;
    }
}

// Draws the debug lines in one call, each as two vertices that repeat the line's colour. The depth
// test that drawScene turned on still applies, so the scene can hide them. With no lines it
// returns early, and stats.lines keeps the zero it was reset to.
void Renderer::State::drawLines(RenderWorld& world, const Mat4& viewProjection) {
    const std::vector<DebugLines::Line>& list = world.debugLines().lines();
    if (list.empty()) {
        return;
    }
    lineData.clear();
    for (const DebugLines::Line& line : list) {
        lineData.insert(lineData.end(), {line.from.x, line.from.y, line.from.z, line.color.r, line.color.g,
                                         line.color.b, line.color.a, line.to.x, line.to.y, line.to.z,
                                         line.color.r, line.color.g, line.color.b, line.color.a});
    }
    glUseProgram(lines->id());
    glUniformMatrix4fv(lines->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData.size() * sizeof(float)), lineData.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Three lines give 3 * 14 = 42 floats and 6 vertices.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.size() * 2));
    stats.drawCalls++;
    stats.lines = static_cast<int>(list.size());
}

// The overlay runs after the scene even when there is no camera, so it still shows over the black
// picture. It does not run for an empty size.
void Renderer::State::frame(GLuint framebuffer, int width, int height) {
    drawScene(framebuffer, width, height);
    if (overlay && width > 0 && height > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        overlay(width, height);
    }
}

// Draws one picture of the scene into `framebuffer`. An empty size draws nothing, and a missing
// engine or camera gives a black picture; the stats are reset before these early returns, so they
// then report zeros.
void Renderer::State::drawScene(GLuint framebuffer, int width, int height) {
    stats = {};
    boundMaterial = nullptr;
    tracker->collect();
    if (width <= 0 || height <= 0) {
        return;
    }
    Engine* engine = Engine::currentOrNull();
    RenderWorld* world = engine != nullptr ? &engine->system<RenderWorld>() : nullptr;
    Camera* camera = world != nullptr ? world->mainCamera() : nullptr;
    if (camera == nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const RenderSettings& settings = world->settings();
    // The size test above guarantees a height of at least 1, so this cannot divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 view = camera->viewMatrix();
    const Mat4 projection = camera->projectionMatrix(aspect);
    const Mat4 viewProjection = projection * view;
    const Vec3 eye = camera->transform().position();
    const Light* light = world->mainLight();
    const std::optional<Mat4> lightViewProjection = lightMatrix(*camera, light, settings, aspect);

    drawList.collect(*world, {viewProjection, eye, camera->cullingMask, lightViewProjection});
    stats.renderersDrawn = drawList.renderersInView();
    stats.renderersCulled = drawList.renderersCulled();

    // Every instance matrix of the frame in one upload, in drawing order.
    instances.clear();
    // This order fixes the bases below: with 100 opaque and 20 transparent items, the transparent
    // matrices start at 100 and the casters at 120. Whoever changes the order has to change the
    // bases with it.
    for (const auto* list : {&drawList.opaque(), &drawList.transparent(), &drawList.casters()}) {
        for (const DrawList::Item& item : *list) {
            instances.push_back(drawList.matrices()[item.matrix]);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)), instances.data(),
                 GL_STREAM_DRAW);
    const std::size_t transparentBase = drawList.opaque().size();
    const std::size_t casterBase = transparentBase + drawList.transparent().size();

    if (lightViewProjection && !drawList.casters().empty()) {
        drawShadows(*lightViewProjection, casterBase);
    }

    // drawShadows may have left the shadow map's framebuffer and viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    const bool sky = camera->clear == Camera::Clear::Sky;
    const Color background = sky ? settings.skyHorizon : camera->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // The sky goes first, without testing or writing depth, so whatever is drawn after it covers
    // it.
    if (sky) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        // The member needs `this->` because the local flag `sky` hides it.
        glUseProgram(this->sky->id());
        glUniformMatrix4fv(this->sky->uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(glm::inverse(viewProjection)));
        glUniform3fv(this->sky->uniform("uCameraPosition"), 1, glm::value_ptr(eye));
        glUniform3fv(this->sky->uniform("uSkyTop"), 1, glm::value_ptr(Vec3(settings.skyTop)));
        glUniform3fv(this->sky->uniform("uSkyHorizon"), 1, glm::value_ptr(Vec3(settings.skyHorizon)));
        glUniform3fv(this->sky->uniform("uSkyBottom"), 1, glm::value_ptr(Vec3(settings.skyBottom)));
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls++;
    }

    // The sky pass turned depth testing and writing off, and the items need both.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view matrix mirrors Z (see Camera::viewFromPose), so outward faces turn clockwise.
    glFrontFace(GL_CW);

    const SceneUniforms& u = *sceneUniforms;
    glUseProgram(scene->id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    // Without a light the light colour is zero and the settings' ambient is all that remains; the
    // downward direction then merely fills the uniform.
    const Vec3 lightColor = light != nullptr ? Vec3(light->color) * light->intensity : Vec3(0.0f);
    const Vec3 ambient = Vec3(settings.ambient) + (light != nullptr ? Vec3(light->ambient) : Vec3(0.0f));
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(light != nullptr ? light->direction() : -kUp));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
    // Unit 0 holds the material's texture, which applyMaterial changes as it goes; unit 1 holds
    // the shadow map for the whole pass.
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    // The same test as for drawShadows above, so the map is read only in a frame that filled it.
    // When it holds, `light` is not null, because lightMatrix gives nothing without a light.
    shadowsDrawn = lightViewProjection && !drawList.casters().empty();
    if (shadowsDrawn) {
        // Turns clip coordinates of -1..1 into texture coordinates of 0..1, scaling first and then
        // moving: -1 becomes 0 and 0.5 becomes 0.75. Depth is mapped the same way.
        const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        // Has to match the reach in lightMatrix, which sized the map's sphere by it.
        const float reach = std::min(settings.shadowDistance, camera->farClip);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toTexture * *lightViewProjection));
        glUniform1f(u.shadowStrength, glm::clamp(light->shadowStrength, 0.0f, 1.0f));
        glUniform1f(u.normalBias, light->normalBias);
        glUniform2f(u.shadowTexel, 1.0f / static_cast<float>(shadowMap.size()),
                    1.0f / static_cast<float>(shadowMap.size()));
        // With a reach of 40 the two distances are 34 and 40.
        glUniform2f(u.shadowFade, reach * 0.85f, reach);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn ? shadowMap.depthTexture() : 0);
    glUniform1i(u.fog, settings.fog ? 1 : 0);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(Vec3(settings.fogColor)));
    glUniform2f(u.fogRange, settings.fogStart, settings.fogEnd);

    drawItems(drawList.opaque(), 0, false);

    // Transparent items follow the opaque ones so that there is something to blend with. They are
    // tested against depth but do not write it, so one of them does not block another drawn later
    // behind it.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(drawList.transparent(), transparentBase, false);
    glDepthMask(GL_TRUE);

    // These two turn blending on and depth writing off for themselves, but rely on the depth test
    // set above.
    drawParticles(*world, viewProjection, *camera, settings);
    drawLines(*world, viewProjection);

    // Leave the context as a later pass (the user interface) would expect to find it.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Counter-clockwise is GL's default front face.
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

Renderer::Renderer(std::unique_ptr<State> state) : m(std::move(state)) {}

// Defined here, where State is a complete type, as unique_ptr needs in order to delete it.
Renderer::~Renderer() = default;

// Builds the State before there is a Renderer, so a Renderer that exists has passed its setup. On
// failure the result is null, and the reason goes to `error` if the caller gave one.
std::unique_ptr<Renderer> Renderer::create(std::string* error) {
    auto state = std::make_unique<State>();
    std::string why;
    if (!state->build(why)) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(state)));
}

void Renderer::setPoseProvider(PoseProvider provider) {
    m->drawList.setPoseProvider(std::move(provider));
}

// Replaces any earlier overlay; an empty function turns it off, because frame tests it before the
// call.
void Renderer::setOverlay(std::function<void(int width, int height)> overlay) {
    m->overlay = std::move(overlay);
}

// Framebuffer 0 is the context's default one. The profile scope lasts until the end of the
// function, so the overlay's time counts as well.
void Renderer::render(int width, int height) {
    const ProfileScope profile(FrameProfile::kRender);
    m->frame(0, width, height);
}

// Draws the same frame as render, overlay included, into the offscreen target and reads it back.
// If the target cannot be prepared, nothing is drawn and the bitmap is empty.
Bitmap Renderer::renderToBitmap(int width, int height, int samples, std::string* error) {
    std::string why;
    if (!m->offscreen.prepare(width, height, samples, why)) {
        if (error != nullptr) {
            *error = why;
        }
        return {};
    }
    m->frame(m->offscreen.drawFramebuffer(), width, height);
    return m->offscreen.read();
}

// An empty picture stops before savePng, so `error` keeps the reason that renderToBitmap gave.
bool Renderer::saveScreenshot(const std::string& path, int width, int height, std::string* error) {
    const Bitmap picture = renderToBitmap(width, height, 4, error);
    return !picture.empty() && picture.savePng(path, error);
}

// Counts of the latest frame, which may have been one for renderToBitmap. The reference shows new
// values once the next frame is drawn, so copy the stats to keep them.
const RenderStats& Renderer::stats() const {
    return m->stats;
}

bool Renderer::gles() const {
    return m->gles;
}

std::string Renderer::description() const {
    return m->description;
}

} // namespace engine
