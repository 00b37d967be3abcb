#pragma once
// Settings of a screenshot tool kept on the camera; it takes no pictures by itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SaveScreenShotToFile : public tv::Behaviour {
 public:
  int picNum = 1;
  tv::Ref<tv::GameObject> disableObj;
  bool takeAPic = false;
  int frameCounter = 0;
  std::string folder_String;
};
