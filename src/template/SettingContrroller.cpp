/*
 * Connects the settings controls to the mixer and the kit's save store. Start attaches the
 * handlers and brings each control to its stored state; from then on a moved slider runs its
 * Change method, which updates the icon, then the mixer, then the store. The vibration switch has
 * no mixer step and is only shown and stored. ApplyStoredVolumes is static and needs no settings
 * object: it takes the volumes from the store to the mixer and writes nothing back.
 */
#include "template/SettingContrroller.h"

#include "Version.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/SystemBrowser.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

namespace ka::kit {

namespace {

void showIcon(const engine::Ref<engine::Image>& icon, const engine::SpriteRef& on,
              const engine::SpriteRef& off, bool isOn) {
    if (engine::Image* image = icon.get()) {
        image->sprite = isOn ? on : off;
    }
}

// The stored volume, or the mixer's own when the store holds none: a store that could not be opened
// reads 0 for every volume, and opening the settings must not silence the game.
float storedVolumeOr(std::string_view key, engine::AudioGroup group) {
    return engine::SettingsStore::instance().hasKey(key) ? SaveData::Instance()->GetFloatData(key)
                                                         : engine::AudioSystem::groupVolume(group);
}

} // namespace

void SettingContrroller::Start() {
    if (engine::Button* about = btn_AboutUs.get()) {
        about->onClick.addListener(*this, &SettingContrroller::OnClick_AboutUs);
    }
    if (engine::Button* policy = btn_Policy.get()) {
        policy->onClick.addListener(*this, &SettingContrroller::OnClick_Policy);
    }
    // SaveData must have registered its instance before this runs, as the reads here and the
    // Change methods go through it.
    SaveData& data = *SaveData::Instance();
    if (engine::Slider* music = slide_Music.get()) {
        music->onValueChanged.addListener(*this, &SettingContrroller::ChangeMusicVolume);
        // Set without notifying, then applied by the direct call below, so the icon and mixer are
        // brought in line without counting on the slider to report a change. That call also stores
        // the volume, so a key that was absent is filled with the mixer's own value.
        music->setValueWithoutNotify(storedVolumeOr(SaveDataKey::Music_Volume, engine::AudioGroup::Music));
        ChangeMusicVolume(music->value());
    }
    if (engine::Slider* sound = slide_Sound.get()) {
        sound->onValueChanged.addListener(*this, &SettingContrroller::ChangeSoundVolume);
        sound->setValueWithoutNotify(storedVolumeOr(SaveDataKey::Sound_Volume, engine::AudioGroup::Sound));
        ChangeSoundVolume(sound->value());
    }
    // Unlike the volumes, the switch is only shown here; this method does not itself store it.
    const bool vibration = data.IsVibrationOn();
    if (ToggleCustom1* toggle = tog_Vibration.get()) {
        toggle->onClick.addListener(*this, &SettingContrroller::ChangeVibration);
        toggle->SetOnOff(vibration);
        toggle->UpdateState();
    }
    showIcon(img_Vibration, vibration_On, vibration_Off, vibration);
}

void SettingContrroller::ChangeMusicVolume(float p_Value) {
    // The off icon means a volume of exactly 0; even 0.01 shows the on icon.
    showIcon(img_Music, music_On, music_Off, p_Value > 0.0f);
    engine::AudioSystem::setGroupVolume(engine::AudioGroup::Music, p_Value);
    // Stores what the mixer reports after the change, not the raw argument, so this line has to
    // follow setGroupVolume.
    SaveData::Instance()->SaveDataWithKey(SaveDataKey::Music_Volume,
                                          engine::AudioSystem::groupVolume(engine::AudioGroup::Music));
}

void SettingContrroller::ChangeSoundVolume(float p_Value) {
    showIcon(img_Sound, sound_On, sound_Off, p_Value > 0.0f);
    engine::AudioSystem::setGroupVolume(engine::AudioGroup::Sound, p_Value);
    SaveData::Instance()->SaveDataWithKey(SaveDataKey::Sound_Volume,
                                          engine::AudioSystem::groupVolume(engine::AudioGroup::Sound));
}

// Does not touch the vibration device: PlayerVibration reads the stored switch before each rumble.
void SettingContrroller::ChangeVibration(bool p_Value) {
    showIcon(img_Vibration, vibration_On, vibration_Off, p_Value);
    SaveData::Instance()->SaveDataWithKey(SaveDataKey::Vibration_OnOff, p_Value);
}

void SettingContrroller::OnClick_Policy() {
    engine::SystemBrowser::open(KNOCKABOUT_POLICY_URL);
}

void SettingContrroller::OnClick_AboutUs() {
    engine::SystemBrowser::open(KNOCKABOUT_ABOUT_URL);
}

// When a key is absent, its group is set to the volume it already has, which changes nothing.
void SettingContrroller::ApplyStoredVolumes() {
    // A store that holds no volume (one that could not be opened) leaves the game at full volume
    // rather than silent.
    engine::AudioSystem::setGroupVolume(engine::AudioGroup::Music,
                                        storedVolumeOr(SaveDataKey::Music_Volume, engine::AudioGroup::Music));
    engine::AudioSystem::setGroupVolume(engine::AudioGroup::Sound,
                                        storedVolumeOr(SaveDataKey::Sound_Volume, engine::AudioGroup::Sound));
}

} // namespace ka::kit
