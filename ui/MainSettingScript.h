#pragma once
// The settings panel: the player name and image buttons for sound, music, control mode, slow
// motion and low graphics; it opens the settings and skill scenes and deletes saved data.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace tv {
class AudioSource;
class Image;
class Text;
struct Sprite;
}  // namespace tv
class Input_script;

class MainSettingScript : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> NameObj, InputFieldObj;
  tv::Ref<tv::Text> NameObj_text;
  std::shared_ptr<tv::Sprite> joystickSprite, tapSprite, BGM_Sprite, BGM_Mute_Sprite, audioSprite, audioMuteSprite;
  tv::Ref<tv::GameObject> joystickButton, audioButton, tapTouchButton;
  tv::Ref<tv::Image> joystickButtonImg;
  tv::Ref<tv::Image> BatteryFullImg, BatteryLowImg, slowmo_speed, normal_speed, music_Img_comp, soundButtonImg,
      tapTouchButtonImg, muteButton;
  tv::Color soundOn{1, 1, 1, 1}, soundOff{1, 1, 1, 0.3f};
  bool lowPowerMode = false;
  tv::Ref<Input_script> input_script;
  tv::Ref<tv::AudioSource> BGM_Source;

  void SetNewName(tv::Text* newName);
  void ToggleInputField();
  void DisplayRandomName();
  void PressSoundButton();
  void PressBGM();
  void JoyStick();
  void SlowMo();
  void SetLowPowerMode();
  void DetermineJoystickButtonColor();
  void DetermineSlowmoColor();
  void DetermineBGMButtonImg();
  void DetermineSoundButtonColor();
  void DeleteLocalData();
  tv::Routine DeleteOnlineData();
  void LoadAdditive_SkillsScene();
  void Setting_Scene_Load();
  void Open_InfiniteLevel() {}
  void ShowLeaderboard() {}

  void start() override;
  void update() override;
};
