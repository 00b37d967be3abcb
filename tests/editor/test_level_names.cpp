// The custom-level name list and the names it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "core/PrefKeys.h"
#include "editor/LevelNames.h"

namespace {

TEST(LevelNames, ParseDropsThePieceAfterTheLastColon) {
  EXPECT_TRUE(LevelNames::Parse("").empty());
  EXPECT_EQ(LevelNames::Parse("level0:level1:"), (std::vector<std::string>{"level0", "level1"}));
  // A colon ends a name instead of separating two, so "b" without one is lost. Join writes a colon
  // after the last name too, which keeps its output readable in full.
  EXPECT_EQ(LevelNames::Parse("a:b"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(LevelNames::Join({"level0", "x y"}), "level0:x y:");
}

TEST(LevelNames, RefusesNamesThatCannotHoldALevel) {
  const std::vector<std::string> listed = {"level0", "castle"};
  // Reasons in turn: empty, the list's own separator, control characters, a name already listed,
  // fixed and numbered preference keys, and 33 characters where 32 is the limit.
  const char* refused[] = {"",
                           "a:b",
                           "tab\there",
                           "new\nline",
                           "castle",
                           "language",
                           "levelNames",
                           "currentEditorLevel",
                           "zone_3_time",
                           "top5_2",
                           "3_escaped",
                           "12_noRewind",
                           "personalRecord_4",
                           "tape_1",
                           "station_2_answered",
                           "fileFolder_7",
                           "123456789012345678901234567890123"};
  for (const char* n : refused) EXPECT_FALSE(LevelNames::Refusal(n, listed).empty()) << n;
  // Near misses: a word or digit that merely begins like a numbered key is fine, as are exactly 32
  // characters and UTF-8 letters.
  const char* accepted[] = {"level1",
                            "my level",
                            "zone",
                            "3rd try",
                            "12345678901234567890123456789012",
                            "\xc3\xa9t\xc3\xa9 \xc3\xa0 la plage"};
  for (const char* n : accepted) EXPECT_TRUE(LevelNames::Refusal(n, listed).empty()) << n;
  EXPECT_EQ(LevelNames::Trim("  level 2 \t"), "level 2");
  EXPECT_FALSE(LevelNames::Usable(""));
  EXPECT_FALSE(LevelNames::Usable("hackLevel"));
  EXPECT_TRUE(PrefKeys::IsSystemKey(PrefKeys::zoneUndetected(4).key));
  EXPECT_TRUE(PrefKeys::IsSystemKey(PrefKeys::escapedLevelHardmode(4).key));
}

TEST(LevelNames, SuggestionSkipsTakenNumbers) {
  EXPECT_EQ(LevelNames::Suggested({}), "level0");
  EXPECT_EQ(LevelNames::Suggested({"level0"}), "level1");
  // The answers fit a search that starts at the list's length: two names give level2 although
  // level0 is free, and three names start at level3, which is taken, so level4.
  EXPECT_EQ(LevelNames::Suggested({"level1", "x"}), "level2");
  EXPECT_EQ(LevelNames::Suggested({"level2", "level3", "x"}), "level4");
}

}  // namespace

namespace {

// Every fixed key written in PrefKeys.h is one the level list refuses, so a key added there
// without joining IsSystemKey's list is caught here.
TEST(LevelNames, EveryFixedKeyOfTheGameIsRefused) {
  // The header is read as source text when the test runs, so the source folder must still be
  // there.
  std::ifstream in(TOVIKA_SOURCE_DIR "/core/PrefKeys.h");
  ASSERT_TRUE(in);
  const std::string header((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The pattern contains a parenthesis followed by a quote, which would end a plain raw string;
  // hence the "re" delimiter. Group 1 is the key's text.
  const std::regex key(R"re(static inline const \w+Key \w+\{"([^"]+)")re");
  int count = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), key); it != std::sregex_iterator(); ++it, ++count)
    EXPECT_TRUE(PrefKeys::IsSystemKey((*it)[1].str())) << (*it)[1].str();
  // Without this, a change in how keys are declared could leave the pattern matching nothing and
  // the loop passing unrun.
  EXPECT_GT(count, 30);
}

}  // namespace
