#pragma once
// A debug label that shows the screen size.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Text;
}

class OnDeviceConsole : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;

  void start() override;
};
