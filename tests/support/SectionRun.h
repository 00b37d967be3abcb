#pragma once
// A campaign section crossed as a player would: from the section's checkpoint the avatar is
// steered only through the keys' axes of the scripted input, terminals are hacked by holding the
// hack button and winning the grid with arrow keys, and the steps come from the walk script
// beside the section's source (tools/campaign/sections/split_N.walk). Each line of a walk script
// is a verb and its numbers; verbs are registered by name, so the hazards' own verbs (waiting
// out a drone, a wire's clock, turning a mirror) live beside the tests that need them.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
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
// Every generated section (a source with its walk script beside it), in order. The hand-laid
// sections 0..5 have walk scripts for the whole campaign's crossing but no source.
std::vector<int> walkSections();
// Whether section n has a walk script.
bool hasWalk(int section);
// The spot a section's walk script names with its "shot X Z" line, if it names one.
bool shotSpot(int section, tv::Vec3& at);
// The campaign drawn offscreen at checkpoint n with the avatar put on `at` (the camera follows it),
// saved as outPath(file). An empty text when it was saved, "skip: ..." when no GL context opens
// here, else what failed.
std::string shootSection(int n, tv::Vec3 at, const std::string& file);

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

  // Word i of a walk line as a number; throws on a missing or malformed one, so the step fails.
  static float num(const std::vector<std::string>& words, size_t i) { return std::stof(words.at(i)); }
  // Every active T of the loaded scenes, as engine.findObjectsOfType<T>() finds them and in its
  // order, without walking the whole world at every step of a walk: the campaign keeps thousands
  // of decor pillars loaded. Every T, active or not, is gathered again only when an object or a
  // component was made or destroyed since; which of them are active is read at each call.
  template <class T>
  std::vector<T*> every() {
    Found& f = found_[std::type_index(typeid(T))];
    if (!f.filled || f.version != engine.objectsVersion()) {
      f.all.clear();
      for (T* t : engine.findObjectsOfType<T>(true)) f.all.emplace_back(t);
      f.filled = true, f.version = engine.objectsVersion();
    }
    std::vector<T*> out;
    for (const tv::Ref<tv::Component>& c : f.all)
      if (c && c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  // The first of them, as engine.findObjectOfType<T>() finds it; null when there is none.
  template <class T>
  T* first() {
    const std::vector<T*> all = every<T>();
    return all.empty() ? nullptr : all.front();
  }
  // Whether an object with a T stands within r of the ground point (x, z).
  template <class T>
  bool anyNear(float x, float z, float r) {
    for (T* t : every<T>()) {
      const tv::Vec3 p = t->transform()->position();
      if (std::hypot(p.x - x, p.z - z) < r) return true;
    }
    return false;
  }
  // The active T standing nearest the ground point (x, z); null when there is none.
  template <class T>
  T* nearest(float x, float z) {
    T* found = nullptr;
    float best = 1e9f;
    for (T* t : every<T>()) {
      const tv::Vec3 p = t->transform()->position();
      const float d = std::hypot(p.x - x, p.z - z);
      if (d < best) best = d, found = t;
    }
    return found;
  }

  // Loads the campaign at the section's checkpoint and lets it stream in.
  explicit SectionRun(int n);
  // Nothing loaded yet: the caller opens what it plays and sets `section` before each play().
  SectionRun();
  // The same, in an engine of these options (one that draws, say).
  explicit SectionRun(tv::EngineOptions options);
  virtual ~SectionRun() = default;
  // One frame at the fixed step (a benchmark times it).
  virtual void tick();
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
  // Waits, standing, until a robot comes within r of the point (its turn at a patrol end, or the
  // decoy it was called to), so the next steps start at one moment of its round.
  bool near(float x, float z, float r, int limit = 3600);
  // Presses and releases a key, then waits past the board's input pace.
  void key(const std::string& name);
  // Holds the hack button until the grid opens, then wins it; false when it was not won.
  bool hack();
  // The rest of a hack once the terminal's board has opened: its countdown, the grid won, the
  // overlay closed; false when it was not won.
  bool playBoard(BlockStealth_parent_script* board);
  // Plays the grid to a goal by looking ahead at the enemy groups' sweeps.
  bool solve(BlockStealth_parent_script& board);
  // Plays the section's walk script; the first failing step's text, or "" when all passed.
  // Lines whose verb is "shot" are where the camera looks for the section's picture: skipped.
  std::string play();

 private:
  struct Found {
    bool filled = false;
    uint64_t version = 0;
    std::vector<tv::Ref<tv::Component>> all;
  };
  std::map<std::type_index, Found> found_;
};

}  // namespace tv::test
