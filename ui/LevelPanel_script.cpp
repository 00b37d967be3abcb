/*
 * Fills a level's detail panel from saved records and from two web requests that run side by side.
 * UpdateToNewLevel is the hub: the first opening and ChangeLevel both go through it, and it clears
 * the rows before starting GetScores and GetRank. A good score reply is cached per level in the
 * preferences and shown again when a later request fails; the rank has no such copy.
 * GameCenterReceive, LoadLeaderboard and LoadUsers form a second path that fills the same labels
 * from the platform's game service through callbacks.
 */
#include "ui/LevelPanel_script.h"

#include <algorithm>

#include "core/Achievements.h"
#include "core/PrefKeys.h"
#include "core/levelLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Web.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/ScoreRows.h"
#include "ui/SocialScript.h"
#include "ui/StoryLevelButtons.h"

TOVIKA_COMPONENT(LevelPanel_script) {
  r.field("levelTitleObj", &LevelPanel_script::levelTitleObj);
  r.field("personalRecordObj", &LevelPanel_script::personalRecordObj);
  r.field("rankTextObj", &LevelPanel_script::rankTextObj);
  r.field("wifiImageObj", &LevelPanel_script::wifiImageObj);
  r.field("wifiOnSprite", &LevelPanel_script::wifiOnSprite);
  r.field("wifiOffSprite", &LevelPanel_script::wifiOffSprite);
  r.field("names", &LevelPanel_script::names);
  r.field("scores", &LevelPanel_script::scores);
  r.field("storySelectorCanvas", &LevelPanel_script::storySelectorCanvas);
  r.field("leaderboardButtonObj", &LevelPanel_script::leaderboardButtonObj);
  r.field("leaderboard_shadow_Obj", &LevelPanel_script::leaderboard_shadow_Obj);
  r.method("UpdateToNewLevel", &LevelPanel_script::UpdateToNewLevel);
  r.method("PlayLevel", &LevelPanel_script::PlayLevel);
  r.method("HidePanel", &LevelPanel_script::HidePanel);
  r.method("ChangeLevel", &LevelPanel_script::ChangeLevel);
}

namespace {
tv::Text* textOf(const tv::Ref<tv::GameObject>& o) { return o ? o->getComponent<tv::Text>() : nullptr; }
const tv::Color kRowDim{1, 1, 1, 0.66f};
}  // namespace

// Gives null for an index past the end, an unset object or one without a text, so callers can walk
// both lists with one index and test only the result.
tv::Text* LevelPanel_script::row(const std::vector<tv::Ref<tv::GameObject>>& rows, size_t i) const {
  return i < rows.size() ? textOf(rows[i]) : nullptr;
}

void LevelPanel_script::awake() {
  if (wifiImageObj) WifiButtonImg = tv::Ref<tv::Image>(wifiImageObj->getComponent<tv::Image>());
  levelTitleObj_text = tv::Ref<tv::Text>(textOf(levelTitleObj));
  personalRecordObj_text = tv::Ref<tv::Text>(textOf(personalRecordObj));
  rankTextObj_text = tv::Ref<tv::Text>(textOf(rankTextObj));
  if (tv::Transform* parent = transform()->parent())
    LevelLoaderScript = tv::Ref<levelLoader>(parent->gameObject()->getComponent<levelLoader>());
  if (storySelectorCanvas) socialScript = tv::Ref<SocialScript>(storySelectorCanvas->getComponent<SocialScript>());
  achievements_script = tv::Ref<Achievements>(getComponent<Achievements>());
  gameObject()->setActive(false);
  myUserName = "";
  if (tv::Button* b = leaderboardButtonObj ? leaderboardButtonObj->getComponent<tv::Button>() : nullptr)
    b->onClick.addListener(
        [this] {
          if (socialScript) socialScript->ShowLeaderboardMenuPopup();
        },
        this);
  if (leaderboardButtonObj) leaderboardButtonObj->setActive(false);
  if (leaderboard_shadow_Obj) leaderboard_shadow_Obj->setActive(false);
}

void LevelPanel_script::start() { startRoutine(FirstOpening()); }

// Half a second separates the sign-in call from the first web requests. UpdateToNewLevel has to
// stay the last step, because it calls stopAllRoutines and this routine is one of them.
tv::Routine LevelPanel_script::FirstOpening() {
  if (socialScript) socialScript->Authenticate();
  co_await tv::wait::seconds(0.5f);
  UpdateToNewLevel();
}

void LevelPanel_script::UpdateToNewLevel() {
  tv::Preferences& p = engine().prefs();
  if (levelTitleObj_text) levelTitleObj_text->text = "LEVEL " + std::to_string(level);
  if (achievements_script) achievements_script->level = level;
  // Clearing comes before the routines start, because GetScores writes LOADING into the first row
  // and a later reset could wipe it.
  ResetScoreboard();
  const float best = PrefKeys::personalRecord(level).get(p);
  // A stored 0 stands for no record yet, so it shows dashes instead of a time.
  if (personalRecordObj_text) personalRecordObj_text->text = best != 0 ? tv::format::number(best, 2) : "---";
  // A reply still on its way belongs to the level shown before: drop it.
  stopAllRoutines();
  startRoutine(GetScores());
  startRoutine(GetRank());
}

void LevelPanel_script::ResetScoreboard() {
  // The lists may differ in length: with five names and three scores, index 4 still resets the
  // name while row gives null for the score.
  for (size_t i = 0; i < std::max(names.size(), scores.size()); ++i)
    for (tv::Text* t : {row(names, i), row(scores, i)})
      if (t) {
        t->text = kEmptyRow;
        t->color = kRowDim;
      }
  if (rankTextObj_text) rankTextObj_text->text = "---";
}

tv::Routine LevelPanel_script::GetScores() {
  tv::Engine& e = engine();
  // The level is copied before the wait, so the reply is cached under the level that was asked for
  // even if `level` changes meanwhile.
  const int n = level;
  const std::string query = "level=" + tv::web::escape(std::to_string(n)) +
                            "&name_change=" + tv::web::escape(scoreboard::cleanName(PrefKeys::name.get(e.prefs()))) +
                            "&device=";
  auto req = tv::WebRequest::get(scoreboard::scoreUrl(e, query));
  if (tv::Text* t = row(names, 0)) t->text = "LOADING";
  co_await tv::wait::done(req);
  if (!req->error.empty()) {
    if (WifiButtonImg && wifiOffSprite) WifiButtonImg->sprite = wifiOffSprite;
    if (tv::Text* t = row(names, 0)) t->text = "NO";
    if (tv::Text* t = row(names, 1)) t->text = "SIGNAL";
    // The cached reply is written after NO and SIGNAL, so any row it fills replaces that text.
    ParseTopFive(PrefKeys::top5(n).get(e.prefs()));
    co_return;
  }
  if (WifiButtonImg && wifiOnSprite) WifiButtonImg->sprite = wifiOnSprite;
  PrefKeys::top5(n).set(e.prefs(), req->text());
  ParseTopFive(req->text());
}

tv::Routine LevelPanel_script::GetRank() {
  auto req = tv::WebRequest::get(
      scoreboard::scoreUrl(engine(), "rank=yes&ranklevel=" + tv::web::escape(std::to_string(level)) + "&rankid="));
  co_await tv::wait::done(req);
  // On failure the label keeps the dashes that ResetScoreboard put there.
  if (!req->error.empty()) co_return;
  if (rankTextObj_text) rankTextObj_text->text = scoreboard::rankText(req->text());
}

void LevelPanel_script::ParseTopFive(const std::string& reply) { scoreboard::parseTopFive(reply, names, scores); }

tv::Routine LevelPanel_script::IndicateLoading() {
  return scoreboard::IndicateLoading(loadingScoreboard, rankTextObj_text.get(), names, scores);
}

std::string LevelPanel_script::LeaderboardID() const { return "com.kelbrand.quorel.level" + std::to_string(level); }

// Signs in if needed, pauses for about one frame at 30 fps, then goes on to load whatever the
// sign-in's outcome. loadingScoreboard stays true until the scores callback in LoadLeaderboard
// clears it.
tv::Routine LevelPanel_script::GameCenterReceive() {
  loadingScoreboard = true;
  if (socialScript && !socialScript->authenticated) {
    socialScript->Authenticate();
    co_await tv::wait::seconds(0.0333f);
  }
  LoadLeaderboard();
}

void LevelPanel_script::LoadLeaderboard() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  // The scores arrive later in a callback tied to this panel's lifetime. The player names need a
  // second request, which LoadUsers makes from the ids in the entries.
  service->loadScores(LeaderboardID(), tv::whileAlive(this, [this, service](std::vector<tv::GameScore> entries) {
                        engine().log().info("Received " + std::to_string(entries.size()) + " scores");
                        loadingScoreboard = false;
                        LoadUsers(entries);
                        scoreboard::showEntries(engine().log(), entries, service->localUser().id,
                                                rankTextObj_text.get());
                        if (entries.empty()) ResetScoreboard();
                      }));
}

void LevelPanel_script::LoadUsers(const std::vector<tv::GameScore>& scores_arg) {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  service->loadUsers(scoreboard::userIds(scores_arg),
                     tv::whileAlive(this, [this, service](std::vector<tv::GameUser> users) {
                       scoreboard::showUsers(engine().log(), users, service->localUser().id, names, myUserName);
                       if (users.empty()) ResetScoreboard();
                     }));
}

void LevelPanel_script::PlayLevel() {
  if (LevelLoaderScript)
    LevelLoaderScript->LoadLevelNumber(level);
  else
    engine().log().warn("level panel has no levelLoader on its parent");
}

void LevelPanel_script::HidePanel() { gameObject()->setActive(false); }

// Takes the highest number found as a button's object name, then caps it at the build's scene
// count less 2. With buttons up to 50 and 47 scenes the result is 45. Names that don't parse are
// skipped, and with no numbered button the result is at most 0, so "next" does nothing from level
// 1.
int LevelPanel_script::LastLevel() const {
  int last = 0;
  for (StoryLevelButtons* b : engine().findObjectsOfType<StoryLevelButtons>(true)) {
    int n = 0;
    if (tv::format::parseInt(b->gameObject()->name, n)) last = std::max(last, n);
  }
  return std::min(last, engine().scenes().sceneCountInBuildSettings() - 2);
}

// Moves within 1 to LastLevel: "next" on the last level and "prev" on level 1 leave the number
// alone. The panel is refreshed in every case, so another command simply reloads the current
// level.
void LevelPanel_script::ChangeLevel(std::string command) {
  if (command == "next" && level < LastLevel()) ++level;
  if (command == "prev" && level > 1) --level;
  UpdateToNewLevel();
}
