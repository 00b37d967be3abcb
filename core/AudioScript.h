#pragma once
// The sound hub on the object tagged "AudioFolder".
#include "engine/core/Component.h"

class AudioScript : public tv::Behaviour {
 public:
  // Restarts the typing click of typed texts.
  void PlayTyping() {}
};
