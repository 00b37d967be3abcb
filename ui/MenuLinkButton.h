#pragma once
// Shows a link's button as out of reach while its address setting ("links.<link>") is empty.
#include <string>

#include "engine/core/Component.h"

class MenuLinkButton : public tv::Behaviour {
 public:
  std::string link;

  // Reads the setting again (the settings may be loaded after the menu).
  void Refresh();

  void start() override;

 private:
  bool dimmed_ = false;
};
