#pragma once
// The change log on the start menu's more-info page: the score server's text, asked for once.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ChangeLogScript : public tv::Behaviour {
 public:
  tv::Routine GetChangeLog();
  void start() override;
};
