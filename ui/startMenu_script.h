#pragma once
// The start menu's root: first-run defaults, the menu resolution, the difficulty label and the
// handlers of the menu's buttons (level selection, campaign loader, editor, endless, erase,
// direct scene loads, the side panel).
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Button;
class Text;
class RectTransform;
}  // namespace tv
class SocialScript;
class StartMenu_Cam;

class startMenu_script : public tv::Behaviour {
 public:
  static constexpr float kPanelShownX = 0;
  static constexpr float kPanelHiddenX = 465;
  static constexpr float kPanelY = -250;

  tv::Ref<tv::GameObject> StorySelectorCanvas;
  tv::Ref<tv::GameObject> SetNameCanvas;
  tv::Ref<tv::GameObject> LoaderCanvas;
  std::vector<tv::Ref<tv::GameObject>> mainCanvas_objects;
  std::vector<tv::Ref<tv::GameObject>> levelLoaderCanvas_objects;
  tv::Ref<tv::GameObject> leaderboardButton;
  tv::Ref<tv::Button> leaderboardButton_comp;
  tv::Ref<SocialScript> socialScript;
  tv::Ref<tv::GameObject> diff_text_obj;
  tv::Ref<tv::Text> diff_text_comp;
  tv::Ref<tv::RectTransform> infoButton_rect;
  tv::Ref<StartMenu_Cam> cam_script;
  tv::Ref<tv::GameObject> panelObj;
  std::vector<tv::Ref<tv::Button>> unlockable_features_buttons;

  void PressPlayButton();
  void PressLoaderButton();
  void BackToStart();
  void EditLevel();
  void InfiniteLevel();
  void EraseMemory();
  void SwitchDifficulty();
  void OpenTutorialVideo();
  void LoadHK(int sceneNum);
  void Load_Rubik();
  void Load_Ending();
  void MoveMenuPanel();
  void Unlock_Level_And_Endless(bool gameCompleted);

  void awake() override;
  void start() override;
  void update() override;

 private:
  bool leaderboardDimmed_ = false;

  tv::Routine SlidePanel();
  tv::Routine SayLoaderSettled();
};
