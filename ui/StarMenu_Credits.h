#pragma once
// The credits panel's two links (the maker's home page and its photo page).
#include "engine/core/Component.h"

class StarMenu_Credits : public tv::Behaviour {
 public:
  void OpenHomepage();
  void OpenInstagram();
};
