#pragma once
// A jittering ring of line segments round the HUD's hack button while a terminal is being hacked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hacking/LoadedSceneWatch.h"

class Input_script;
class SecurityTerminal;
class hackButton;
namespace tv {
class Camera;
class Canvas;
class LineRenderer;
class RectTransform;
}  // namespace tv

class HackButton_Lines : public tv::Behaviour {
 public:
  int numOfPoints = 60;
  float buttonStaticSize = 2.3f;
  std::vector<tv::Vec3> circleDots;
  tv::Ref<tv::LineRenderer> lr;
  tv::Ref<tv::RectTransform> hackButton_rect;
  tv::Ref<hackButton> hackButton_script;
  tv::Ref<tv::Camera> cam;
  tv::Ref<Input_script> input_script;
  tv::Ref<tv::Canvas> canvas;
  std::vector<tv::Ref<SecurityTerminal>> terminals;
  bool unlocking = false;
  float hackButton_x = 0, hackButton_y = 0;

  void start() override;
  void update() override;

 private:
  LoadedSceneWatch scenes_;
  void CollectTerminals();
};
