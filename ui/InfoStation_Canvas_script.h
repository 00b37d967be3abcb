#pragma once
// The terminal overlay (scene "InfoTerminal"), loaded on top of whatever runs. Over the start
// menu it shows the story files (case A); over a level it pauses the level for an info-station
// visit (case B) or for a terminal's grid mini-game (case C), and gives the level back on Exit.
// One wide panel holds the survey, data, upgrade and doodle sections side by side; the tab
// buttons slide it. Every timed step waits in real time, as the level's clock stands still.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class AudioSource;
class BlurEffect;
class Camera;
class Canvas;
class GameObject;
class Image;
class Mask;
class NoiseAndScratchesEffect;
class RectTransform;
class Text;
}  // namespace tv
class Ambience_B;
class BlockStealth_parent_script;
class CameraControl;
class CubeMover;
class Input_script;

class InfoStation_Canvas_script : public tv::Behaviour {
 public:
  // Panel positions of the tabs 1 to 4 (survey, data, upgrade, doodles) and of a file's content.
  static tv::Vec2 TabPosition(int tab);
  static tv::Vec2 FileContentPosition() { return tv::Vec2(-2000, 859); }
  static constexpr int kSlidePasses = 1000;

  tv::Ref<tv::Image> survey_button_img, data_button_img, person_button_img;
  tv::Ref<tv::Image> survey_icon_img, data_icon_img, person_icon_img;
  tv::Ref<tv::Text> survey_button_text, data_button_text, upgrade_button_text;
  tv::Ref<tv::Camera> infoStationCamera;
  tv::Ref<tv::RectTransform> movingPart_rect;
  tv::Ref<tv::AudioSource> startUp_sound;
  std::vector<tv::Ref<tv::AudioSource>> categorySwitchingSounds;
  int categorySwitchingSounds_playNum = 0;
  tv::Ref<tv::Mask> dataUIMask_comp;
  tv::Ref<tv::Image> dataUIImg_comp;

  tv::Color activeColor, inactiveColor, iconActiveColor, iconInactiveColor;
  bool atStartMenuScene = false;
  tv::Ref<BlockStealth_parent_script> blockStealthScript;

  tv::Ref<tv::GameObject> mainCam;
  tv::Ref<tv::Camera> mainCamComp;
  tv::Ref<Input_script> camInput;
  tv::Ref<CameraControl> camControl;
  tv::Ref<tv::BlurEffect> blur_comp;
  tv::Ref<tv::NoiseAndScratchesEffect> camNoiseScratches_comp;
  tv::Ref<tv::GameObject> InGame_UI_obj;
  tv::Ref<tv::Canvas> UI_Canvas_comp;
  tv::Ref<Ambience_B> ambienceScript;
  tv::Ref<CubeMover> playerScript;
  tv::Ref<tv::GameObject> exit_button, data_button, skill_button;

  bool readyToPlay = false;  // the grid counts swipes only while set
  bool exiting = false;      // a closing sequence runs
  bool unBlurRunning = false;

  void Top_Row_Section_Button(int num);
  void Config_state_alreadyUnlocked();
  void Coroutine_MoveMovingPart(float dest_x, float dest_y);
  tv::Routine Move_MovingPart(float dest_x, float dest_y);
  // Closes the overlay; a call while a closing sequence runs is ignored.
  void Exit();
  void LoadDoodle();
  void Load_LocalDoodles();
  void ReLocate_TopRow_Buttons();
  void RelocateForStartMenu();

  tv::Routine CameraChangeAnimation(bool entering);
  tv::Routine BlurIncrement();
  tv::Routine StartUp_Animation(bool starting_arg);
  tv::Routine UnLoadCoroutine();

  void awake() override;
  void start() override;
  void update() override;

 private:
  bool terminalHack() const;
  void highlight(int tab);
  void playSwitchingSound();
  void unloadOwnScene();
  tv::RectTransform* rootChild(int i) const;
  void setBlur(float v);

  // The sections' scales while a scale animation runs, so a slide that stops it can put them back.
  struct Scaled {
    tv::Ref<tv::RectTransform> rect;
    tv::Vec3 scale;
  };
  std::vector<Scaled> animating_;
};
