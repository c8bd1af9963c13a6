#include "content/ui/LobbyMenus.h"

#include "content/ui/MapRecordsGrid.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/RankBoard.h"
#include "content/ui/ShopBuyButton.h"
#include "content/ui/SkinCatalogue.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/WeaponCatalogue.h"
#include "core/LocalDatabase.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ButtonHotkey.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "template/KitPanels.h"
#include "template/SettingContrroller.h"
#include "ui/menus/ButtonIdentify.h"
#include "ui/menus/ToggleCustom1.h"
#include "ui/menus/UIIdentify.h"
#include "ui/menus/UIManager.h"
#include "ui/menus/UI_Animation.h"
#include "ui/menus/UI_Choose.h"
#include "ui/menus/UI_Setting.h"
#include "ui/menus/UI_Upgrading.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ka::content {

namespace {

// How far from the middle a shop's BUY and EQUIP buttons stand, side by side.
constexpr float kShopButtonOffset = 160.0f;

using engine::Vec2;
using engine::Vec3;

// A panel's parts come in over this long and leave over a little longer: the switch hides the old
// panel when its longest move ends, which is then the leaving parts' last frame.
constexpr float kComeIn = 0.3f;
constexpr float kLeave = 0.35f;
// Beyond the widest canvas (a 21:9 phone's is about 2560 units).
constexpr float kFar = 2800.0f;
// How far the top and bottom bars travel to leave the screen.
constexpr float kOffTop = 700.0f;
constexpr float kOffBottom = 700.0f;

// A panel of the lobby: a full-screen object tagged with its id, and inside it the part that keeps
// to the safe area.
struct Panel {
    engine::GameObject* root = nullptr;
    engine::Transform* content = nullptr;
};

Panel makePanel(const char* name, UIID id, engine::Transform& canvas, bool dimmed) {
    engine::RectTransform* root = UiBuilder::panel(name, canvas);
    if (dimmed) {
        // Covers the notch too: a backdrop cut to the safe area would leave lit strips at its edges.
        engine::Image* backdrop = UiBuilder::image("Backdrop", root->transform(), {0.5f, 0.5f}, Vec2(0.0f),
                                                   Vec2(100.0f), MenuWidgets::kBackdrop);
        backdrop->getComponent<engine::RectTransform>()->stretchToParent();
    }
    engine::RectTransform* safe = UiBuilder::safePanel("Safe", root->transform());
    UIIdentify* tag = root->gameObject().addComponent<UIIdentify>();
    tag->id = id;
    tag->panel = &safe->gameObject();
    return {&root->gameObject(), &safe->transform()};
}

// A full-size part of a panel that flies in and out as one.
engine::Transform& group(const char* name, engine::Transform& parent) {
    return UiBuilder::panel(name, parent)->transform();
}

TweenObject leave(engine::Transform& part, const Vec3& by) {
    return {&part, UITween{true, by, kLeave, engine::Ease::InQuad, 0.0f, Vec3(0.0f)}};
}

TweenObject comeIn(engine::Transform& part, const Vec3& from) {
    return {&part, UITween{false, from, kComeIn, engine::Ease::OutBack, 0.0f, Vec3(0.0f)}};
}

// The home panel's three parts.
struct Home {
    engine::Transform* title = nullptr;
    engine::Transform* top = nullptr;
    engine::Transform* bottom = nullptr;

    std::vector<TweenObject> leaving() const {
        return {leave(*title, {0.0f, kOffTop, 0.0f}), leave(*top, {0.0f, kOffTop, 0.0f}),
                leave(*bottom, {0.0f, -kOffBottom, 0.0f})};
    }
    std::vector<TweenObject> comingIn() const {
        return {comeIn(*title, {0.0f, kOffTop, 0.0f}), comeIn(*top, {0.0f, kOffTop, 0.0f}),
                comeIn(*bottom, {0.0f, -kOffBottom, 0.0f})};
    }
};

// A panel opened from home: its header (back button, title, gold) and its body.
struct SubPanel {
    Panel panel;
    engine::Transform* header = nullptr;
    engine::Transform* body = nullptr;
    engine::Button* back = nullptr;
    // The frame the panel's list goes in.
    engine::Transform* content = nullptr;

    std::vector<TweenObject> leaving() const {
        return {leave(*header, {0.0f, kOffTop, 0.0f}), leave(*body, {kFar, 0.0f, 0.0f})};
    }
    std::vector<TweenObject> comingIn() const {
        return {comeIn(*header, {0.0f, kOffTop, 0.0f}), comeIn(*body, {kFar, 0.0f, 0.0f})};
    }
};

SubPanel buildSubPanel(const char* name, UIID id, engine::Transform& canvas, const char* title,
                       bool showsGold) {
    SubPanel made;
    made.panel = makePanel(name, id, canvas, true);
    made.header = &group("Header", *made.panel.content);
    made.body = &group("Body", *made.panel.content);
    made.back = MenuWidgets::backButton(*made.header);
    MenuWidgets::screenTitle(*made.header, title);
    if (showsGold) {
        MenuWidgets::goldCounter("Purse", *made.header, {1.0f, 1.0f},
                                 {-MenuWidgets::kMargin, -MenuWidgets::kMargin});
    }
    // Where the panel's list goes: below the header, clear of the edges.
    engine::Image* frame =
        UiBuilder::image("Content", *made.body, {0.5f, 0.5f}, Vec2(0.0f), Vec2(100.0f), MenuWidgets::kFrame);
    frame->getComponent<engine::RectTransform>()->stretchToParent({60.0f, 60.0f}, {60.0f, 210.0f});
    frame->gameObject().addComponent<engine::PortraitLayout>()->stretchToParent({40.0f, 60.0f},
                                                                                {40.0f, 300.0f});
    frame->cornerRadius = 30.0f;
    frame->raycastTarget = false;
    made.content = &frame->transform();
    made.panel.root->setActive(false);
    return made;
}

// One upgrade step in the upgrade panel's list: the name, the level, the next price and the buy
// button, under a cover that greys the row out while the gold does not reach the price.
struct UpgradeStep {
    engine::Text* level = nullptr;
    engine::Text* cost = nullptr;
    engine::GameObject* cover = nullptr;
    engine::Button* buy = nullptr;
};

const engine::Vec4 kCoverColor{0.05f, 0.06f, 0.1f, 0.6f};

UpgradeStep buildUpgradeStep(const char* name, engine::Transform& list, float y, const char* caption,
                             std::string_view buttonName) {
    engine::Image* row =
        UiBuilder::image(name, list, {0.5f, 0.5f}, {0.0f, y}, {900.0f, 220.0f}, MenuWidgets::kPanel);
    row->cornerRadius = MenuWidgets::kPanelRadius;
    row->raycastTarget = false;
    engine::Transform& at = row->transform();
    UpgradeStep step;
    engine::Text* title =
        UiBuilder::text("Name", at, {0.0f, 0.5f}, {40.0f, 45.0f}, {300.0f, 80.0f}, caption, 52);
    title->bold = true;
    title->alignment = engine::TextAlignment::MiddleLeft;
    engine::Text* levelCaption =
        UiBuilder::text("LevelCaption", at, {0.0f, 0.5f}, {40.0f, -50.0f}, {150.0f, 60.0f}, "LEVEL", 34);
    levelCaption->color = MenuWidgets::kCaption;
    levelCaption->alignment = engine::TextAlignment::MiddleLeft;
    step.level = UiBuilder::text("LevelValue", at, {0.0f, 0.5f}, {200.0f, -50.0f}, {160.0f, 60.0f}, "1", 44);
    step.level->bold = true;
    step.level->alignment = engine::TextAlignment::MiddleLeft;
    engine::Text* costCaption =
        UiBuilder::text("CostCaption", at, {0.5f, 0.5f}, {20.0f, 45.0f}, {220.0f, 60.0f}, "PRICE", 34);
    costCaption->color = MenuWidgets::kCaption;
    step.cost = UiBuilder::text("Cost", at, {0.5f, 0.5f}, {20.0f, -40.0f}, {220.0f, 80.0f}, "100", 52);
    step.cost->bold = true;
    step.cost->color = MenuWidgets::kGold;
    step.buy = UiBuilder::roundButton(std::string(buttonName), at, {1.0f, 0.5f}, {-40.0f, 0.0f},
                                      {250.0f, 130.0f}, MenuWidgets::kOn, "UPGRADE", 40);
    engine::Image* cover =
        UiBuilder::image("Cover", at, {0.5f, 0.5f}, Vec2(0.0f), {900.0f, 220.0f}, kCoverColor);
    cover->cornerRadius = MenuWidgets::kPanelRadius;
    cover->raycastTarget = false;
    step.cover = &cover->gameObject();
    return step;
}

// A shop screen's list: one entry template (picture, price or unlock level, the default, selected
// and equipped looks) copied for every catalogue entry into a row, and below it the BUY, EQUIP
// and EQUIPPED controls acting on the selected entry.
void buildShop(const SubPanel& panel, UI_Choose::ChooseType type, SkinItemInfoRef catalogue,
               const LobbyMenus::Preview& preview) {
    engine::Transform& frame = *panel.content;
    engine::RectTransform* row = UiBuilder::panel("List", frame);
    row->place({0.5f, 0.5f}, {0.0f, 70.0f}, {960.0f, 230.0f});
    engine::LayoutGroup* layout = row->gameObject().addComponent<engine::LayoutGroup>();
    layout->direction = engine::LayoutDirection::Horizontal;
    layout->spacing = 0.0f;
    // Centred in the row.
    layout->padding = std::max(0.0f, (960.0f - 120.0f * static_cast<float>(catalogue->Skins.size())) / 2.0f);

    engine::Button* face = UiBuilder::button("Entry", frame, {0.5f, 0.5f}, Vec2(0.0f), {120.0f, 230.0f},
                                             MenuWidgets::kPanel, "", 20);
    engine::GameObject& entry = face->gameObject();
    UI_SkinItem* item = entry.addComponent<UI_SkinItem>();
    engine::Transform& at = entry.transform();
    engine::Image* selected =
        UiBuilder::image("Selected", at, {0.5f, 0.5f}, Vec2(0.0f), {120.0f, 230.0f}, MenuWidgets::kMenu);
    engine::Image* equipped =
        UiBuilder::image("Equiped", at, {0.5f, 0.5f}, Vec2(0.0f), {120.0f, 230.0f}, MenuWidgets::kOn);
    engine::Image* normal =
        UiBuilder::image("Default", at, {0.5f, 0.5f}, Vec2(0.0f), {120.0f, 230.0f}, MenuWidgets::kFrame);
    for (engine::Image* look : {selected, equipped, normal}) {
        look->raycastTarget = false;
        look->cornerRadius = 16.0f;
    }
    engine::Image* picture =
        UiBuilder::image("Picture", at, {0.5f, 1.0f}, {0.0f, -10.0f}, {100.0f, 100.0f}, engine::Vec4(1.0f));
    picture->raycastTarget = false;
    engine::RectTransform* price = UiBuilder::panel("Price", at);
    price->place({0.5f, 0.0f}, {0.0f, 60.0f}, {110.0f, 50.0f});
    engine::Text* priceText =
        UiBuilder::text("PriceText", price->transform(), {0.5f, 0.5f}, Vec2(0.0f), {110.0f, 50.0f}, "0", 32);
    priceText->color = MenuWidgets::kGold;
    priceText->bold = true;
    engine::RectTransform* level = UiBuilder::panel("Lock", at);
    level->place({0.5f, 0.0f}, {0.0f, 10.0f}, {110.0f, 44.0f});
    engine::Text* levelText =
        UiBuilder::text("UnlockText", level->transform(), {0.5f, 0.5f}, Vec2(0.0f), {110.0f, 44.0f}, "", 24);
    levelText->color = MenuWidgets::kCaption;
    item->m_SkinImage = picture;
    item->m_PriceText = priceText;
    item->m_LevelText = levelText;
    item->m_Default = &normal->gameObject();
    item->m_Equiped = &equipped->gameObject();
    item->m_Selected = &selected->gameObject();
    item->m_PriceObj = &price->gameObject();
    item->m_LevelObj = &level->gameObject();
    item->_selectScale = Vec3(1.0f);
    face->onClick.addListener(*item, &UI_SkinItem::OnChoose);
    entry.setActive(false);

    engine::Button* equip =
        UiBuilder::roundButton("EquipButton", frame, {0.5f, 0.5f}, {kShopButtonOffset, -170.0f},
                               {280.0f, 110.0f}, MenuWidgets::kOn, "EQUIP", 40);
    engine::Button* equippedMark =
        UiBuilder::roundButton("EquipedButton", frame, {0.5f, 0.5f}, {kShopButtonOffset, -170.0f},
                               {280.0f, 110.0f}, MenuWidgets::kOff, "EQUIPPED", 36);
    equippedMark->interactable = false;
    engine::Button* buy =
        UiBuilder::roundButton("BuyButton", frame, {0.5f, 0.5f}, {-kShopButtonOffset, -170.0f},
                               {280.0f, 110.0f}, MenuWidgets::kStart, "BUY", 40);

    UI_Choose* screen = panel.panel.root->addComponent<UI_Choose>();
    screen->Type = type;
    screen->m_Parent = &row->transform();
    screen->m_Item = &entry;
    screen->m_ChangeSkin = preview.changeSkin;
    screen->m_ChangeWeapon = preview.changeWeapon;
    screen->m_SkinCharracter = preview.nudge;
    screen->m_EquipButton = &equip->gameObject();
    screen->m_EquipedButton = &equippedMark->gameObject();
    screen->Skins = std::move(catalogue);
    if (type == UI_Choose::ChooseType::Skin) {
        // The kit's shop names the character that shows the chosen skin: the podium fighter. Its
        // cell list stays empty, the game's entries being UI_Choose's.
        panel.panel.root->addComponent<kit::ShopController>()->character = preview.changeSkin;
    }
    equip->onClick.addListener(*screen, &UI_Choose::OnEquiped);
    buy->onClick.addListener(*screen, &UI_Choose::OnBuyCurrent);
    ShopBuyButton* buyState = panel.panel.root->addComponent<ShopBuyButton>();
    buyState->screen = screen;
    buyState->button = &buy->gameObject();
    buyState->beside = {equip->gameObject().getComponent<engine::RectTransform>(),
                        equippedMark->gameObject().getComponent<engine::RectTransform>()};
    buyState->besideOffset = kShopButtonOffset;
}

// The upgrade panel's two steps and the component that buys them.
void buildUpgrades(const SubPanel& panel) {
    const UpgradeStep attack =
        buildUpgradeStep("AttackStep", *panel.content, 130.0f, "ATTACK", LobbyMenus::kAtkUpButton);
    const UpgradeStep health =
        buildUpgradeStep("HealthStep", *panel.content, -130.0f, "HEALTH", LobbyMenus::kHpUpButton);
    UI_Upgrading* upgrading = panel.panel.root->addComponent<UI_Upgrading>();
    upgrading->AtkLevelText = attack.level;
    upgrading->AtkGoldText = attack.cost;
    upgrading->AttackBgDisable = attack.cover;
    upgrading->AtkUpButton = attack.buy;
    upgrading->HpLevelText = health.level;
    upgrading->HpGoldText = health.cost;
    upgrading->HpBgDisable = health.cover;
    upgrading->HpUpButton = health.buy;
}

// Plays `moves` and then switches to `target` when `button` is pressed.
void opens(engine::Button& button, UIID target, std::vector<TweenObject> moves) {
    UI_Animation* animation = button.gameObject().addComponent<UI_Animation>();
    animation->anims = std::move(moves);
    ButtonIdentify* identify = button.gameObject().addComponent<ButtonIdentify>();
    identify->BtnFunction = target;
    identify->isUseAnim = true;
    identify->anim = animation;
}

// Upright, the home panel's top bar sits below the title.
constexpr float kPortraitBarTop = 190.0f;
const engine::Vec4 kNoticeColor{1.0f, 0.45f, 0.35f, 1.0f};

// The panel a counter's value label sits on.
engine::Component& panelOf(const engine::Text& value) {
    return *value.transform().parent()->gameObject().getComponent<engine::RectTransform>();
}

// The drop-down's rows: the two switches, the two volume sliders, vibration and the links.
constexpr float kDropHeight = 680.0f;

// A row 520 wide and 110 high with its caption on the left; returns the row.
engine::Transform& settingRow(engine::Transform& drop, const char* name, float y, const char* caption) {
    engine::GameObject* row = engine::GameObject::create(name, &drop);
    row->addComponent<engine::RectTransform>()->place({0.5f, 1.0f}, {0.0f, y}, {520.0f, 110.0f});
    engine::Text* label = UiBuilder::text("Caption", row->transform(), {0.0f, 0.5f}, {10.0f, 0.0f},
                                          {230.0f, 110.0f}, caption, 30);
    label->alignment = engine::TextAlignment::MiddleLeft;
    label->bold = true;
    return row->transform();
}

// A volume slider on the right of its row: a track and the fill that follows the value.
engine::Slider* volumeSlider(engine::Transform& row) {
    engine::Image* track =
        UiBuilder::image("Slider", row, {1.0f, 0.5f}, {-10.0f, 0.0f}, {260.0f, 44.0f}, MenuWidgets::kOff);
    track->cornerRadius = 22.0f;
    engine::Image* fill = UiBuilder::image("Fill", track->transform(), {0.5f, 0.5f}, Vec2(0.0f),
                                           {260.0f, 44.0f}, MenuWidgets::kOn);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->cornerRadius = 22.0f;
    fill->raycastTarget = false;
    engine::Slider* slider = track->gameObject().addComponent<engine::Slider>();
    slider->fillImage = fill;
    return slider;
}

// The template kit's settings in the drop-down: the music and sound volumes (the mixer's), the
// vibration switch and the about-us and privacy links.
void buildKitSettings(engine::Image& drop) {
    engine::Transform& panel = drop.transform();
    kit::SettingContrroller* settings = drop.gameObject().addComponent<kit::SettingContrroller>();
    settings->slide_Music = volumeSlider(settingRow(panel, "MusicVolume", -230.0f, "MUSIC VOL."));
    settings->slide_Sound = volumeSlider(settingRow(panel, "SoundVolume", -340.0f, "SOUND VOL."));

    engine::Transform& vibration = settingRow(panel, "Vibration", -450.0f, "VIBRATION");
    engine::Image* track = UiBuilder::image("Switch", vibration, {1.0f, 0.5f}, {-10.0f, 0.0f},
                                            {180.0f, 90.0f}, MenuWidgets::kOff);
    track->cornerRadius = 45.0f;
    engine::GameObject& object = track->gameObject();
    object.setActive(false);
    const auto face = [&object](const char* name, const char* caption, const engine::Vec4& color) {
        engine::Image* image =
            UiBuilder::image(name, object.transform(), {0.5f, 0.5f}, Vec2(0.0f), {180.0f, 90.0f}, color);
        image->cornerRadius = 45.0f;
        image->raycastTarget = false;
        UiBuilder::text("Label", image->transform(), {0.5f, 0.5f}, Vec2(0.0f), {180.0f, 90.0f}, caption, 44)
            ->bold = true;
        return &image->gameObject();
    };
    ToggleCustom1* toggle = object.addComponent<ToggleCustom1>();
    toggle->btnOn = face("On", "ON", MenuWidgets::kOn);
    toggle->btnOff = face("Off", "OFF", MenuWidgets::kOff);
    object.addComponent<engine::Button>();
    object.setActive(true);
    settings->tog_Vibration = toggle;

    settings->btn_AboutUs = UiBuilder::roundButton("AboutUs", panel, {0.5f, 1.0f}, {-135.0f, -575.0f},
                                                   {250.0f, 80.0f}, MenuWidgets::kMenu, "ABOUT US", 34);
    settings->btn_Policy = UiBuilder::roundButton("Policy", panel, {0.5f, 1.0f}, {135.0f, -575.0f},
                                                  {250.0f, 80.0f}, MenuWidgets::kMenu, "PRIVACY", 34);
}

// The settings button (a gear that turns into a cross while open) and its drop-down of switches.
void buildSettings(engine::Transform& top) {
    const Vec2 corner{-MenuWidgets::kMargin, -MenuWidgets::kMargin};
    engine::Button* gear = UiBuilder::roundButton(std::string(LobbyMenus::kSettingsButton), top, {1.0f, 1.0f},
                                                  corner, Vec2(130.0f), MenuWidgets::kPanel, "\u2699", 84);
    engine::GameObject& object = gear->gameObject();
    engine::Text* close =
        UiBuilder::text("Close", object.transform(), {0.5f, 0.5f}, Vec2(0.0f), Vec2(130.0f), "\u2715", 64);
    close->bold = true;
    UiBuilder::portrait(*gear, {1.0f, 1.0f}, {-MenuWidgets::kMargin, -kPortraitBarTop}, Vec2(130.0f));
    ToggleCustom1* icon = object.addComponent<ToggleCustom1>();
    icon->btnOn = &object.transform().find("Label")->gameObject();
    icon->btnOff = &close->gameObject();

    const Vec2 dropSize{560.0f, kDropHeight};
    engine::Image* drop =
        UiBuilder::image(std::string(LobbyMenus::kSettingsDrop), top, {1.0f, 1.0f},
                         {-MenuWidgets::kMargin, -190.0f}, dropSize, MenuWidgets::kSolidPanel);
    drop->cornerRadius = 26.0f;
    UiBuilder::portrait(*drop, {1.0f, 1.0f}, {-MenuWidgets::kMargin, -kPortraitBarTop - 150.0f}, dropSize);
    MenuWidgets::settingToggle("SoundSetting", drop->transform(), {0.5f, 1.0f}, {0.0f, -10.0f}, 520.0f,
                               SaveKey::Sound, "SOUND");
    MenuWidgets::settingToggle("MusicSetting", drop->transform(), {0.5f, 1.0f}, {0.0f, -120.0f}, 520.0f,
                               SaveKey::Music, "MUSIC");
    buildKitSettings(*drop);
    drop->gameObject().setActive(false);
    UI_Setting* setting = object.addComponent<UI_Setting>();
    setting->dropObject = &drop->gameObject();
    gear->onClick.addListener(*setting, &UI_Setting::OnSlideSetting);
}

// The map records' button, under the level counter: the records are the player's, like the level.
void buildRecordsButton(engine::Transform& top, const Home& home, const SubPanel& records) {
    const Vec2 size{MenuWidgets::kCounterSize.x, 90.0f};
    const float below = MenuWidgets::kCounterSize.y + 20.0f;
    engine::Button* button =
        UiBuilder::roundButton(std::string(LobbyMenus::kRecordsButton), top, {0.0f, 1.0f},
                               {MenuWidgets::kMargin, -MenuWidgets::kMargin - below}, size,
                               MenuWidgets::kMenu, "\u2605 RECORDS", 34);
    UiBuilder::portrait(*button, {0.0f, 1.0f}, {MenuWidgets::kMargin, -kPortraitBarTop - below}, size);
    std::vector<TweenObject> out = home.leaving();
    for (TweenObject& move : records.comingIn()) {
        out.push_back(move);
    }
    opens(*button, UIID::Records, std::move(out));
    std::vector<TweenObject> back = records.leaving();
    for (TweenObject& move : home.comingIn()) {
        back.push_back(move);
    }
    opens(*records.back, UIID::Home, std::move(back));
}

struct MenuButton {
    std::string_view name;
    const char* caption;
    UIID opens;
    Vec2 landscapeAnchor;
    Vec2 landscapePosition;
    Vec2 portraitPosition; // from the bottom centre
};

} // namespace

LobbyMenus::Built LobbyMenus::build(std::string_view startButtonName) {
    return build(startButtonName, Preview{});
}

LobbyMenus::Built LobbyMenus::build(std::string_view startButtonName, const Preview& preview) {
    engine::GameObject::create("UIManager")->addComponent<UIManager>();
    // Drawn over the map scene's canvases, which stay hidden until the match starts.
    engine::Canvas* canvas = UiBuilder::canvas("LobbyCanvas", 10);
    engine::Transform& root = canvas->transform();

    SubPanel rank = buildSubPanel("Leaderboard", UIID::Rank, root, "LEADERBOARD", false);
    SubPanel skins = buildSubPanel("Skins", UIID::ChooseSkin, root, "SKINS", true);
    SubPanel weapons = buildSubPanel("Weapons", UIID::ChooseWeapon, root, "WEAPONS", true);
    SubPanel upgrades = buildSubPanel("Upgrades", UIID::Upgrade, root, "UPGRADES", true);
    RankBoard::build(*rank.content, *rank.panel.root);
    buildUpgrades(upgrades);
    buildShop(skins, UI_Choose::ChooseType::Skin, SkinCatalogue::skins(), preview);
    buildShop(weapons, UI_Choose::ChooseType::Weapon, WeaponCatalogue::weapons(), preview);
    SubPanel records = buildSubPanel("Records", UIID::Records, root, "MAP RECORDS", false);
    MapRecordsGrid::build(*records.panel.root, *records.content);

    // Last, so that its parts fly out over the panel that opens and back in over the one that closes.
    Panel homePanel = makePanel("Home", UIID::Home, root, false);
    Home home;
    home.title = &group("TitleGroup", *homePanel.content);
    home.bottom = &group("BottomBar", *homePanel.content);
    home.top = &group("TopBar", *homePanel.content);

    engine::Text* title = UiBuilder::text("Title", *home.title, {0.5f, 1.0f}, {0.0f, -50.0f},
                                          {1000.0f, 140.0f}, "KNOCKABOUT", 96);
    title->bold = true;
    // Upright, the canvas is too narrow for the title between the corner panels: it goes above them,
    // where the settings drop-down, opening below them, cannot cover it either.
    UiBuilder::portrait(*title, {0.5f, 1.0f}, {0.0f, -30.0f}, {1000.0f, 140.0f});

    // The store says why in the log; the player only needs to know before playing on.
    const std::string_view saveNotice =
        !LocalDatabase::SavingProblem().empty() ? "Progress cannot be saved on this device"
        : LocalDatabase::ProgressWasSetAside()  ? "Saved progress could not be read: kept aside"
                                                : "";
    if (!saveNotice.empty()) {
        engine::Text* notice = UiBuilder::text("SaveNotice", *home.title, {0.5f, 1.0f}, {0.0f, -190.0f},
                                               {800.0f, 50.0f}, std::string(saveNotice), 30);
        notice->color = kNoticeColor;
        // Upright, below the level and gold counters and the records button.
        UiBuilder::portrait(*notice, {0.5f, 1.0f}, {0.0f, -kPortraitBarTop - 260.0f}, {800.0f, 50.0f});
    }

    Built built;
    built.levelText =
        MenuWidgets::counter("Level", *home.top, {0.0f, 1.0f}, {MenuWidgets::kMargin, -MenuWidgets::kMargin},
                             "LEVEL", engine::Vec4(1.0f));
    // Left of the settings button.
    const float goldX = -MenuWidgets::kMargin - 130.0f - 20.0f;
    engine::Text* gold =
        MenuWidgets::goldCounter("Gold", *home.top, {1.0f, 1.0f}, {goldX, -MenuWidgets::kMargin});
    UiBuilder::portrait(panelOf(*built.levelText), {0.0f, 1.0f}, {MenuWidgets::kMargin, -kPortraitBarTop},
                        MenuWidgets::kCounterSize);
    UiBuilder::portrait(panelOf(*gold), {1.0f, 1.0f}, {goldX, -kPortraitBarTop}, MenuWidgets::kCounterSize);
    buildSettings(*home.top);
    buildRecordsButton(*home.top, home, records);

    built.startButton = UiBuilder::button(std::string(startButtonName), *home.bottom, {0.5f, 0.0f},
                                          {0.0f, 70.0f}, {440.0f, 150.0f}, MenuWidgets::kStart, "START", 72);
    built.startButton->getComponent<engine::Image>()->cornerRadius = 75.0f;
    engine::ButtonHotkey* enter = built.startButton->gameObject().addComponent<engine::ButtonHotkey>();
    enter->key = engine::Key::Enter;
    enter->gamepadButton = engine::GamepadButton::Start;

    // Along the bottom edge on either side of START in landscape, in a row above it in portrait:
    // where the thumbs are either way.
    const MenuButton buttons[] = {
        {kRankButton, "RANKING", UIID::Rank, {0.0f, 0.0f}, {40.0f, 90.0f}, {-393.0f, 250.0f}},
        {kUpgradesButton, "UPGRADES", UIID::Upgrade, {0.0f, 0.0f}, {330.0f, 90.0f}, {-131.0f, 250.0f}},
        {kSkinsButton, "SKINS", UIID::ChooseSkin, {1.0f, 0.0f}, {-330.0f, 90.0f}, {131.0f, 250.0f}},
        {kWeaponsButton, "WEAPONS", UIID::ChooseWeapon, {1.0f, 0.0f}, {-40.0f, 90.0f}, {393.0f, 250.0f}},
    };
    const SubPanel* targets[] = {&rank, &upgrades, &skins, &weapons};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const MenuButton& entry = buttons[i];
        engine::Button* button = UiBuilder::roundButton(
            std::string(entry.name), *home.bottom, entry.landscapeAnchor, entry.landscapePosition,
            {270.0f, 110.0f}, MenuWidgets::kMenu, entry.caption, 36);
        UiBuilder::portrait(*button, {0.5f, 0.0f}, entry.portraitPosition, {246.0f, 110.0f});

        const SubPanel& target = *targets[i];
        std::vector<TweenObject> out = home.leaving();
        for (TweenObject& move : target.comingIn()) {
            out.push_back(move);
        }
        opens(*button, entry.opens, std::move(out));

        std::vector<TweenObject> back = target.leaving();
        for (TweenObject& move : home.comingIn()) {
            back.push_back(move);
        }
        opens(*target.back, UIID::Home, std::move(back));
    }
    return built;
}

} // namespace ka::content
