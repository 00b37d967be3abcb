/*
 * Clears the screen on one button press through three independent steps for images, label and
 * sliders. Unset links are skipped, and the values written are fixed ones, so a second press
 * changes nothing more.
 */
#include "ui/pc_recording_mode.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(pc_recording_mode) {
  r.field("hide_img_comps", &pc_recording_mode::hide_img_comps);
  r.field("recallTextComp", &pc_recording_mode::recallTextComp);
  r.field("slider0", &pc_recording_mode::slider0);
  r.field("slider1", &pc_recording_mode::slider1);
  r.method("CleanUI_Button", &pc_recording_mode::CleanUI_Button);
}

void pc_recording_mode::CleanUI_Button() {
  Hide_All_ImgComps();
  Hide_TextComp();
  ExpandSlider();
}

void pc_recording_mode::Hide_All_ImgComps() {
  for (tv::Image* img : tv::alive(hide_img_comps)) {
    img->color = tv::Color(img->color.r, img->color.g, img->color.b, 0);
    img->setEnabled(false);
  }
}

void pc_recording_mode::Hide_TextComp() {
  // The label is moved far out of view instead of being disabled, so it stays an active component.
  if (recallTextComp)
    if (tv::RectTransform* rt = recallTextComp->rectTransform()) rt->setAnchoredPosition({10000, 10000});
}

void pc_recording_mode::ExpandSlider() {
  if (slider0) {
    // The two sliders mirror each other: with centred pivots and shared anchors, this one spans
    // -550 to -50 and the other 50 to 550.
    slider0->setAnchoredPosition({-300, 75});
    slider0->sizeDelta = {500, 40};
  }
  if (slider1) {
    slider1->setAnchoredPosition({300, 75});
    slider1->sizeDelta = {500, 40};
  }
}
