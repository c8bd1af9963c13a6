/*
 * Checks how a won match becomes stars in the stored level list, where each map owns one record of
 * id, stars, cleared flag and focus flag. Two tests call RecordWin directly and compare the raw
 * text, so that untouched and damaged records are checked too. The last one posts end-of-match
 * events to a component in a running scene, which covers the path from the event to the store.
 */
#include "template/MapRecord.h"

#include "core/EventDispatcherExtension.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

#include <gtest/gtest.h>
#include <string>

using namespace ka::kit;
using ka::Scene;

namespace {

class MapRecordTest : public testing::Test {
protected:
    std::string stored() const { return SaveData::Instance()->GetStringData(SaveDataKey::Level_Current); }

    testing_support::TempDataFolder folder;
    engine::Engine engine;
};

TEST_F(MapRecordTest, EveryWinOnAMapAddsAStarUpToThree) {
    // Space owns record 3. The fresh list focuses record 1; the win gives record 3 a star and its
    // cleared flag and focuses record 4. Record 1 keeps its own focus, so two records are focused.
    MapRecord::RecordWin(Scene::Space, 4);
    EXPECT_EQ(stored(), "1,0,0,1|2,0,0,0|3,1,1,0|4,0,0,1|") << "the list is made on the first win";
    MapRecord::RecordWin(Scene::Space, 4);
    MapRecord::RecordWin(Scene::Rooftop, 4);
    MapRecord::RecordWin(Scene::Space, 4);
    MapRecord::RecordWin(Scene::Space, 4);
    const std::vector<Level> levels = SaveData::Instance()->GetLevel();
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].Stars, 1);
    EXPECT_TRUE(levels[0].IsClear);
    EXPECT_EQ(levels[1].Stars, 0);
    EXPECT_FALSE(levels[1].IsClear);
    EXPECT_EQ(levels[2].Stars, 3) << "four wins, three stars";
}

TEST_F(MapRecordTest, ADamagedListKeepsWhatItHolds) {
    struct Case {
        const char* before;
        const char* after;
    };
    // In the second case adding one to the largest int would overflow, so the stars stay, but the
    // focus still moves to record 4. In the third, a negative count is taken as none, so -5
    // becomes 1.
    const Case cases[] = {
        // The map's record cannot be read: nothing is recorded and nothing is lost.
        {"1,0,0,1|2,0,0,0|3,x,1,0|4,0,0,0|", "1,0,0,1|2,0,0,0|3,x,1,0|4,0,0,0|"},
        // Stars beyond any win count stay where they are, without running over.
        {"1,0,0,1|2,0,0,0|3,2147483647,1,0|4,0,0,0|", "1,0,0,1|2,0,0,0|3,2147483647,1,0|4,0,0,1|"},
        {"1,0,0,1|2,0,0,0|3,-5,0,0|4,0,0,0|", "1,0,0,1|2,0,0,0|3,1,1,0|4,0,0,1|"},
        // A list from before a map existed has no record for it.
        {"1,0,0,1|2,0,0,0|", "1,0,0,1|2,0,0,0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SaveData::Instance()->SaveDataWithKey(SaveDataKey::Level_Current, c.before);
        MapRecord::RecordWin(Scene::Space, 4);
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(MapRecordTest, OnlyAWonMatchOnItsMapCounts) {
    engine::GameObject* object = engine::GameObject::create("GameManager");
    MapRecord* record = object->addComponent<MapRecord>();
    // The map is set before the first frame, so the component already knows its record when an
    // event arrives.
    record->map = Scene::Hockey;
    engine.runFrames(1);

    // A lost match does not even create the fresh list, which is why the text is still empty.
    ka::EventDispatcherExtension::PostEvent(record, ka::EventID::EndGame, false);
    EXPECT_EQ(stored(), "") << "a lost match records nothing";
    ka::EventDispatcherExtension::PostEvent(record, ka::EventID::EndGame, true);
    EXPECT_EQ(stored(), "1,0,0,1|2,1,1,0|3,0,0,1|4,0,0,0|");
}

} // namespace
