#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "ui/menus/ToggleCustom1.h"

namespace ka::kit {

// The kit's settings: music and sound volume sliders that set the mixer's music and sound volumes
// and store them ("Music_Volume", "Sound_Volume"), the vibration switch ("Vibration_OnOff"), and the
// about-us and privacy-policy links, opened in the system's browser. The links are the build's own
// constants (KNOCKABOUT_ABOUT_URL, KNOCKABOUT_POLICY_URL); nothing stored is ever opened.
class SettingContrroller final : public engine::Component {
    KA_COMPONENT(SettingContrroller)
public:
    engine::Ref<engine::Slider> slide_Music;
    engine::Ref<engine::Slider> slide_Sound;
    engine::Ref<ToggleCustom1> tog_Vibration;
    engine::Ref<engine::Image> img_Music;
    engine::SpriteRef music_On;
    engine::SpriteRef music_Off;
    engine::Ref<engine::Image> img_Sound;
    engine::SpriteRef sound_On;
    engine::SpriteRef sound_Off;
    engine::Ref<engine::Image> img_Vibration;
    engine::SpriteRef vibration_On;
    engine::SpriteRef vibration_Off;
    engine::Ref<engine::Button> btn_AboutUs;
    engine::Ref<engine::Button> btn_Policy;

    // Wires the controls, then shows the stored volumes and vibration switch.
    void Start() override;
    // Shows the music icon on or off, sets the mixer's music volume and stores it.
    void ChangeMusicVolume(float p_Value);
    // Shows the sound icon on or off, sets the mixer's sound volume and stores it.
    void ChangeSoundVolume(float p_Value);
    // Shows the vibration icon and stores the switch.
    void ChangeVibration(bool p_Value);
    // Opens the privacy-policy page.
    void OnClick_Policy();
    // Opens the maker's page.
    void OnClick_AboutUs();

    // The stored volumes, applied to the mixer (the lobby does it at start, before any settings are
    // opened).
    static void ApplyStoredVolumes();
};

} // namespace ka::kit
