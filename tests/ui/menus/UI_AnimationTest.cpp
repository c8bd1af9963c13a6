/*
 * Checks the total duration and the playback of a group of moves, each tied to its own transform.
 * A move with isTo set travels out by its offset and ends back where it stood, and one without it
 * starts displaced and travels in to its place. Playback can be started again while it is running
 * without losing the rest positions.
 */
#include "ui/menus/UI_Animation.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::TweenObject;
using ka::UITween;

namespace {

// The last member is the rest position, which ShowWithAnimation fills in when it starts. Linear
// easing means that half the time gives half the distance.
UITween move(bool isTo, Vec3 end, float duration, float delay) {
    return UITween{isTo, end, duration, Ease::Linear, delay, Vec3(0.0f)};
}

TEST(UI_AnimationTest, TheDurationIsTheLongestMoveWithItsDelay) {
    Engine engine;
    auto* animation = GameObject::create("Animation")->addComponent<ka::UI_Animation>();
    EXPECT_EQ(animation->GetDuration(), 0.0f);
    Transform& a = GameObject::create("a")->transform();
    Transform& b = GameObject::create("b")->transform();
    animation->anims = {TweenObject{&a, move(true, Vec3(1.0f), 0.3f, 0.2f)},
                        TweenObject{&b, move(true, Vec3(1.0f), 0.4f, 0.0f)}};
    // 0.3 + 0.2 = 0.5 wins over 0.4 + 0.0, although the second move has the longer duration.
    EXPECT_FLOAT_EQ(animation->GetDuration(), 0.5f);
}

TEST(UI_AnimationTest, MovesAwayAndBackOrComesInFromTheOffsetOnRealTime) {
    Engine engine;
    Transform& away = GameObject::create("away")->transform();
    away.setPosition({5.0f, 0.0f, 0.0f});
    Transform& in = GameObject::create("in")->transform();
    auto* animation = GameObject::create("Animation")->addComponent<ka::UI_Animation>();
    animation->anims = {TweenObject{&away, move(true, {0.0f, 100.0f, 0.0f}, 0.4f, 0.0f)},
                        TweenObject{&in, move(false, {-300.0f, 0.0f, 0.0f}, 0.4f, 0.0f)}};
    // Paused: menus still move.
    Time::setTimeScale(0.0f);
    animation->ShowWithAnimation();
    EXPECT_EQ(in.position(), Vec3(-300.0f, 0.0f, 0.0f)) << "a fly-in starts at its offset at once";
    EXPECT_EQ(animation->anims[0].tween.defaultPos, Vec3(5.0f, 0.0f, 0.0f));

    engine.runFrames(12); // 0.2 s
    EXPECT_NEAR(away.position().y, 50.0f, 1.0f) << "half-way up";
    EXPECT_NEAR(in.position().x, -150.0f, 3.0f);

    // Started again mid-flight: each element first comes to rest, so nothing is left displaced.
    animation->ShowWithAnimation();
    // `away` was near y = 50 when the restart came. Had that been taken as its rest position, the
    // element would have ended there instead of at y = 0.
    EXPECT_EQ(animation->anims[0].tween.defaultPos, Vec3(5.0f, 0.0f, 0.0f));
    // 30 frames are 0.5 s, enough for the restarted moves of 0.4 s to finish.
    engine.runFrames(30);
    EXPECT_EQ(away.position(), Vec3(5.0f, 0.0f, 0.0f)) << "snapped back to where it started";
    EXPECT_EQ(in.position(), Vec3(0.0f));
    Time::setTimeScale(1.0f);
}

} // namespace
