/*
 * Delivers game service answers at the start of a frame, and implements the test fake. The fake's
 * asynchronous calls work out their answer from the public fields at that moment and queue it
 * through answerLater; beginFrame then runs the queue. Changing a field after the call therefore
 * does not alter an answer already queued.
 */
#include "engine/platform/GameService.h"

#include "engine/core/Engine.h"
#include "engine/platform/FakeGameService.h"

namespace tv {

void GameService::beginFrame(Engine&) {
  // Answers queued by these callbacks wait for the next frame.
  auto due = std::move(answers_);
  // The queue is emptied before the callbacks run, so one that calls answerLater does not grow the
  // vector being looped over.
  answers_.clear();
  for (auto& a : due) a();
}

GameService* installGameService(Engine& engine, std::unique_ptr<GameService> service) {
  if (!service) return nullptr;
  return engine.addService<GameService>(std::move(service));
}

// ---------------------------------------------------------------- the fake

void FakeGameService::authenticate(std::function<void(bool)> done) {
  ++signIns;
  bool ok = signInSucceeds;
  authenticated_ = ok;
  answerLater([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void FakeGameService::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  reported.emplace_back(boardId, score);
  bool ok = reportSucceeds;
  answerLater([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void FakeGameService::loadScores(const std::string& boardId, std::function<void(std::vector<GameScore>)> done) {
  scoreLoads.push_back(boardId);
  std::vector<GameScore> s;
  if (auto it = boards.find(boardId); it != boards.end()) s = it->second;
  answerLater([done = std::move(done), s = std::move(s)] {
    if (done) done(s);
  });
}

void FakeGameService::loadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<GameUser>)> done) {
  std::vector<GameUser> found;
  // Results follow the order of ids: unknown ids are skipped and a repeated id gives a repeated
  // profile.
  for (const auto& id : ids)
    for (const auto& u : users)
      if (u.id == id) found.push_back(u);
  answerLater([done = std::move(done), found = std::move(found)] {
    if (done) done(found);
  });
}

}  // namespace tv
