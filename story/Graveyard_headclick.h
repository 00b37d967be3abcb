#pragma once
// The graveyard's head-click loop; at the event's impact it plays its after-impact clip once.
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class AudioClip;
}

class Graveyard_headclick : public tv::Behaviour {
 public:
  std::shared_ptr<tv::AudioClip> postImpact;

  void Switch_to_postImpact();
};
