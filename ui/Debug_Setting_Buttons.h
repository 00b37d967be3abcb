#pragma once
// The developer's row of buttons (delete saves, upgrade points, unlock all, physics rate). It
// shows only after the maker's debug page says yes and four fingers touch within a second.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Text;
}

class Debug_Setting_Buttons : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> debugButtons;
  tv::Ref<tv::Text> physicsText;
  bool ServerDebug = false, IsDeveloper = false;

  // Whether the page's text switches debugging on: any lower-case "y".
  static bool PageSaysYes(const std::string& text) { return text.find('y') != std::string::npos; }

  void DeleteSaves();
  void Give40Points();
  void UnlockAllLevels();
  void Set_PhysicsSetting();
  void Display_PhysicsSetting();
  tv::Routine CheckDebug_Server();
  // The part after the reply: a four-finger touch within one second of real time.
  tv::Routine ListenForTouches();

  void start() override;
};
