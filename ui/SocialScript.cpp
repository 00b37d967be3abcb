/*
 * Passes sign-in, score reports and leaderboard requests to the platform game service and keeps
 * the answers in public fields. awake must run first, because it builds the board id that the
 * requests use. The calls return at once; answers arrive later in callbacks, which fill the fields
 * and then raise a success flag. LoadCombined runs a chain: scores first, then the profiles of the
 * users in them. LoadLeaderboard is a separate request that picks out the local user's own rank
 * and score.
 */
#include "ui/SocialScript.h"

#include "engine/core/Engine.h"
#include "engine/platform/GameService.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "ui/ScoreRows.h"

TOVIKA_COMPONENT(SocialScript) {
  r.method("Authenticate", &SocialScript::Authenticate);
  r.method("ShowLeaderboardMenuPopup", &SocialScript::ShowLeaderboardMenuPopup);
  r.method("LoadCombined", &SocialScript::LoadCombined);
  r.method("LoadLeaderboard", &SocialScript::LoadLeaderboard);
}

void SocialScript::awake() {
  // Set before anything can ask: sign-in may be the first call, from another object's start.
  if (tv::Scene* s = engine().scenes().activeScene()) level = s->buildIndex - 1;
  gameCenterLeaderboardID = "com.kelbrand.quorel.level" + std::to_string(level);
  engine().log().info("leaderboard " + gameCenterLeaderboardID);
  ClearArrays();
}

void SocialScript::ClearArrays() {
  myRank = 0;
  // Both lists get topCount empty entries, so the load callbacks can write by index without
  // growing them.
  scores_top5.assign(static_cast<size_t>(topCount), "");
  names_top5.assign(static_cast<size_t>(topCount), "");
}

void SocialScript::Authenticate() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) {
    engine().log().info("Authentication failed");
    // Also clears the result of an earlier sign-in, so the field tells how the latest attempt
    // ended.
    authenticated = false;
    return;
  }
  // The answer can come after this object is gone, and the callback uses its members, hence the
  // whileAlive wrapper.
  service->authenticate(tv::whileAlive(this, [this, service](bool ok) {
    authenticated = ok;
    if (!ok) {
      engine().log().info("Authentication failed");
      return;
    }
    const tv::GameUser u = service->localUser();
    engine().log().info("Authentication successful");
    engine().log().info("Username: " + u.userName + "\nUser ID: " + u.id +
                        "\nIsUnderage: " + (u.underage ? "True" : "False"));
  }));
}

void SocialScript::LoadCombined() { LoadScores(); }

void SocialScript::LoadScores() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  service->loadScores(gameCenterLeaderboardID, tv::whileAlive(this, [this](std::vector<tv::GameScore> scores) {
                        tv::Log& log = engine().log();
                        if (scores.empty()) {
                          log.info("No scores loaded");
                          // An empty board ends the chain here: no profiles are requested and
                          // receivedSuccess is not touched.
                          return;
                        }
                        log.info("Got " + std::to_string(scores.size()) + " scores");
                        std::string lines = "Leaderboard:\n";
                        // Five are kept; a sixth is still logged before the walk stops.
                        for (size_t i = 0; i < scores.size(); ++i) {
                          const tv::GameScore& g = scores[i];
                          lines += "\t" + g.userId + " " + g.formattedValue + " " + g.date + "\n";
                          // With topCount 5, entries 0 to 4 are logged and stored; entry 5 is
                          // logged and then breaks before the store.
                          if (i >= static_cast<size_t>(topCount)) break;
                          if (i < scores_top5.size()) scores_top5[i] = g.formattedValue;
                        }
                        log.info(lines);
                        // Passes on the whole answer, not just the five that were kept, so userIDs
                        // can be longer than names_top5.
                        LoadUsers(scores);
                      }));
}

void SocialScript::LoadUsers(const std::vector<tv::GameScore>& scores_arg) {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  userIDs = scoreboard::userIds(scores_arg);
  service->loadUsers(userIDs, tv::whileAlive(this, [this, service](std::vector<tv::GameUser> users) {
                       engine().log().info("Loading users");
                       const std::string me = service->localUser().id;
                       for (size_t i = 0; i < users.size(); ++i) {
                         engine().log().info(users[i].userName);
                         // Stops before the name is stored and before the id is compared, so
                         // myUserName is set only when the local user is among the first topCount
                         // profiles.
                         if (i >= static_cast<size_t>(topCount)) break;
                         if (i < names_top5.size()) names_top5[i] = users[i].userName;
                         if (users[i].id == me) myUserName = users[i].userName;
                       }
                       // Raised after the names are in place, so code that waits for the flag
                       // finds them filled. An empty profile answer raises it too.
                       receivedSuccess = true;
                     }));
}

void SocialScript::LoadLeaderboard() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) return;
  service->loadScores(gameCenterLeaderboardID, tv::whileAlive(this, [this, service](std::vector<tv::GameScore> scores) {
                        tv::Log& log = engine().log();
                        log.info("Received " + std::to_string(scores.size()) + " scores");
                        const std::string me = service->localUser().id;
                        for (const tv::GameScore& g : scores) {
                          log.info("\t" + g.userId + " " + g.formattedValue + " " + g.date);
                          // Other users' entries are only logged. If the local user is not on the
                          // board, rank, score and myScoreSuccess keep their earlier values.
                          if (g.userId != me) continue;
                          myRank = g.rank;
                          myScoreOnLeaderboard = g.formattedValue;
                          log.info("my rank is " + std::to_string(g.rank));
                          myScoreSuccess = true;
                        }
                      }));
}

void SocialScript::ReportScore(long long score) {
  tv::Engine& e = engine();
  e.log().info("Reporting score " + std::to_string(score) + " on leaderboard " + gameCenterLeaderboardID);
  tv::GameService* service = e.service<tv::GameService>();
  if (!service) {
    e.log().info("Failed to report score");
    // Set on failure as well, here and in the callback: the flag tells that the report has ended,
    // not that it arrived.
    sentSuccess = true;
    return;
  }
  service->reportScore(score, gameCenterLeaderboardID, tv::whileAlive(this, [this](bool ok) {
                         engine().log().info(ok ? "Reported score successfully" : "Failed to report score");
                         sentSuccess = true;
                       }));
}

void SocialScript::ShowLeaderboardMenuPopup() {
  engine().log().info("display leaderboard pop up");
  if (tv::GameService* service = engine().service<tv::GameService>()) service->showLeaderboardUI();
}
