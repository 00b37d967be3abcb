// The level reader on damaged texts: seeded random mutations of the golden texts (the fuzz
// target's seeds) never give a list over the cell count, a number that is not finite, facings
// that do not match the turrets, or a text that changes when written again.
#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

TEST(LevelTextMutations, ReaderAnswersStayWellFormed) {
  const tv::fuzz::Target* t = tv::fuzz::find("level_text");
  ASSERT_NE(t, nullptr);
  const std::vector<std::string> seeds = tv::fuzz::seedInputs(*t);
  ASSERT_GE(seeds.size(), 4u);
  for (const std::string& s : seeds) EXPECT_EQ(tv::fuzz::levelTextFault(s), "") << s;
  for (uint64_t seed : {1u, 7u, 32u})
    for (const std::string& m : tv::fuzz::mutations(seeds, 500, seed)) EXPECT_EQ(tv::fuzz::levelTextFault(m), "") << m;
}
