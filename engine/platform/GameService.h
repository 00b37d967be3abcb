#pragma once
// The platform's game service: a signed-in local user and leaderboards. Every answer comes
// through a callback on the main thread at the start of a later frame, never inside the call.
// Callers that may die before the answer wrap their callback in whileAlive(this, ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace tv {

class Engine;

struct GameUser {
  std::string id;
  std::string userName;
  bool underage = false;
};

struct GameScore {
  std::string boardId;
  std::string userId;
  int64_t value = 0;
  std::string formattedValue;
  std::string date;  // "YYYY-MM-DD HH:MM:SS", UTC
  int rank = 0;      // 1 is the best
};

class GameService : public Service {
 public:
  virtual void authenticate(std::function<void(bool success)> done) = 0;
  virtual bool authenticated() const = 0;
  virtual GameUser localUser() const = 0;
  virtual void reportScore(int64_t score, const std::string& boardId, std::function<void(bool success)> done) = 0;
  // Best first; empty when the board has no scores or the service cannot answer.
  virtual void loadScores(const std::string& boardId, std::function<void(std::vector<GameScore>)> done) = 0;
  virtual void loadUsers(const std::vector<std::string>& userIds, std::function<void(std::vector<GameUser>)> done) = 0;
  // The platform's own leaderboard screen, and whether this platform has one to show (a button
  // that would open it stays out of reach where it does not).
  virtual void showLeaderboardUI() = 0;
  virtual bool canShowLeaderboardUI() const = 0;

  // Delivers the answers due (the frame calls it first thing).
  void beginFrame(Engine& engine) override;
  size_t pendingAnswers() const { return answers_.size(); }

 protected:
  void answerLater(std::function<void()> answer) { answers_.push_back(std::move(answer)); }

 private:
  std::vector<std::function<void()>> answers_;
};

// Adds a game service under the interface, so engine.service<GameService>() finds it.
GameService* installGameService(Engine& engine, std::unique_ptr<GameService> service);

// A callback that does nothing once `owner` is gone.
template <class F>
auto whileAlive(const Object* owner, F f) {
  std::weak_ptr<LifeToken> life = owner ? owner->lifeToken() : nullptr;
  return [life, f = std::move(f)](auto&&... args) {
    auto l = life.lock();
    if (l && l->alive) f(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace tv
