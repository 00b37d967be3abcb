/*
 * Slides a two-leaf door open for the player and, on a zone's exit door, times the zone and shows
 * the result. Trigger events set playerClose, and update moves the leaves from it and from the
 * lock state of the gate on the parent. The clock runs from the first entry through the zone's
 * entry door until the player is past this one. Then Show_TimerAtExit saves the flags and the
 * record, and ShowAchievements types three lines with check marks. Infinite and editor scenes,
 * lock-free doors and scenes before the first zone skip the clock.
 */
#include "core/doorScript.h"

#include <algorithm>
#include <cmath>

#include "core/AudioScript.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelEnd_continuous.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "core/StartMenu_Time.h"
#include "core/TypedText.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextServices.h"
#include "engine/ui/Graphic.h"
#include "story/Info_collider.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(doorScript) {
  r.field("noRewind", &doorScript::noRewind);
  r.field("NoLockNeeded", &doorScript::NoLockNeeded);
  r.field("perfectHacking", &doorScript::perfectHacking);
  r.field("isPuzzleLevelExit", &doorScript::isPuzzleLevelExit);
  r.field("doorSpeedMultiplier", &doorScript::doorSpeedMultiplier);
}

namespace {
// Build index 13 is zone 1. Indexes up to 12 give 0 or less, which turns off the label, the panel
// and the clock.
constexpr int kFirstZoneIndex = 12;  // zone number = build index - 12
const tv::Vec3 kPanelPos(16.5f, -3.5f, 0);
// The panel lies on the floor facing up, reading along +x whichever way the door is turned, large
// enough to read from the camera's height.
const tv::Vec3 kPanelAngles(90, 0, 0);
constexpr float kPanelScale = 0.025f;
const char* kArial = "Arial.ttf";

// Lower case, because the tests on the result look for "en" in small letters.
std::string language(tv::Engine& e) { return tv::text::toLower(PrefKeys::language.get(e.prefs())); }
}  // namespace

std::string doorScript::Parse_Timer_To_String(float time) { return StartMenu_Time::Parse_Timer_To_String(time); }

void doorScript::FetchPlayer() {
  tv::GameObject* p = engine().findWithTag("Player");
  player = p;
  player_script = p ? p->getComponent<CubeMover>() : nullptr;
}

// Cuts the row at its brackets: "A(x)B" becomes A, x and B. Codes containing "ar" or "cn" take the
// part after the closing bracket, here B, and the others take A.
std::string doorScript::ZoneWord(const std::string& row, const std::string& languageCode) {
  std::vector<std::string> parts(1);
  for (char c : row) {
    if (c == '(' || c == ')')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  const std::string code = tv::text::toLower(languageCode);
  const bool rightPart = tv::format::contains(code, "ar") || tv::format::contains(code, "cn");
  // A row without its brackets (or a failed lookup) keeps the whole text.
  if (rightPart && parts.size() >= 3) return parts[2];
  return parts[0];
}

void doorScript::awake() {
  tv::Engine& e = engine();
  tv::Scene* active = e.scenes().activeScene();
  NoLockNeeded = NoLockNeeded || (active && tv::format::contains(active->name, "memory"));
  tv::Scene* own = gameObject()->scene();
  const std::string ownName = own ? own->name : "";
  AtInfiniteScene = tv::format::contains(ownName, "Infinite");
  AtEditorScene = tv::format::contains(ownName, "Editor");
  // ui_script stays unset in infinite and editor scenes; update leaves before it would need it
  // there.
  if (!AtInfiniteScene && !AtEditorScene)
    if (tv::GameObject* ui = e.findWithTag("UI")) ui_script = ui->getComponent<UI_script>();
  hardMode = PrefKeys::easyModeZero_hardModeOne.get(e.prefs()) == 1;
}

void doorScript::start() {
  tv::Engine& e = engine();
  if (!AtInfiniteScene && !AtEditorScene) FetchPlayer();
  tv::Transform* t = transform();
  // Children 1 and 2 are the door's leaves, looked up before the sounds and panels are
  // instantiated under the same object. A door with fewer children simply moves fewer leaves.
  door1 = t->childCount() > 1 ? t->child(1)->gameObject() : nullptr;
  door2 = t->childCount() > 2 ? t->child(2)->gameObject() : nullptr;
  door1_lerp = door2_lerp = 0;
  if (tv::Transform* p = t->parent()) parent_script = p->gameObject()->getComponent<LevelEnd_continuous>();

  if (tv::GameObject* o = e.instantiate("Doors_Open", t)) doorOpen = o->getComponent<tv::AudioSource>();
  if (tv::GameObject* c = e.instantiate("Doors_Close", t)) doorClose = c->getComponent<tv::AudioSource>();

  tv::Scene* own = gameObject()->scene();
  // A door without a scene counts as index 0 and gets -12, so it has no zone features.
  sceneNumber = (own ? own->buildIndex : 0) - kFirstZoneIndex;

  // A lock-free door gets a floor label with the zone word and number, such as 3 at build index
  // 15. Locked doors get the result panel instead, and so does the exit of a puzzle level even
  // when it needs no lock.
  if (NoLockNeeded && sceneNumber > 0 && !isPuzzleLevelExit) {
    if (tv::GameObject* label = e.instantiate("info_col", t)) {
      label->transform().setLocalPosition(tv::Vec3(0, -2.5f, 0));
      if (Info_collider* info = label->getComponent<Info_collider>()) {
        const std::string lang = language(e);
        const std::string row = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 63, lang);
        info->col_text = ZoneWord(row, lang) + " " + std::to_string(sceneNumber);
        info->textSize = 26;
      }
    }
  } else if (sceneNumber > 0) {
    if (tv::GameObject* panel = e.instantiate("overviewCanvas", t)) {
      overviewCanvas = panel;
      panel->transform().setLocalPosition(kPanelPos);
      panel->transform().setEulerAngles(kPanelAngles);
      panel->transform().setLocalScale(tv::Vec3(kPanelScale));
      // Child 0 of the panel is the time, children 1 to 3 are the achievement lines and 4 to 6
      // their check marks; the code below relies on that order.
      timerAtExit_textComp = panelText(0);
      if (timerAtExit_textComp) timerAtExit_textComp->alignment = tv::TextAnchor::MiddleLeft;
    }
    if (!timerAtExit_textComp) e.log().warn("doorScript " + gameObject()->name + ": the result panel has no text");
    // Climbs three levels from the door, then takes the first child of that ancestor's second
    // child as the entry door. If the hierarchy differs, levelEntryDoor stays empty and the zone
    // clock never starts.
    tv::Transform* g = t->parent() ? t->parent()->parent() : nullptr;
    g = g ? g->parent() : nullptr;
    if (g && g->childCount() > 1 && g->child(1)->childCount() > 0)
      levelEntryDoor = g->child(1)->child(0)->gameObject()->getComponent<doorScript>();
  }

  check_sprite = tv::Sprite::load(e.resources(), "Checkmarks/check");
  uncheck_sprite = tv::Sprite::load(e.resources(), "Checkmarks/uncheck");
  boxCol = getComponent<tv::BoxCollider>();
  if (t->childCount() > 0) t->child(0)->gameObject()->layer = kOpenLayer;
}

// A locked door depends on the gate script on its parent; without one it can never open.
bool doorScript::canOpen() const {
  if (NoLockNeeded) return true;
  return parent_script && parent_script->unlocked;
}

// Works in two parts: the first handles the collider and the leaves for every door, the second,
// after the early returns, is the zone clock of a locked exit.
void doorScript::update() {
  tv::Engine& e = engine();
  tv::GameObject* p = player.get();
  const float dt = e.time().deltaTime();
  const tv::Vec3 pos = transform()->position();
  if (p) {
    const float px = p->transform().position().x;
    // Zones run along +x. While the player is on the near side the collider is a trigger and lets
    // them through; once they have been past it for more than 1.5 seconds in total it turns solid
    // and bars the way back. Stepping back to the near side restarts the count.
    if (pos.x > px) {
      if (boxCol) boxCol->setIsTrigger(true);
      doorTimer = 0;
    } else if (pos.x < px) {
      doorTimer += dt;
      if (doorTimer > 1.5f && boxCol) boxCol->setIsTrigger(false);
    }
    // Distance alone also closes the door, so it does not depend on a trigger exit being reported.
    if (std::fabs(px - pos.x) > 5) playerClose = false;
  }

  if (!NoLockNeeded && !parent_script && !noGateLogged_) {
    noGateLogged_ = true;
    e.log().warn("doorScript " + gameObject()->name + ": no gate on its parent; the door stays closed");
  }
  // Travel is a fraction from 0 (closed) to 1 (open): a multiplier of 2 takes half a second for
  // the whole way.
  const float step = dt * doorSpeedMultiplier;
  const bool opening = canOpen() && playerClose;
  door1_lerp += opening ? step : -step;
  door2_lerp += opening ? step : -step;
  if (door1) door1->transform().setLocalPosition(tv::math::lerp(door1_closedPos, door1_openPos, door1_lerp));
  if (door2) door2->transform().setLocalPosition(tv::math::lerp(door2_closedPos, door2_openPos, door2_lerp));
  // Without the clamp the value would keep growing while the door stands open, and closing would
  // first have to use up that surplus.
  door1_lerp = std::clamp(door1_lerp, 0.0f, 1.0f);
  door2_lerp = std::clamp(door2_lerp, 0.0f, 1.0f);

  if (AtInfiniteScene || AtEditorScene || NoLockNeeded || sceneNumber <= 0) return;
  const bool running = levelEntryDoor && levelEntryDoor->firstEntered && !firstExited;
  if (!running) return;
  if (ui_script) {
    // Unscaled time counts real seconds even when the game's time scale changes. It would also run
    // on during a pause, hence the check.
    if (!ui_script->paused) timer += e.time().unscaledDeltaTime();
  } else if (!noHudLogged_) {
    noHudLogged_ = true;
    e.log().warn("doorScript " + gameObject()->name + ": no HUD; the zone clock stands still");
  }
  // Done once, when the clock first runs, so that the input script refers to the exit door of the
  // zone being played.
  if (!linkedToInputScript) {
    if (!input_script)
      if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
    if (input_script) {
      input_script->doorScript_component = this;
      linkedToInputScript = true;
    }
  }
  if (timerAtExit_textComp) timerAtExit_textComp->text = Parse_Timer_To_String(timer);
  if (player_script && !player_script->alive) {
    // A death starts the attempt over: the clock returns to 0 and the flags count as unbroken
    // again.
    timer = 0;
    undetected = noRewind = perfectHacking = true;
    // A caught avatar can be thrown anywhere, past this door too: that is no way out of the zone.
    return;
  }
  // The exit counts 2 units past the door. firstExited is set before the results are shown and
  // stops the clock for good, so they appear only once.
  if (p && p->transform().position().x > pos.x + 2) {
    firstExited = true;
    Show_TimerAtExit();
    ShowAchievements();
  }
}

// The tag test covers infinite and editor scenes, where start does not fetch the player.
bool doorScript::isPlayer(const tv::Collider& c) const {
  tv::GameObject* go = c.gameObject();
  return go && (go == player.get() || go->compareTag("Player"));
}

void doorScript::onTriggerEnter(tv::Collider& other) {
  if (!isPlayer(other)) return;
  tv::Engine& e = engine();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
  // Set at a locked door too, so one that unlocks while the player waits in front of it opens
  // without a new contact.
  playerClose = true;
  if (NoLockNeeded) {
    if (doorOpen) doorOpen->play();
    firstEntered = true;
    if (input_script) {
      input_script->UpdateObjectArrays();
      input_script->SetAudioSources();
    }
  } else if (parent_script && parent_script->unlocked) {
    if (doorOpen) doorOpen->play();
    firstEntered = true;
  }
}

// Renews the flag for as long as the contact lasts, should the distance test in update have
// cleared it.
void doorScript::onTriggerStay(tv::Collider& other) {
  if (isPlayer(other)) playerClose = true;
}

void doorScript::onTriggerExit(tv::Collider& other) {
  if (!isPlayer(other)) return;
  playerClose = false;
  // A door that stayed locked never moved, so it makes no closing sound.
  if (canOpen() && doorClose) doorClose->play();
}

// Writes only ones, so a later, worse run cannot take a flag away, and calling it twice for one
// exit does no harm. Escaped needs no condition, because the callers run only once the player is
// out.
void doorScript::saveFlags() {
  tv::Preferences& p = engine().prefs();
  const int n = sceneNumber;
  PrefKeys::zoneEscaped(n).set(p, 1);
  // A flag once earned stays earned.
  if (undetected) PrefKeys::zoneUndetected(n).set(p, 1);
  if (noRewind) PrefKeys::zoneNoRewind(n).set(p, 1);
  if (perfectHacking) PrefKeys::zonePerfectHacking(n).set(p, 1);
}

void doorScript::Show_TimerAtExit() {
  tv::Engine& e = engine();
  tv::Preferences& p = e.prefs();
  const int n = sceneNumber;
  // Has to come before the rank is built: Return_Ranking_Timer reads the undetected and hacking
  // flags from the preferences to choose between S and A+.
  saveFlags();
  if (overviewCanvas) overviewCanvas->transform().setLocalPosition(kPanelPos);
  const std::string head =
      Parse_Timer_To_String(timer) + " - " + StartMenu_Time::Return_Ranking_Timer(timer, n) + " RANK";
  std::string text = head;
  // Easy and hard runs keep separate records.
  const PrefKeys::FloatKey key = hardMode ? PrefKeys::zoneTimeHard(n) : PrefKeys::zoneTime(n);
  e.log().info("zonetext: " + key.key);
  const std::string lang = language(e);
  std::string word = "NEW RECORD";
  if (!tv::format::contains(lang, "en")) {
    word = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 65, lang);
    // Other languages also switch the panel to the built-in font; English keeps the one the panel
    // came with.
    if (timerAtExit_textComp) timerAtExit_textComp->font = kArial;
  }
  word += "!";
  // Read before the new time is written, or the comparison would be against this very run. With 90
  // stored, a time of 85 is announced and saved, and 90 or more changes nothing. A first run is
  // saved without the record line.
  const bool present = key.exists(p);
  const float stored = present ? key.get(p) : 0;
  if (present && stored > timer) text = head + "\n" + word;
  if (timerAtExit_textComp) startRoutine(Show_Text_LetterByLetter(text, timerAtExit_textComp, false));
  if (!present || stored > timer) key.set(p, timer);
}

void doorScript::ShowAchievements() { startRoutine(achievementLines()); }

tv::Text* doorScript::panelText(int child) const {
  tv::GameObject* c = panelChild(child).get();
  return c ? c->getComponent<tv::Text>() : nullptr;
}

// Gives null when the panel is missing or has too few children, so callers can ask for any
// position.
tv::Ref<tv::GameObject> doorScript::panelChild(int child) const {
  if (!overviewCanvas || overviewCanvas->transform().childCount() <= child) return nullptr;
  return overviewCanvas->transform().child(child)->gameObject();
}

// Types at two physics steps per character: with a step of 0.02 seconds, 20 characters take about
// 0.8 seconds of scaled time. The text is held by value, since the routine outlives the call that
// started it.
tv::Routine doorScript::Show_Text_LetterByLetter(std::string text, tv::Ref<tv::Text> target, bool achievement) {
  tv::Engine& e = engine();
  if (achievement) achievementText_running = true;
  tv::Routine typing = typed::TypeText([text] { return text; },
                                       [this, target](const std::string& s) {
                                         // Returning false ends the typing when the text object is
                                         // gone. The routine still reaches its last line, so
                                         // achievementLines is not left waiting.
                                         if (!target) return false;
                                         target->text = s;
                                         if (tv::GameObject* a = engine().findWithTag("AudioFolder"))
                                           if (AudioScript* as = a->getComponent<AudioScript>()) as->PlayTyping();
                                         return true;
                                       },
                                       typed::Pace::Scaled(2 * e.time().fixedDeltaTime()));
  co_await std::move(typing);
  if (achievement) achievementText_running = false;
}

// Checks and clears all three lines before typing any, so a panel that lacks one logs a warning
// and types none of them.
tv::Routine doorScript::achievementLines() {
  tv::Engine& e = engine();
  saveFlags();
  const std::string lang = language(e);
  for (int i = 1; i <= 3; ++i) {
    tv::GameObject* c = panelChild(i).get();
    tv::Text* t = panelText(i);
    if (!c || !t) {
      e.log().warn("doorScript " + gameObject()->name + ": the result panel has no achievement lines");
      co_return;
    }
    c->setActive(true);
    t->text.clear();
    if (!tv::format::contains(lang, "en")) t->font = kArial;
  }
  // The two arrays go by position: row 88 is the escape, always earned here, 87 is staying
  // undetected and 86 is perfect hacking.
  const int rows[3] = {88, 87, 86};
  const bool earned[3] = {true, undetected, perfectHacking};
  for (int i = 0; i < 3; ++i) {
    const std::string line = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, rows[i], lang);
    // The lines share one running flag, so the next may start only after the wait below sees it
    // cleared.
    startRoutine(Show_Text_LetterByLetter(line, panelText(i + 1), true));
    while (achievementText_running) co_await tv::wait::realSeconds(0.05f);
    if (tv::GameObject* mark = panelChild(i + 4).get()) {
      // The marks show this run's flags, not the saved ones, so a flag earned earlier can still
      // appear unchecked.
      if (tv::Image* img = mark->getComponent<tv::Image>()) img->sprite = earned[i] ? check_sprite : uncheck_sprite;
      mark->setActive(true);
    }
  }
}
