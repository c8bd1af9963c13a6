/*
 * Assembles the shared menu widgets from UiBuilder's basic shapes and adds the components that
 * make them work. The plain counter is the base of the gold counter, which only adds a controller
 * to the returned label. The setting switch is put together while inactive and woken at the end,
 * once its key and its two faces are set. The title and the back button are placed to suit each
 * other on a portrait screen.
 */
#include "content/ui/MenuWidgets.h"

#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ButtonHotkey.h"
#include "platform/ui/Image.h"
#include "template/MoneyController.h"

namespace ka::content {

using engine::Vec2;
using engine::Vec4;

// The caption hangs from the top edge and the value stands on the bottom one: 6 + 40 and 8 + 76
// add up to the panel's height of 130, so neither can grow without overlapping the other. The
// panel is named `name`, its labels `name` + "Caption" and `name` + "Text".
engine::Text* MenuWidgets::counter(const std::string& name, engine::Transform& parent, const Vec2& anchor,
                                   const Vec2& position, const char* caption, const Vec4& valueColor) {
    engine::Image* panel = UiBuilder::image(name, parent, anchor, position, kCounterSize, kPanel);
    panel->raycastTarget = false;
    panel->cornerRadius = kPanelRadius;
    UiBuilder::text(name + "Caption", panel->transform(), {0.5f, 1.0f}, {0.0f, -6.0f},
                    {kCounterSize.x, 40.0f}, caption, 28)
        ->color = kCaption;
    // Seven digits fit.
    engine::Text* value = UiBuilder::text(name + "Text", panel->transform(), {0.5f, 0.0f}, {0.0f, 8.0f},
                                          {kCounterSize.x, 76.0f}, "0", 54);
    value->bold = true;
    value->color = valueColor;
    return value;
}

engine::Text* MenuWidgets::goldCounter(const std::string& name, engine::Transform& parent, const Vec2& anchor,
                                       const Vec2& position) {
    engine::Text* gold = counter(name, parent, anchor, position, "GOLD", kGold);
    // The controller sits on the label's own object, so both live and die together.
    gold->gameObject().addComponent<kit::MoneyController>()->txt_Gold = gold;
    return gold;
}

UI_Toggle* MenuWidgets::settingToggle(const std::string& name, engine::Transform& parent, const Vec2& anchor,
                                      const Vec2& position, float width, SaveKey key, const char* caption) {
    engine::GameObject* row = engine::GameObject::create(name, &parent);
    row->addComponent<engine::RectTransform>()->place(anchor, position, {width, 110.0f});
    // The label takes what the switch leaves: at a width of 560 it spans 10 to 360 and the switch
    // 370 to 550. The width must be well over 210 for a caption to fit.
    engine::Text* label = UiBuilder::text("Caption", row->transform(), {0.0f, 0.5f}, {10.0f, 0.0f},
                                          {width - 210.0f, 110.0f}, caption, 46);
    label->alignment = engine::TextAlignment::MiddleLeft;
    label->bold = true;

    // Configured while inactive: the toggle takes the stored state when it wakes.
    engine::Image* track =
        UiBuilder::image("Switch", row->transform(), {1.0f, 0.5f}, {-10.0f, 0.0f}, {180.0f, 90.0f}, kOff);
    // Half the height of 90, which rounds the ends fully; both faces repeat it to cover the track
    // exactly.
    track->cornerRadius = 45.0f;
    engine::GameObject& object = track->gameObject();
    object.setActive(false);
    engine::Image* on =
        UiBuilder::image("On", object.transform(), {0.5f, 0.5f}, Vec2(0.0f), {180.0f, 90.0f}, kOn);
    on->cornerRadius = 45.0f;
    // Neither face takes presses, so they reach the button on the track whichever face is showing.
    on->raycastTarget = false;
    UiBuilder::text("Label", on->transform(), {0.5f, 0.5f}, Vec2(0.0f), {180.0f, 90.0f}, "ON", 44)->bold =
        true;
    engine::Image* off =
        UiBuilder::image("Off", object.transform(), {0.5f, 0.5f}, Vec2(0.0f), {180.0f, 90.0f}, kOff);
    off->cornerRadius = 45.0f;
    off->raycastTarget = false;
    UiBuilder::text("Label", off->transform(), {0.5f, 0.5f}, Vec2(0.0f), {180.0f, 90.0f}, "OFF", 44)->bold =
        true;

    engine::Button* button = object.addComponent<engine::Button>();
    UI_Toggle* toggle = object.addComponent<UI_Toggle>();
    toggle->SaveKey = key;
    // The two faces lie on the same spot, and the toggle shows one list or the other: ON is the
    // default side, OFF the target side.
    toggle->Defaults = {&on->gameObject()};
    toggle->Targets = {&off->gameObject()};
    // OnSwap is a member of the base class, so the toggle is passed as a UI_Swap to match the
    // method pointer.
    button->onClick.addListener(static_cast<UI_Swap&>(*toggle), &UI_Swap::OnSwap);
    // Must stay last: the key and both lists have to be set before the toggle wakes.
    object.setActive(true);
    return toggle;
}

engine::Text* MenuWidgets::screenTitle(engine::Transform& parent, const std::string& caption) {
    engine::Text* title =
        UiBuilder::text("Title", parent, {0.5f, 1.0f}, {0.0f, -45.0f}, {1000.0f, 120.0f}, caption, 84);
    title->bold = true;
    // The back button ends 40 + 130 = 170 below the top edge, so a title starting at 190 clears it
    // by 20.
    UiBuilder::portrait(*title, {0.5f, 1.0f}, {0.0f, -190.0f}, {1000.0f, 120.0f});
    return title;
}

// The object's name must stay equal to LobbyMenus::kBackButton, by which tools and tests find it.
// The button does nothing when pressed until the caller adds a listener.
engine::Button* MenuWidgets::backButton(engine::Transform& parent) {
    engine::Button* back = UiBuilder::roundButton("BackButton", parent, {0.0f, 1.0f}, {kMargin, -kMargin},
                                                  {230.0f, 130.0f}, kMenu, "\u2039 BACK", 46);
    engine::ButtonHotkey* escape = back->gameObject().addComponent<engine::ButtonHotkey>();
    escape->key = engine::Key::Escape;
    escape->gamepadButton = engine::GamepadButton::East;
    return back;
}

} // namespace ka::content
