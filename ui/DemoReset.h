#pragma once
// A button that makes the game ready for a fresh demonstration run: story files unfound, the
// campaign from its first checkpoint, then the loading scene.
#include "engine/core/Component.h"

namespace tv {
class Text;
class Button;
}  // namespace tv

class DemoReset : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> text;
  tv::Ref<tv::Button> button;

  void Reset_for_Demo();
  void SetAllData_As_UnFound();

  void start() override;
};
