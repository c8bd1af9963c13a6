/*
 * Checks what the render world lists and what a draw list makes of it, using matrices and counts
 * without drawing a picture. The fixture owns an engine and one box mesh that its renderers share,
 * so objects differ only in material and place. Tests create objects, change their state, and then
 * read the current world or collect a draw list from it. Destroyed objects and timed lines are
 * checked after the engine has been stepped.
 */
#include "platform/render/RenderWorld.h"

#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderWorldTest : public ::testing::Test {
protected:
    MeshRenderer* box(const std::string& name, const Vec3& position, std::shared_ptr<Material> material) {
        // Every box made here uses the fixture's mesh, so two boxes with the same material form an
        // equal mesh and material pair.
        GameObject* object = GameObject::create(name);
        object->transform().setPosition(position);
        return object->addComponent<MeshRenderer>(mesh, std::move(material));
    }

    // A camera at the origin looking along +Z.
    DrawList::View view() const {
        // Needs an enabled camera in the scene, since the main camera is used right away.
        Camera* camera = Camera::main();
        return {
            camera->projectionMatrix(1.0f) * camera->viewMatrix(), camera->transform().position(), ~0u, {}};
    }

    Engine engine;
    // Declared after the engine, so it is built after it and released before it.
    std::shared_ptr<Mesh> mesh = MeshBuilder::box({1, 1, 1});
};

TEST_F(RenderWorldTest, TheMainCameraIsTheFirstEnabledOne) {
    Camera* first = GameObject::create("first")->addComponent<Camera>();
    Camera* second = GameObject::create("second")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first) << "creation order, not the order of enabling";
    GameObject::destroy(first->gameObject());
    // A step of zero seconds runs a frame without advancing time, so that the destroyed camera is
    // gone before the next check.
    engine.tick(0.0f);
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Light::main(), nullptr);
}

TEST_F(RenderWorldTest, OnlyEnabledRenderersOnActiveObjectsAreListed) {
    auto paint = Material::create(rgb(1, 0, 0));
    MeshRenderer* a = box("a", Vec3(0), paint);
    MeshRenderer* b = box("b", Vec3(0), paint);
    EXPECT_EQ(RenderWorld::current().renderers().size(), 2u);
    a->setEnabled(false);
    // The two ways of leaving the list: disabling the component and deactivating its object. Both
    // must show without a frame being run.
    b->gameObject().setActive(false);
    EXPECT_TRUE(RenderWorld::current().renderers().empty());
    b->gameObject().setActive(true);
    GameObject* copy = GameObject::instantiate(b->gameObject());
    // These are b and its copy; a is still disabled.
    EXPECT_EQ(RenderWorld::current().renderers().size(), 2u);
    MeshRenderer* copied = copy->getComponent<MeshRenderer>();
    EXPECT_EQ(copied->sharedMesh(), b->sharedMesh()) << "copies share the mesh";
    EXPECT_EQ(copied->sharedMaterial(), paint) << "and the material";
    GameObject::destroy(copy);
    engine.tick(0.0f);
    EXPECT_EQ(RenderWorld::current().renderers().size(), 1u);
}

TEST_F(RenderWorldTest, DrawListCullsWhatTheCameraCannotSeeAndBatchesEqualPairs) {
    GameObject::create("camera")->addComponent<Camera>();
    auto red = Material::create(rgb(1, 0, 0));
    auto glass = Material::create(withAlpha(kWhite, 0.5f));
    glass->transparent = true;
    box("behind", Vec3(0, 0, -10), red);
    box("near", Vec3(0, 0, 5), red);
    box("far", Vec3(0, 0, 50), red);
    box("glassNear", Vec3(1, 0, 5), glass);
    box("glassFar", Vec3(1, 0, 30), glass);
    box("otherMaterial", Vec3(-1, 0, 8), Material::create(rgb(0, 1, 0)));

    DrawList list;
    list.collect(RenderWorld::current(), view());
    // Only the box at z = -10 lies behind the camera. The other five split into three opaque and
    // two transparent.
    EXPECT_EQ(list.renderersCulled(), 1);
    ASSERT_EQ(list.opaque().size(), 3u);
    // The two red boxes follow each other, whichever material sorts first.
    const bool redFirst = list.opaque()[0].material == red.get();
    // If a red box comes first, the second entry must be red too. Otherwise the other material is
    // in front and the reds fill the last two places.
    EXPECT_EQ(list.opaque()[redFirst ? 1 : 2].material, red.get());
    ASSERT_EQ(list.transparent().size(), 2u);
    // Blending needs what lies behind to be drawn first, so the glass at z = 30 must precede the
    // one at z = 5 although it was created later.
    EXPECT_GT(list.transparent()[0].distance, list.transparent()[1].distance) << "farthest glass first";
}

TEST_F(RenderWorldTest, ThePoseProviderMovesAnObjectAndItsChildren) {
    auto paint = Material::create(kWhite);
    MeshRenderer* body = box("body", Vec3(0, 0, 0), paint);
    GameObject* hand = GameObject::create("hand", &body->transform());
    hand->transform().setLocalPosition(Vec3(0, 1, 0));
    hand->addComponent<MeshRenderer>(mesh, paint);

    DrawList list;
    list.setPoseProvider([&](const GameObject& object, Vec3& position, Quat& rotation) {
        if (&object != &body->gameObject()) {
            // False leaves an object with its own transform; the hand takes this path and still
            // moves through its parent.
            return false;
        }
        position = Vec3(5, 0, 0);
        rotation = identityQuat();
        return true;
    });
    // The fourth column of the matrix holds the translation.
    EXPECT_EQ(Vec3(list.worldMatrix(body->transform())[3]), Vec3(5, 0, 0));
    // The hand's local offset (0, 1, 0) is added to the supplied position (5, 0, 0).
    EXPECT_EQ(Vec3(list.worldMatrix(hand->transform())[3]), Vec3(5, 1, 0))
        << "the child rides on the drawn pose";
    EXPECT_EQ(body->transform().position(), Vec3(0)) << "the transform itself is untouched";
}

TEST_F(RenderWorldTest, DebugLinesLastTheirFrameOrTheirDuration) {
    DebugLines& lines = DebugLines::current();
    lines.add(Vec3(0), Vec3(1), kWhite);
    lines.addBox(Vec3(0), Vec3(1), identityQuat(), kWhite, 0.5f);
    // A box is drawn as its 12 edges, plus the single line.
    EXPECT_EQ(lines.lines().size(), 13u);
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(lines.lines().size(), 12u) << "the one-frame line was drawn after the frame it was added in";
    // About 0.32 s have passed, still short of the box's 0.5 s; the next run takes it to about
    // 0.62 s.
    engine.runFor(0.3f);
    EXPECT_EQ(lines.lines().size(), 12u);
    engine.runFor(0.3f);
    EXPECT_TRUE(lines.lines().empty());
}

} // namespace
