#pragma once
// The info-station and terminal overlay (scene "InfoTerminal"). The mini-game board plays only
// once the overlay is ready, and closes it through Exit.
#include "engine/core/Component.h"

class InfoStation_Canvas_script : public tv::Behaviour {
 public:
  bool readyToPlay = false;  // the opening camera move has ended
  bool exiting = false;

  // Closes and unloads the overlay, once: later calls do nothing.
  void Exit();
  // Opens on the data tab.
  void Config_state_alreadyUnlocked() {}

  void awake() override;
  void start() override;
  void update() override;

 private:
  bool terminalHack() const;
};
