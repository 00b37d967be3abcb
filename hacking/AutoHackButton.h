#pragma once
// The settings button that reports the auto-hack state. Auto-hack cannot be switched off, so a
// click always shows it on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class hackButton;
namespace tv {
class Text;
}

class AutoHackButton : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;  // the text of child 0
  tv::Ref<hackButton> hackButtonScript;

  void ChangeAutoHackSetting();

  void start() override;
};
