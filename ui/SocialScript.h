#pragma once
// The platform game service as the menus and levels use it: sign-in, the platform's leaderboard
// screen, and the level's board (report, load scores, users and the local rank).
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
struct GameScore;
}

class SocialScript : public tv::Behaviour {
 public:
  int level = 0;  // the active scene's build index - 1
  std::string gameCenterLeaderboardID;
  std::vector<std::string> userIDs;
  std::string myUserName;
  int myRank = 0;
  std::string myScoreOnLeaderboard;
  bool authenticated = false;
  int topCount = 5;
  std::vector<std::string> scores_top5, names_top5;
  bool sentSuccess = false, receivedSuccess = false, myScoreSuccess = false;

  void Authenticate();
  void LoadCombined();
  void LoadScores();
  void LoadUsers(const std::vector<tv::GameScore>& scores_arg);
  void LoadLeaderboard();
  void ReportScore(long long score);
  void ShowLeaderboardMenuPopup();
  void ClearArrays();

  void awake() override;
};
