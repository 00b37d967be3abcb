#pragma once
// The quit confirmation that Escape opens and closes on the start menu, unless the overlay, the
// settings screen or the extra menus have the key.
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Image;
}

class StartMenu_ExitScreen : public tv::Behaviour {
 public:
  bool ExitScreenOn = false;
  tv::Ref<tv::Image> exit_imgComp;
  std::vector<tv::Ref<tv::GameObject>> children;
  tv::Ref<tv::GameObject> ExtraMenus_QuitButton;

  void ExitScreenToggle();
  void QuitApp();

  void update() override;
};
