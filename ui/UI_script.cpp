/*
 * Runs the interface of a level: it pauses and resumes play, shows the result panel and fills the
 * score table. awake gathers references from objects found by tag, and later code tests them for
 * null. At the end of a level control goes from EndLevel to ShowEndPanel, which stores the records
 * and starts PostScores; that routine sends the time and, after a good reply, starts GetRank. A
 * second path fills the same rows from the game service, where report, scores and users follow
 * each other through callbacks. Both paths depend on the level number set in awake.
 */
#include "ui/UI_script.h"

#include <cfenv>
#include <cmath>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "core/UI_text_localization.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "ui/FadeImage_canvas.h"
#include "ui/Pause_Opacity.h"
#include "ui/ScoreRows.h"
#include "ui/SocialScript.h"
#include "ui/SoundButtonLook.h"
#include "ui/Utility.h"

TOVIKA_COMPONENT(UI_script) {
  r.field("paused", &UI_script::paused);
  r.field("isNarrativeLevel", &UI_script::isNarrativeLevel);
  r.field("endPanel", &UI_script::endPanel);
  r.field("pausePanel", &UI_script::pausePanel);
  r.field("startBlack", &UI_script::startBlack);
  r.field("gradeText", &UI_script::gradeText);
  r.field("timeText", &UI_script::timeText);
  r.field("evasionText", &UI_script::evasionText);
  r.field("personalBestText", &UI_script::personalBestText);
  r.field("levelText", &UI_script::levelText);
  r.field("rankTextObj", &UI_script::rankTextObj);
  r.field("names", &UI_script::names);
  r.field("scores", &UI_script::scores);
  r.field("wifiImageObj", &UI_script::wifiImageObj);
  r.field("wifiOnSprite", &UI_script::wifiOnSprite);
  r.field("wifiOffSprite", &UI_script::wifiOffSprite);
  r.field("PauseButton", &UI_script::PauseButton);
  r.field("soundButton", &UI_script::soundButton);
  r.field("leaderboardObj", &UI_script::leaderboardObj);
  r.field("audioSprite", &UI_script::audioSprite);
  r.field("audioMuteSprite", &UI_script::audioMuteSprite);
  r.field("HushtimeButton", &UI_script::HushtimeButton);
  r.field("RewindButon", &UI_script::RewindButon);
  r.field("orthosizeSlider", &UI_script::orthosizeSlider);
  r.field("debugToggle", &UI_script::debugToggle);
  r.field("frameRate", &UI_script::frameRate);
  r.field("DebugButtonsFolder", &UI_script::DebugButtonsFolder);
  r.field("RewindButtonTransform", &UI_script::RewindButtonTransform);
  r.field("dotIndicatorArray", &UI_script::dotIndicatorArray);
  r.method("NextLevel", &UI_script::NextLevel);
  r.method("PressPause", &UI_script::PressPause);
  r.method("PressZoom", &UI_script::PressZoom);
  r.method("PressVR", &UI_script::PressVR);
  r.method("RestartLevel", &UI_script::RestartLevel);
  r.method("PressMainMenu", &UI_script::PressMainMenu);
  r.method("PressSoundButton", &UI_script::PressSoundButton);
  r.method("DebugToggle", &UI_script::DebugToggle);
  r.method("FadeIn", &UI_script::FadeIn);
  r.method("FadeOut", &UI_script::FadeOut);
  r.method("LeaderboardPopup", &UI_script::LeaderboardPopup);
}

namespace {
// Gives null both for a missing object and for one without a Text, so callers need a single test.
tv::Text* textOf(const tv::Ref<tv::GameObject>& go) { return go ? go->getComponent<tv::Text>() : nullptr; }
void setActive(const tv::Ref<tv::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}
void setInteractable(const tv::Ref<tv::GameObject>& go, bool on) {
  if (!go) return;
  if (auto* b = go->getComponent<tv::Button>()) b->interactable = on;
}
}  // namespace

// ShowEndPanel passes the time, the number of evasions and winningTime. The limits are strict:
// with w = 90, a time of 89.9 gives S without evasions and A with some, exactly 90 gives B and 120
// gives E. From w upward evasions no longer matter.
std::string UI_script::Grade(float t, int e, float w) {
  if (t < w) return e == 0 ? "S" : "A";
  if (t < w + 10) return "B";
  if (t < w + 20) return "C";
  if (t < w + 30) return "D";
  return "E";
}

void UI_script::awake() {
  tv::Engine& e = engine();
  mainCam = e.findWithTag("MainCamera");
  player = e.findWithTag("Player");
  if (mainCam) {
    cameraBlur = mainCam->getComponent<tv::BlurEffect>();
    if (cameraBlur) cameraBlur->setEnabled(false);
    camInput = mainCam->getComponent<Input_script>();
    camControlScript = mainCam->getComponent<CameraControl>();
    listener = mainCam->getComponent<tv::AudioListener>();
    socialScript = mainCam->getComponent<SocialScript>();
  }
  if (player) player_script = player->getComponent<CubeMover>();

  if (soundButton) soundButtonImg = soundButton->getComponent<tv::Image>();
  soundOn = tv::Color(1, 1, 1, 1);
  soundOff = tv::Color(1, 1, 1, 0.3f);
  if (wifiImageObj) WifiButtonImg = wifiImageObj->getComponent<tv::Image>();

  setActive(endPanel, false);
  // Replaces whatever value the field had, so the grade limits lie at 90, 100, 110 and 120
  // seconds.
  winningTime = 90;

  // The preference holds the volume reversed: 0 is full volume and 1 is silence. This has to come
  // before DetermineSoundButtonColor, which reads the listener's volume.
  if (listener) listener->volume = 1 - PrefKeys::VolumeReverse.get(e.prefs());
  DetermineSoundButtonColor();

  setActive(startBlack, true);

  tv::Application* app = tv::Application::install(e);
  deviceModel = app->deviceModel();
  platform = app->operatingSystem();

  // The level panel's number: level n plays build n + 1, so its records meet the panel's.
  if (tv::Scene* s = e.scenes().activeScene()) level = s->buildIndex - 1;

  if (tv::GameObject* u = e.findWithTag("Utility")) utilityScript = u->getComponent<Utility>();
  dotColor_locked = tv::Color(0.5f, 0.5f, 0.5f, 0.8f);
  dotColor_unlocked = tv::Color(0.9f, 0.9f, 0.9f, 1);
  dotColor_all_unlocked = tv::Color(0, 0.706f, 0, 1);

  if (leaderboardObj)
    if (auto* b = leaderboardObj->getComponent<tv::Button>())
      b->onClick.addListener([this] { LeaderboardPopup(); }, this);
  setActive(pausePanel, false);
  if (tv::GameObject* s1 = e.findWithTag("RecallSlider")) recallSlider = s1->getComponent<tv::Slider>();
  if (tv::GameObject* s2 = e.findWithTag("RecallSlider2")) recallSlider2 = s2->getComponent<tv::Slider>();
  setActive(leaderboardObj, false);
  setActive(orthosizeSlider, false);
}

void UI_script::update() {
  if (tv::Input* in = engine().service<tv::Input>(); in && in->getButtonDown("Menu")) PressPause();
}

void UI_script::EndLevel() {
  engine().log().info("level ended");
  if (isNarrativeLevel)
    NextLevel();
  else
    ShowEndPanel();
}

void UI_script::NextLevel() {
  if (camInput)
    camInput->NextLevel();
  else {
    // Without the hub the campaign still goes on to its next section.
    tv::Engine& e = engine();
    PrefKeys::combinedLoadPoint.set(e.prefs(), PrefKeys::combinedLoadPoint.get(e.prefs()) + 1);
    // Pause_Game sets the scale to 0, so it is put back before the next section loads.
    e.time().setTimeScale(1);
    LevelScenes::of(e)->loadSingle("CombineTest");
  }
}

void UI_script::ShowEndPanel() {
  // While the panel is open a further call changes nothing.
  if (endPanel && endPanel->activeSelf()) return;
  tv::Engine& e = engine();
  tv::Preferences& prefs = e.prefs();
  setActive(PauseButton, false);
  setInteractable(HushtimeButton, false);
  setInteractable(RewindButon, false);
  if (camInput && camInput->mobileJoystick && camInput->joystickCanvas) camInput->joystickCanvas->setActive(false);

  if (tv::Text* t = textOf(levelText)) t->text = "LEVEL " + std::to_string(level);
  const float t = player_script ? player_script->playerTimer : 0;
  const int ev = player_script ? player_script->timesEvaded : 0;
  // nearbyint follows the current rounding mode, so the mode is set for this one step and then put
  // back for the rest of the program. The time is rounded to hundredths, with ties going to the
  // even digit: 83.456 becomes 83.46 and 0.125 becomes 0.12.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(static_cast<double>(t) * 100.0) / 100.0;
  std::fesetround(mode);
  if (tv::Text* tt = textOf(timeText)) tt->text = tv::format::number(r, 2) + " sec";
  std::string evasion;
  if (ev == 0) {
    evasion = "UNDETECTED";
    // Set by a run without evasions and not cleared by a later run that has some.
    PrefKeys::undetectedLevel(level).set(prefs, 1);
  } else if (ev == 1) {
    evasion = "1 EVASION";
  } else {
    evasion = std::to_string(ev) + " EVASIONS";
  }
  if (tv::Text* et = textOf(evasionText)) et->text = evasion;
  // The grade takes the unrounded time: 89.996 is displayed rounded to 90 but still lies below the
  // limit and can earn an S.
  if (tv::Text* gt = textOf(gradeText)) gt->text = Grade(t, ev, winningTime);
  setActive(endPanel, true);

  // Guards against the panel being closed and opened again: the texts above are refreshed, but the
  // records are not written and the time is not sent a second time.
  if (scoresPosted) return;
  // A stored 0 means that there is no record yet, so the first time is taken whatever it is. After
  // that lower is better: with 80.5 stored, 79 replaces it and 82 does not.
  const float record = PrefKeys::personalRecord(level).get(prefs);
  if (record == 0 || t < record) PrefKeys::personalRecord(level).set(prefs, t);
  PrefKeys::escapedLevel(level).set(prefs, 1);
  if (PrefKeys::slowmo.get(prefs) == 1) PrefKeys::escapedLevelHardmode(level).set(prefs, 1);
  const float best = PrefKeys::personalRecord(level).get(prefs);
  if (tv::Text* pb = textOf(personalBestText)) pb->text = best == 0 ? "---" : tv::format::number(best, 2);
  // The request carries the time rounded to hundredths, while the record above keeps the full
  // float.
  startRoutine(PostScores(tv::format::general(r), PrefKeys::name.get(prefs)));
}

// Reduces the operating system's description to a short word. The first rule that matches decides,
// because no result contains the search text of a later, different rule: "iPhone OS" becomes "ios"
// and stays so. A text that matches no rule comes back whole in lower case. Cleaning a cleaned
// word changes nothing, which matters because PostScores writes the result back to platform.
std::string UI_script::CleanUpPlatform(const std::string& input) {
  std::string p = tv::format::toLower(input);
  const std::pair<const char*, const char*> rules[] = {
      {"mac", "mac"}, {"iphone", "ios"}, {"android", "android"}, {"win", "win"}, {"ipad", "ipad"}};
  for (const auto& [part, becomes] : rules)
    if (tv::format::contains(p, part)) p = becomes;
  return p;
}

// Takes its strings by value because the routine goes on after the caller has returned. The
// coroutine keeps its own copies, whereas references to ShowEndPanel's temporaries would dangle
// after the first wait.
tv::Routine UI_script::PostScores(std::string timeString, std::string name) {
  // Set before the request and not on success, so a failed request is not repeated when the panel
  // opens again.
  scoresPosted = true;
  tv::Engine& e = engine();
  platform = CleanUpPlatform(platform);
  // The number is read back from the very text that is sent, so the value hashed below agrees with
  // it.
  float t = 0;
  tv::format::parseFloat(timeString, t);
  // The server checks that time, level and platform belong together.
  const auto v = static_cast<long long>(std::floor(std::floor(t) * static_cast<float>(level)));
  // The hashed text is the whole seconds times the level, followed by the cleaned platform. A time
  // of 83.46 at level 4 on "ios" gives 83 * 4 = 332 and so "332ios".
  const std::string hash = utilityScript ? utilityScript->Md5Sum(std::to_string(v) + platform) : "";
  tv::Settings* settings = tv::Settings::install(e);
  const std::string word = settings ? settings->value("scoreWord") : "";
  using tv::web::escape;
  const std::string query = "input=" + escape(timeString) + "~" + escape(scoreboard::cleanName(name)) + "~" +
                            escape(std::to_string(level)) + "~" + escape(platform) + "~" + escape(hash) + "~" +
                            escape(word);
  const PrefKeys::StringKey cache = PrefKeys::top5(level);
  // The query carries the fixed word: it never goes to the log.
  auto req = tv::WebRequest::get(scoreboard::scoreUrl(e, query));
  co_await tv::wait::done(req);
  // On failure the table shows the reply last stored for this level, and no rank is asked for. The
  // cache holds the reply as it came, so fresh and stored tables go through the same parser.
  if (!req->error.empty()) {
    if (WifiButtonImg && wifiOffSprite) WifiButtonImg->sprite = wifiOffSprite;
    ParseTopFive(cache.get(e.prefs()));
    co_return;
  }
  if (WifiButtonImg && wifiOnSprite) WifiButtonImg->sprite = wifiOnSprite;
  cache.set(e.prefs(), req->text());
  ParseTopFive(req->text());
  startRoutine(GetRank());
}

tv::Routine UI_script::GetRank() {
  auto req = tv::WebRequest::get(
      scoreboard::scoreUrl(engine(), "rank=yes&ranklevel=" + tv::web::escape(std::to_string(level)) + "&rankid="));
  co_await tv::wait::done(req);
  // A failed request leaves the rank text as it was.
  if (!req->error.empty()) co_return;
  if (tv::Text* r = textOf(rankTextObj)) r->text = scoreboard::rankText(req->text());
}

// Has no co_await of its own: it returns the routine that the scoreboard function builds, ready
// for startRoutine.
tv::Routine UI_script::IndicateLoading() {
  return scoreboard::IndicateLoading(loadingScoreboard, textOf(rankTextObj), names, scores);
}

void UI_script::ParseTopFive(const std::string& reply) { scoreboard::parseTopFive(reply, names, scores); }

std::string UI_script::LeaderboardID() const { return "com.kelbrand.quorel.level" + std::to_string(level); }

// The flag goes up before the loading routine starts. The report's callback then leads to
// LoadLeaderboard, whose own callback clears the flag when the scores arrive.
void UI_script::GameCenterReportAndReceive(long long score_arg) {
  loadingScoreboard = true;
  startRoutine(IndicateLoading());
  ReportScore(score_arg);
}

void UI_script::ReportScore(long long score) {
  tv::Engine& e = engine();
  e.log().info("Reporting score " + std::to_string(score) + " on leaderboard " + LeaderboardID());
  tv::GameService* service = e.service<tv::GameService>();
  if (!service) {
    e.log().info("Failed to report score");
    return;
  }
  // The answer may come when this component is already gone, hence whileAlive around a callback
  // that uses `this`. The leaderboard is loaded whether or not the report succeeded, so the table
  // fills in both cases.
  service->reportScore(score, LeaderboardID(), tv::whileAlive(this, [this](bool ok) {
                         engine().log().info(ok ? "Reported score successfully" : "Failed to report score");
                         LoadLeaderboard();
                       }));
}

void UI_script::LoadLeaderboard() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  service->loadScores(LeaderboardID(), tv::whileAlive(this, [this, service](std::vector<tv::GameScore> entries) {
                        engine().log().info("Received " + std::to_string(entries.size()) + " scores");
                        loadingScoreboard = false;
                        // Sends a further request, so the names may appear later than the scores.
                        LoadUsers(entries);
                        scoreboard::showEntries(engine().log(), entries, service->localUser().id, textOf(rankTextObj));
                        scoreboard::fillScores(entries, scores);
                      }));
}

void UI_script::LoadScores() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  service->loadScores(LeaderboardID(), tv::whileAlive(this, [this, service](std::vector<tv::GameScore> entries) {
                        tv::Log& log = engine().log();
                        // An empty list leaves the rows and loadingScoreboard untouched, whereas
                        // LoadLeaderboard clears the flag for an empty list too.
                        if (entries.empty()) {
                          log.info("No scores loaded");
                          return;
                        }
                        log.info("Got " + std::to_string(entries.size()) + " scores");
                        loadingScoreboard = false;
                        scoreboard::fillScores(entries, scores);
                        log.info("Leaderboard:");
                        scoreboard::showEntries(log, entries, service->localUser().id, textOf(rankTextObj));
                        LoadUsers(entries);
                      }));
}

void UI_script::LoadUsers(const std::vector<tv::GameScore>& scores_arg) {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  service->loadUsers(scoreboard::userIds(scores_arg),
                     tv::whileAlive(this, [this, service](std::vector<tv::GameUser> users) {
                       scoreboard::showUsers(engine().log(), users, service->localUser().id, names, myUserName);
                       HighlightMyScore();
                     }));
}

// Works by comparing the texts in the rows with myUserName, so LoadUsers calls it after showUsers,
// which is handed both. If several rows carry that name, all of them turn white; the other rows
// keep their colour.
void UI_script::HighlightMyScore() {
  for (size_t i = 0; i < names.size(); ++i) {
    tv::Text* n = scoreboard::rowText(names, i);
    if (!n || n->text != myUserName) continue;
    n->color = tv::Color(1, 1, 1, 1);
    if (tv::Text* s = scoreboard::rowText(scores, i)) s->color = tv::Color(1, 1, 1, 1);
  }
}

void UI_script::ParseGameCenterScores(bool authenticated, const std::vector<std::string>& scores_arg,
                                      const std::vector<std::string>& names_arg) {
  if (!authenticated) {
    engine().log().info("game center not set up");
    return;
  }
  const std::string mine = socialScript ? socialScript->myUserName : "";
  // The first empty score ends the list: "12", "", "9" fills row 0 alone. When there are fewer
  // names than scores, the remaining rows get a blank name.
  for (size_t i = 0; i < scores_arg.size() && !scores_arg[i].empty(); ++i) {
    tv::Text* s = scoreboard::rowText(scores, i);
    tv::Text* n = scoreboard::rowText(names, i);
    if (s) s->text = scores_arg[i];
    if (n) {
      // Names come from outside, so markup in them is shown as plain characters and does not style
      // the row.
      n->supportRichText = false;
      n->text = i < names_arg.size() ? names_arg[i] : "";
    }
    if (n && n->text == mine) {
      n->color = tv::Color(1, 1, 1, 1);
      if (s) s->color = tv::Color(1, 1, 1, 1);
    }
  }
}

void UI_script::PressPause() {
  // The terminal overlay has time and the view to itself.
  if (engine().scenes().isLoaded("InfoTerminal")) return;
  const bool was = paused;
  paused = !paused;
  if (!was)
    Pause_Game();
  else
    UnPause_Game();
}

void UI_script::setRewindSliders(bool on) {
  for (tv::Slider* s : {recallSlider.get(), recallSlider2.get()})
    if (s) s->gameObject()->setActive(on);
}

void UI_script::setJoystickImages(bool visible) {
  for (Pause_Opacity* p : engine().findObjectsOfType<Pause_Opacity>())
    if (p->is_joystickElement) visible ? p->Set_UnPauseColor() : p->Set_PauseColor();
}

// Switches the picture and not the object, so the button stays active while Pause_Game and
// UnPause_Game make it the selected object. The button's own image is preferred, and one on a
// child is the fallback.
void UI_script::setHackImage(bool on) {
  if (!camInput || !camInput->hackButton_obj) return;
  tv::GameObject* b = camInput->hackButton_obj.get();
  tv::Image* img = b->getComponent<tv::Image>();
  if (!img) img = b->getComponentInChildren<tv::Image>(true);
  if (img) img->setEnabled(on);
}

// Whatever is changed here has its counterpart in UnPause_Game, so a step added to one usually
// needs one in the other. The rewind sliders are the exception: they are hidden here but return
// only under a condition.
void UI_script::Pause_Game() {
  tv::Engine& e = engine();
  e.time().setTimeScale(0);
  setActive(pausePanel, true);
  setRewindSliders(false);
  if (cameraBlur) cameraBlur->setEnabled(true);
  setJoystickImages(false);
  setHackImage(false);
  if (camInput && camInput->Rewind_obj) camInput->Rewind_obj->setActive(false);
  if (tv::UiService* ui = tv::UiService::of(e))
    if (camInput && camInput->hackButton_obj) ui->setSelectedGameObject(camInput->hackButton_obj.get());
  setActive(orthosizeSlider, true);
}

void UI_script::UnPause_Game() {
  tv::Engine& e = engine();
  // Time runs again only when no rewind is going on and the camera follows the player; a missing
  // camera script counts as following. Otherwise the scale stays at 0 and the rewind sliders come
  // back, so the player returns to the halted view that was there before the pause.
  const bool rewinding = camInput && camInput->recalling;
  const bool following = !camControlScript || camControlScript->followPlayer;
  if (!rewinding && following)
    e.time().setTimeScale(1);
  else
    setRewindSliders(true);
  setActive(debugToggle, false);
  setActive(pausePanel, false);
  // The blur is left on if a scene with build index 10 is found.
  if (cameraBlur && !e.scenes().sceneByBuildIndex(10)) cameraBlur->setEnabled(false);
  setJoystickImages(true);
  setHackImage(true);
  if (camInput && camInput->Rewind_obj) camInput->Rewind_obj->setActive(true);
  if (tv::UiService* ui = tv::UiService::of(e))
    if (camInput && camInput->hackButton_obj) ui->setSelectedGameObject(camInput->hackButton_obj.get());
  setActive(orthosizeSlider, false);
}

void UI_script::PressZoom() {
  if (camControlScript) camControlScript->ZoomOut();
}

void UI_script::PressVR() {
  if (!mainCam) return;
  // Each press switches x between 0 and -0.5. The width stays 1, so the shifted rect spans -0.5 to
  // 0.5.
  if (auto* cam = mainCam->getComponent<tv::Camera>()) cam->rect = {cam->rect.x == 0 ? -0.5f : 0.0f, 0, 1, 1};
}

void UI_script::RestartLevel() { LevelScenes::of(engine())->loadSingle(1); }

void UI_script::PressMainMenu() {
  tv::Engine& e = engine();
  // The object goes before the load is asked for, so a lookup by this tag in the next scene cannot
  // return it.
  if (tv::GameObject* bgm = e.findWithTag("BGM")) e.destroyImmediate(bgm);
  e.time().setTimeScale(1);
  PrefKeys::SelectedLevel.set(e.prefs(), 0);
  LevelScenes::of(e)->loadSingle(1);
}

void UI_script::PressSoundButton() {
  if (listener) {
    // Only a volume of exactly 1 is muted. A stored preference of 0.6 gives a volume of about 0.4
    // in awake, and the first press then raises it to 1.
    if (listener->volume == 1) {
      listener->volume = 0;
      PrefKeys::VolumeReverse.set(engine().prefs(), 1);
    } else {
      listener->volume = 1;
      PrefKeys::VolumeReverse.set(engine().prefs(), 0);
    }
  }
  DetermineSoundButtonColor();
}

void UI_script::DetermineSoundButtonColor() {
  if (listener)
    ShowSoundButtonLook(soundButtonImg.get(), listener->volume, audioSprite, audioMuteSprite, soundOn, soundOff);
}

void UI_script::DebugToggle() {
  // Each object flips from its own state, so two that start out different stay opposite.
  if (frameRate) frameRate->setActive(!frameRate->activeSelf());
  if (DebugButtonsFolder) DebugButtonsFolder->setActive(!DebugButtonsFolder->activeSelf());
}

void UI_script::FadeIn() {
  if (!startBlack) return;
  // Activated before the fade is started, so the fade has an active object to work on even if it
  // was switched off earlier.
  startBlack->setActive(true);
  if (auto* f = startBlack->getComponent<FadeImage_canvas>()) f->Start_FadeIn();
}

void UI_script::FadeOut() {
  if (!startBlack) return;
  startBlack->setActive(true);
  if (auto* f = startBlack->getComponent<FadeImage_canvas>()) f->Start_FadeOut();
}

void UI_script::LocalizeUIChildren() {
  for (UI_text_localization* t : gameObject()->getComponentsInChildren<UI_text_localization>(true))
    t->SetStringToLanguage();
}

void UI_script::ChangeDotIndicator(int, int) {}

void UI_script::SineDotIndicator(bool move) {
  // The phase moves by 0.1 per call, so the speed depends on how often this is called: a full wave
  // takes about 63 calls, with the width going between 0.8 and 1.2. The phase also advances when
  // `move` is false, while the dots go back to their plain size.
  scaleVal += 0.1f;
  for (tv::GameObject* d : tv::alive(dotIndicatorArray))
    d->transform().setLocalScale(move ? tv::Vec3(1 + 0.2f * std::sin(scaleVal), 1, 1) : tv::Vec3(1, 1, 1));
}

// Makes the dots transparent but keeps their objects active, so SineDotIndicator still scales
// them.
void UI_script::KillDotIndicator() {
  for (tv::GameObject* d : tv::alive(dotIndicatorArray))
    if (auto* img = d->getComponent<tv::Image>()) img->color = tv::Color(0, 0, 0, 0);
}

void UI_script::Hide_ALL_UI() {
  tv::Engine& e = engine();
  tv::Input* in = e.service<tv::Input>();
  // Goes on only with at least five touches or a connected joystick.
  if (!in || !(in->touchCount() > 4 || !in->getJoystickNames().empty())) return;
  if (RewindButtonTransform) RewindButtonTransform->setAnchoredPosition({88, 70});
  for (tv::Image* img : e.findObjectsOfType<tv::Image>()) {
    const std::string& n = img->gameObject()->name;
    // "BG_image" and "Image" must match exactly, while "Rewind" may stand anywhere in the name,
    // which spares the pictures of the button moved above. Only the Image components are disabled,
    // so the objects and their other components stay active.
    if (n == "BG_image" || n == "Image" || tv::format::contains(n, "Rewind")) continue;
    img->setEnabled(false);
  }
  for (tv::Text* t : e.findObjectsOfType<tv::Text>())
    if (t->gameObject()->name != "Text") t->setEnabled(false);
}

void UI_script::LeaderboardPopup() {
  engine().log().info("something");
  if (socialScript) socialScript->ShowLeaderboardMenuPopup();
}
