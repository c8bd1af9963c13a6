/*
 * Checks the gold counter in two parts: the pure formatting of a number, and the label that
 * follows the stored gold. The second test saves gold through LocalDatabase and lets engine time
 * pass, so the label is seen at rest, halfway through a count and after being disabled.
 */
#include "template/MoneyController.h"

#include "core/LocalDatabase.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <limits>

using ka::kit::MoneyController;

namespace {

TEST(MoneyControllerTest, GroupsThousands) {
    // The smallest int is here because its magnitude, 2147483648, does not fit an int, so negating
    // the value before grouping would overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {std::numeric_limits<int>::max(), "2,147,483,647"},
        {std::numeric_limits<int>::min(), "-2,147,483,648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(MoneyController::Format(value), text) << value;
    }
}

TEST(MoneyControllerTest, ShowsTheStoredGoldAndCountsToEveryChange) {
    testing_support::TempDataFolder folder;
    ka::LocalDatabase::SaveGold(12345);
    engine::Engine engine;
    engine::GameObject* object = engine::GameObject::create("Gold");
    // Kept inactive until the label is wired, so the component is not enabled with txt_Gold still
    // null.
    object->setActive(false);
    auto* label = object->addComponent<engine::Text>();
    auto* counter = object->addComponent<MoneyController>();
    counter->txt_Gold = label;
    object->setActive(true);
    engine.runFrames(1);
    EXPECT_EQ(counter->currentGold, 12345);
    EXPECT_EQ(label->text(), "12,345");

    ka::LocalDatabase::SaveGold(0);
    // A quarter of a second is midway: the label has left 12,345 but not reached 0. After 0.65
    // seconds in all the count is over.
    engine.runFor(0.25f);
    EXPECT_NE(label->text(), "12,345") << "counting down";
    EXPECT_NE(label->text(), "0");
    engine.runFor(0.4f);
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(counter->currentGold, 0);

    object->setActive(false);
    ka::LocalDatabase::SaveGold(500);
    object->setActive(true);
    // No frame has run since the object was enabled, so the label jumps to 500 at once instead of
    // counting up to it.
    EXPECT_EQ(label->text(), "500") << "enabled again, it shows what was stored meanwhile";
    ka::LocalDatabase::SaveGold(2000);
    engine.runFor(1.0f);
    EXPECT_EQ(label->text(), "2,000");
}

} // namespace
