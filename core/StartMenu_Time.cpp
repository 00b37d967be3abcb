#include "core/StartMenu_Time.h"

#include <algorithm>
#include <array>
#include <cmath>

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

namespace {
// Zone par times in seconds, by zone number.
float zonePar(int zone) {
  static const std::array<float, 36> time_floats = {90, 90,  90,  90,  0,  90, 90, 90, 0,  90, 90, 90,
                                                    0,  90,  90,  90,  0,  90, 90, 90, 0,  90, 90, 90,
                                                    0,  120, 120, 120, 10, 10, 10, 10, 10, 10, 10, 10};
  if (zone < 0 || zone >= static_cast<int>(time_floats.size())) return 0;
  return time_floats[zone];
}
}  // namespace

void StartMenu_Time::awake() {
  if (!thisTextComp) thisTextComp = getComponent<tv::Text>();
  tv::Resources& res = engine().resources();
  check_sprite = tv::Sprite::load(res, "Checkmarks/check");
  uncheck_sprite = tv::Sprite::load(res, "Checkmarks/uncheck");
}

std::string StartMenu_Time::Parse_Timer_To_String(float t) { return tv::format::minSecHundredths(t); }

std::string StartMenu_Time::Return_Ranking_Timer(float time, int zone) {
  const int k = static_cast<int>(std::floor(std::clamp((time - zonePar(zone)) / 30.0f, 0.0f, 5.0f)));
  static const char* letters[] = {"", "A", "B", "C", "D", "E"};
  std::string letter = letters[k];
  if (k == 0) {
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
