/*
 * Fills one leaderboard row from an entry, writing through the widget references that are set and
 * skipping those that are not.
 */
#include "ui/menus/UI_RankItem.h"

#include <string>

namespace ka {

void UI_RankItem::Awake() {
    Rect = getComponent<engine::RectTransform>();
}

void UI_RankItem::Set(const ka::RankData& data, bool isSeleted) {
    RankData = data;
    if (engine::Text* rank = m_RankText.get()) {
        rank->setText(std::to_string(data.Rank));
    }
    if (engine::Text* name = m_NameText.get()) {
        name->setText(data.Name);
    }
    if (engine::Text* point = m_Point.get()) {
        point->setText("Lv " + std::to_string(data.Level));
    }
    // Set on every call, so a row filled again for another entry loses an earlier highlight.
    if (engine::GameObject* selected = m_Selected.get()) {
        selected->setActive(isSeleted);
    }
}

} // namespace ka
