/*
 * Renders a small scene through real OpenGL into a bitmap and checks single pixels and colour
 * counts. The fixture builds the scene, steps the engine before each picture and turns world
 * points into pixel positions, so a test can ask what shows at a place in the world. Scene
 * building must come before any use of the camera or the pixel lookup, as both depend on pointers
 * it fills in. Lit surfaces are compared by tint, because their brightness varies, while unlit
 * colours are compared exactly. Several tests draw before and after a change and compare the same
 * pixel.
 */
#include "platform/render/Camera.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// These colours serve both to build the scene and to check the picture, so changing one keeps the
// two in step.
const Color kSkyTop = rgb(0.20f, 0.40f, 0.85f);
const Color kSkyHorizon = rgb(0.55f, 0.75f, 0.95f);
const Color kGround = rgb(0.30f, 0.55f, 0.25f);
const Color kRed = rgb(0.90f, 0.12f, 0.10f);
const Color kBlue = rgb(0.12f, 0.25f, 0.90f);
const Color kYellow = rgb(0.92f, 0.82f, 0.10f);

float luminance(const Color& c) {
    // The weights add up to 1, so white gives 1. Green counts most, as it does for the eye.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The same hue and saturation as `reference`, whatever the brightness.
bool sameTint(const Color& pixel, const Color& reference) {
    // Taken as directions without alpha: red at half brightness, (0.45, 0.06, 0.05), points the
    // same way as the full red, so their dot product is 1.
    const Vec3 a(pixel), b(reference);
    // The length test comes first because a black pixel has no direction and can't be normalised.
    // The limit of 0.995 allows an angle of a little under 6 degrees.
    return glm::length(a) > 0.05f && glm::dot(glm::normalize(a), glm::normalize(b)) > 0.995f;
}

int countTinted(const Bitmap& picture, const Color& reference) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += sameTint(picture.pixel(x, y), reference) ? 1 : 0;
        }
    }
    return count;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { KA_REQUIRE_GL(gl); }

    GameObject* solid(const char* name, const std::shared_ptr<Mesh>& mesh, const Color& color,
                      const Vec3& at) {
        GameObject* object = GameObject::create(name);
        object->transform().setPosition(at);
        auto material = Material::create(color);
        material->rimStrength = 0.0f; // keeps every lit pixel an exact multiple of the colour
        object->addComponent<MeshRenderer>(mesh, material);
        return object;
    }

    // Ground, three boxes (the yellow one floating, so its shadow is in plain view), a sphere,
    // a camera above and behind, a sun from high up; white light and grey ambient so that lit
    // surfaces keep their colour's tint.
    void buildScene() {
        RenderSettings& settings = RenderSettings::current();
        settings.skyTop = kSkyTop;
        settings.skyHorizon = kSkyHorizon;
        // Fog would mix another colour into distant ground and spoil the tint checks.
        settings.fog = false;
        settings.ambient = rgb(0.4f, 0.4f, 0.4f);
        solid("ground", MeshBuilder::plane({40, 40}, 4, 4), kGround, Vec3(0));
        // One mesh serves all three boxes; only material and position differ.
        auto cube = MeshBuilder::box({1, 1, 1});
        // Half a unit up puts the base of the unit cube exactly on the ground.
        solid("red", cube, kRed, Vec3(-2.0f, 0.5f, 2.0f));
        solid("blue", cube, kBlue, Vec3(0.0f, 0.5f, 4.0f));
        floating = solid("yellow", cube, kYellow, Vec3(2.0f, 2.0f, 0.5f));
        solid("ball", MeshBuilder::sphere(0.6f), rgb(0.9f, 0.9f, 0.9f), Vec3(0.0f, 0.6f, 1.0f));

        camera = GameObject::create("camera")->addComponent<Camera>();
        camera->transform().setPosition(Vec3(0.0f, 5.0f, -7.0f));
        camera->transform().setRotation(lookRotation(Vec3(0.0f, 0.8f, 2.0f) - Vec3(0.0f, 5.0f, -7.0f)));
        light = GameObject::create("sun")->addComponent<Light>();
        light->color = kWhite;
        light->transform().setRotation(lookRotation(sunDirection));
    }

    // Where a world point shows in the picture, in pixels from the top-left.
    std::pair<int, int> pixelOf(const Vec3& world) const {
        // Needs the camera made by buildScene. The aspect ratio must be that of the picture, or
        // the horizontal position would be off.
        const Vec3 viewport = camera->worldToViewportPoint(world, static_cast<float>(kWidth) / kHeight);
        // The viewport's y grows upward and the picture's rows grow downward, hence the flip:
        // (0.5, 0.75) becomes column 160 and row 60.
        return {static_cast<int>(viewport.x * kWidth), static_cast<int>((1.0f - viewport.y) * kHeight)};
    }

    // Each call also advances the game by one frame, so timed things age between two pictures.
    // Tests that compare exact colours pass one sample, which keeps edge pixels from being mixed.
    Bitmap draw(int samples = 4) {
        engine.tick(1.0f / 60.0f);
        std::string error;
        Bitmap picture = gl.renderer().renderToBitmap(kWidth, kHeight, samples, &error);
        EXPECT_EQ(error, "");
        // Fails the test for any GL error left pending, even when the renderer itself reported
        // success.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return picture;
    }

    Engine engine;
    // Declared after the engine, so it is torn down first, while the engine still exists.
    test::GlTestContext gl;
    // These three stay null until buildScene has run.
    Camera* camera = nullptr;
    Light* light = nullptr;
    GameObject* floating = nullptr;
    // Mostly downward with a slight lean to +x and +z, so the shadow lands beside the spot
    // directly below the box.
    const Vec3 sunDirection = glm::normalize(Vec3(0.25f, -1.0f, 0.15f));
};

TEST_F(RendererTest, DrawsTheSceneWithSkyGroundBoxesAndShadows) {
    buildScene();
    const Bitmap picture = draw();
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);

    std::set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color c = picture.pixel(x, y);
            // Packs the three channels into one number of 8 bits each, so the set counts distinct
            // colours; pure red becomes 0xFF0000.
            colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                           static_cast<std::uint32_t>(c.g * 255) << 8 |
                           static_cast<std::uint32_t>(c.b * 255));
        }
    }
    EXPECT_GT(colours.size(), 300u) << "not a blank or flat picture";

    // Every sixteenth column gives 20 samples across the picture, checked in the top and the
    // bottom row.
    for (int x = 0; x < kWidth; x += 16) {
        const Color top = picture.pixel(x, 0);
        for (int channel = 0; channel < 3; ++channel) {
            // The top row shows some mixture of the two sky colours, in a proportion the test
            // doesn't compute, so each channel is only held between the two with a small margin.
            EXPECT_GE(top[channel], std::min(kSkyTop[channel], kSkyHorizon[channel]) - 0.02f) << "x " << x;
            EXPECT_LE(top[channel], std::max(kSkyTop[channel], kSkyHorizon[channel]) + 0.02f) << "x " << x;
        }
        EXPECT_TRUE(sameTint(picture.pixel(x, kHeight - 1), kGround)) << "ground along the bottom, x " << x;
    }
    // Tint ignores brightness, so sunlit and shaded sides of a box both count.
    EXPECT_GT(countTinted(picture, kRed), 200);
    EXPECT_GT(countTinted(picture, kBlue), 200);
    EXPECT_GT(countTinted(picture, kYellow), 200);

    // The floating box's shadow falls along the sun's direction onto the ground.
    const Vec3 boxCentre = floating->transform().position();
    // Follows the sunlight from the box's centre down to y = 0. The direction is (0.25, -1, 0.15)
    // before scaling, and dividing by its y cancels the scaling: from (2, 2, 0.5) the shift is 0.5
    // in x and 0.3 in z, landing at (2.5, 0, 0.8).
    const Vec3 shadowCentre = boxCentre + sunDirection * (boxCentre.y / -sunDirection.y);
    const auto [sx, sy] = pixelOf(shadowCentre);
    // Three units to the side is well clear of the shadow of a box one unit wide.
    const auto [lx, ly] = pixelOf(shadowCentre + Vec3(3.0f, 0.0f, 0.0f));
    const Color shadowed = picture.pixel(sx, sy);
    const Color lit = picture.pixel(lx, ly);
    // Both points must really show ground before their brightness can be compared; a box in front
    // of either would make the comparison meaningless.
    EXPECT_TRUE(sameTint(shadowed, kGround));
    EXPECT_TRUE(sameTint(lit, kGround));
    // The ambient light keeps the shadow from turning black, which is why it still has a tint to
    // test.
    EXPECT_LT(luminance(shadowed), 0.8f * luminance(lit)) << "the ground under the box is darker";
}

TEST_F(RendererTest, ScreenshotsAreWrittenAsPng) {
    buildScene();
    const Bitmap picture = draw(1);
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "knockabout-render-test.png";
    std::string error;
    ASSERT_TRUE(picture.savePng(file.string(), &error)) << error;

    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels per pixel whatever the file holds, matching the bitmap's
    // bytes; the file's own number goes into channels.
    stbi_uc* loaded = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // PNG loses nothing, so the bytes must match exactly. The loaded pointer carries no length:
    // the comparison runs for as many bytes as the picture has.
    EXPECT_TRUE(std::equal(picture.bytes().begin(), picture.bytes().end(), loaded));
    // The pixels were allocated by the image library and have to be released through it.
    stbi_image_free(loaded);
    std::filesystem::remove(file);
    // KA_KEEP_SHOT=file.png keeps the test scene's picture for a look.
    if (const char* keep = std::getenv("KA_KEEP_SHOT")) {
        picture.savePng(keep);
    }

    // A failed save must return false and name the path in its message.
    EXPECT_FALSE(picture.savePng("/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST_F(RendererTest, ThePoseProviderDecidesWhereObjectsAreDrawn) {
    buildScene();
    // Despite the variable's name, this is a separate magenta marker and not the scene's red box.
    // Its own transform is never moved.
    GameObject* red = GameObject::create("marker");
    // Unlit, so neither sun nor shadow changes the colour and the pixel can be compared exactly.
    auto material = Material::create(rgb(1.0f, 0.0f, 1.0f), Material::Shading::Unlit);
    red->addComponent<MeshRenderer>(MeshBuilder::box({1, 1, 1}), material);
    const Vec3 drawnAt(-3.0f, 1.0f, -1.0f);
    // The function refers to local variables, so pictures using it must be drawn while this test
    // body is still running.
    gl.renderer().setPoseProvider([&](const GameObject& object, Vec3& position, Quat& rotation) {
        if (&object != red) {
            return false;
        }
        position = drawnAt;
        rotation = identityQuat();
        return true;
    });
    const Bitmap picture = draw(1);
    const auto [x, y] = pixelOf(drawnAt);
    EXPECT_EQ(picture.pixel(x, y), rgb(1.0f, 0.0f, 1.0f));
    // The marker's own place at the origin: magenta here would mean the supplied pose was ignored.
    const auto [ox, oy] = pixelOf(Vec3(0.0f));
    EXPECT_NE(picture.pixel(ox, oy), rgb(1.0f, 0.0f, 1.0f)) << "not at the transform's position";
}

TEST_F(RendererTest, TransparentParticleAndLineLayersShowOverTheScene) {
    buildScene();
    // The same view without the extra layers, so the colour beneath the glass can be read at the
    // same pixel.
    const Bitmap before = draw(1);

    GameObject* glass = GameObject::create("glass");
    // The red box's front face is at z = 1.5, so the glass at z = 1 stands between it and the
    // camera.
    glass->transform().setPosition(Vec3(-2.0f, 0.5f, 1.0f));
    auto see = Material::create(Color(0.0f, 1.0f, 1.0f, 0.5f), Material::Shading::Unlit);
    see->transparent = true;
    glass->addComponent<MeshRenderer>(MeshBuilder::box({1.2f, 1.2f, 0.1f}), see);

    GameObject* sparks = GameObject::create("sparks");
    sparks->transform().setPosition(Vec3(2.0f, 3.0f, 0.0f));
    ParticleEmitter* emitter = sparks->addComponent<ParticleEmitter>();
    emitter->speed = {0.0f, 0.0f};
    emitter->size = {0.8f, 0.8f};
    emitter->colorA = emitter->colorB = rgb(1.0f, 0.0f, 1.0f);
    emitter->playOnAwake = false;
    emitter->emit(5);
    // Lasts 1 s so that it outlives the frame stepped inside draw.
    DebugLines::current().add(Vec3(-4, 4, 0), Vec3(4, 4, 0), rgb(0, 1, 0), 1.0f);

    const Bitmap after = draw(1);
    EXPECT_EQ(gl.renderer().stats().particles, 5);
    EXPECT_EQ(gl.renderer().stats().lines, 1);

    // Half cyan over the red box: the blend of the two.
    const auto [gx, gy] = pixelOf(Vec3(-2.0f, 0.5f, 1.0f));
    const Color blended = after.pixel(gx, gy);
    const Color under = before.pixel(gx, gy);
    // At half opacity each channel is the average of glass and background. Cyan has green 1 and
    // red 0, so a background green of 0.1 becomes 0.55, while red is simply halved.
    EXPECT_NEAR(blended.g, under.g * 0.5f + 0.5f, 0.03f);
    EXPECT_NEAR(blended.r, under.r * 0.5f, 0.03f);
    // The soft dot is opaque at its centre.
    const auto [px, py] = pixelOf(Vec3(2.0f, 3.0f, 0.0f));
    EXPECT_GT(after.pixel(px, py).r, 0.8f);
    EXPECT_LT(after.pixel(px, py).g, 0.3f);
    const auto [lx, ly] = pixelOf(Vec3(-1.0f, 4.0f, 0.0f));
    bool lineFound = false;
    // Rounding to whole pixels may put the thin line a row or so away from the computed one, so
    // five rows are searched.
    for (int dy = -2; dy <= 2; ++dy) {
        lineFound = lineFound || after.pixel(lx, ly + dy) == rgb(0, 1, 0);
    }
    EXPECT_TRUE(lineFound);
}

TEST_F(RendererTest, TexturedParticlesShowTheirTextureUprightWithItsAlpha) {
    buildScene();
    // Magenta over cyan on the left, cyan over nothing on the right: tells up from down, left from
    // right and whether the clear part lets the sky through.
    const Color magenta = rgb(1.0f, 0.0f, 1.0f), cyan = rgb(0.0f, 1.0f, 1.0f);
    Bitmap pixels(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4, left = x < 4;
            // The clear quarter is yellow with zero alpha: if alpha were ignored, yellow would
            // show up there.
            pixels.setPixel(x, y, left ? (top ? magenta : cyan) : (top ? cyan : Color(1, 1, 0, 0)));
        }
    }
    const Vec3 centre(2.0f, 3.5f, 0.0f);
    const float size = 2.0f;
    const Bitmap before = draw(1);
    GameObject* object = GameObject::create("textured");
    object->transform().setPosition(centre);
    ParticleEmitter* emitter = object->addComponent<ParticleEmitter>();
    emitter->playOnAwake = false;
    emitter->speed = {0.0f, 0.0f};
    emitter->radius = 0.0f;
    emitter->size = {size, size};
    emitter->look = ParticleEmitter::Look::Star; // the texture wins over the generated sprite
    // Nearest filtering keeps the four quarters from mixing at their borders, which the exact
    // comparisons below need.
    emitter->texture = Texture::fromBitmap(pixels, {Texture::Filter::Nearest, Texture::Wrap::Clamp, false});
    emitter->emit(1);
    const Bitmap after = draw(1);

    const Quat turn = camera->transform().rotation();
    // The sprite is expected to face the camera, so its quarters are found along the camera's own
    // right and up axes. A quarter of the size, 0.5 units, leads from the centre to the middle of
    // each quarter.
    const Vec3 right = turn * kRight * (size * 0.25f), up = turn * kUp * (size * 0.25f);
    const auto at = [&](const Bitmap& picture, const Vec3& point) {
        const auto [x, y] = pixelOf(point);
        return picture.pixel(x, y);
    };
    EXPECT_EQ(at(after, centre - right + up), magenta);
    EXPECT_EQ(at(after, centre + right + up), cyan);
    EXPECT_EQ(at(after, centre - right - up), cyan);
    // Compared with the earlier picture, as the background colour at this spot isn't known
    // beforehand.
    EXPECT_EQ(at(after, centre + right - up), at(before, centre + right - up)) << "the clear quarter";
}

TEST_F(RendererTest, ChangedAndDroppedMeshesAreHandledOnTheGpu) {
    buildScene();
    GameObject* marker = GameObject::create("marker");
    marker->transform().setPosition(Vec3(-3.0f, 1.0f, -1.0f));
    // White leaves the vertex colours unchanged, so the pixel shows exactly what the mesh holds.
    auto material = Material::create(kWhite, Material::Shading::Unlit);
    auto mesh = MeshBuilder::box({1, 1, 1});
    mesh->setVertexColor(rgb(1.0f, 0.0f, 1.0f));
    MeshRenderer* renderer = marker->addComponent<MeshRenderer>(mesh, material);
    const auto [x, y] = pixelOf(Vec3(-3.0f, 1.0f, -1.0f));
    EXPECT_EQ(draw(1).pixel(x, y), rgb(1.0f, 0.0f, 1.0f));

    // Changes the same mesh object that has already been drawn once, so a stale copy on the GPU
    // would still show magenta.
    mesh->setVertexColor(rgb(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(draw(1).pixel(x, y), rgb(0.0f, 1.0f, 0.0f)) << "the new vertex colours were uploaded";

    renderer->setSharedMesh(MeshBuilder::box({0.2f, 0.2f, 0.2f}));
    // The renderer was given another mesh just above, so this lets go of the test's own reference
    // to the old one.
    mesh.reset(); // its GL objects go back on the next frame
    const Bitmap picture = draw(1);
    // Beside the centre of the small replacement box, nothing of the old green mesh may remain.
    EXPECT_NE(picture.pixel(x + 8, y), rgb(0.0f, 1.0f, 0.0f));

    // The renderer can go before the meshes it drew; they are dropped later without GL.
    gl.closeRenderer();
}

TEST_F(RendererTest, WithoutACameraThePictureIsBlack) {
    // No scene is built here, so there is no camera; drawing must still succeed without an error.
    const Bitmap picture = draw(1);
    EXPECT_EQ(picture.pixel(kWidth / 2, kHeight / 2), kBlack);
    std::string error;
    // A width of zero gives an empty bitmap and a message.
    EXPECT_TRUE(gl.renderer().renderToBitmap(0, 10, 1, &error).empty());
    EXPECT_FALSE(error.empty());
}

} // namespace
