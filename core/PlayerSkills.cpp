/*
 * Keeps three skill levels between 1 and 13. Creation loads, clamps and saves them; after that
 * each frame clamps the fields alone and leaves the store as it is.
 */
#include "core/PlayerSkills.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(PlayerSkills) {
  r.field("hackLevel", &PlayerSkills::hackLevel);
  r.field("rewindLevel", &PlayerSkills::rewindLevel);
  r.field("slowmoLevel", &PlayerSkills::slowmoLevel);
  r.field("timer", &PlayerSkills::timer);
  r.field("reflexVal", &PlayerSkills::reflexVal);
}

namespace {
// The test is negated because a comparison with NaN is false: 0, -2 and NaN all give 1, while 20
// gives 13.
float clampLevel(float v) {
  // A NaN in the store must not survive as a level.
  if (!(v >= PlayerSkills::kMinLevel)) return PlayerSkills::kMinLevel;
  return std::min(v, PlayerSkills::kMaxLevel);
}
}  // namespace

void PlayerSkills::awake() { UpdateSkillPoints(); }

void PlayerSkills::update() {
  hackLevel = clampLevel(hackLevel);
  rewindLevel = clampLevel(rewindLevel);
  slowmoLevel = clampLevel(slowmoLevel);
}

// On a fresh store the missing levels read 0, become 1 and are saved, so the keys exist from then
// on.
void PlayerSkills::UpdateSkillPoints() {
  tv::Preferences& prefs = engine().prefs();
  hackLevel = clampLevel(PrefKeys::hackLevel.get(prefs));
  rewindLevel = clampLevel(PrefKeys::rewindLevel.get(prefs));
  slowmoLevel = clampLevel(PrefKeys::reflexLevel.get(prefs));
  PrefKeys::hackLevel.set(prefs, hackLevel);
  PrefKeys::rewindLevel.set(prefs, rewindLevel);
  PrefKeys::reflexLevel.set(prefs, slowmoLevel);
}

// Unlike UpdateSkillPoints, this takes the values unclamped; the next update brings them into
// range.
void PlayerSkills::ReadLevels() {
  tv::Preferences& prefs = engine().prefs();
  hackLevel = PrefKeys::hackLevel.get(prefs);
  rewindLevel = PrefKeys::rewindLevel.get(prefs);
  slowmoLevel = PrefKeys::reflexLevel.get(prefs);
}

void PlayerSkills::WipePlayerData_DebugOnly() { engine().prefs().deleteAll(); }
