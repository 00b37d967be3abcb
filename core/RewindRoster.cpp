/*
 * Turns the participants found in the scenes into one ordered walk per driver call. Collect
 * searches and sorts a list for each RewindCall; call and recall merge in whoever is registered at
 * that moment and go down the result. Restart sorts a search of its own instead.
 */
#include "core/RewindRoster.h"

#include <algorithm>
#include <iterator>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

std::vector<RewindRoster::Entry> RewindRoster::find(tv::Engine& e) {
  std::vector<Entry> out;
  std::vector<std::type_index> singles;  // classes of which the first one was taken
  for (RewindParticipant* p : e.findObjectsOfType<RewindParticipant>()) {
    // Entries watch the owning component to notice destruction, so a participant that is not a
    // component is left out.
    auto* owner = dynamic_cast<tv::Component*>(p);
    if (!owner) continue;
    const RewindJoin join = p->Role().join;
    if (join.registers) continue;
    if (join.tag && !owner->gameObject()->compareTag(join.tag)) continue;
    // Counted per concrete class, after the tag test, so an object with the wrong tag does not use
    // up its class's one place.
    if (join.firstOnly) {
      const std::type_index type(typeid(*p));
      if (std::find(singles.begin(), singles.end(), type) != singles.end()) continue;
      singles.push_back(type);
    }
    out.push_back(Entry{owner, p, 0});
  }
  return out;
}

void RewindRoster::sorted(const std::vector<Entry>& found, RewindCall c, std::vector<Entry>& out) const {
  out.clear();
  for (const Entry& en : found) {
    // p is a plain pointer, so it is used only once owner shows that the object still exists.
    if (!en.owner) continue;
    const int rank = en.p->Role().places.rank(c);
    if (rank != RewindPlaces::kNotCalled) out.push_back(Entry{en.owner, en.p, rank});
  }
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
}

void RewindRoster::Collect(tv::Engine& e) {
  found_ = find(e);
  // The enum value is the index, so kCount has to stay last in RewindCall.
  byCall_.assign(static_cast<size_t>(RewindCall::kCount), {});
  for (size_t c = 0; c < byCall_.size(); ++c) sorted(found_, static_cast<RewindCall>(c), byCall_[c]);
}

std::vector<RewindRoster::Entry> RewindRoster::merged(const std::vector<Entry>& found, RewindCall c) const {
  std::vector<Entry> reg;
  if (registered_) {
    std::vector<RewindParticipant*> ps;
    registered_(ps);
    std::vector<Entry> all;
    for (RewindParticipant* p : ps)
      if (auto* owner = dynamic_cast<tv::Component*>(p)) all.push_back(Entry{owner, p, 0});
    sorted(all, c, reg);
  }
  // Found ones go before registered ones of the same rank.
  std::vector<Entry> out;
  out.reserve(found.size() + reg.size());
  // Both inputs must already be sorted by rank. Found ranks 1, 3 and registered ranks 1, 2 give
  // found 1, registered 1, registered 2, found 3.
  std::merge(found.begin(), found.end(), reg.begin(), reg.end(), std::back_inserter(out),
             [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
  return out;
}

// Before the first Collect this is an empty list, so a call then reaches only registered
// participants.
const std::vector<RewindRoster::Entry>& RewindRoster::kept(RewindCall c) const {
  static const std::vector<Entry> none;
  return byCall_.empty() ? none : byCall_[static_cast<size_t>(c)];
}

std::vector<RewindParticipant*> RewindRoster::InOrder(RewindCall c) const {
  std::vector<RewindParticipant*> out;
  for (const Entry& en : merged(kept(c), c))
    if (en.owner) out.push_back(en.p);
  return out;
}

void RewindRoster::call(RewindCall c, const std::function<void(RewindParticipant&)>& fn) const {
  // A copy, so a participant that makes the roster collect again does not upset the walk; one
  // destroyed by an earlier call is skipped.
  for (const Entry& en : merged(kept(c), c))
    if (en.owner) fn(*en.p);
}

void RewindRoster::recall(RewindCall c, int frame) const {
  const std::vector<Entry> walk = merged(kept(c), c);
  // For A, B, C the order is: prefetch B, recall A, prefetch C, recall B, recall C.
  for (size_t i = 0; i < walk.size(); ++i) {
    // A scrub over a hundred robots would wait on memory for each robot's objects in turn.
    if (i + 1 < walk.size() && walk[i + 1].owner) walk[i + 1].p->PrefetchRecall(frame);
    if (walk[i].owner) walk[i].p->InitiateRecall(frame);
  }
}

void RewindRoster::Restart(tv::Engine& e, RewindCall stage) {
  std::vector<Entry> found;
  sorted(find(e), stage, found);
  for (const Entry& en : merged(found, stage))
    if (en.owner) en.p->Reset();
}
