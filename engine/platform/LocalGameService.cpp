/*
 * Keeps one row per board and user in SQLite and answers through the queue inherited from
 * GameService. The database work happens inside the call; only the callback waits for a later
 * frame. A null db_ marks a store that could not be opened or set up, which makes authenticate
 * fail, and until authenticate has succeeded scores are neither stored nor returned.
 */
#include "engine/platform/LocalGameService.h"

#include <sqlite3.h>

#include <ctime>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
constexpr const char* kLocalId = "local";

// Text in this fixed-width form sorts in time order, which the date tie-break in scoresOf relies
// on.
std::string utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}
}  // namespace

GameService* LocalGameService::install(Engine& engine) {
  // Whichever game service is already there is kept, so a fake installed first stays in place.
  if (GameService* g = engine.service<GameService>()) return g;
  Settings* s = Settings::install(engine);
  std::string dir = engine.resources().persistentDataDir();
  std::string path = ":memory:";
  // With memoryPreferences the path stays ":memory:", so no folder is made and the scores end with
  // the connection.
  if (!engine.options().memoryPreferences) {
    Resources::makeDirs(dir);
    path = dir + "/gameservice.sqlite";
  }
  return installGameService(
      engine, std::make_unique<LocalGameService>(path, engine.log(), s->getString("gameService.userName", "Player"),
                                                 s->getBool("gameService.higherIsBetter", false)));
}

LocalGameService::LocalGameService(const std::string& dbPath, Log& log, std::string userName, bool higherIsBetter)
    : log_(log), userName_(userName.empty() ? "Player" : std::move(userName)), higherIsBetter_(higherIsBetter) {
  sqlite3* db = nullptr;
  if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK) {
    log_.warn("game service: cannot open the leaderboard store; signing in will fail");
    // SQLite can hand back a handle even when opening fails, and it must still be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return;
  }
  db_ = db;
  // A store locked by another connection is retried for up to about 200 ms, and that wait blocks
  // the caller.
  sqlite3_busy_timeout(db, 200);
  if (!exec("CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, user TEXT NOT NULL, value INTEGER NOT NULL, "
            "date TEXT NOT NULL, PRIMARY KEY (board, user))")) {
    // Without the table nothing else can work, so db_ goes back to null, which also keeps the
    // destructor from closing the handle twice.
    sqlite3_close(db);
    db_ = nullptr;
  }
}

LocalGameService::~LocalGameService() {
  if (db_) sqlite3_close(static_cast<sqlite3*>(db_));
}

bool LocalGameService::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(static_cast<sqlite3*>(db_), sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log_.warn(std::string("game service: store error: ") + (err ? err : "unknown"));
  sqlite3_free(err);
  return false;
}

GameUser LocalGameService::localUser() const { return GameUser{kLocalId, userName_, false}; }

void LocalGameService::authenticate(std::function<void(bool)> done) {
  authenticated_ = db_ != nullptr;
  bool ok = authenticated_;
  answerLater([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void LocalGameService::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  bool ok = false;
  if (db_ && authenticated_ && !boardId.empty()) {
    // Keep the better of the old and the new score.
    const char* sql = higherIsBetter_
                          ? "INSERT INTO scores (board, user, value, date) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (board, "
                            "user) DO UPDATE "
                            "SET value = excluded.value, date = excluded.date WHERE excluded.value > scores.value"
                          : "INSERT INTO scores (board, user, value, date) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (board, "
                            "user) DO UPDATE "
                            "SET value = excluded.value, date = excluded.date WHERE excluded.value < scores.value";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(static_cast<sqlite3*>(db_), sql, -1, &st, nullptr) == SQLITE_OK) {
      std::string date = utcNow();
      sqlite3_bind_text(st, 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, kLocalId, -1, SQLITE_STATIC);
      sqlite3_bind_int64(st, 3, score);
      sqlite3_bind_text(st, 4, date.c_str(), -1, SQLITE_TRANSIENT);
      // A worse score also ends in SQLITE_DONE, so done gets true although the row is unchanged.
      // With lower ranking first and 40 stored, 55 leaves 40 and its date, while 35 replaces both.
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok) log_.warn("game service: the score could not be stored");
  }
  answerLater([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

std::vector<GameScore> LocalGameService::scoresOf(const std::string& boardId) {
  std::vector<GameScore> out;
  if (!db_) return out;
  const char* sql =
      higherIsBetter_ ? "SELECT user, value, date FROM scores WHERE board = ?1 ORDER BY value DESC, date ASC LIMIT 100"
                      : "SELECT user, value, date FROM scores WHERE board = ?1 ORDER BY value ASC, date ASC LIMIT 100";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(static_cast<sqlite3*>(db_), sql, -1, &st, nullptr) != SQLITE_OK) return out;
  sqlite3_bind_text(st, 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) {
    GameScore s;
    s.boardId = boardId;
    const unsigned char* u = sqlite3_column_text(st, 0);
    // SQLite's text pointer is valid only until the next step, so it is copied into the string
    // here.
    s.userId = u ? reinterpret_cast<const char*>(u) : "";
    s.value = sqlite3_column_int64(st, 1);
    s.formattedValue = std::to_string(s.value);
    const unsigned char* d = sqlite3_column_text(st, 2);
    s.date = d ? reinterpret_cast<const char*>(d) : "";
    // Rank is the position in the sorted rows, so equal scores get different ranks: 30, 30 and 45
    // become 1, 2 and 3, the older 30 first.
    s.rank = static_cast<int>(out.size()) + 1;
    out.push_back(std::move(s));
  }
  sqlite3_finalize(st);
  return out;
}

void LocalGameService::loadScores(const std::string& boardId, std::function<void(std::vector<GameScore>)> done) {
  // Not being signed in gives the same empty list as a board without scores.
  auto s = authenticated_ ? scoresOf(boardId) : std::vector<GameScore>{};
  answerLater([done = std::move(done), s = std::move(s)] {
    if (done) done(s);
  });
}

void LocalGameService::loadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<GameUser>)> done) {
  std::vector<GameUser> found;
  for (const auto& id : ids)
    if (id == kLocalId) found.push_back(localUser());
  answerLater([done = std::move(done), found = std::move(found)] {
    if (done) done(found);
  });
}

void LocalGameService::showLeaderboardUI() {
  // There is no platform screen on desktop; the game's own panels show the boards.
  log_.info("game service: no platform leaderboard screen on this platform");
}

}  // namespace tv
