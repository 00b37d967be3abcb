#pragma once
// Knows whether the pointer is over its panel.
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

class Drawing_IgnorePanel : public tv::Behaviour, public tv::PointerEnterHandler, public tv::PointerExitHandler {
 public:
  bool hovering = false;
  void onPointerEnter(const tv::PointerEvent&) override { hovering = true; }
  void onPointerExit(const tv::PointerEvent&) override { hovering = false; }
};
