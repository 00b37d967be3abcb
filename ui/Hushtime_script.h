#pragma once
// The hushtime switch: a hidden setting that every creation turns on.
#include "engine/core/Component.h"

namespace tv {
class Button;
class Text;
}  // namespace tv

class Hushtime_script : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> text;  // the text of child 0
  tv::Ref<tv::Button> button;

  void ButtonPress();

  void awake() override;
  void update() override;

 private:
  void drawText();
};
