#pragma once
// A floating label of the girl walk: when the girl comes within 5 units along the street (z),
// it types its text into a copy of "overviewCanvas", holds it, fades it and removes itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class RectTransform;
class Text;
}  // namespace tv

class HK_info_col : public tv::Behaviour {
 public:
  std::string col_text;
  int textSize = 20;
  tv::Vec3 angle{90, 0, 0};         // lying flat, facing up
  tv::Vec3 TextOffsetPos{0, 0, 0};  // only y: the label's height
  bool InstantiateCanvas = true;
  std::vector<tv::Ref<tv::GameObject>> disableObjs;

  tv::Ref<tv::GameObject> overviewCanvas;
  tv::Ref<tv::Text> overviewCanvas_text;
  tv::Ref<tv::RectTransform> overviewCanvas_text_rect;
  float overviewCanvas_text_alpha = 1;
  bool textShowed = false;
  bool triggered = false;
  tv::Ref<tv::GameObject> player;

  void TriggerEventPlayerCLose();
  tv::Routine ShowText(std::string text, int fontSize, tv::Vec3 colPos, tv::Vec3 angle, tv::Vec3 offset);
  tv::Routine Fade_Destroy();

  void start() override;
  void update() override;
};
