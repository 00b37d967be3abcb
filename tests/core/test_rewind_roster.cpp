// The rewind roster: which participants each of the driver's calls reaches, and in what order,
// with every participant class standing in the scene (or registered) under its own role.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/RewindRoster.h"
#include "core/Scene_activateObj.h"
#include "core/introTimer.h"
#include "effects/CirclingTovikas_folder_script.h"
#include "engine/core/Engine.h"
#include "hacking/SecurityTerminal.h"
#include "opposition/Centrifuge_script.h"
#include "opposition/HackableMonolith.h"
#include "opposition/Reflector.h"
#include "opposition/WIres_parent.h"
#include "opposition/WheelyBoss_script.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "opposition/turret_collision.h"

namespace {

// Answers every call by writing its name into the log, under the role of the class it stands for.
struct Probe : tv::Behaviour, RewindParticipant {
  std::string name;
  RewindRole role;
  // Points at the world's log instead of holding one, which is what lets the const PrefetchRecall
  // write to it. It must be set, as place() does, before the roster makes its first call.
  std::vector<std::string>* log = nullptr;
  // Off by default, so the exact lists in the other tests hold no entries for prefetching.
  bool logAhead = false;
  // Runs after the probe has logged its own name, so a test can change the scene in the middle of
  // the roster's walk.
  std::function<void()> onRecall;
  // This and the other three logging calls write the same bare name, so a list proves who was
  // reached and in what order, not which method was used.
  void ResetPastFrames() override { log->push_back(name); }
  void InitiateRecall(int) override {
    log->push_back(name);
    if (onRecall) onRecall();
  }
  void PrefetchRecall(int) const override {
    if (logAhead) log->push_back(name + " ahead");
  }
  void ExitRecall() override { log->push_back(name); }
  void Reset() override { log->push_back(name); }
  RewindRole Role() const override { return role; }
};

// The roster's callback captures `this` and reads `registered` whenever it is called, so entries
// may be added after construction, but the struct must not be copied or moved.
struct RosterWorld {
  tv::Engine e;
  std::vector<std::string> log;
  std::vector<RewindParticipant*> registered;
  RewindRoster roster{
      [this](std::vector<RewindParticipant*>& out) { out.insert(out.end(), registered.begin(), registered.end()); }};

  // The role and log are filled in after addComponent, so the tests place their probes first and
  // call Collect or Rescan afterwards. A self-registering kind must also be pushed into
  // `registered`.
  Probe* place(const std::string& name, const std::string& tag, const RewindRole& role) {
    tv::GameObject* go = e.createObject(name);
    go->tag = tag;
    auto* p = go->addComponent<Probe>();
    p->name = name;
    p->role = role;
    p->log = &log;
    return p;
  }
  // Clearing first makes the list cover this one call, and returning a copy keeps it unchanged by
  // the next run.
  std::vector<std::string> run(const std::function<void()>& call) {
    log.clear();
    call();
    return log;
  }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(RewindRoster, EachCallTakesItsSubsetInItsOrder) {
  RosterWorld w;
  // Placed out of order on purpose: the roles, not the scene, give the order.
  w.place("mirror", "Untagged", Reflector().Role());
  // Roles are read off throwaway instances of the real classes, so a changed Role() shows up here
  // without touching the probes.
  w.place("section", "Untagged", Scene_activateObj().Role());
  w.place("terminal", "Collectible", SecurityTerminal().Role());
  w.place("centrifuge", "Centrifuge", Centrifuge_script().Role());
  w.place("wires", "Wires_parent", WIres_parent().Role());
  w.place("turret", "Turret", turret_collision().Role());
  w.place("drone", "Drone", drone_enemy().Role());
  w.place("robot", "Enemy", enemySc().Role());
  // Self-registering ones are reached through the registration only.
  for (auto [name, role] : std::map<std::string, RewindRole>{{"boss", WheelyBoss_script().Role()},
                                                             {"pillar", HackableMonolith().Role()},
                                                             {"stopwatch", introTimer().Role()},
                                                             {"ring", CirclingTovikas_folder_script().Role()}})
    w.registered.push_back(w.place(name, "Untagged", role));
  // The map yields its pairs sorted by key, so the registration order is boss, pillar, ring,
  // stopwatch. Exit below expects the stopwatch before the ring, so registration order is not what
  // decides.
  w.roster.Collect(w.e);

  EXPECT_EQ(w.run([&] { w.roster.Begin(508); }), Names({"robot"}));
  EXPECT_EQ(w.run([&] { w.roster.WorldFrame(3); }), Names({"robot", "drone", "turret", "wires", "centrifuge",
                                                           "terminal", "boss", "pillar", "section", "mirror", "ring"}));
  // The stopwatch is the one participant missing from the WorldFrame list: it follows the avatar's
  // slider, not the world's.
  EXPECT_EQ(w.run([&] { w.roster.AvatarFrame(3); }), Names({"stopwatch"}));
  // Leaving has an order of its own: the terminal moves from before the boss to after the pillar,
  // the mirror from before the ring to the end, and the section is not called.
  EXPECT_EQ(w.run([&] { w.roster.Exit(); }), Names({"robot", "drone", "turret", "wires", "centrifuge", "boss", "pillar",
                                                    "terminal", "stopwatch", "ring", "mirror"}));
  EXPECT_EQ(w.run([&] { w.roster.ResetPastFrames(); }),
            Names({"robot", "drone", "turret", "wires", "centrifuge", "terminal", "stopwatch"}));
  EXPECT_EQ(w.run([&] { w.roster.Rescan(w.e); }),
            Names({"robot", "drone", "terminal", "turret", "wires", "centrifuge", "mirror"}));
  // The three restart phases share nobody: the section comes first, then the robot, drone, turret
  // and pillar, and the boss last.
  EXPECT_EQ(w.run([&] { w.roster.Restart(w.e, RewindCall::RestartBeforeClock); }), Names({"section"}));
  EXPECT_EQ(w.run([&] { w.roster.Restart(w.e, RewindCall::Restart); }), Names({"robot", "drone", "turret", "pillar"}));
  EXPECT_EQ(w.run([&] { w.roster.Restart(w.e, RewindCall::RestartAfterAvatar); }), Names({"boss"}));
  // The refill is a second pass over two participants that an earlier restart phase has already
  // reached.
  EXPECT_EQ(w.run([&] { w.roster.RestartRefill(); }), Names({"boss", "pillar"}));
}

TEST(RewindRoster, FindsByTagAndSkipsWhatIsGone) {
  RosterWorld w;
  const RewindRole robot = enemySc().Role();
  w.place("robot1", "Enemy", robot);
  w.place("untagged robot", "Untagged", robot);  // a robot behaviour off a robot object
  w.place("hidden robot", "Enemy", robot)->gameObject()->setActive(false);
  Probe* doomed = w.place("robot2", "Enemy", robot);
  w.place("centrifuge1", "Centrifuge", Centrifuge_script().Role());
  w.place("centrifuge2", "Centrifuge", Centrifuge_script().Role());  // a scene has one
  // Standing in the scene is not enough for this role: the probe is not pushed into `registered`,
  // so it must stay out of the list.
  w.place("unregistered boss", "Untagged", WheelyBoss_script().Role());
  w.roster.Collect(w.e);
  EXPECT_EQ(w.run([&] { w.roster.WorldFrame(0); }), Names({"robot1", "robot2", "centrifuge1"}));

  // The roster collected robot2 before this, so Exit has to notice that the object is gone and
  // pass over it.
  w.e.destroyImmediate(doomed->gameObject());
  EXPECT_EQ(w.run([&] { w.roster.Exit(); }), Names({"robot1", "centrifuge1"}));

  // A section streamed in: found again by the rescan.
  w.place("robot3", "Enemy", robot);
  EXPECT_EQ(w.run([&] { w.roster.Rescan(w.e); }), Names({"robot1", "robot3", "centrifuge1"}));
}

TEST(RewindRoster, ARecallAsksTheNextOneAheadAndPassesOverOneDestroyedOnTheWay) {
  RosterWorld w;
  const RewindRole robot = enemySc().Role();
  Probe* first = w.place("robot1", "Enemy", robot);
  Probe* second = w.place("robot2", "Enemy", robot);
  Probe* doomed = w.place("robot3", "Enemy", robot);
  for (Probe* p : {first, second, doomed}) p->logAhead = true;
  w.roster.Collect(w.e);
  // Each prefetch comes just before the recall of the one in front: robot2 is asked ahead, robot1
  // recalled, robot3 asked ahead, robot2 recalled. robot3 has no successor, so nothing is asked
  // ahead of its recall.
  EXPECT_EQ(w.run([&] { w.roster.WorldFrame(2); }),
            Names({"robot2 ahead", "robot1", "robot3 ahead", "robot2", "robot3"}));
  // The first one's recall destroys the third: nothing is asked of it after.
  first->onRecall = [&] { w.e.destroyImmediate(doomed->gameObject()); };
  // robot2 was asked ahead before robot1's recall destroyed robot3. The next step must therefore
  // check robot3 again before asking it ahead, or it would call into a destroyed object.
  EXPECT_EQ(w.run([&] { w.roster.WorldFrame(3); }), Names({"robot2 ahead", "robot1", "robot2"}));
}
