/*
 * Checks that scrolling sets the texture offset to speed times game time, wrapped to its fraction,
 * and that it does so on a material belonging to the one renderer, leaving the material it was
 * created with unchanged.
 */
#include "ui/menus/ScrollTexture.h"

#include "platform/render/MeshBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ScrollTextureTest, TheOffsetFollowsGameTimeOnTheRenderersOwnMaterial) {
    Engine engine;
    auto shared = Material::create(Color(1.0f));
    const auto mesh = MeshBuilder::plane({1.0f, 1.0f});
    GameObject* wall = GameObject::create("Wall");
    auto* renderer = wall->addComponent<MeshRenderer>(mesh, shared);
    auto* scroll = wall->addComponent<ka::ScrollTexture>();
    scroll->scrollSpeedX = 0.25f;
    scroll->scrollSpeedY = -0.5f;
    GameObject::create("Other")->addComponent<MeshRenderer>(mesh, shared);

    engine.runFor(3.0f);
    const Vec2 offset = renderer->sharedMaterial()->textureOffset;
    const float t = static_cast<float>(engine.clocks().time);
    // Whole repeats make no difference to a repeating texture, so only the fraction is kept.
    EXPECT_NEAR(offset.x, 0.25f * t - std::floor(0.25f * t), 1e-4f);
    // Taking the floor away keeps a negative speed in the range from 0 up to 1: at t = 3.25 the
    // product is -1.625, its floor is -2, and the offset is 0.375.
    EXPECT_NEAR(offset.y, -0.5f * t - std::floor(-0.5f * t), 1e-4f);
    EXPECT_EQ(shared->textureOffset, Vec2(0.0f)) << "the shared material stays still";
}

} // namespace
