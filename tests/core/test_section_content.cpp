// What a player can reach and read in every campaign section, the robot-dance dream included:
// each section loaded at its checkpoint as a continued game would load it, after its navigation
// bake. The kinds checked come from tests/fixtures/content/section_kinds.json and the sections
// from the scene files, so a new section or kind needs nothing here.
#include <gtest/gtest.h>

#include <string>

#include "support/SectionContent.h"

namespace {
// One fault a line, each under the section whose run found it.
std::string lines(const tv::test::SectionContent& run, const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "  [" + run.name + "] " + f + "\n";
  return out;
}

// What was looked at, kept with the test's result (and seen in a failure).
std::string checked(const tv::test::SectionContent& run) {
  std::string out;
  for (const auto& [what, n] : run.checked) out += (out.empty() ? "" : ", ") + what + " " + std::to_string(n);
  ::testing::Test::RecordProperty("checked", out);
  return "checked: " + out + "\n";
}
}  // namespace

// Named so that --gtest_filter=SectionContent.* runs every check of every section.
class SectionContent : public ::testing::TestWithParam<std::string> {};

// Every station, pick-up, label, door, gate, terminal's hack range and the boss starter can be
// walked into from the section's checkpoint.
TEST_P(SectionContent, EveryTriggerIsReachedFromTheCheckpoint) {
  tv::test::SectionContent run(GetParam());
  const std::vector<std::string> faults = run.reachFaults();
  const std::string seen = checked(run);
  EXPECT_TRUE(faults.empty()) << seen << faults.size() << " unreachable:\n" << lines(run, faults);
}

// The checkpoint stands on the walkable mesh, and after the boss set piece the restart point
// lies inside the arena's fence.
TEST_P(SectionContent, CheckpointsStandOnTheMeshAndInsideTheFence) {
  tv::test::SectionContent run(GetParam());
  const std::vector<std::string> faults = run.checkpointFaults();
  const std::string seen = checked(run);
  EXPECT_TRUE(faults.empty()) << seen << lines(run, faults);
}

// Every world text that types or appears in play lies in the default camera's view of the player
// standing where it shows, faces that camera and covers no other text showing with it.
TEST_P(SectionContent, EveryTextShowsInViewFacingTheCamera) {
  tv::test::SectionContent run(GetParam());
  const std::vector<std::string> faults = run.textFaults();
  const std::string seen = checked(run);
  EXPECT_TRUE(faults.empty()) << seen << faults.size() << " unreadable:\n" << lines(run, faults);
}

INSTANTIATE_TEST_SUITE_P(, SectionContent, ::testing::ValuesIn(tv::test::contentSections()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });
