#pragma once
// The overlay's title: typed once from empty, then flickering between its plain and its leet spelling.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Text;
}

class Info_terminal_title : public tv::Behaviour {
 public:
  static inline const std::string kPlain = "TOVIKA_SECURITY_HACK.EXE";
  static inline const std::string kLeet = "T0V1K4_53CUR17Y_H4CK.3X3";
  tv::Ref<tv::Text> textComp;

  void awake() override;

 private:
  tv::Routine flicker();
};
