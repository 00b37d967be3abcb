#pragma once
// The edit/play toggle moves out of the way while playing: top right in play, bottom centre
// while editing.
#include "engine/core/Component.h"

namespace tv {
class RectTransform;
}

class EditPlayButton_script : public tv::Behaviour {
 public:
  bool playing = false;
  tv::Ref<tv::RectTransform> thisRect;

  void awake() override;
  void Press_Button();
};
