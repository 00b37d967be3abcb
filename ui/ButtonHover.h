#pragma once
// A soft circle that fades in under a button while the pointer is on it.
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

namespace tv {
class Image;
}

class ButtonHover : public tv::Behaviour,
                    public tv::PointerEnterHandler,
                    public tv::PointerExitHandler,
                    public tv::PointerDownHandler {
 public:
  tv::Ref<tv::Image> circle;
  bool circleVisible = false;
  float maxOpacity = 0.25f;
  float speed = 1;

  void onEnable() override;
  void update() override;
  void onPointerEnter(const tv::PointerEvent& e) override;
  void onPointerExit(const tv::PointerEvent& e) override;
  void onPointerDown(const tv::PointerEvent& e) override;
};
