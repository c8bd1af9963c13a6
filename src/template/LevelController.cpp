/*
 * Builds the level grid from the saved level list and refreshes part of it on demand. Start makes
 * sure a list is stored before GenerateLevel reads it into levels and creates rows and cells.
 * UpdateLv writes to the save, reads the list back and finds the cells by the same index as their
 * levels. That match holds because all cells are copies of one template.
 */
#include "template/LevelController.h"

#include "platform/log/Log.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

#include <string>

namespace ka::kit {

void LevelController::Start() {
    SaveData& data = *SaveData::Instance();
    if (data.GetStringData(SaveDataKey::Level_Current).empty()) {
        data.InitLv(totalLevel);
    }
    GenerateLevel();
}

void LevelController::GenerateLevel() {
    levels = SaveData::Instance()->GetLevel();
    const engine::GameObject* unit = prefab_LevelUnit.get();
    const engine::GameObject* rowTemplate = prefab_LevelRow.get();
    // levels is already filled at this point, so without the templates the list is loaded but has
    // no cells.
    if (unit == nullptr || rowTemplate == nullptr) {
        engine::Log::error(
            "LevelController: prefab_LevelUnit and prefab_LevelRow must be set to show the levels");
        return;
    }
    // The correction stays in this local; column keeps the value the scene gave it.
    int perRow = column;
    if (perRow < 1) {
        engine::Log::error("LevelController: column " + std::to_string(column) +
                           " is no number of cells a row; one cell a row");
        perRow = 1;
    }
    engine::GameObject* row = nullptr;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // With 3 cells a row and 7 levels, rows start at indexes 0, 3 and 6. Index 0 always starts
        // one, so row is set before the first cell needs it.
        if (i % static_cast<std::size_t>(perRow) == 0) {
            row = engine::GameObject::instantiate(*rowTemplate, parent.get());
        }
        engine::GameObject* cellObject = engine::GameObject::instantiate(*unit, &row->transform());
        LevelUnitIdentify* cell = cellObject->getComponent<LevelUnitIdentify>();
        if (cell == nullptr) {
            continue;
        }
        const Level& level = levels[i];
        cell->SetInfo(level.ID, level.Stars, level.IsFocus, level.IsClear);
        levelUnitIdentifies.push_back(cell);
    }
}

void LevelController::UpdateLv() {
    SaveData& data = *SaveData::Instance();
    data.SetLevel(2, 3);
    levels = data.GetLevel();
    // The second and third levels, shown as stored (stars never drop below the best).
    for (std::size_t i = 1; i <= 2; ++i) {
        // Index 1 is the second level. A grid too short for the index gives null and the cell is
        // skipped.
        LevelUnitIdentify* cell = i < levelUnitIdentifies.size() ? levelUnitIdentifies[i].get() : nullptr;
        if (cell == nullptr || i >= levels.size()) {
            continue;
        }
        const Level& level = levels[i];
        cell->SetInfo(level.ID, level.Stars, level.IsFocus, level.IsClear);
    }
}

} // namespace ka::kit
