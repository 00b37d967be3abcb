/*
 * Shows what a level's saved records have earned. awake takes the level from the active scene,
 * start has the text resource read in a routine, and once fileLoaded is set update calls Refresh
 * on every frame, so a changed preference shows without anyone announcing it. The lines read only
 * open that gate: the par itself comes from Times.
 */
#include "core/Achievements.h"

#include "core/PrefKeys.h"
#include "core/TextResourceLines.h"
#include "core/Times.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Achievements) {
  r.field("timeString_file", &Achievements::timeString_file);
  r.field("escape_check", &Achievements::escape_check);
  r.field("undetected_check", &Achievements::undetected_check);
  r.field("less_than_check", &Achievements::less_than_check);
  r.field("hardMode_check", &Achievements::hardMode_check);
  r.field("less_than_text_obj", &Achievements::less_than_text_obj);
  r.field("achieved_sprite", &Achievements::achieved_sprite);
  r.field("notAchieved_sprite", &Achievements::notAchieved_sprite);
  r.field("slowmo", &Achievements::slowmo);
  r.field("decoy", &Achievements::decoy);
  r.field("rewind", &Achievements::rewind);
}

// The comparison is strict: with a par of 30, a record of 29.99 is under it and 30 is not.
bool Achievements::UnderPar(int level, float record) {
  const float par = Times::parOf(level);
  return par > 0 && record > 0 && record < par;
}

void Achievements::awake() {
  // Level numbers run one behind build indices: build index 5 is level 4. With no active scene the
  // level keeps its value.
  if (tv::Scene* s = engine().scenes().activeScene()) level = s->buildIndex - 1;
}

// Once shown: a panel may hide itself while it is being created.
void Achievements::start() {
  startRoutine(TextResourceLines::Await(engine(), timeString_file, time_strings, fileLoaded));
}

void Achievements::update() {
  if (fileLoaded) Refresh();
}

void Achievements::Refresh() {
  tv::Preferences& p = engine().prefs();
  const float par = Times::parOf(level);
  const float record = PrefKeys::personalRecord(level).get(p);
  if (less_than_text_obj) less_than_text_obj->text = par > 0 ? "UNDER " + tv::format::number(par, 2) : "---";
  const bool undetected = PrefKeys::undetectedLevel(level).get(p) == 1;
  const bool underPar = UnderPar(level, record);
  // An image that is not set is skipped, so a panel may leave marks out.
  auto mark = [&](tv::Ref<tv::Image>& img, bool on) {
    if (img) img->sprite = on ? achieved_sprite : notAchieved_sprite;
  };
  mark(escape_check, PrefKeys::escapedLevel(level).get(p) == 1);
  mark(undetected_check, undetected);
  mark(less_than_check, underPar);
  mark(hardMode_check, PrefKeys::escapedLevelHardmode(level).get(p) == 1);
  // The count starts at 1 whatever the escape mark shows, so slowmo is always lit. Undetected or
  // under par alone makes 2 and lights decoy; both make 3 and light rewind. Hard mode does not
  // count.
  const int count = 1 + (undetected ? 1 : 0) + (underPar ? 1 : 0);
  if (slowmo) slowmo->color = unlockedPower_color;
  if (decoy) decoy->color = count >= 2 ? unlockedPower_color : lockedPower_color;
  if (rewind) rewind->color = count == 3 ? unlockedPower_color : lockedPower_color;
}
