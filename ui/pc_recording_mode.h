#pragma once
// A desktop clean-screen button for recording play: the HUD images and the rewind label go, the
// two rewind sliders widen. Nothing brings them back before the next scene load.
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Image;
class RectTransform;
class Text;
}  // namespace tv

class pc_recording_mode : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::Image>> hide_img_comps;
  tv::Ref<tv::Text> recallTextComp;
  tv::Ref<tv::RectTransform> slider0, slider1;

  void CleanUI_Button();
  void Hide_All_ImgComps();
  void Hide_TextComp();
  void ExpandSlider();
};
