#pragma once
// The whole campaign crossed as a player would: a new game begun with the start menu's own buttons,
// then section after section by each one's walk script, on over the next checkpoint while the
// streaming brings the sections in and takes them away, up to the boss arena's entrance.
#include <string>

#include "support/SectionRun.h"

namespace tv::test {

// Whether section n's scene file exists (its build-list entry is there either way).
bool sectionBuilt(int n);

struct CampaignCrossing : SectionRun {
  using SectionRun::SectionRun;
  // The last ordinary section; its exit leads to the arena's entrance (checkpoint 28).
  static constexpr int kLastSection = 27;
  // Tries a section gets when the avatar is caught: each restart puts it back on the checkpoint.
  static constexpr int kAttempts = 3;
  int retries = 0;  // sections started again after a catch (deaths counts the others)

  // From the start menu (loaded here) through the campaign button, the loader's play button and
  // the intro, until the avatar stands in the campaign. "" then, or what went wrong.
  std::string newGame();
  // The campaign loaded straight at checkpoint `cp` (as a continued game), settled there.
  std::string startAt(int cp);
  // Why section n cannot be crossed yet ("" when its scene and its walk script are both there).
  std::string missing(int n);
  // Section n's walk script, then on over checkpoint n + 1 until the streaming settles around it
  // (when section n + 1 exists: its checkpoint stands on its landing). "" when it all went
  // through, else the failing step. Caught, it starts the section again from its checkpoint,
  // up to kAttempts times.
  std::string cross(int n);
  // The avatar stands on checkpoint `cp` and the sections around it are in.
  bool settledAt(int cp);
  // What settledAt looks at, in words (for a failure's message).
  std::string settleState(int cp);
};

}  // namespace tv::test
