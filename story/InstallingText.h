#pragma once
// A text that types itself out, one character every 0.1 s of real time, with the typing sound.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class AudioScript;

class InstallingText : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;
  std::string originalText;
  tv::Ref<AudioScript> audioScript;

  tv::Routine ShowText();
};
