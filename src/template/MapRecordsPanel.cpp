#include "template/MapRecordsPanel.h"

#include "core/Scene.h"
#include "match/DontDestroyObject.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ka::kit {

namespace {

std::string upper(std::string_view name) {
    std::string text(name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

void MapRecordsPanel::Start() {
    // The lobby's persistent object remembers the map it loaded last: the next match's.
    ShowRecords(DontDestroyObject::IsNull() ? 0 : DontDestroyObject::Instance()->PreMap);
}

void MapRecordsPanel::ShowRecords(int nextMap) {
    LevelController* levels = grid ? grid.get() : getComponent<LevelController>();
    if (levels == nullptr) {
        return;
    }
    const std::size_t count = std::min(levels->levels.size(), levels->levelUnitIdentifies.size());
    for (std::size_t i = 0; i < count; ++i) {
        LevelUnitIdentify* cell = levels->levelUnitIdentifies[i].get();
        if (cell == nullptr) {
            continue;
        }
        const Level& level = levels->levels[i];
        // SetInfo leaves the background of a cell neither won nor next as it was, which the grid
        // may have made the stored focus's.
        if (engine::Image* background = cell->img_BG.get()) {
            background->sprite = cell->spr_NotClear;
        }
        cell->SetInfo(level.ID, level.Stars, level.ID == nextMap, level.IsClear);
        if (engine::Transform* label = cell->transform().find(kMapName)) {
            if (auto* text = label->gameObject().getComponent<engine::Text>()) {
                // A record of no known map (a list from a newer build) shows its number alone.
                const bool known = level.ID >= static_cast<int>(Scene::Rooftop) &&
                                   level.ID <= static_cast<int>(Scene::Volcano);
                text->setText(known ? upper(SceneName(static_cast<Scene>(level.ID))) : std::string());
            }
        }
    }
}

} // namespace ka::kit
