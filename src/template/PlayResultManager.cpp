/*
 * Shows the result of a won level and pays out its rewards once. SetInfo stores the rewards that
 * OnClick_Claim later pays, so it has to come first, with state already set.
 */
#include "template/PlayResultManager.h"

#include "template/SaveData.h"

#include <string>

namespace ka::kit {

void PlayResultManager::SetInfo(int p_Level, int p_Star,
                                const std::vector<AllItemInGame::ItemReward>& p_ItemRewards) {
    // A lost level leaves the widgets, the stored rewards and the claim flag as they were.
    if (state == GameState::Lose) {
        return;
    }
    listItemReward = p_ItemRewards;
    // New rewards may be claimed again, even if the previous ones were.
    m_claimed = false;
    if (engine::Text* text = txt_Level.get()) {
        text->setText("LEVEL " + std::to_string(p_Level));
    }
    for (std::size_t k = 0; k < stars.size(); ++k) {
        if (engine::GameObject* star = stars[k].get()) {
            star->setActive(static_cast<long long>(k) < p_Star);
        }
    }
    for (const AllItemInGame::ItemReward& reward : listItemReward) {
        for (const engine::Ref<RewardItemIdentify>& cell : itemRewards) {
            // Every cell of the reward's type gets the value. A reward without such a cell is not
            // shown, but OnClick_Claim still goes through it.
            if (RewardItemIdentify* shown = cell.get(); shown != nullptr && shown->itemType == reward.Type) {
                shown->UpdateValue(reward.Value, false);
            }
        }
    }
}

void PlayResultManager::OnClick_Claim() {
    if (m_claimed) {
        return;
    }
    // Set before paying, so further clicks do nothing until SetInfo brings new rewards.
    m_claimed = true;
    SaveData& data = *SaveData::Instance();
    for (const AllItemInGame::ItemReward& reward : listItemReward) {
        switch (reward.Type) {
        case AllItemInGame::ItemType::Gold:
            data.SetMoney(reward.Value, MoneyType::Gold);
            break;
        case AllItemInGame::ItemType::Diamond:
            data.SetMoney(reward.Value, MoneyType::Diamond);
            break;
        case AllItemInGame::ItemType::Skin:
            break;
        }
    }
}

} // namespace ka::kit
