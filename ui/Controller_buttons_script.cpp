/*
 * Steps through a list of buttons with a joystick and clicks the chosen one. start caches an Image
 * and a Button per entry, and update then colours the images, reads the stick and reads the pad
 * button, all around the shared buttonNum. A step is therefore drawn one frame later, while a
 * click in the same frame already goes to the new button.
 */
#include "ui/Controller_buttons_script.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Controller_buttons_script) {
  r.field("buttons_obj", &Controller_buttons_script::buttons_obj);
  r.field("highlight_obj", &Controller_buttons_script::highlight_obj);
}

void Controller_buttons_script::awake() {
  // A pad plugged in later waits for the next scene load.
  const tv::Input* in = engine().service<tv::Input>();
  joystickConnected = in && !in->getJoystickNames().empty();
}

void Controller_buttons_script::start() {
  buttons_imgComp.clear();
  buttons_buttonComp.clear();
  for (size_t i = 0; i < buttons_obj.size(); ++i) {
    tv::GameObject* b = buttons_obj[i].get();
    tv::GameObject* shown = i < highlight_obj.size() && highlight_obj[i] ? highlight_obj[i].get() : b;
    // A null is stored for a missing object or component, so an index means the same button in all
    // the lists.
    buttons_imgComp.emplace_back(shown ? shown->getComponent<tv::Image>() : nullptr);
    buttons_buttonComp.emplace_back(b ? b->getComponent<tv::Button>() : nullptr);
  }
  highlighted_color = tv::Color(1, 1, 1, 1);
  unHighlighted_color = tv::Color(1, 1, 1, 0.3f);
}

void Controller_buttons_script::update() {
  if (!joystickConnected || buttons_obj.empty()) return;
  SetButtonHighlight();
  ListenToStick();
  ListenToButton();
  ++joystickFrameCount;
}

void Controller_buttons_script::SetButtonHighlight() {
  for (size_t i = 0; i < buttons_imgComp.size(); ++i)
    if (tv::Image* img = buttons_imgComp[i].get())
      img->color = static_cast<int>(i) == buttonNum ? highlighted_color : unHighlighted_color;
}

void Controller_buttons_script::ListenToStick() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  const float h = in->getAxis("Horizontal"), v = in->getAxis("Vertical");
  // A centred stick ends the wait, so the next push steps at once. A held stick steps on every
  // 11th update: the count restarts at 0 and must pass 10.
  if (h == 0 && v == 0) joystickFrameCount = joystickFrameLimit + 1;
  if (joystickFrameCount > joystickFrameLimit) {
    // Both axes are read in turn, so a diagonal can step twice or cancel out.
    if (h != 0) {
      buttonNum += h > 0 ? 1 : -1;
      joystickFrameCount = 0;
    }
    if (v != 0) {
      buttonNum += v > 0 ? -1 : 1;
      joystickFrameCount = 0;
    }
  }
  const int count = static_cast<int>(buttons_obj.size());
  // Wraps at both ends; with 3 buttons a double step from index 2 gives 4 and lands on 0. update
  // has already returned for an empty list, so count - 1 is a valid index.
  if (buttonNum >= count) buttonNum = 0;
  if (buttonNum < 0) buttonNum = count - 1;
}

void Controller_buttons_script::ListenToButton() {
  const tv::Input* in = engine().service<tv::Input>();
  if (!in || !in->getJoystickButtonDown(0)) return;
  if (buttonNum >= 0 && buttonNum < static_cast<int>(buttons_buttonComp.size()))
    if (tv::Button* b = buttons_buttonComp[static_cast<size_t>(buttonNum)].get()) b->onClick.invoke();
}
