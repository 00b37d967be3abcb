#pragma once
// The rewind participants of the loaded scenes, and the driver's calls on them. Each call takes
// the participants that have a place in it, lowest rank first (ties in the order they were found).
// Participants found in the scenes are kept from one Collect to the next; those that register
// themselves with Input_script come in through `registered` at every call.
#include <functional>
#include <utility>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Object.h"

namespace tv {
class Component;
class Engine;
}  // namespace tv

class RewindRoster {
 public:
  using Registered = std::function<void(std::vector<RewindParticipant*>&)>;

  explicit RewindRoster(Registered registered = {}) : registered_(std::move(registered)) {}

  // Finds the participants of the loaded scenes (all but the self-registering ones) again.
  void Collect(tv::Engine& e);

  void Begin(int newestFrame) { recall(RewindCall::Begin, newestFrame); }
  void WorldFrame(int frame) { recall(RewindCall::WorldFrame, frame); }
  void AvatarFrame(int frame) { recall(RewindCall::AvatarFrame, frame); }
  void Exit() {
    call(RewindCall::Exit, [](RewindParticipant& p) { p.ExitRecall(); });
  }
  void ResetPastFrames() {
    call(RewindCall::ResetPastFrames, [](RewindParticipant& p) { p.ResetPastFrames(); });
  }
  // After sections came or went: everything is found again and the rescanned ones refill.
  void Rescan(tv::Engine& e) {
    Collect(e);
    call(RewindCall::Rescan, [](RewindParticipant& p) { p.ResetPastFrames(); });
  }
  // One stage of a level restart. The scenes are searched afresh for it, so whatever stands in
  // them now is reset; what the roster keeps for the rewind is not changed.
  void Restart(tv::Engine& e, RewindCall stage);
  void RestartRefill() {
    call(RewindCall::RestartRefill, [](RewindParticipant& p) { p.ResetPastFrames(); });
  }

  // The live participants of a call, in its order.
  std::vector<RewindParticipant*> InOrder(RewindCall c) const;

 private:
  struct Entry {
    tv::Ref<tv::Component> owner;
    RewindParticipant* p = nullptr;
    int rank = 0;
  };
  static std::vector<Entry> find(tv::Engine& e);
  void call(RewindCall c, const std::function<void(RewindParticipant&)>& fn) const;
  // InitiateRecall(frame) down a call's walk, each participant's entries asked for one ahead.
  void recall(RewindCall c, int frame) const;
  void sorted(const std::vector<Entry>& found, RewindCall c, std::vector<Entry>& out) const;
  const std::vector<Entry>& kept(RewindCall c) const;
  // A call's walk: the kept ones with the registered ones merged in by rank.
  std::vector<Entry> merged(const std::vector<Entry>& found, RewindCall c) const;

  Registered registered_;
  std::vector<Entry> found_;
  // Kept sorted per call at each Collect, so a call only merges the registered ones in.
  std::vector<std::vector<Entry>> byCall_;
};
