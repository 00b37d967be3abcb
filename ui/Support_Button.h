#pragma once
// Opens a mail to support with the subject "[Tovika_Support]".
#include "engine/core/Component.h"

namespace tv {
class Button;
}

class Support_Button : public tv::Behaviour {
 public:
  static constexpr const char* kSubject = "?Subject=[Tovika_Support]";
  tv::Ref<tv::Button> btn;

  void Send_MailTo();

  void start() override;
};
