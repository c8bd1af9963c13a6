#pragma once

#include "core/EventPayload.h"
#include "core/RankData.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "ui/menus/NationalInfo.h"
#include "ui/menus/RankInfo.h"
#include "ui/menus/UI_RankItem.h"

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace ka {

// The leaderboard panel: ranks the player among simulated players of several nations by level.
//
// The first time it is built it creates one simulated player per template of InitData, each with a
// random level in [RankLevelRandomInit.x, .y) and experience in [RankExpRandomInit.x, .y) drawn from
// the game's random generator, adds the player's entry ("PLAYER", Vietnamese, with the player's
// stored level and experience) and stores the whole board at once (see RankStore). Afterwards it
// reloads the board, and the player's entry follows the stored level and experience; the simulated
// players never change, so the player climbs by levelling up.
//
// It shows the top MaxRankShow rows by level, highest first (entries of equal level in no
// particular order), highlights the player's row and adds it once more at the end, with its real
// rank, when the player is below the top rows. When it is created it moves the list so that the
// player's row is centred; without a player's entry nothing is highlighted or centred. A level-up
// while it is shown rebuilds the rows without moving the list. Opening it in the lobby reports
// "rank" with "rank_open" = 1.
class UI_Rank final : public engine::Component {
    KA_COMPONENT(UI_Rank)
public:
    // The container of the rows.
    engine::Ref<engine::Transform> m_Content;
    // The row template (carries a UI_RankItem); kept outside m_Content.
    engine::Ref<engine::GameObject> m_Item;
    RankInfoRef InitData;
    glm::ivec2 RankLevelRandomInit{1, 10};
    glm::ivec2 RankExpRandomInit{0, 100};
    // The flags the rows show for their nations.
    NationalInfoRef EnsignsData;
    // The rectangle moved to centre the player's row.
    engine::Ref<engine::RectTransform> m_ContentRect;
    // The row pitch the centring assumes.
    float _offsetWidth = 110.0f;
    int MaxRankShow = 50;
    std::vector<RankData> Ranks;
    engine::Ref<UI_RankItem> _playerRankItem;
    std::string PLayerId;

    // Loads the stored board, or makes and stores the first one; then builds the rows, centred.
    void Awake() override;
    // TrackingOpenRank(), then listens for LevelUp.
    void OnEnable() override;
    // Stops listening for LevelUp.
    void OnDisable() override;

    // The first build: the simulated players from InitData, then the player's entry, all stored.
    void Init();
    // Replaces Ranks with the stored board and PLayerId with the stored player's id.
    void LoadData();
    // Stores every entry, the player's id and the id list in one transaction.
    void SaveData();
    // Appends a new entry with a fresh id and `rank`'s name and nation; its level and experience are
    // drawn when `isInitPoint`, copied from `rank` otherwise. Returns the entry.
    RankData& CreateRank(const RankData& rank, bool isInitPoint);
    // Sorts, numbers and shows the top rows (and the player's below them); centres the player's row
    // when `isAlign`.
    void InitRanks(bool isAlign);
    // Sorts Ranks by level only, ascending when `isAsc`; equal levels end up in no defined order.
    void SortRanks(bool isAsc);
    // Reloads the board, gives the player's entry `level` and rebuilds the rows without centring.
    void OnLevelUp(int level);
    // Adds a copy of the row template as m_Content's last child showing `data`; remembers it as the
    // player's row when `isPlayer`.
    void InstantiateRankItem(const RankData& data, bool isPlayer);
    // Removes every row of m_Content (hidden at once, destroyed at the end of the frame).
    void ClearAllItems();
    // Moves m_ContentRect vertically to GetCenter(item); does nothing without an item.
    void AlignCenter(UI_RankItem* item);
    // _offsetWidth x (the item's index among its siblings) - _offsetWidth - half m_ContentRect's width.
    float GetCenter(const UI_RankItem& item) const;
    // Reports "rank" with "rank_open" = 1 when the active scene is the lobby; nothing elsewhere.
    void TrackingOpenRank();

private:
    void OnLevelUpEvent(engine::Component* sender, const EventPayload& level);
};

} // namespace ka
