#pragma once
// An image of the hack button that hides while the HUD's pause panel is open.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UI_script;
namespace tv {
class Image;
}

class HackButtonOpacity : public tv::Behaviour {
 public:
  tv::Ref<UI_script> parent_uiScript;
  tv::Ref<tv::Image> img_comp;

  void start() override;
  void update() override;
};
