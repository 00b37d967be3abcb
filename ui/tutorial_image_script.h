#pragma once
// A tutorial picture behind a trigger: time stops, the view blurs and the picture fades in; it
// may reveal the hack or the rewind button. Closing it lets time run and spends the trigger.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class BlurEffect;
class Collider;
class Image;
}  // namespace tv
class Input_script;

class tutorial_image_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> canvas_obj;
  tv::Ref<tv::Image> tut_img_comp, frame_img_comp;
  bool hacking = false, rewind = false;
  tv::Ref<tv::BlurEffect> blurScript;
  tv::Ref<Input_script> input_script;

  void ExitTutorialMenu();
  tv::Routine FadeIn();
  tv::Routine FadeOut();

  void start() override;
  void onTriggerEnter(tv::Collider& other) override;
};
