#pragma once
// A spinning tutorial marker whose pop-up panel grows while the avatar stands in its trigger.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Collider;
class RectTransform;
}  // namespace tv

class tuto_3d_item : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> tuto_UI_obj;
  tv::Ref<tv::RectTransform> tutoRect;
  float zAngle = 0;
  bool resizing = false;
  tv::Ref<tv::GameObject> player;

  tv::Routine IncreaseTutoObjSize();
  tv::Routine DecreaseTutoObjSize();
  tv::Routine RunningChecker();

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;
  void onTriggerExit(tv::Collider& other) override;

 private:
  void setScale(float s);
};
