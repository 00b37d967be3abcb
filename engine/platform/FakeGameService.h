#pragma once
// A game service for tests: answers what its fields say and records what it was asked.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GameService.h"

namespace tv {

class FakeGameService : public GameService {
 public:
  // What it answers.
  bool signInSucceeds = true;
  bool reportSucceeds = true;
  bool hasLeaderboardUI = true;
  GameUser user{"fake-user", "Tester", false};
  std::map<std::string, std::vector<GameScore>> boards;  // by board id, best first
  std::vector<GameUser> users;                           // profiles it knows

  // What it was asked.
  std::vector<std::pair<std::string, int64_t>> reported;  // board, score
  std::vector<std::string> scoreLoads;                    // board ids
  int signIns = 0;
  int leaderboardShown = 0;

  void authenticate(std::function<void(bool)> done) override;
  bool authenticated() const override { return authenticated_; }
  GameUser localUser() const override { return user; }
  void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
  void loadScores(const std::string& boardId, std::function<void(std::vector<GameScore>)> done) override;
  void loadUsers(const std::vector<std::string>& userIds, std::function<void(std::vector<GameUser>)> done) override;
  void showLeaderboardUI() override { ++leaderboardShown; }
  bool canShowLeaderboardUI() const override { return hasLeaderboardUI; }

 private:
  bool authenticated_ = false;
};

}  // namespace tv
