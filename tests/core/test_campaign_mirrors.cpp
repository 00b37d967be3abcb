// The mirror sections streamed as the player walks on: crossing from section 19 onto checkpoint
// 20 brings section 21 in and lets 18 go, and once the run has settled the rewind knows every
// mirror of the loaded sections, the newly streamed ones with fresh histories.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "opposition/Reflector.h"
#include "support/SectionRun.h"

TEST(CampaignMirrors, StreamingOnFindsTheNewSectionsMirrorsForTheRewind) {
  tv::test::SectionRun run(19);
  ASSERT_EQ(run.play(), "");
  ASSERT_TRUE(run.walk(1032, -62)) << "on to checkpoint 20";
  Input_script* hub = run.findHub();
  for (int i = 0; i < 120 && !(run.engine.scenes().isLoaded("split_21") && hub->audioSources_updated); ++i) run.step();
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(run.engine.prefs()), 20);
  ASSERT_TRUE(run.engine.scenes().isLoaded("split_21"));
  EXPECT_TRUE(hub->audioSources_updated) << "the streaming run settled";
  const auto rewound = hub->roster.InOrder(RewindCall::WorldFrame);
  int mirrors = 0;
  for (Reflector* m : run.engine.findObjectsOfType<Reflector>()) {
    const std::string scene = m->gameObject()->scene()->name;
    EXPECT_NE(std::find(rewound.begin(), rewound.end(), static_cast<RewindParticipant*>(m)), rewound.end())
        << "a mirror of " << scene << " is left out of the rewind";
    EXPECT_EQ(m->angles.length(), hub->GetPastFrames()) << scene;
    ++mirrors;
  }
  EXPECT_EQ(mirrors, 2 + 3 + 2) << "the mirrors of sections 19, 20 and 21";
}
