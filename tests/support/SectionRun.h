#pragma once
// A campaign section crossed as a player would: from the section's checkpoint the avatar is
// steered only through the keys' axes of the scripted input, terminals are hacked by holding the
// hack button and winning the grid with arrow keys, and the steps come from the walk script
// beside the section's source (tools/campaign/sections/split_N.walk). Each line of a walk script
// is a verb and its numbers; verbs are registered by name, so the hazards' own verbs (waiting
// out a drone, a wire's clock, turning a mirror) live beside the tests that need them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "support/LevelWorld.h"

class BlockStealth_parent_script;

namespace tv {
class Input;
}

namespace tv::test {

// The walk script of a section: its lines as words, comments ("#!" on) and blank lines dropped.
std::vector<std::vector<std::string>> readWalk(int section);
// Every section with a walk script beside its source, in order.
std::vector<int> walkSections();

struct SectionRun : LevelWorld {
  using Verb = std::function<bool(SectionRun&, const std::vector<std::string>&)>;
  // The verbs a walk script may use, by name. Register one with a static `AddVerb`.
  static std::map<std::string, Verb>& verbs();
  struct AddVerb {
    AddVerb(const std::string& name, Verb verb) { verbs()[name] = std::move(verb); }
  };
  // Looks taken after every frame of a run (what a hazard saw, say), kept in `tally` by name.
  using Watch = std::function<void(SectionRun&)>;
  static std::vector<Watch>& watches();
  struct AddWatch {
    explicit AddWatch(Watch watch) { watches().push_back(std::move(watch)); }
  };
  std::map<std::string, int> tally;

  int section;
  int deaths = 0;
  bool wasAlive = true;

  // Loads the campaign at the section's checkpoint and lets it stream in.
  explicit SectionRun(int n);
  tv::Input& input();
  uint64_t next();
  tv::Vec3 at();
  // Frames at the fixed step, counting the avatar's deaths.
  void step(int n = 1);
  void axes(float h, float v);
  // Steers toward a ground point with the keys' axes; false when it is not reached in time.
  bool walk(float x, float z, int limit = 900);
  // Waits, standing, until no robot is within r of the point.
  bool clear(float x, float z, float r, int limit = 7200);
  // Presses and releases a key, then waits past the board's input pace.
  void key(const std::string& name);
  // Holds the hack button until the grid opens, then wins it; false when it was not won.
  bool hack();
  // Plays the grid to a goal by looking ahead at the enemy groups' sweeps.
  bool solve(BlockStealth_parent_script& board);
  // Plays the section's walk script; the first failing step's text, or "" when all passed.
  // Lines whose verb is "shot" are where the camera looks for the section's picture: skipped.
  std::string play();
};

}  // namespace tv::test
