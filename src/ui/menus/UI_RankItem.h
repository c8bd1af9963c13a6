#pragma once

#include "core/RankData.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ka {

// One row of the leaderboard: the rank, the name, the level as "Lv " and the number, the nation's
// flag, and the highlight that marks the player's row.
class UI_RankItem final : public engine::Component {
    KA_COMPONENT(UI_RankItem)
public:
    engine::Ref<engine::Text> m_RankText;
    engine::Ref<engine::Text> m_NameText;
    engine::Ref<engine::Text> m_Point;
    engine::Ref<engine::Image> m_National;
    engine::Ref<engine::GameObject> m_Selected;
    // The row's own rectangle.
    engine::Ref<engine::RectTransform> Rect;
    ka::RankData RankData;

    // Takes the row's own rectangle.
    void Awake() override;
    // Shows `data` (rank, name, "Lv " + level) and the highlight exactly when `isSeleted`.
    void Set(const ka::RankData& data, bool isSeleted);
};

} // namespace ka
