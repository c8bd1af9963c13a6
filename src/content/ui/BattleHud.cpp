#include "content/ui/BattleHud.h"

#include "content/ui/FirstMatchHints.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/PauseMenu.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/VictoryBeat.h"
#include "core/EventID.h"
#include "platform/ui/ButtonHotkey.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/Slider.h"
#include "ui/battle/UI_CoolDown.h"
#include "ui/battle/UI_Endgame.h"
#include "ui/battle/UI_Kill.h"
#include "ui/battle/UI_RagdollItem.h"
#include "ui/battle/UI_Skill.h"
#include "ui/menus/UIIdentify.h"

namespace ka::content {

namespace {

using engine::Vec2;
using engine::Vec4;

const Vec4 kPanel{0.06f, 0.08f, 0.14f, 0.7f};
const Vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.85f};
const Vec4 kDeathShade{0.02f, 0.03f, 0.06f, 0.7f};
const Vec4 kHighlight{1.0f, 0.82f, 0.2f, 1.0f};
const Vec4 kPortrait{0.55f, 0.58f, 0.65f, 1.0f};
const Vec4 kSkill{0.2f, 0.6f, 1.0f, 1.0f};
const Vec4 kCoolDown{0.0f, 0.0f, 0.0f, 0.6f};
const Vec4 kGold{1.0f, 0.78f, 0.15f, 1.0f};
const Vec4 kButton{1.0f, 0.55f, 0.12f, 1.0f};
const Vec4 kCaption{0.75f, 0.8f, 0.9f, 1.0f};
const Vec4 kBarFrame{0.85f, 0.9f, 1.0f, 0.9f};
const Vec4 kBarTrack{0.17f, 0.21f, 0.32f, 1.0f};
const Vec4 kExp{0.3f, 0.85f, 1.0f, 1.0f};
const Vec4 kExpDeep{0.1f, 0.55f, 0.85f, 1.0f};
constexpr float kItemSize = 96.0f;

// The roster entry copied once per fighter: the player highlight behind the portrait and a death
// mark over it. It lives active under an inactive holder, so that its copies come out active.
UI_RagdollItem* buildRosterItem(engine::Transform& holder, const SkinItemInfoRef& skins) {
    engine::GameObject* object = engine::GameObject::create("RosterItem", &holder);
    object->addComponent<engine::RectTransform>()->sizeDelta = {kItemSize, kItemSize};
    UI_RagdollItem* item = object->addComponent<UI_RagdollItem>();
    item->infos = skins;

    // A ring round the portrait's disc.
    engine::Image* background = UiBuilder::image("PlayerBackground", object->transform(), {0.5f, 0.5f},
                                                 Vec2(0.0f), Vec2(kItemSize), kHighlight);
    background->getComponent<engine::RectTransform>()->stretchToParent(Vec2(-7.0f), Vec2(-7.0f));
    background->cornerRadius = kItemSize * 0.5f + 7.0f;
    background->raycastTarget = false;
    item->m_PlayerBackground = background;

    // White, so that the skin pictures show in their own colours; a skin missing from the catalogue
    // keeps the template's plain disc.
    engine::Image* portrait = UiBuilder::image("Portrait", object->transform(), {0.5f, 0.5f}, Vec2(0.0f),
                                               Vec2(kItemSize), Vec4(1.0f));
    portrait->sprite = engine::Sprite::solid("Portrait", kPortrait);
    portrait->cornerRadius = kItemSize * 0.5f;
    portrait->raycastTarget = false;
    item->m_Image = portrait;

    engine::Image* death = UiBuilder::image("Death", object->transform(), {0.5f, 0.5f}, Vec2(0.0f),
                                            Vec2(kItemSize), kDeathShade);
    death->cornerRadius = kItemSize * 0.5f;
    death->raycastTarget = false;
    engine::Text* cross =
        UiBuilder::text("Cross", death->transform(), {0.5f, 0.5f}, Vec2(0.0f), Vec2(kItemSize), "X", 72);
    cross->color = {0.9f, 0.15f, 0.15f, 1.0f};
    cross->bold = true;
    death->gameObject().setActive(false);
    item->m_DeathUI = &death->gameObject();
    return item;
}

// A caption with its value to the right of it, one row of the results panel.
engine::Text* resultRow(engine::Transform& panel, const char* name, const char* caption, float y) {
    UiBuilder::text(std::string(name) + "Caption", panel, {0.5f, 0.5f}, {-160.0f, y}, {300.0f, 70.0f},
                    caption, 44)
        ->alignment = engine::TextAlignment::MiddleRight;
    engine::Text* value = UiBuilder::text(std::string(name) + "Value", panel, {0.5f, 0.5f}, {160.0f, y},
                                          {300.0f, 70.0f}, "", 52);
    value->alignment = engine::TextAlignment::MiddleLeft;
    value->bold = true;
    return value;
}

// The experience bar between the two level badges: a light frame round a track that reads as empty
// against the backdrop, and the fill in the experience colour.
void buildLevelBar(engine::Transform& root, UI_Endgame& panel) {
    // Narrow enough that the badges stay inside a portrait phone's 1080 units.
    constexpr float kY = -120.0f;
    constexpr float kBadgeX = 390.0f;
    const Vec2 barSize{620.0f, 44.0f};
    UiBuilder::text("LevelCaption", root, {0.5f, 0.5f}, {0.0f, kY + 62.0f}, {400.0f, 50.0f}, "LEVEL", 34)
        ->color = kCaption;
    engine::Image* frame =
        UiBuilder::image("LevelBarFrame", root, {0.5f, 0.5f}, {0.0f, kY}, barSize + 12.0f, kBarFrame);
    frame->cornerRadius = 28.0f;
    frame->raycastTarget = false;
    engine::Image* track = UiBuilder::image("LevelBar", root, {0.5f, 0.5f}, {0.0f, kY}, barSize, kBarTrack);
    track->cornerRadius = 22.0f;
    engine::Image* fill =
        UiBuilder::image("Fill", track->transform(), {0.5f, 0.5f}, Vec2(0.0f), barSize, kExp);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->cornerRadius = 22.0f;
    fill->raycastTarget = false;
    engine::Slider* bar = track->gameObject().addComponent<engine::Slider>();
    bar->interactable = false; // it shows progress; the player cannot drag it
    bar->fillImage = fill;
    bar->setValueWithoutNotify(0.0f);
    panel.levelBar = bar;

    // The level being filled in the experience colour, the one it leads to in outline.
    const auto badge = [&root](const char* name, const char* level, float x, const Vec4& color) {
        engine::Image* ring = UiBuilder::image(std::string(name) + "Badge", root, {0.5f, 0.5f}, {x, kY},
                                               Vec2(112.0f), kBarFrame);
        ring->cornerRadius = 56.0f;
        ring->raycastTarget = false;
        engine::Image* disc = UiBuilder::image(std::string(name) + "Disc", ring->transform(), {0.5f, 0.5f},
                                               Vec2(0.0f), Vec2(98.0f), color);
        disc->cornerRadius = 49.0f;
        disc->raycastTarget = false;
        engine::Text* label =
            UiBuilder::text(name, disc->transform(), {0.5f, 0.5f}, Vec2(0.0f), Vec2(98.0f), level, 56);
        label->bold = true;
        return label;
    };
    panel.curLevel = badge("CurrentLevel", "1", -kBadgeX, kExpDeep);
    panel.nextLevel = badge("NextLevel", "2", kBadgeX, kBarTrack);
}

UI_Endgame* buildResults(engine::Transform& parent, UI_InGame& hud) {
    engine::Image* backdrop =
        UiBuilder::image("Results", parent, {0.5f, 0.5f}, Vec2(0.0f), {1920.0f, 1080.0f}, kBackdrop);
    backdrop->getComponent<engine::RectTransform>()->stretchToParent();
    engine::GameObject& object = backdrop->gameObject();
    object.setActive(false);
    UI_Endgame* panel = object.addComponent<UI_Endgame>();
    UIIdentify* tag = object.addComponent<UIIdentify>();
    tag->id = UIID::EndGame;
    tag->panel = &object;
    // The backdrop covers the whole screen, notch included; what it shows keeps to the safe area.
    engine::Transform& root = UiBuilder::safePanel("Safe", object.transform())->transform();

    engine::Text* headline =
        UiBuilder::text("Headline", root, {0.5f, 1.0f}, {0.0f, -70.0f}, {1400.0f, 170.0f}, "", 120);
    headline->bold = true;
    // Below the gold panel on a narrow screen, which it would run into.
    UiBuilder::portrait(*headline, {0.5f, 1.0f}, {0.0f, -220.0f}, {1000.0f, 170.0f});
    hud.result = headline;

    panel->killText = resultRow(root, "Kills", "KILLS", 170.0f);
    panel->BattleTimeText = resultRow(root, "Time", "TIME", 90.0f);
    panel->goldText = resultRow(root, "Gold", "GOLD +", 10.0f);
    panel->goldText->color = kGold;

    // The player's whole purse, in a panel like the lobby's so that the number reads as gold.
    engine::Text* topGold =
        MenuWidgets::counter("TotalGold", root, {1.0f, 1.0f}, {-40.0f, -40.0f}, "GOLD", kGold);
    panel->topGoldText = topGold;

    buildLevelBar(root, *panel);

    engine::Button* restart = UiBuilder::button("RestartButton", root, {0.5f, 0.0f}, {0.0f, 70.0f},
                                                {500.0f, 140.0f}, kButton, "PLAY AGAIN", 60);
    restart->getComponent<engine::Image>()->cornerRadius = 70.0f;
    restart->onClick.addListener(hud, &UI_InGame::OnRestart);
    return panel;
}

} // namespace

UI_InGame* BattleHud::build(const SkinItemInfoRef& skins) {
    // Configured while inactive: the HUD's creation step already looks for the camera's listener.
    engine::GameObject* root = engine::GameObject::create("BattleHud");
    root->setActive(false);
    UI_InGame* hud = root->addComponent<UI_InGame>();

    engine::Canvas* canvas = UiBuilder::canvas("HudCanvas", 0);
    canvas->transform().setParent(&root->transform(), false);
    hud->m_Canvas = &canvas->gameObject();
    engine::RectTransform* safe = UiBuilder::safePanel("SafeArea", canvas->transform());
    engine::RectTransform* inMatch = UiBuilder::panel("HUD", safe->transform());
    hud->m_HUD = &inMatch->gameObject();
    UIIdentify* battle = inMatch->gameObject().addComponent<UIIdentify>();
    battle->id = UIID::Battle;
    battle->panel = &inMatch->gameObject();

    engine::RectTransform* roster =
        engine::GameObject::create("Roster", &inMatch->transform())->addComponent<engine::RectTransform>();
    // Across the top, clear of the kill counter and the pause button in landscape; the whole width
    // upright, where those two move below it.
    roster->anchorMin = {0.0f, 1.0f};
    roster->anchorMax = {1.0f, 1.0f};
    roster->pivot = {0.0f, 1.0f};
    roster->anchoredPosition = {30.0f, -30.0f};
    roster->sizeDelta = {-480.0f, kItemSize + 20.0f};
    engine::PortraitLayout* upright = roster->gameObject().addComponent<engine::PortraitLayout>();
    upright->anchorMin = roster->anchorMin;
    upright->anchorMax = roster->anchorMax;
    upright->pivot = roster->pivot;
    upright->anchoredPosition = roster->anchoredPosition;
    upright->sizeDelta = {-60.0f, kItemSize + 20.0f};
    engine::LayoutGroup* row = roster->gameObject().addComponent<engine::LayoutGroup>();
    row->spacing = 18.0f;
    row->padding = 8.0f;
    hud->m_ListRagdollParent = &roster->transform();

    // Beside the pause button; below the roster on a portrait screen, where a full roster takes the
    // whole width.
    engine::Image* killPanel = UiBuilder::image("KillCounter", inMatch->transform(), {1.0f, 1.0f},
                                                {-180.0f, -30.0f}, {240.0f, 120.0f}, kPanel);
    UiBuilder::portrait(*killPanel, {1.0f, 1.0f}, {-180.0f, -166.0f}, {240.0f, 120.0f});
    killPanel->cornerRadius = 22.0f;
    killPanel->raycastTarget = false;
    UiBuilder::text("KillCaption", killPanel->transform(), {0.5f, 1.0f}, {0.0f, -4.0f}, {240.0f, 36.0f},
                    "KILLS", 26);
    engine::Text* kills = UiBuilder::text("KillText", killPanel->transform(), {0.5f, 0.0f}, {0.0f, 4.0f},
                                          {240.0f, 76.0f}, "0", 56);
    kills->bold = true;
    killPanel->gameObject().addComponent<UI_Kill>()->killText = kills;
    hud->kill = kills;

    engine::Button* skillButton =
        UiBuilder::button(std::string(kSkillButton), inMatch->transform(), {1.0f, 0.0f}, {-70.0f, 70.0f},
                          {230.0f, 230.0f}, kSkill, "SPIN", 52);
    UI_Skill* skill = skillButton->gameObject().addComponent<UI_Skill>();
    skill->eventID = EventID::SkillClick;
    skillButton->onClick.addListener(*skill, &UI_Skill::OnSkillClick);
    // Space and the gamepad's South button press it too (desktop and pad players have no thumb on it).
    skillButton->gameObject().addComponent<engine::ButtonHotkey>();
    skillButton->getComponent<engine::Image>()->cornerRadius = 115.0f;
    engine::Image* overlay = UiBuilder::image("CoolDown", skillButton->transform(), {0.5f, 0.5f}, Vec2(0.0f),
                                              {230.0f, 230.0f}, kCoolDown);
    overlay->type = engine::ImageType::Filled;
    overlay->fillMethod = engine::FillMethod::Radial360;
    overlay->cornerRadius = 115.0f;
    overlay->raycastTarget = false;
    UI_CoolDown* coolDown = overlay->gameObject().addComponent<UI_CoolDown>();
    coolDown->imageCDs.emplace_back(overlay);
    skill->coolDown = coolDown;

    buildVictoryBeat(inMatch->transform());
    buildFirstMatchHints(inMatch->transform());

    hud->m_EndgameUI = buildResults(canvas->transform(), *hud);
    PauseMenu::build(inMatch->transform(), canvas->transform(), skillButton->gameObject());

    engine::GameObject* templates = engine::GameObject::create("Templates", &root->transform());
    templates->setActive(false);
    templates->addComponent<engine::RectTransform>();
    hud->m_RagdollItem = buildRosterItem(templates->transform(), skins);

    root->setActive(true);
    return hud;
}

} // namespace ka::content
