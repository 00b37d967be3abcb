#pragma once
// A text button that flips the graphics level ("GFX: LOW" / "GFX: HIGH").
#include "engine/core/Component.h"

namespace tv {
class Button;
class Text;
}  // namespace tv
class CubeMover;
class Input_script;
class LightShow;

class Graphics_Setting : public tv::Behaviour {
 public:
  tv::Ref<Input_script> input_script;
  tv::Ref<LightShow> light_show_script;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::Text> textComp;
  tv::Ref<tv::Button> buttonComp;

  void ToggleSetting();

  void start() override;

 private:
  void drawLabel();
};
