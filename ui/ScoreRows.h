#pragma once
// What the end panel and the level panel share about the score server: the top-five reply
// parser, the rank text, the loading dashes, the player's name as the post sends it and the
// rows a platform leaderboard answer fills.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Engine;
class Log;
class Text;
struct GameScore;
struct GameUser;
}  // namespace tv

namespace scoreboard {

using Rows = std::vector<tv::Ref<tv::GameObject>>;

inline constexpr const char* kEmptyRow = "----------";

tv::Text* rowText(const Rows& rows, size_t i);

// "score~name~~~~score~name..." onto the rows: five fields a record, at most five records; rows
// past the records keep what they showed. An empty or non-numeric score shows "----------".
void parseTopFive(const std::string& reply, const Rows& names, const Rows& scores);

// The rank reply as shown: "UNRANKED" (or anything that is not a number) "---", above 9999
// ">9999", else "#" and the reply.
std::string rankText(const std::string& reply);
// A platform rank as shown.
std::string rankText(int rank);

// The name as a post field: no "~" (the field separator) and no control characters.
std::string cleanName(const std::string& name);

// The base address of the score server plus "/php/?" and the query; "" when offline.
std::string scoreUrl(tv::Engine& e, const std::string& query);

// The loading dashes: while `loading` holds, every 0.3 s of scaled time the rank and every row
// show the next step of "--" ... "---------". The owner keeps the flag and the rows alive.
tv::Routine IndicateLoading(const bool& loading, tv::Text* rank, const Rows& names, const Rows& scores);

// The dashes of loading step i.
const std::string& loadingDashes(int i);

// Score rows 0..4 from the first five entries of a platform leaderboard answer.
void fillScores(const std::vector<tv::GameScore>& entries, const Rows& scores);
// The user ids of a leaderboard answer, in order.
std::vector<std::string> userIds(const std::vector<tv::GameScore>& entries);
// A leaderboard answer: each entry logged, the local user's rank onto `rank`.
void showEntries(tv::Log& log, const std::vector<tv::GameScore>& entries, const std::string& localId, tv::Text* rank);
// A profiles answer: "Loading users", each name logged, name rows 0..4 filled (plain text), the
// local user's name into `myUserName`.
void showUsers(tv::Log& log, const std::vector<tv::GameUser>& users, const std::string& localId, const Rows& names,
               std::string& myUserName);

}  // namespace scoreboard
