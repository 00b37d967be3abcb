/*
 * Turns score server replies and platform leaderboard answers into text on rows of UI objects.
 * Nearly all writes go through rowText, so short lists and rows without a text component are
 * passed over. Server replies pass through parseTopFive and rankText, platform answers through
 * fillScores, showEntries and showUsers. IndicateLoading writes to the same rows while its flag
 * holds, so the flag should be cleared before results are filled in, or the next step covers them
 * with dashes.
 */
#include "ui/ScoreRows.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Graphic.h"

namespace scoreboard {

tv::Text* rowText(const Rows& rows, size_t i) {
  return i < rows.size() && rows[i] ? rows[i]->getComponent<tv::Text>() : nullptr;
}

namespace {
// A whole decimal number (optionally signed, with a fraction): what a score or rank field is.
bool parseNumber(const std::string& s, double& out) {
  const std::string t = tv::format::trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The number must use up the whole text, so "12abc" fails here.
  if (end != t.c_str() + t.size()) return false;
  // strtod also takes exponents, hex and words such as "inf"; this filter turns down "1e5", "0x10"
  // and "inf".
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) return false;
  out = v;
  return true;
}
}  // namespace

void parseTopFive(const std::string& reply, const Rows& names, const Rows& scores) {
  const std::vector<std::string> fields = tv::format::split(reply, '~');
  size_t s = 0, m = 0;
  // The place within a record is j % 5. In "12.5~Ann~~~~9~Bob" fields 0 and 1 fill row 0, 2 to 4
  // are empty, and 5 and 6 fill row 1.
  for (size_t j = 0; j < fields.size(); ++j) {
    const std::string& f = fields[j];
    if (j % 5 == 0 && s <= 4) {
      if (tv::Text* t = rowText(scores, s)) {
        double v = 0;
        t->supportRichText = false;
        t->text = parseNumber(f, v) ? tv::format::number(v, 2) : kEmptyRow;
      }
      // Counts on even when the row is missing, so later records keep their own rows.
      ++s;
    } else if (j % 5 == 1 && m <= 4) {
      if (tv::Text* t = rowText(names, m)) {
        // Names come from other players: plain text, never markup.
        t->supportRichText = false;
        t->text = f;
        t->color = tv::Color(1, 1, 1, 1);
      }
      if (tv::Text* t = rowText(scores, m)) t->color = tv::Color(1, 1, 1, 1);
      ++m;
    }
  }
}

std::string rankText(const std::string& reply) {
  const std::string t = tv::format::trim(reply);
  double v = 0;
  if (t == "UNRANKED" || !parseNumber(t, v)) return "---";
  // 9999 still shows as "#9999"; 10000 is the first to show ">9999".
  if (v > 9999) return ">9999";
  return "#" + t;
}

std::string rankText(int rank) { return rank > 9999 ? ">9999" : "#" + std::to_string(rank); }

std::string cleanName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned value matters: bytes from 0x80 up, as in UTF-8 letters, would be negative in a
    // signed char and be dropped as control characters.
    if (c == '~' || u < 0x20 || u == 0x7f) continue;
    out += c;
  }
  return out;
}

std::string scoreUrl(tv::Engine& e, const std::string& query) {
  tv::Settings* s = tv::Settings::install(e);
  return s ? s->url("scoreServer", "/php/?" + query) : "";
}

const std::string& loadingDashes(int i) {
  static const std::string cycle[] = {"--", "----", "-----", "-------", "---------"};
  // Adding 5 keeps a negative step in range: -1 % 5 is -1, plus 5 is 4, the longest dashes.
  return cycle[((i % 5) + 5) % 5];
}

tv::Routine IndicateLoading(const bool& loading, tv::Text* rank, const Rows& names, const Rows& scores) {
  tv::Ref<tv::Text> rankRef(rank);
  // The flag is a reference read again after each wait, so clearing it ends the routine at its
  // next wake-up.
  for (int i = 0; loading; ++i) {
    const std::string& d = loadingDashes(i);
    if (rankRef) rankRef->text = d;
    for (size_t r = 0; r < scores.size() || r < names.size(); ++r)
      for (tv::Text* t : {rowText(scores, r), rowText(names, r)})
        if (t) t->text = d;
    co_await tv::wait::seconds(0.3f);
  }
}

void fillScores(const std::vector<tv::GameScore>& entries, const Rows& scores) {
  for (size_t i = 0; i < entries.size() && i < 5; ++i)
    if (tv::Text* t = rowText(scores, i)) t->text = entries[i].formattedValue;
}

std::vector<std::string> userIds(const std::vector<tv::GameScore>& entries) {
  std::vector<std::string> ids;
  for (const tv::GameScore& g : entries) ids.push_back(g.userId);
  return ids;
}

void showEntries(tv::Log& log, const std::vector<tv::GameScore>& entries, const std::string& localId, tv::Text* rank) {
  for (const tv::GameScore& g : entries) {
    log.info("\t" + g.userId + " " + g.formattedValue + " " + g.date);
    if (g.userId == localId && rank) rank->text = rankText(g.rank);
  }
}

void showUsers(tv::Log& log, const std::vector<tv::GameUser>& users, const std::string& localId, const Rows& names,
               std::string& myUserName) {
  log.info("Loading users");
  for (size_t i = 0; i < users.size(); ++i) {
    log.info(users[i].userName);
    // Users past the fifth get no row but are still logged and compared with the local id.
    if (i < 5)
      if (tv::Text* t = rowText(names, i)) {
        t->supportRichText = false;
        t->text = users[i].userName;
      }
    if (users[i].id == localId) myUserName = users[i].userName;
  }
}

}  // namespace scoreboard
