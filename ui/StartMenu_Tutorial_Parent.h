#pragma once
// The start menu's tutorial panel, whose texts follow the language on request.
#include "engine/core/Component.h"

class StartMenu_Tutorial_Parent : public tv::Behaviour {
 public:
  // Every localized text below, hidden ones included.
  void LocalizeSettingUI();
};
