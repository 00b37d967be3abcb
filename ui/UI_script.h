#pragma once
// The in-game HUD on the canvas tagged "UI": pause state and the end-of-level panel.
#include "engine/core/Component.h"

class UI_script : public tv::Behaviour {
 public:
  bool paused = false;  // the pause panel is open

  // The avatar reached an open goal. Called once; playerTimer and timesEvaded are final.
  void EndLevel();
  // Checkpoint progress dots; nothing to show yet.
  void ChangeDotIndicator(int count, int totalCount);
  // Every localized text of the HUD, hidden ones too, follows the saved language again.
  void LocalizeUIChildren();

 private:
  bool endShown_ = false;
};
