#pragma once
// The pause panel's records of this level: title, best time, par, four marks and the three
// powers they unlock.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Image;
class Text;
struct Sprite;
}  // namespace tv

class PausePanel_script : public tv::Behaviour {
 public:
  int level = 0;
  tv::Ref<tv::Text> levelTitleText, recordText, parText;
  tv::Ref<tv::Image> escapedCheck, undetectedCheck, underParCheck, hardModeCheck;
  std::shared_ptr<tv::Sprite> achieved_sprite, notAchieved_sprite;
  tv::Ref<tv::Image> slowmoPower, decoyPower, rewindPower;
  tv::Color lockedColor{1, 1, 1, 0.15f}, unlockedColor{1, 1, 1, 1};

  // The powers a level's marks unlock: slow motion always, the decoy with one of undetected
  // and under par, the rewind with both.
  static int PowerCount(bool undetected, bool underPar) { return 1 + (undetected ? 1 : 0) + (underPar ? 1 : 0); }

  void SetValues();

  void awake() override;
};
