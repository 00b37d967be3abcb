#pragma once
// The rewind button on the HUD: a click starts or ends a rewind.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

namespace tv {
class Button;
}
class Input_script;

class RewindButton_script : public tv::Behaviour, public tv::PointerDownHandler {
 public:
  tv::Ref<tv::Button> button_comp;
  tv::Ref<Input_script> cam_input_script;

  void start() override;
  void onPointerDown(const tv::PointerEvent&) override {}
};
