#pragma once
// Shows a link's button as out of reach while its address setting ("links.<link>") is empty:
// not interactable, so its face takes the disabled tint, and its captions dimmed. A button that
// looks live but opens nothing is a dead end for the player.
#include <string>

#include "engine/core/Component.h"

class MenuLinkButton : public tv::Behaviour {
 public:
  static constexpr float kDimmedCaptionAlpha = 0.35f;
  std::string link;

  // Reads the setting again (the settings may be loaded after the menu).
  void Refresh();

  void start() override;

 private:
  bool dimmed_ = false;
};
