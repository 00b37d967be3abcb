#pragma once
// On every endless terminal: counts it into the run counter once it is hacked, keeps the best
// count in "InfiniteCount" (saved at once), shows the record, and for its first 10 s opens a
// walled-off way from the entry to the cell on its entry side.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Text;
}
class CubeMover;
class SecurityTerminal;

class SecurityTerminal_Infinite : public tv::Behaviour {
 public:
  tv::Ref<SecurityTerminal> terminal_script;
  tv::Ref<tv::Text> infiniteTextComp;
  tv::Ref<tv::Text> record;
  bool counted = false;
  tv::Ref<CubeMover> player_script;
  float clearPathTimer = 0;

  void awake() override;
  void start() override;
  void update() override;
  void DrawPathToPlayerStart();

  // The record word of UI row text: the first piece between "(", ")" and " ", the last for
  // Arabic. Every piece goes to `pieces`.
  static std::string RecordWord(const std::string& row, const std::string& language, std::vector<std::string>& pieces);
};
