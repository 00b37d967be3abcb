#pragma once
// Game-pad navigation over a row of buttons: the stick moves the highlight, pad button 0 clicks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Button;
class Image;
}  // namespace tv

class Controller_buttons_script : public tv::Behaviour {
 public:
  static inline int joystickFrameLimit = 10;

  std::vector<tv::Ref<tv::GameObject>> buttons_obj;
  // Per button, the image that shows the highlight (a frame behind the control); a button
  // without one is highlighted on its own image. The colours tint these and nothing else, so a
  // control's own face and its captions stay as the scene drew them.
  std::vector<tv::Ref<tv::GameObject>> highlight_obj;
  std::vector<tv::Ref<tv::Image>> buttons_imgComp;
  std::vector<tv::Ref<tv::Button>> buttons_buttonComp;
  int buttonNum = 0;
  tv::Color highlighted_color{1, 1, 1, 1}, unHighlighted_color{1, 1, 1, 0.3f};
  bool joystickConnected = false;
  int joystickFrameCount = 0;

  void SetButtonHighlight();
  void ListenToStick();
  void ListenToButton();

  void awake() override;
  void start() override;
  void update() override;
};
