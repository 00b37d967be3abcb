/*
 * Turns the slider's position into seconds of history and writes it to the text each frame. start
 * looks up the three references once, and update skips the frame while one of them is absent.
 */
#include "core/RecallSliderAmountText.h"

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(RecallSliderAmountText) {}

std::string RecallSliderAmountText::Label(float v, int pastFrames) {
  // One step counts as 1/60 s: v = 0 with 509 steps gives 8.48, printed as "8.5s".
  return tv::format::fixed((1.0f - v) * static_cast<float>(pastFrames) * 0.016666668f, 1) + "s";
}

void RecallSliderAmountText::start() {
  text = getComponent<tv::Text>();
  slider = gameObject()->getComponentInParent<tv::Slider>();
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) input = cam->getComponent<Input_script>();
}

void RecallSliderAmountText::update() {
  if (!text || !slider || !input) return;
  text->text = Label(slider->value(), input->GetPastFrames());
}
