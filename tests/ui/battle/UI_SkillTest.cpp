/*
 * Tests three battle widgets that are linked through events: a skill button, its cooldown overlay
 * and a kill counter. Mana events drive the overlay, a press posts the event chosen for the
 * button, and kill events set the counter's label. The fixture's engine is a member, so it already
 * exists when the constructor body builds the button and runs a first frame.
 */
#include "ui/battle/UI_Skill.h"

#include "core/EventDispatcherExtension.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "ui/battle/UI_CoolDown.h"
#include "ui/battle/UI_Kill.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::EventPayload;

namespace {

class UI_SkillTest : public ::testing::Test {
protected:
    UI_SkillTest() {
        GameObject* button = GameObject::create("SkillButton");
        skill = button->addComponent<ka::UI_Skill>();
        skill->eventID = EventID::SkillClick;
        auto* coolDown = button->addComponent<ka::UI_CoolDown>();
        for (int i = 0; i < 2; ++i) {
            // The same images are kept in overlays, so a test can read their fill directly.
            overlays.push_back(GameObject::create("overlay", &button->transform())->addComponent<Image>());
            coolDown->imageCDs.emplace_back(overlays.back());
        }
        skill->coolDown = coolDown;
        engine.runFrames(1); // the button listens from its first frame on
    }

    Engine engine;
    ka::UI_Skill* skill = nullptr;
    std::vector<Image*> overlays;
};

TEST_F(UI_SkillTest, TheOverlayFollowsThePlayersMana) {
    struct ManaCase {
        float mana, max, fill;
    };
    // The fill is the missing share of mana, 1 - mana / max: 25 of 100 gives 0.75. With a max of 0
    // the division would yield infinity or NaN, so a full overlay of 1 is expected instead.
    const ManaCase cases[] = {
        {0.0f, 100.0f, 1.0f},   {25.0f, 100.0f, 0.75f},
        {100.0f, 100.0f, 0.0f}, {30.0f, 0.0f, 1.0f}, // a fighter without mana shows the overlay full, not NaN
        {0.0f, 0.0f, 1.0f},
    };
    for (const ManaCase& c : cases) {
        ka::EventDispatcherExtension::PostEvent(nullptr, EventID::ManaChange, EventPayload(c.mana),
                                                EventPayload(c.max));
        for (const Image* overlay : overlays) {
            EXPECT_EQ(overlay->fillAmount(), c.fill) << c.mana << " of " << c.max;
        }
    }
}

TEST_F(UI_SkillTest, PressingPostsTheConfiguredEventAndKillsShowTheTotal) {
    std::vector<Component*> senders;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, EventID::SkillClick,
        ka::EventListener([&](Component* sender, const EventPayload&) { senders.push_back(sender); }));
    skill->OnSkillClick();
    // The button passes itself as sender, and the single entry also shows that one press posts
    // once.
    EXPECT_EQ(senders, std::vector<Component*>{skill});

    GameObject* counter = GameObject::create("KillCounter");
    auto* kills = counter->addComponent<ka::UI_Kill>();
    kills->killText = GameObject::create("label", &counter->transform())->addComponent<Text>();
    // No frame has run since the counter was added, so it must be listening already, unlike the
    // button in the fixture, which is given a frame first.
    for (int total = 1; total <= 3; ++total) {
        ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnPlayerKill, EventPayload(total));
    }
    EXPECT_EQ(kills->killText->text(), "3") << "the total carried by the event, not a count of events";
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnPlayerKill, EventPayload(12));
    EXPECT_EQ(kills->killText->text(), "12");
}

} // namespace
