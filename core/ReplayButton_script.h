#pragma once
// The replay button of the HUD; replays are not offered yet.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Text;
}

class ReplayButton_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> textObj;
  tv::Ref<tv::Text> replayText;

  void Replay();
  void awake() override;
};
