/*
 * Shows and changes the player's settings, with the preferences as the lasting store. start finds
 * the components, applies the saved sound and music volumes and sets the button looks. The press
 * methods flip a value and save it; control mode, slow motion and low power are also passed to the
 * Input_script on the main camera. update rereads the name, control mode and low power flag each
 * frame, so changes saved elsewhere show up too. The Determine methods only read the settings, so
 * they have to run after a change.
 */
#include "ui/MainSettingScript.h"

#include "core/Input_script.h"
#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "ui/ScoreRows.h"
#include "ui/SoundButtonLook.h"

TOVIKA_COMPONENT(MainSettingScript) {
  r.field("NameObj", &MainSettingScript::NameObj);
  r.field("InputFieldObj", &MainSettingScript::InputFieldObj);
  r.field("joystickSprite", &MainSettingScript::joystickSprite);
  r.field("tapSprite", &MainSettingScript::tapSprite);
  r.field("BGM_Sprite", &MainSettingScript::BGM_Sprite);
  r.field("BGM_Mute_Sprite", &MainSettingScript::BGM_Mute_Sprite);
  r.field("joystickButton", &MainSettingScript::joystickButton);
  r.field("BatteryFullImg", &MainSettingScript::BatteryFullImg);
  r.field("BatteryLowImg", &MainSettingScript::BatteryLowImg);
  r.field("slowmo_speed", &MainSettingScript::slowmo_speed);
  r.field("normal_speed", &MainSettingScript::normal_speed);
  r.field("music_Img_comp", &MainSettingScript::music_Img_comp);
  r.field("audioSprite", &MainSettingScript::audioSprite);
  r.field("audioMuteSprite", &MainSettingScript::audioMuteSprite);
  r.field("soundButtonImg", &MainSettingScript::soundButtonImg);
  r.field("soundOn", &MainSettingScript::soundOn);
  r.field("soundOff", &MainSettingScript::soundOff);
  r.method("ToggleInputField", &MainSettingScript::ToggleInputField);
  r.method("DisplayRandomName", &MainSettingScript::DisplayRandomName);
  r.method("PressSoundButton", &MainSettingScript::PressSoundButton);
  r.method("PressBGM", &MainSettingScript::PressBGM);
  r.method("JoyStick", &MainSettingScript::JoyStick);
  r.method("SlowMo", &MainSettingScript::SlowMo);
  r.method("SetLowPowerMode", &MainSettingScript::SetLowPowerMode);
  r.method("DeleteLocalData", &MainSettingScript::DeleteLocalData);
  r.method("LoadAdditive_SkillsScene", &MainSettingScript::LoadAdditive_SkillsScene);
  r.method("Setting_Scene_Load", &MainSettingScript::Setting_Scene_Load);
}

void MainSettingScript::start() {
  tv::Engine& e = engine();
  tv::Preferences& p = e.prefs();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
  if (NameObj) NameObj_text = NameObj->getComponent<tv::Text>();
  if (joystickButton) joystickButtonImg = joystickButton->getComponent<tv::Image>();
  // The finished edit is read from the field's own text component, not from the string the event
  // passes.
  if (InputFieldObj)
    if (auto* field = InputFieldObj->getComponent<tv::InputField>())
      field->onEndEdit.addListener([this, field](const std::string&) { SetNewName(field->textComponent.get()); }, this);
  // VolumeReverse stores 1 minus the volume, so a saved 0 is full volume and a saved 1 is silence.
  // The listener must be set before DetermineSoundButtonColor, which reads its volume.
  if (tv::AudioListener* l = e.findObjectOfType<tv::AudioListener>()) l->volume = 1 - PrefKeys::VolumeReverse.get(p);
  DetermineSoundButtonColor();
  DetermineJoystickButtonColor();
  DetermineSlowmoColor();
  if (PrefKeys::name.get(p).empty()) DisplayRandomName();
  if (tv::GameObject* bgm = e.findWithTag("BGM")) {
    BGM_Source = bgm->getComponent<tv::AudioSource>();
    if (BGM_Source) BGM_Source->volume = PrefKeys::BGM_volume.get(p);
    DetermineBGMButtonImg();
  }
}

void MainSettingScript::update() {
  const tv::Preferences& p = engine().prefs();
  if (NameObj_text) NameObj_text->text = PrefKeys::name.get(p);
  DetermineJoystickButtonColor();
  const bool low = PrefKeys::lowPowerMode.get(p) == 1;
  if (BatteryFullImg) BatteryFullImg->color = low ? soundOff : soundOn;
  if (BatteryLowImg) BatteryLowImg->color = low ? soundOn : soundOff;
}

// Names are stored in upper case: "ana" becomes "ANA". An empty field is stored as empty, and
// ToggleInputField replaces it with UNKNOWN on its next call.
void MainSettingScript::SetNewName(tv::Text* newName) {
  if (newName) PrefKeys::name.set(engine().prefs(), tv::text::toUpper(newName->text));
}

void MainSettingScript::ToggleInputField() {
  if (InputFieldObj) InputFieldObj->setActive(!InputFieldObj->activeSelf());
  if (PrefKeys::name.get(engine().prefs()).empty()) PrefKeys::name.set(engine().prefs(), "UNKNOWN");
}

void MainSettingScript::DisplayRandomName() {
  PrefKeys::name.set(engine().prefs(), "UNKNOWN");
  if (NameObj_text) NameObj_text->text = "UNKNOWN";
}

void MainSettingScript::PressSoundButton() {
  tv::Engine& e = engine();
  tv::AudioListener* l = e.findObjectOfType<tv::AudioListener>();
  const float v = l ? l->volume : 1;
  e.log().info("listener volume: " + std::to_string(v));
  // Only a volume of exactly 1 counts as on: 0.4 is raised to 1 rather than muted, and so is 0.
  const bool mute = v == 1;
  if (l) l->volume = mute ? 0.0f : 1.0f;
  PrefKeys::VolumeReverse.set(e.prefs(), mute ? 1.0f : 0.0f);
  DetermineSoundButtonColor();
}

void MainSettingScript::PressBGM() {
  if (!BGM_Source) return;
  float v = 0;
  // Any volume above 0 is cut to 0; silence comes back as 0.3, not as the level before.
  if (!(BGM_Source->volume > 0)) {
    v = 0.3f;
    if (music_Img_comp) music_Img_comp->sprite = BGM_Sprite;
  }
  BGM_Source->volume = v;
  // Saved before the redraw, because DetermineBGMButtonImg picks the sprite from the preference
  // and not from the source.
  PrefKeys::BGM_volume.set(engine().prefs(), v);
  DetermineBGMButtonImg();
}

void MainSettingScript::JoyStick() {
  tv::Preferences& p = engine().prefs();
  // Taking the value from 1 flips it between 0 and 1. This relies on nothing else being stored: 3
  // would become -2, and both count as joystick.
  PrefKeys::joystick.set(p, 1 - PrefKeys::joystick.get(p));
  DetermineJoystickButtonColor();
  if (input_script) input_script->Set_Joystick_OR_Tap();
}

void MainSettingScript::SlowMo() {
  tv::Preferences& p = engine().prefs();
  PrefKeys::slowmo.set(p, 1 - PrefKeys::slowmo.get(p));
  DetermineSlowmoColor();
  // The flag is inverted: a stored 0 means automatic slow motion is on, so a press that turns 0
  // into 1 switches it off.
  if (input_script) input_script->autoSlowMo = PrefKeys::slowmo.get(p) == 0;
}

void MainSettingScript::SetLowPowerMode() {
  tv::Preferences& p = engine().prefs();
  const int v = 1 - PrefKeys::lowPowerMode.get(p);
  // The battery images aren't touched here; update recolours them from the saved value on its next
  // run.
  PrefKeys::lowPowerMode.set(p, v);
  // The panel's button only flags the input; the switch and the label button do the rest.
  lowPowerMode = v == 1;
  if (input_script) input_script->lowPowerMode = lowPowerMode;
}

void MainSettingScript::DetermineJoystickButtonColor() {
  if (joystickButtonImg)
    joystickButtonImg->sprite = PrefKeys::joystick.get(engine().prefs()) != 0 ? joystickSprite : tapSprite;
}

// One of the two images is bright and the other dimmed: with 0 stored, slowmo_speed gets soundOn
// and normal_speed gets soundOff.
void MainSettingScript::DetermineSlowmoColor() {
  const bool off = PrefKeys::slowmo.get(engine().prefs()) != 0;
  if (slowmo_speed) slowmo_speed->color = off ? soundOff : soundOn;
  if (normal_speed) normal_speed->color = off ? soundOn : soundOff;
}

// The button shows what it switches: a silent listener shows the muted face.
void MainSettingScript::DetermineSoundButtonColor() {
  const tv::AudioListener* l = engine().findObjectOfType<tv::AudioListener>();
  ShowSoundButtonLook(soundButtonImg.get(), l ? l->volume : 1, audioSprite, audioMuteSprite, soundOn, soundOff);
}

void MainSettingScript::DetermineBGMButtonImg() {
  if (music_Img_comp)
    music_Img_comp->sprite = PrefKeys::BGM_volume.get(engine().prefs()) != 0 ? BGM_Sprite : BGM_Mute_Sprite;
}

// Clears the whole store, so the records, level marks and cached score replies go along with the
// settings.
void MainSettingScript::DeleteLocalData() { engine().prefs().deleteAll(); }

// An empty error is taken as success, and the outcome only goes to the log. Local preferences stay
// as they are; DeleteLocalData handles those.
tv::Routine MainSettingScript::DeleteOnlineData() {
  auto req = tv::WebRequest::get(scoreboard::scoreUrl(engine(), "deleteDevice="));
  co_await tv::wait::done(req);
  engine().log().info(req->error.empty() ? "successfully deleted" : "couldn't connect to delete");
}

void MainSettingScript::LoadAdditive_SkillsScene() { LevelScenes::of(engine())->loadAdditiveAsync("skillManager"); }

// 45 is a position in the build's scene list, so reordering that list changes what opens here.
// Additive loading keeps the current scene loaded.
void MainSettingScript::Setting_Scene_Load() { engine().scenes().loadSceneAsync(45, tv::LoadMode::Additive); }
