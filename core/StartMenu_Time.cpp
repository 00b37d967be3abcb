/*
 * Turns a saved zone time into the text and check marks of a start menu record.
 * UpdateTimeRecordText reads the zone number from a label, picks the easy or hard record in the
 * preferences, and builds the line from the two static helpers, which need no instance and so
 * serve other displays too. The sprites come from awake, so it has to run before the marks are
 * refreshed.
 */
#include "core/StartMenu_Time.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Level_Times.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(StartMenu_Time) {
  r.field("levelNumText", &StartMenu_Time::levelNumText);
  r.field("thisTextComp", &StartMenu_Time::thisTextComp);
  r.field("escaped_img", &StartMenu_Time::escaped_img);
  r.field("undetected_img", &StartMenu_Time::undetected_img);
  r.field("hacking_img", &StartMenu_Time::hacking_img);
}

void StartMenu_Time::awake() {
  if (!thisTextComp) thisTextComp = getComponent<tv::Text>();
  tv::Resources& res = engine().resources();
  check_sprite = tv::Sprite::load(res, "Checkmarks/check");
  uncheck_sprite = tv::Sprite::load(res, "Checkmarks/uncheck");
}

// Splits the seconds with fmod: 75.5 gives minute 1, second 15 and hundredth 50, so "1:15:50". The
// negated test also sends NaN to 0.
std::string StartMenu_Time::Parse_Timer_To_String(float t) {
  if (!(t > 0)) t = 0;
  const double d = t;
  const long long minutes = static_cast<long long>(d / 60);
  const int secs = static_cast<int>(std::fmod(d, 60.0));
  // Rounded to the hundredth but never up into the next second: 59.999 stays 0:59:99.
  const int hundredths = static_cast<int>(std::lround(std::clamp(std::fmod(d, 1.0) * 100, 0.0, 99.0)));
  return tv::format::integer(minutes) + ":" + tv::format::padded(secs, 2, 0) + ":" +
         tv::format::padded(hundredths, 2, 0);
}

// Each full 30 seconds over par costs one letter. With a par of 100, any time under 130 lands on
// step 0, 130 gives A, 160 gives B, and 250 or more stays at E.
std::string StartMenu_Time::Return_Ranking_Timer(float time, int zone) {
  const float par = Level_Times::parOf(zone);
  if (par < 0) {
    if (tv::Engine* e = tv::Engine::current()) e->log().warn("zone " + std::to_string(zone) + " has no par time");
    return " [-]";
  }
  const int k = static_cast<int>(std::floor(std::clamp((time - par) / 30.0f, 0.0f, 5.0f)));
  static const char* letters[] = {"", "A", "B", "C", "D", "E"};
  std::string letter = letters[k];
  if (k == 0) {
    // These flags come from the preferences, not from the run being ranked, so a caller that has
    // just finished a zone must save them first.
    const bool clean = PrefKeys::zoneUndetected(zone).get() == 1 && PrefKeys::zonePerfectHacking(zone).get() == 1;
    letter = clean ? "S" : "A+";
  }
  return " [" + letter + "]";
}

void StartMenu_Time::UpdateTimeRecordText() {
  tv::Preferences& p = engine().prefs();
  int zone = 0;
  if (levelNumText) tv::format::parseInt(levelNumText->text, zone);
  hardMode = PrefKeys::easyModeZero_hardModeOne.get(p) == 1;
  const PrefKeys::FloatKey key = hardMode ? PrefKeys::zoneTimeHard(zone) : PrefKeys::zoneTime(zone);
  if (thisTextComp) {
    // A missing record differs from a stored 0: without the key the line shows dashes and no rank.
    if (key.exists(p)) {
      const float t = key.get(p);
      thisTextComp->text = Parse_Timer_To_String(t) + " - " + Return_Ranking_Timer(t, zone) + " RANK";
    } else {
      thisTextComp->text = "--:--:--";
    }
  }
  auto mark = [&](tv::Ref<tv::Image>& img, const PrefKeys::IntKey& k) {
    if (img) img->sprite = k.get(p) == 1 ? check_sprite : uncheck_sprite;
  };
  mark(escaped_img, PrefKeys::zoneEscaped(zone));
  mark(undetected_img, PrefKeys::zoneUndetected(zone));
  mark(hacking_img, PrefKeys::zonePerfectHacking(zone));
}
