#pragma once
// The intro's skip: on a desktop "Fire3" goes straight to the first level; the control also
// tracks whether it is held.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

class Intro_text;

class Conveyor_hack_button : public tv::Behaviour, public tv::PointerDownHandler, public tv::PointerUpHandler {
 public:
  bool pressed = false;
  bool isPC = true;
  float pcTimer = 0;
  tv::Ref<Intro_text> intro_text_script;

  void start() override;
  void update() override;
  void onPointerDown(const tv::PointerEvent&) override { pressed = true; }
  void onPointerUp(const tv::PointerEvent&) override { pressed = false; }
  bool return_pressedState() const { return pressed; }
};
