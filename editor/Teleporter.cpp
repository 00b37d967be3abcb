/*
 * Builds each level in RandomGeneration, a routine spread over several frames that clears the old
 * objects, creates new ones, finds the avatar among them and gives it the skill values held here.
 * start, onTriggerEnter and DeathRegen all lead into that routine, and the flags generating_ and
 * regenerating keep the trigger and the death check from starting it again meanwhile. Between
 * builds, update watches for the avatar's death and, early in a level, calls OpenPath, which
 * removes at most one obstacle per call.
 */
#include "editor/Teleporter.h"

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "editor/Edit_boxes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Teleporter) {
  r.field("destination", &Teleporter::destination);
  r.field("levelRadius", &Teleporter::levelRadius);
  r.field("editObjects", &Teleporter::editObjects);
  r.field("edit_boxes_script", &Teleporter::edit_boxes_script);
  r.field("terminalCount", &Teleporter::terminalCount);
  r.field("hackLevel", &Teleporter::hackLevel);
  r.field("rewindLevel", &Teleporter::rewindLevel);
  r.field("slowmoLevel", &Teleporter::slowmoLevel);
  r.field("timer", &Teleporter::timer);
  r.field("dottedArea", &Teleporter::dottedArea);
}

void Teleporter::start() { startRoutine(RandomGeneration(true)); }

tv::GameObject* Teleporter::OpenPath(tv::Engine& e, tv::GameObject* folder, const tv::Vec3& from, const tv::Vec3& to,
                                     const char* log, const char* destroyedLog) {
  tv::NavMesh* nav = e.service<tv::NavMesh>();
  if (!nav) return nullptr;
  tv::NavMeshPath path;
  nav->calculatePath(from, to, path);
  if (path.status == tv::NavMeshPathStatus::PathComplete) return nullptr;
  if (log) e.log().info(log);
  if (path.corners.empty()) return nullptr;
  // Distances are measured from here, the point where the incomplete path stops, so the obstacle
  // chosen is the one nearest the blockage.
  const tv::Vec3 last = path.corners.back();
  tv::GameObject* nearest = nullptr;
  // A wall 10000 or more away never qualifies, and of two equally near walls the first one found
  // is kept.
  float best = 10000;
  for (tv::GameObject* w : e.findAllWithTag("Wall")) {
    // Only what the generator built: the room's walls carry the tag too.
    if (!folder || !w->transform().isChildOf(&folder->transform())) continue;
    const float d = glm::distance(w->transform().position(), last);
    if (d < best) {
      best = d;
      nearest = w;
    }
  }
  if (!nearest) return nullptr;
  e.log().info(destroyedLog);
  e.destroyImmediate(nearest);
  return nearest;
}

void Teleporter::ClearPathForPlayer() {
  tv::GameObject* folder = edit_boxes_script ? edit_boxes_script->editedObject_folder.get() : nullptr;
  OpenPath(engine(), folder, kEntry, kExit, "path sucks for exit", "path wall destroyed");
}

void Teleporter::update() {
  tv::Engine& e = engine();
  if (generating_) return;
  if (player_script && !regenerating && !player_script->alive) {
    // Set before the routine starts and held until DeathRegen ends, so one death starts one
    // rebuild.
    regenerating = true;
    startRoutine(DeathRegen());
    return;
  }
  // RandomGeneration zeroes this timer as it raises generating_, and update returns early during a
  // build, so the seconds count from the finished level.
  if (levelClearPathTimer < kClearPathSeconds) {
    ClearPathForPlayer();
    levelClearPathTimer += e.time().deltaTime();
  }
}

void Teleporter::onTriggerEnter(tv::Collider& other) {
  // A second entry, or one during a death rebuild, starts nothing.
  if (generating_ || regenerating || !other.gameObject()->compareTag("Player")) return;
  tv::Engine& e = engine();
  // The skills are copied out before the build, which looks up the avatar afresh and writes them
  // into it.
  if (tv::GameObject* p = e.findWithTag("Player"))
    if (auto* skills = p->getComponent<PlayerSkills>()) {
      hackLevel = skills->hackLevel;
      rewindLevel = skills->rewindLevel;
      slowmoLevel = skills->slowmoLevel;
      timer = skills->timer;
    }
  startRoutine(RandomGeneration(false));
}

tv::Routine Teleporter::RandomGeneration(bool atStart) {
  tv::Engine& e = engine();
  generating_ = true;
  levelClearPathTimer = 0;
  if (atStart) {
    if (editObjects) editObjects->setActive(true);
    co_await tv::wait::endOfFrame();
  } else {
    for (Input_script* in : e.findObjectsOfType<Input_script>()) in->setEnabled(false);
    if (player_script) {
      player_script->setEnabled(false);
      if (player_script->agent && dottedArea) player_script->agent->setDestination(dottedArea->transform().position());
    }
    // Real seconds, so a slowed game clock does not stretch the pause.
    co_await tv::wait::realSeconds(1);
    if (editObjects) editObjects->setActive(true);
    co_await tv::wait::endOfFrame();
    if (edit_boxes_script) edit_boxes_script->DeleteObjects();
    co_await tv::wait::endOfFrame();
  }
  if (edit_boxes_script) edit_boxes_script->Randomize();
  co_await tv::wait::endOfFrame();
  if (edit_boxes_script) edit_boxes_script->InstantiateObjects();
  // Looked up only after the old objects are deleted and the new ones made. If none is found,
  // player_script is null and update skips its death check.
  tv::GameObject* avatar = e.findWithTag("Player");
  player_script = avatar ? avatar->getComponent<CubeMover>() : nullptr;
  if (!player_script) e.log().warn("Teleporter: the new level has no avatar tagged \"Player\"");
  co_await tv::wait::endOfFrame();
  if (editObjects) editObjects->setActive(false);
  if (avatar)
    if (auto* skills = avatar->getComponent<PlayerSkills>()) {
      skills->hackLevel = hackLevel;
      skills->rewindLevel = rewindLevel;
      skills->slowmoLevel = slowmoLevel;
      skills->timer = timer;
    }
  co_await tv::wait::endOfFrame();
  // One clearing pass runs before update takes over; generating_ drops last, so the trigger is
  // ignored up to this point.
  ClearPathForPlayer();
  generating_ = false;
}

tv::Routine Teleporter::DeathRegen() {
  co_await tv::wait::seconds(1.5f);
  if (terminalCount) terminalCount->text = "0";
  // These must be reset before RandomGeneration starts, because it copies them into the new
  // avatar.
  hackLevel = rewindLevel = slowmoLevel = 1;
  timer = 0;
  startRoutine(RandomGeneration(false));
  co_await tv::wait::seconds(1.5f);
  regenerating = false;
}
