#pragma once
// Shows the game's version.
#include "engine/core/Component.h"

namespace tv {
class Text;
}

class alphaVersionText : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;
  void start() override;
};
