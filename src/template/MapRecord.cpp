/*
 * Turns a won match into one more star for its map in the saved level list. Start registers for
 * EndGame, OnEndGame passes wins on, and RecordWin, being static, works without a component.
 */
#include "template/MapRecord.h"

#include "core/EventDispatcherExtension.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

#include <algorithm>

namespace ka::kit {

void MapRecord::Start() {
    EventDispatcherExtension::RegisterListener(this, EventID::EndGame,
                                               EventListener(this, &MapRecord::OnEndGame));
}

void MapRecord::OnEndGame(engine::Component* /*sender*/, const EventPayload& won) {
    if (won.asBool()) {
        RecordWin(map, mapCount);
    }
}

void MapRecord::RecordWin(Scene map, int mapCount) {
    SaveData& data = *SaveData::Instance();
    if (data.GetStringData(SaveDataKey::Level_Current).empty()) {
        data.InitLv(mapCount);
    }
    const int id = static_cast<int>(map);
    for (const Level& level : data.GetLevel()) {
        // Stored stars of 2 become 3, 7 becomes 3 and -5 becomes 1. Testing against kMaxStars
        // before adding keeps a huge stored value from overflowing.
        if (level.ID == id) {
            // A damaged record's stars may be anything; the count never runs past three.
            data.SetLevel(id, level.Stars >= kMaxStars ? kMaxStars : std::max(level.Stars, 0) + 1);
            return;
        }
    }
}

} // namespace ka::kit
