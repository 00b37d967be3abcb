#pragma once
// The girl walk's canvas: its back button returns to the start menu.
#include "engine/core/Component.h"

class HK_canvas_script : public tv::Behaviour {
 public:
  void GoBackToStartScene();
};
