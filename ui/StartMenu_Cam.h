#pragma once
// The start menu's camera rig: glides or jumps between the menu's stations, plays a transition
// sound, switches the camera's image effects per station and opens or closes the additive
// "InfoTerminal" overlay and "Settings" screen. Glides run on real time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class AsciiEffect;
class AudioSource;
class BloomEffect;
class GrayscaleEffect;
class NoiseAndScratchesEffect;
}  // namespace tv
class GlitchEffect;

class StartMenu_Cam : public tv::Behaviour {
 public:
  static constexpr tv::Vec3 kTitle{0, 20, 0};
  static constexpr tv::Vec3 kTitleTablet{0, 35, 0};
  static constexpr tv::Vec3 kStart{0, -550, 0};
  static constexpr tv::Vec3 kTutorial{-1500, -550, 0};
  static constexpr tv::Vec3 kMoreInfo{1500, -550, 0};
  static constexpr tv::Vec3 kFiles{800, -550, 0};
  static constexpr tv::Vec3 kFileContent{-2800, -550, 780};
  static constexpr tv::Vec3 kArea{0, -550, -800};
  static constexpr tv::Vec3 kBelowArea{0, -550, 1600};
  static constexpr tv::Vec3 kExtraMenus{0, -550, 800};

  tv::Ref<tv::AsciiEffect> Ascii_comp;
  tv::Ref<tv::BloomEffect> bloom_script;
  tv::Ref<tv::NoiseAndScratchesEffect> noise_comp;
  tv::Ref<GlitchEffect> glitch_effect_script;
  tv::Ref<tv::GrayscaleEffect> grayscale_script;
  tv::Ref<tv::AudioSource> transA0, transA1, transB0, transB1;
  tv::Ref<tv::AudioSource> flicker_audio;
  std::vector<tv::Ref<tv::GameObject>> infostation_Button_obj;

  void MoveToStart(bool arg);
  void SkipTovikaTitlePage();
  void MoveToTutorial();
  void MoveToMoreInfo();
  void MoveToFiles();
  void BackToStart_FromInfoStation();
  void MoveToFileContent();
  void MoveToArea();
  void MoveToBelowArea();
  void MoveToExtraMenus(bool enter_arg);
  void MoveToExtraMenus_NoTransition(bool enter_arg);
  void SettingsScene();
  void DrawingTestScene();
  void EasyTrue_HardFalse(bool isEasy);
  void Play_StraightToGame();
  void ResetToDemo();
  void PlayRandomTransitionAudio();
  void Enable_Ascii();
  void onInit();
  // A glide is under way.
  bool Gliding() const;

  void start() override;

 private:
  void GlideTo(const tv::Vec3& station);
  void JumpTo(const tv::Vec3& station);
  void UnloadIfLoaded(const char* sceneName);
  void LowerStationLook();
  void setEffect(tv::Component* effect, bool on);
  tv::Routine Glide(tv::Vec3 target);
  tv::Routine AsciiFlicker();
  tv::RoutineHandle glide_;
};
