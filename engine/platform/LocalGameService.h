#pragma once
// The game service on desktop: one local user, leaderboards kept in an SQLite file in the
// persistent folder. Lower scores rank first unless settings "gameService.higherIsBetter".
#include <string>

#include "engine/platform/GameService.h"

namespace tv {

class Log;

class LocalGameService : public GameService {
 public:
  // ":memory:" keeps the boards in memory (tests).
  LocalGameService(const std::string& dbPath, Log& log, std::string userName = "Player", bool higherIsBetter = false);
  ~LocalGameService() override;
  // Opens the file in the engine's persistent folder with the engine's settings.
  static GameService* install(Engine& engine);

  void authenticate(std::function<void(bool)> done) override;
  bool authenticated() const override { return authenticated_; }
  GameUser localUser() const override;
  void reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
  void loadScores(const std::string& boardId, std::function<void(std::vector<GameScore>)> done) override;
  void loadUsers(const std::vector<std::string>& userIds, std::function<void(std::vector<GameUser>)> done) override;
  void showLeaderboardUI() override;
  // There is no platform screen on desktop; the game's own panels show the boards.
  bool canShowLeaderboardUI() const override { return false; }

  bool open() const { return db_ != nullptr; }

 private:
  bool exec(const char* sql);
  std::vector<GameScore> scoresOf(const std::string& boardId);
  void* db_ = nullptr;  // sqlite3*
  Log& log_;
  std::string userName_;
  bool higherIsBetter_;
  bool authenticated_ = false;
};

}  // namespace tv
