#pragma once
// The score-server helper on the object tagged "Utility"; the HUD finds it at creation and signs
// its score post with it.
#include <string>

#include "engine/core/Component.h"

class Utility : public tv::Behaviour {
 public:
  // MD5 of the UTF-8 text as 32 lower-case hexadecimal digits.
  std::string Md5Sum(const std::string& strToEncrypt) const;
};
