/*
 * Fills the pause panel from the saved results of one level: title, record, par, four check marks
 * and the brightness of three power icons. awake does it all through SetValues, which takes the
 * level from a UI_script found through the parents and the results from the preferences and the
 * par table.
 */
#include "ui/PausePanel_script.h"

#include "core/Achievements.h"
#include "core/PrefKeys.h"
#include "core/Times.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(PausePanel_script) {
  r.field("levelTitleText", &PausePanel_script::levelTitleText);
  r.field("recordText", &PausePanel_script::recordText);
  r.field("parText", &PausePanel_script::parText);
  r.field("escapedCheck", &PausePanel_script::escapedCheck);
  r.field("undetectedCheck", &PausePanel_script::undetectedCheck);
  r.field("underParCheck", &PausePanel_script::underParCheck);
  r.field("hardModeCheck", &PausePanel_script::hardModeCheck);
  r.field("achieved_sprite", &PausePanel_script::achieved_sprite);
  r.field("notAchieved_sprite", &PausePanel_script::notAchieved_sprite);
  r.field("slowmoPower", &PausePanel_script::slowmoPower);
  r.field("decoyPower", &PausePanel_script::decoyPower);
  r.field("rewindPower", &PausePanel_script::rewindPower);
}

void PausePanel_script::awake() { SetValues(); }

void PausePanel_script::SetValues() {
  // Without a UI_script to be found, level keeps the value it already had.
  if (UI_script* hud = gameObject()->getComponentInParent<UI_script>()) level = hud->level;
  lockedColor = tv::Color(1, 1, 1, 0.15f);
  unlockedColor = tv::Color(1, 1, 1, 1);
  tv::Preferences& p = engine().prefs();
  if (levelTitleText) levelTitleText->text = "LEVEL " + std::to_string(level);
  const float par = Times::parOf(level);
  const float record = PrefKeys::personalRecord(level).get(p);
  if (recordText) recordText->text = tv::format::number(record, 2);
  // A level past the par table has no par to beat.
  if (parText) parText->text = par > 0 ? "UNDER " + tv::format::number(par, 2) : "---";
  // These two results are kept in locals because they serve twice, as check marks and as the input
  // to PowerCount.
  const bool undetected = PrefKeys::undetectedLevel(level).get(p) == 1;
  const bool under = Achievements::UnderPar(level, record);
  auto mark = [&](tv::Ref<tv::Image>& img, bool on) {
    if (img) img->sprite = on ? achieved_sprite : notAchieved_sprite;
  };
  mark(escapedCheck, PrefKeys::escapedLevel(level).get(p) == 1);
  mark(undetectedCheck, undetected);
  mark(underParCheck, under);
  mark(hardModeCheck, PrefKeys::escapedLevelHardmode(level).get(p) == 1);
  const int c = PowerCount(undetected, under);
  // Slow motion is lit at any count, decoy from 2 and rewind at exactly 3: a count of 2 leaves
  // only rewind dimmed, at alpha 0.15.
  if (slowmoPower) slowmoPower->color = unlockedColor;
  if (decoyPower) decoyPower->color = c >= 2 ? unlockedColor : lockedColor;
  if (rewindPower) rewindPower->color = c == 3 ? unlockedColor : lockedColor;
}
