#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "template/Level.h"
#include "template/LevelUnitIdentify.h"

#include <vector>

namespace ka::kit {

// The kit's level grid: one cell per level of the stored level list, `column` cells a row.
class LevelController final : public engine::Component {
    KA_COMPONENT(LevelController)
public:
    // Levels of a fresh list.
    int totalLevel = 0;
    // Templates of a cell (with a LevelUnitIdentify) and of a row.
    engine::Ref<engine::GameObject> prefab_LevelUnit;
    engine::Ref<engine::GameObject> prefab_LevelRow;
    // Where the rows go.
    engine::Ref<engine::Transform> parent;
    std::vector<Level> levels;
    // Cells per row; a value below 1 (a scene's mistake) is logged and taken as 1.
    int column = 3;
    // Read by nothing.
    int clearTmpLv = 0;
    bool isFocusTmp = false;
    // The cells made, in level order.
    std::vector<engine::Ref<LevelUnitIdentify>> levelUnitIdentifies;

    // Makes a fresh level list of totalLevel levels when none is stored, then the grid.
    void Start() override;
    // Makes one cell per stored level, a new row every `column` cells.
    void GenerateLevel();
    // Records level 2 cleared with 3 stars and shows the second and third cells anew (the kit's
    // demonstration); a grid with fewer cells shows what it has.
    void UpdateLv();
};

} // namespace ka::kit
