/*
 * Checks that a shop cell turns its button clicks into events, and that a few kit panels can be
 * attached with plain defaults. The main test builds a cell with two buttons, records what its
 * event passes on, and compares the recording with the expected sequence. Each test makes its
 * engine before it creates any object.
 */
#include "template/SkinIdentify.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "template/KitPanels.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace ka::kit;
using ka::SkinName;

namespace {

TEST(SkinIdentifyTest, ItsButtonsRaiseTheSkinAndTheAction) {
    engine::Engine engine;
    engine::GameObject* object = engine::GameObject::create("Cell");
    auto* cell = object->addComponent<SkinIdentify>();
    cell->skin_Name = SkinName::Hitman;
    cell->btn_Select =
        engine::GameObject::create("Select", &object->transform())->addComponent<engine::Button>();
    cell->btn_Buy = engine::GameObject::create("Buy", &object->transform())->addComponent<engine::Button>();
    std::vector<std::pair<SkinName, SkinAction>> raised;
    cell->evt_SkinInteract.addListener([&raised](SkinName skin, SkinAction action) {
        raised.push_back({skin, action});
    });
    // Buttons, skin and listener are all in place before this first frame, and the clicks come
    // after it.
    engine.runFrames(1);

    cell->btn_Buy->onClick.invoke();
    cell->btn_Select->onClick.invoke();
    cell->EquipSkin();
    // Comparing the whole vector checks order and count too, so a click that raised twice would
    // fail.
    EXPECT_EQ(raised, (std::vector<std::pair<SkinName, SkinAction>>{
                          {SkinName::Hitman, SkinAction::Buy},
                          {SkinName::Hitman, SkinAction::Select},
                          {SkinName::Hitman, SkinAction::Equip},
                      }));
}

TEST(SkinIdentifyTest, TheShopAndTheInertPanelsCarryTheirWidgets) {
    engine::Engine engine;
    engine::GameObject* object = engine::GameObject::create("Shop");
    auto* shop = object->addComponent<ShopController>();
    shop->listSkin.push_back(object->addComponent<SkinIdentify>());
    EXPECT_EQ(shop->listSkin.size(), 1u);
    EXPECT_EQ(object->addComponent<DailyRewardIdentify>()->isClaimed, false);
    EXPECT_NE(object->addComponent<PauseController>(), nullptr);
}

} // namespace
