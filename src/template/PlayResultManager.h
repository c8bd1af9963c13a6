#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "template/AllItemInGame.h"
#include "template/GameState.h"
#include "template/RewardItemIdentify.h"

#include <vector>

namespace ka::kit {

// The kit's level result: the level, its stars and the reward cells, and the claim that adds the
// gold and diamond rewards to the kit's totals (SaveData) once per result.
class PlayResultManager final : public engine::Component {
    KA_COMPONENT(PlayResultManager)
public:
    GameState state = GameState::Win;
    engine::Ref<engine::Text> txt_Level;
    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<RewardItemIdentify>> itemRewards;
    // The rewards last shown.
    std::vector<AllItemInGame::ItemReward> listItemReward;

    // Shows a won level's result and keeps its rewards for the claim; a lost result changes nothing.
    void SetInfo(int p_Level, int p_Star, const std::vector<AllItemInGame::ItemReward>& p_ItemRewards);
    // Adds the kept gold and diamond rewards through SaveData::SetMoney (skins are not claimed here).
    // Only the first press after SetInfo claims: pressing again would hand the rewards out again.
    void OnClick_Claim();
    // Whether the rewards kept now were claimed.
    bool claimed() const { return m_claimed; }

private:
    bool m_claimed = false;
};

} // namespace ka::kit
