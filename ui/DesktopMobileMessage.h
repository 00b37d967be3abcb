#pragma once
// One of two messages, by platform.
#include <string>

#include "engine/core/Component.h"

namespace tv {
class Text;
}

class DesktopMobileMessage : public tv::Behaviour {
 public:
  std::string mobileMsg, desktopMsg;
  tv::Ref<tv::Text> textComp;
  void start() override;
};
