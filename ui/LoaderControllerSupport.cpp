/*
 * Turns stick pushes into whole steps of buttonNum and writes that number to the slider. Pad
 * presence is decided once in awake; without a pad, update does nothing. The order in update
 * matters: the stick moves and clamps buttonNum before the slider receives it, and the frame
 * counter goes up last.
 */
#include "ui/LoaderControllerSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(LoaderControllerSupport) {
  r.field("sliderComp", &LoaderControllerSupport::sliderComp);
  r.field("playButton_buttonComp", &LoaderControllerSupport::playButton_buttonComp);
  r.field("backButton_buttonComp", &LoaderControllerSupport::backButton_buttonComp);
}

void LoaderControllerSupport::awake() {
  // The pad starts where the slider stands, so connecting one keeps the saved checkpoint.
  if (sliderComp) buttonNum = static_cast<int>(sliderComp->value());
  const tv::Input* in = engine().service<tv::Input>();
  joystickConnected = in && !in->getJoystickNames().empty();
}

void LoaderControllerSupport::update() {
  if (!joystickConnected) return;
  ListenToStick();
  ListenToButtons();
  if (sliderComp) sliderComp->setValue(static_cast<float>(buttonNum));
  ++joystickFrameCount;
}

void LoaderControllerSupport::ListenToStick() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  const float h = in->getAxis("Horizontal");
  // A released stick lets the next push act at once.
  if (h == 0 && in->getAxis("Vertical") == 0) joystickFrameCount = joystickFrameLimit + 1;
  // A step resets the counter to 0 and update then adds 1 a frame, so with a limit of 10 a held
  // stick steps again on the eleventh frame.
  if (joystickFrameCount > joystickFrameLimit) {
    if (h > 0) {
      ++buttonNum;
      joystickFrameCount = 0;
    } else if (h < 0) {
      --buttonNum;
      joystickFrameCount = 0;
    }
  }
  // Only whole numbers inside the range are allowed: a slider from 0.5 to 7.5 gives 1 to 7.
  // std::clamp needs ordered bounds, so the range must contain a whole number.
  if (sliderComp)
    buttonNum = std::clamp(buttonNum, static_cast<int>(std::ceil(sliderComp->minValue)),
                           static_cast<int>(std::floor(sliderComp->maxValue)));
}

void LoaderControllerSupport::ListenToButtons() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  if (in->getJoystickButtonDown(0) && playButton_buttonComp) playButton_buttonComp->press();
  if (in->getJoystickButtonDown(1) && backButton_buttonComp) backButton_buttonComp->press();
}
