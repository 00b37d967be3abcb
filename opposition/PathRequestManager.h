#pragma once
// The path finder's queue: one search at a time, oldest request first, each answered at least a
// frame after it started. A requester keeps at most one request waiting: a newer one from the
// same requester takes the old one's place, so many units that ask every frame keep the queue
// short.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Pathfinding;

class PathRequestManager : public tv::Behaviour {
 public:
  using Callback = std::function<void(const std::vector<tv::Vec3>&, bool)>;
  struct PathRequest {
    tv::Vec3 pathStart{0}, pathEnd{0};
    Callback callback;
    const void* owner = nullptr;  // who asked; null: an anonymous request, never replaced
  };

  static PathRequestManager* instance;
  tv::Ref<Pathfinding> pathfinding;
  bool isProcessingPath = false;

  void awake() override;
  void onDestroy() override;

  static void RequestPath(tv::Vec3 pathStart, tv::Vec3 pathEnd, Callback callback, const void* owner = nullptr);
  // A requester that goes away takes its waiting request with it.
  static void Forget(const void* owner);
  void FinishedProcessingPath(const std::vector<tv::Vec3>& path, bool success);
  void TryProcessNext();
  size_t queued() const { return pathRequestQueue_.size(); }

 private:
  void enqueue(PathRequest request);
  std::deque<PathRequest> pathRequestQueue_;
  PathRequest currentPathRequest_;
};
