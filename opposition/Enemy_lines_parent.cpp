/*
 * Shares out a robot's sight over time by casting its child rays in turn, and holds the result of
 * the latest sighting. A ray reports through UpdatePlayerLocation, which stores the position and
 * starts the short detection pulse; the cast then settles whether it was the decoy. The unhack and
 * full-length calls act on the whole set of rays instead of waiting for turns.
 */
#include "opposition/Enemy_lines_parent.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/enemy_lines.h"

TOVIKA_COMPONENT(Enemy_lines_parent) {
  r.field("playerDetected", &Enemy_lines_parent::playerDetected);
  r.field("seeingDummy", &Enemy_lines_parent::seeingDummy);
}

void Enemy_lines_parent::awake() {
  CollectLines();
  // The whole part of a value from 0 to 3: 0, 1 or 2 (3 only at the very top, which behaves as 0).
  lineUpdateCounter = static_cast<int>(engine().random().range(0.0f, 3.0f));
  player_obj = engine().findWithTag("Player");
}

void Enemy_lines_parent::start() {
  if (!player_obj) player_obj = engine().findWithTag("Player");
  // Rays or an avatar that did not exist yet at awake get a second chance here.
  if (enemy_lines_children.empty()) CollectLines();
}

void Enemy_lines_parent::CollectLines() {
  enemy_lines_children.clear();
  for (enemy_lines* l : gameObject()->getComponentsInChildren<enemy_lines>(true)) enemy_lines_children.emplace_back(l);
}

void Enemy_lines_parent::fixedUpdate() {
  // A starting count of 2 casts on the first step, 1 on the second and 0 on the third.
  lineUpdateCounter += 1;
  if (lineUpdateCounter >= lineUpdateFrequency) {
    CheckLine_IncrementIndex();
    lineUpdateCounter = 0;
  }
}

void Enemy_lines_parent::CheckLine_IncrementIndex() {
  const int n = static_cast<int>(enemy_lines_children.size());
  if (n == 0) {
    if (!warnedNoLines_) {
      engine().log().warnf("sight on \"{}\" has no rays; it sees nothing", gameObject()->name);
      warnedNoLines_ = true;
    }
    return;
  }
  // Collecting the rays again can leave a shorter list, so the index is checked before use.
  if (currentLineNum < 0 || currentLineNum >= n) currentLineNum = 0;
  // A ray destroyed with its object is passed over.
  if (enemy_lines* line = enemy_lines_children[static_cast<size_t>(currentLineNum)].get()) line->LineUpdate();
  currentLineNum = (currentLineNum + 1) % n;
}

void Enemy_lines_parent::UpdatePlayerLocation(tv::Vec3 position, float /*angle*/) {
  playerLastLocation = position;
  // A running pulse is cancelled first; otherwise its end would clear playerDetected during the
  // new one.
  stopAllRoutines();
  startRoutine(detection());
  seeingDummy = true;  // the cast clears it right after when it hit the avatar itself
}

tv::Routine Enemy_lines_parent::detection() {
  playerDetected = true;
  co_await tv::wait::seconds(engine().time().fixedDeltaTime());
  playerDetected = false;
}

void Enemy_lines_parent::Unhack_GradualLine() {
  for (enemy_lines* l : tv::live(enemy_lines_children)) {
    l->Start_GradualIncrease();
    // Casting at once applies the reset to every ray now. In turn, eight rays would need 24
    // physics steps.
    l->LineUpdate();
  }
}

void Enemy_lines_parent::LinesLengthsToFull() {
  for (enemy_lines* l : tv::live(enemy_lines_children)) l->LineLengthToFull();
}

tv::Transform* Enemy_lines_parent::Return_PlayerTrans() {
  if (!player_obj) player_obj = engine().findWithTag("Player");
  tv::GameObject* p = player_obj.get();
  return p ? &p->transform() : nullptr;
}
