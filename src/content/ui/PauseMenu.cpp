/*
 * Builds the pause button, the pause panel and the question asked before leaving, and joins them
 * with two swaps. The outer swap, a UI_Pause on the pause button, trades the button and the match
 * controls for the panel; the inner one, on the quit button, trades the menu for the question.
 * Pressing pause and resume calls the same method on the outer swap, as quit and stay do on the
 * inner one. Leaving goes through a scene-loading button whose listeners report the exit and undo
 * the pause first.
 */
#include "content/ui/PauseMenu.h"

#include "analytics/TrackingEvent.h"
#include "content/ui/BattleHud.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/UiBuilder.h"
#include "core/SaveKey.h"
#include "match/UI_ButtonLoadScene.h"
#include "platform/ui/ButtonHotkey.h"
#include "platform/ui/Image.h"
#include "ui/menus/UI_Swap.h"

#include <string>

namespace ka::content {

namespace {

using engine::Vec2;

// Three buttons here share Escape: pause, resume and stay. That works because the swaps show only
// one of them at a time; a new button on the same key must keep to this.
void answersTo(engine::Button& button, engine::Key key, engine::GamepadButton pad) {
    engine::ButtonHotkey* hotkey = button.gameObject().addComponent<engine::ButtonHotkey>();
    hotkey->key = key;
    hotkey->gamepadButton = pad;
}

// The two bars of a pause sign on a dark rounded key.
engine::Button* pauseButton(engine::Transform& hud) {
    engine::Image* face = UiBuilder::image(std::string(BattleHud::kPauseButton), hud, {1.0f, 1.0f},
                                           {-30.0f, -30.0f}, Vec2(120.0f), MenuWidgets::kPanel);
    face->cornerRadius = 30.0f;
    // A portrait screen keeps the right inset of 30 but drops the button from 30 to 166 below the
    // top edge.
    UiBuilder::portrait(*face, {1.0f, 1.0f}, {-30.0f, -166.0f}, Vec2(120.0f));
    // Each bar is 18 wide and centred 16 from the middle, so they cover -25 to -7 and 7 to 25,
    // with a gap of 14 between them.
    for (const float x : {-16.0f, 16.0f}) {
        engine::Image* bar = UiBuilder::image("Bar", face->transform(), {0.5f, 0.5f}, {x, 0.0f},
                                              {18.0f, 56.0f}, engine::Vec4(1.0f));
        bar->cornerRadius = 4.0f;
        // The bars let presses through to the face, which carries the button.
        bar->raycastTarget = false;
    }
    return face->gameObject().addComponent<engine::Button>();
}

// A bold line hung `y` below the parent's top edge (`y` is negative). Its box is 30 higher than
// the font size: the title, size 84 at -45, ends at 159, above the resume button at 190.
engine::Text* line(engine::Transform& parent, const char* name, const char* content, float y, int size) {
    engine::Text* text = UiBuilder::text(name, parent, {0.5f, 1.0f}, {0.0f, y},
                                         {700.0f, static_cast<float>(size) + 30.0f}, content, size);
    text->bold = true;
    return text;
}

} // namespace

UI_Pause* PauseMenu::build(engine::Transform& hud, engine::Transform& canvas,
                           engine::GameObject& matchControls) {
    engine::Button* button = pauseButton(hud);
    answersTo(*button, engine::Key::Escape, engine::GamepadButton::Start);

    engine::RectTransform* panel = UiBuilder::panel("PausePanel", canvas);
    // The size given here is a placeholder, replaced by the stretch over the whole panel.
    engine::Image* backdrop = UiBuilder::image("Backdrop", panel->transform(), {0.5f, 0.5f}, Vec2(0.0f),
                                               Vec2(100.0f), MenuWidgets::kBackdrop);
    backdrop->getComponent<engine::RectTransform>()->stretchToParent();
    // The backdrop covers the whole screen, but the menu and the question hang under this panel to
    // stay inside the safe area.
    engine::Transform& safe = UiBuilder::safePanel("Safe", panel->transform())->transform();

    // Measured from the top of the 800 high box, resume takes 190 to 320, sound 350 to 460 and
    // music 470 to 580. Quit stands 50 above the bottom, from 630 to 750, so 50 is free between it
    // and the switches.
    engine::Image* menu =
        UiBuilder::image("Menu", safe, {0.5f, 0.5f}, Vec2(0.0f), {700.0f, 800.0f}, MenuWidgets::kSolidPanel);
    menu->cornerRadius = 40.0f;
    engine::Transform& box = menu->transform();
    line(box, "Title", "PAUSED", -45.0f, 84);
    engine::Button* resume = UiBuilder::roundButton("ResumeButton", box, {0.5f, 1.0f}, {0.0f, -190.0f},
                                                    {560.0f, 130.0f}, MenuWidgets::kStart, "RESUME", 60);
    answersTo(*resume, engine::Key::Escape, engine::GamepadButton::Start);
    MenuWidgets::settingToggle("SoundSetting", box, {0.5f, 1.0f}, {0.0f, -350.0f}, 560.0f, SaveKey::Sound,
                               "SOUND");
    MenuWidgets::settingToggle("MusicSetting", box, {0.5f, 1.0f}, {0.0f, -470.0f}, 560.0f, SaveKey::Music,
                               "MUSIC");
    engine::Button* quit = UiBuilder::roundButton("QuitButton", box, {0.5f, 0.0f}, {0.0f, 50.0f},
                                                  {560.0f, 120.0f}, MenuWidgets::kDanger, "QUIT", 56);

    engine::Image* confirm = UiBuilder::image("Confirm", safe, {0.5f, 0.5f}, Vec2(0.0f), {760.0f, 520.0f},
                                              MenuWidgets::kSolidPanel);
    confirm->cornerRadius = 40.0f;
    engine::Transform& ask = confirm->transform();
    line(ask, "Question", "LEAVE THE BATTLE?", -60.0f, 60);
    UiBuilder::text("Warning", ask, {0.5f, 1.0f}, {0.0f, -170.0f}, {700.0f, 70.0f},
                    "This match gives no rewards.", 40)
        ->color = MenuWidgets::kCaption;
    // Centred 175 to either side with a width of 310, the two answers leave a gap of 40 between
    // them.
    engine::Button* stay = UiBuilder::roundButton("StayButton", ask, {0.5f, 0.0f}, {-175.0f, 50.0f},
                                                  {310.0f, 130.0f}, MenuWidgets::kMenu, "STAY", 56);
    // Escape and East answer with the harmless choice. Leave has no hotkey, so pressing Escape
    // over and over never quits the match.
    answersTo(*stay, engine::Key::Escape, engine::GamepadButton::East);
    engine::Button* leave = UiBuilder::roundButton("LeaveButton", ask, {0.5f, 0.0f}, {175.0f, 50.0f},
                                                   {310.0f, 130.0f}, MenuWidgets::kDanger, "LEAVE", 56);
    // Starts hidden to agree with the swap below, whose default side is the menu.
    confirm->gameObject().setActive(false);

    // The question replaces the menu and gives it back: asked once, answered with stay or leave.
    UI_Swap* question = quit->gameObject().addComponent<UI_Swap>();
    question->Defaults = {&menu->gameObject()};
    question->Targets = {&confirm->gameObject()};
    quit->onClick.addListener(*question, &UI_Swap::OnSwap);
    stay->onClick.addListener(*question, &UI_Swap::OnSwap);

    // Hidden only once its content is built, and in step with the outer swap's starting side, the
    // running match.
    panel->gameObject().setActive(false);
    // The switch sits on the very button it hides. While the game is paused, resume therefore
    // calls it on an inactive object.
    UI_Pause* pause = button->gameObject().addComponent<UI_Pause>();
    pause->Defaults = {&button->gameObject(), &matchControls};
    pause->Targets = {&panel->gameObject()};
    button->onClick.addListener(static_cast<UI_Swap&>(*pause), &UI_Swap::OnSwap);
    resume->onClick.addListener(static_cast<UI_Swap&>(*pause), &UI_Swap::OnSwap);

    // Leaving: the report first (the battle time still reads the match), then time runs again for the
    // lobby, which the button then loads.
    TrackingEvent* tracking = leave->gameObject().addComponent<TrackingEvent>();
    UI_ButtonLoadScene* load = leave->gameObject().addComponent<UI_ButtonLoadScene>();
    // The target must be set here, as the button's own listeners only prepare for the load.
    load->loadScene = Scene::Main;
    load->action.addListener(*tracking, &TrackingEvent::OnExitGame);
    // Holds a Ref and not a bare pointer: if the pause switch is already gone, get() gives null
    // and the step is skipped.
    load->action.addListener([pause = engine::Ref<UI_Pause>(pause)] {
        if (UI_Pause* running = pause.get()) {
            running->Swap(true, false);
        }
    });
    return pause;
}

} // namespace ka::content
