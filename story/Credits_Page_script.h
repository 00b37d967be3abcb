#pragma once
// The credits' web button: opens the maker's page (the "homepage" link setting; none set, nothing opens).
#include "engine/core/Component.h"

class Credits_Page_script : public tv::Behaviour {
 public:
  void OpenWebsite();
};
