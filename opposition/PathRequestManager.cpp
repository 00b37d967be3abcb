/*
 * Passes path requests from the static calls to the one live instance and on to the finder beside
 * it. RequestPath queues and tries to start; FinishedProcessingPath answers the caller and starts
 * the next. isProcessingPath stays set from start to answer and keeps searches from overlapping.
 */
#include "opposition/PathRequestManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/Pathfinding.h"

TOVIKA_COMPONENT(PathRequestManager) {}

PathRequestManager* PathRequestManager::instance = nullptr;

void PathRequestManager::awake() {
  instance = this;
  pathfinding = getComponent<Pathfinding>();
  if (!pathfinding) engine().log().warn("PathRequestManager on " + gameObject()->name + ": no Pathfinding beside it");
}

void PathRequestManager::onDestroy() {
  // A newer instance may have taken over in awake, and it must not be cleared by the old one going
  // away.
  if (instance == this) instance = nullptr;
}

void PathRequestManager::RequestPath(tv::Vec3 pathStart, tv::Vec3 pathEnd, Callback callback, const void* owner) {
  if (!instance) return;
  instance->enqueue(PathRequest{pathStart, pathEnd, std::move(callback), owner});
  instance->TryProcessNext();
}

void PathRequestManager::Forget(const void* owner) {
  if (!instance || !owner) return;
  auto& q = instance->pathRequestQueue_;
  for (auto it = q.begin(); it != q.end();) it = it->owner == owner ? q.erase(it) : it + 1;
  // A search already started runs on without a callback, so it still ends normally and frees the
  // queue.
  if (instance->currentPathRequest_.owner == owner) instance->currentPathRequest_.callback = nullptr;
}

void PathRequestManager::enqueue(PathRequest request) {
  if (request.owner)
    for (PathRequest& waiting : pathRequestQueue_)
      if (waiting.owner == request.owner) {
        // The running request has left the queue, so an owner can have one running and one
        // waiting.
        waiting = std::move(request);
        return;
      }
  pathRequestQueue_.push_back(std::move(request));
}

void PathRequestManager::TryProcessNext() {
  if (isProcessingPath || pathRequestQueue_.empty()) return;
  Pathfinding* finder = pathfinding.get();
  // A finder switched off with its section waits; the requests stay queued.
  if (!finder || !finder->isActiveAndEnabled()) return;
  currentPathRequest_ = std::move(pathRequestQueue_.front());
  pathRequestQueue_.pop_front();
  isProcessingPath = true;
  finder->StartFindPath(currentPathRequest_.pathStart, currentPathRequest_.pathEnd);
}

void PathRequestManager::FinishedProcessingPath(const std::vector<tv::Vec3>& path, bool success) {
  // Moved out first, so a callback that calls Forget does not destroy the function being run.
  // isProcessingPath is still set during the call, so a request made there just joins the queue.
  Callback callback = std::move(currentPathRequest_.callback);
  currentPathRequest_ = PathRequest{};
  if (callback) callback(path, success);
  isProcessingPath = false;
  TryProcessNext();
}
